#pragma once

#include "WidgetKit/basedialog.h"
#include "WidgetKit/chatfolders.h"
#include "WidgetKit/ifaceinserttarget.h"
#include "WidgetKit/ipictureopener.h"
#include "core/chattextmessage.h"
#include "core/userbascinfo.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTimer>
#include <QUrl>

class ChatsHistory;
class FaceWidget;
class FileTransfer;
class FileTransferControl;
class Friend;
class HeadPicLabel;
class LabelContent;
class MainWindow;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMimeData;
class QPushButton;
class QSplitter;
class QWebView;
class QWidget;
class TextGif;
class IMChatSch;
struct STRUCT_MESSAGE_COMMOM_NOTIFY;

/** @brief Periods of the chat window; the defaults are the client's. */
struct ChatDialogTiming
{
    int chatPollMs = 100;      ///< code-7 mailbox (chat text)
    int filePollMs = 300;      ///< code-6 mailbox (file offers, shakes)
    int progressPollMs = 1000; ///< code-10 mailbox (transfer progress)
    int closeDelayMs = 100;    ///< hidden window until dialogClose
    int sendPauseMs = 1000;    ///< a second send within this time is ignored
    int promptMs = 1000;       ///< short notices of the prompt line
    int offlinePicturePromptMs = 2000;
};

/**
 * @brief The one-to-one chat window with one peer: the conversation, the
 * input with faces, pictures and the user's font, the three mailbox polls
 * (chat text, file offers, transfer progress), the frameless window's
 * maximise, drag and border resize, and the close sequence that reports the
 * window's end with dialogClose(peer id).
 *
 * The window copies the peer's record when it is made and never keeps the
 * caller's Friend pointer: the friend list may replace that record at any
 * time, so the window asks the main window for the friend by id when it
 * needs it. Created and deleted by the main window, never by a Qt parent.
 * GUI thread only.
 */
class ChatDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Texts that travel or are stored with chat text. */
    static constexpr int kMaxSendChars = 5120;
    static constexpr int kMsgChatRecv = 4118;
    /** @brief Fixed part of a 4118 body before the text. */
    static constexpr int kChatRecvFixed = ChatTextMessage::kFixedBytes;
    /** @brief Messages the chat view keeps; older ones stay in the history. */
    static constexpr int kMaxShownMessages = 200;
    /** @brief Received messages shown in one turn of the event loop. */
    static constexpr int kChatBatchSize = 20;

    /** @brief @p peer is copied (null gives an empty peer); @p mode 0 a friend chat, 2 a temporary chat. */
    ChatDialog(Friend *peer, MainWindow *mainWindow, int mode, QWidget *parent = nullptr);
    ~ChatDialog() override;

    /** @brief New periods; running polls restart with them. */
    void SetTiming(const ChatDialogTiming &timing);
    const ChatDialogTiming &Timing() const { return m_timing; }

    QString PeerId() const { return m_peer.GetZqId(); }
    int Mode() const { return m_mode; }
    /** @brief The peer's record as the window shows it (a copy of its own). */
    const UserBascInfo &Peer() const { return m_peer; }
    qint16 PeerGroupId() const { return m_groupId; }
    /** @brief Whether the close sequence has begun (the window is on its way out). */
    bool IsClosing() const { return m_closing; }

    /** @brief The 60 x 60 head picture of @p pictureNumber in @p status, as window icon and head label. */
    void SetHeadPic(int pictureNumber, int status);
    /** @brief Takes over title, signature and picture of @p peer (its state shown as 0). Null is ignored. */
    void UpdateFriendInfo(Friend *peer);
    /** @brief Appends the grey line that the friend request to the peer went out. */
    void ShowFriendRequestNotice();

    QString TitleText() const;
    QString SignatureText() const;
    /** @brief The plain text of the chat view. */
    QString ViewText() const;
    /** @brief The mailbox polls (chat text, file offers, progress); each runs while its mailbox holds
     * something. */
    const QTimer &ChatPollTimer() const { return m_chatTimer; }
    const QTimer &FilePollTimer() const { return m_fileTimer; }
    const QTimer &ProgressPollTimer() const { return m_progressTimer; }
    /** @brief The HTML of the chat view. */
    QString ViewHtml() const;
    QList<QUrl> AdvertiseUrls() const { return m_advertiseUrls; }
    /** @brief The side panel with the stored conversation; null until "消息记录" is first used. */
    ChatsHistory *HistoryPanel() const { return m_history; }
    TextGif *ChatView() const { return m_view; }
    TextGif *Input() const { return m_input; }
    FaceWidget *FacePanel() const { return m_facePanel; }
    /** @brief The prompt line's text while it shows; empty when hidden. */
    QString PromptText() const;
    bool IsMaximizedByButton() const { return m_maximized; }
    bool CanSend() const { return m_canSend; }
    bool IsShaking() const { return m_shaking; }
    bool IsBlocked() const { return m_blocked; }
    bool IsKeptOnTop() const { return m_keptOnTop; }
    QAction *TopMostAction() const { return m_actTop; }
    QAction *SendEnterAction() const { return m_actSendEnter; }
    QAction *SendCtrlEnterAction() const { return m_actSendCtrlEnter; }

    // ---- File offers (chatdialog_files.cpp) ---------------------------------

    /** @brief File sends and receives running in the whole process (rows that have not ended). */
    static int FileSendCount();
    /** @brief Test seam: sets the process-wide count. */
    static void SetFileSendCountForTest(int count);
    /** @brief -2 when @p path does not exist, -1 for a folder, else its size. */
    static qint64 getFileLength(const QString &path);
    /**
     * @brief @p path with "(1)", "(2)" ... before the extension of its file
     * name until no such file exists; the folder part is never touched.
     */
    static void RenameFile(QString &path);
    /**
     * @brief Moves a received file to @p target, which becomes a free name
     * first unless @p overwrite; @p target is the path used. True when done.
     */
    static bool MoveReceivedFile(QString &target, const QString &source, bool overwrite);
    /** @brief The two links of a finished receive ("打开文件", "打开所在文件夹"); the path escaped. */
    static QString MakeOpenFileLinks(const QString &target);
    /** @brief A code-6 record 28 (file request) body; answers Parvane. */
    void HandleFileRequestMsg(const QByteArray &body);
    /** @brief A code-6 record 29 (file reply) body; false for an operation outside the table. */
    bool HanleFileSendMsg(const QByteArray &body);
    /** @brief A code-6 record 21 (common notice) body: types 52 and 53. */
    void HandleFileMsgNotice(const QByteArray &body);
    /** @brief False (with a log line) when an offered name has a row already: the offer is dropped. */
    bool OfferHasNoRow(const QString &name);
    /** @brief Ends the receiving row of a file its sender cancelled, with the notice of state 16. */
    void EndOfferCancelledBySender(const QString &name);
    /** @brief One sending-side progress record; true when it is done with. */
    bool HandleSendTransferFile(const QByteArray &record);
    /** @brief One receiving-side progress record: 0 keep, 1 drop, 2 dropped here, walk again. */
    int HandleRecvTransferFile(const QByteArray &record);
    /** @brief Merges the 630-byte records into the progress list: one per file name, the newest. */
    void MergeProgressRecords(const QList<QByteArray> &records);
    void DropPendingProgress(const QString &fileName);
    /** @brief The progress records waiting (a copy). */
    QList<QByteArray> PendingProgress();
    void showTransferFinishState(unsigned char direction, const QString &fileName, unsigned char state);
    void SaveRecvFileInfo(const QString &fileName, const QString &saveName, bool savedAs);
    bool GetSaveFileNameAndState(const QString &fileName, QString &saveName, bool &savedAs);
    /** @brief The offline MD5 kept for @p fileName (empty when none). */
    QString OfflineMd5(const QString &fileName);
    /** @brief The side panel's file list (made with the panel on first use). */
    FileTransfer *Transfers();

    // ---- Tools (chatdialog_tools.cpp) -----------------------------------------

    void ShakeWindow();
    static QPoint getPos(QWidget *widget);
    void SetShieldState(bool blocked);
    void AskUnblockPeer(bool blocked);
    void InitAdvertiseViews();
    static QUrl getAdvertiseUrl(const QList<QStringList> &rows, const QString &suffix = QString());
    void UpdateSendKeyIcons();
    /** @brief The delay between two moves of a shake; tests run it at once. */
    void SetShakeStepScale(double scale) { m_shakeScale = scale; }

    // ---- Chat text ----------------------------------------------------------

    /** @brief Sends the input as message 22 (the send button and the send key). */
    void SendChatMessage();
    /**
     * @brief Mode 0: outgoing text, local folders become the two markers and
     * each picture is offered to the peer as a file; mode 1: incoming text,
     * the markers become the local folders. True when a picture or face is in it.
     */
    bool MakeImageHtml(unsigned char mode, QString &html);
    /** @brief The head line of one chat entry; name and time are escaped here. */
    static QString MakeTitleHtml(QString name, QString time, QString nameColour, QString timeColour,
                                 QString family, int nameSize, int timeSize);
    /** @brief The server's time now, "yyyy-MM-dd hh:mm:ss". */
    static QString GetServerTimeText();
    /** @brief The logged-in user's chat folders, the two folder keys read as saved now. */
    static ChatFolders UserChatFolders();
    /** @brief The session row of the last message, to the main window's list (and stored for friends). */
    void UpdateRecentSession(QString time, QString content, bool hasPicture);
    /** @brief The face picker's choice: @p html at the input's cursor, its animation started. */
    void InsertFaceHtml(QString facePath, QString html);
    void InitChatFont();
    /** @brief A pasted or captured image: saved as a PNG in the temp folder, shown in the input. */
    void InsertImage(const QImage &image);
    /** @brief Dropped or pasted URLs: a web address into the input, local files offered as files. */
    void InsertUrls(const QList<QUrl> &urls);
    /** @brief Handles one code-7 buffer (28-byte head and body). */
    void HandleChatBuffer(const QByteArray &buffer);

signals:
    void dialogMin();
    /** @brief The window closed; emitted once, with the peer's account id. */
    void dialogClose(QString peerId);

public slots:
    /** @brief The close sequence: hidden, then after a short pause closed and dialogClose once. */
    void onbtnCloseClicked();
    void updateAdvertiseUrl(QUrl first, QUrl second, QUrl third);
    void updateAdvertiseUrl(QUrl first, QUrl second);
    void updateAdvertiseUrl(QUrl first);
    void updateAdvertiseUrl();
    void showFriendMessage();
    void showDialogMin();
    void showDialogClose();
    void showDialogMax();
    void onbtnVipRuleWbClicked();
    void onbtnFileTransClicked();
    void onbtnCalcNumClicked();
    void onbtnmoreInClicked();
    void onbtnhistoryNumClicked();
    void onbtnhistoryOrderClicked();
    void onbtnkillNumClicked();
    void onbtnwinCheckClicked();
    void showFontToolBar();
    void onbtnFaceClicked();
    void onbtnShakeClicked();
    void onbtnIamgeClicked();
    void onbtnScreenShortClicked();
    /** @brief "消息记录" (and the panel's own close): shows or hides the stored conversation beside the chat.
     */
    void onbtnChatHistoryClicked();
    void onbtnFileTransferCancelClicked();
    void lookHisChatMsg();
    QString changeFontStyles(QString family);
    QString changeFontSizes(QString size);
    void onbtnBoldFontClicked();
    void onbtnItalicFontClicked();
    void onbtnUnderLineFontClicked();
    void onbtnFontColorClicked();
    void onbtnSendMessageClicked();
    void splitterHandleMove(int pos, int index);
    void GetChatMsgContent();
    void HandleFiletransMsg();
    void GetFilesInfo();
    void ReShakeFlag();
    void autoScroll();
    void fileAgree(FileTransferControl *row);
    void fileSend(FileTransferControl *row);
    void fileRefuse(FileTransferControl *row);
    void fileCancel(FileTransferControl *row);
    void hideRightExUI();
    void textBorsewrInsertData(const QMimeData *source);
    void changeCharFormat(QTextCharFormat format);
    void setMsgSpace();
    void setUserNameShow(int width);
    void btnChatSettingMenu();
    void setDlgShowTopLever();
    void moreSetting();
    void actSendFile();
    void actSendOffFile();
    void actSendMsgEnter();
    void actSendMsgCtrEnter();
    void SendMsgBtnMenu();
    void onBtnShieldCurUser();
    void onBtnAddCurUserFriend();
    void OpenManShiledPeopleLst();
    void IsRecvedTmpChatMsg(bool received);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

    // Seams of the file offers and the tools of the window; each logs what
    // it was asked until those arrive.
    /** @brief Offers a file to the peer (send mode 0 chat, 1 menu "发送文件", 2 "发送离线文件"). */
    virtual void sendTranferFile(const QString &path, int online, int sendMode);
    /** @brief A code-6 buffer (21, 28, 29, 48) for the file offers and the shake. */
    virtual void HandleFileOfferBuffer(unsigned id, const QByteArray &buffer);
    /**
     * @brief Asks whether to close although file transfers run, without
     * waiting for the answer: CloseQuestionAnswered(true) closes.
     */
    virtual void AskCloseWithTransfers();
    /** @brief The answer to the close question: true ends the transfers and closes. */
    void CloseQuestionAnswered(bool close);
    /** @brief The colour dialog of the font row; an invalid colour means cancelled. */
    virtual QColor ChooseFontColour(const QColor &initial);
    /** @brief The file dialog of the picture button; empty when cancelled. */
    virtual QString ChoosePictureFile();
    /** @brief Runs the screen capture; true when the user copied a selection to the clipboard. */
    virtual bool RunScreenShot();
    /** @brief The file dialog of "发送文件"; empty when cancelled. */
    virtual QString ChooseSendFile();
    /** @brief The file to send, chosen by the user; empty when offline (with its prompt) or cancelled. */
    QString PickFileToSend();
    /** @brief "您确定要取消发送该文件吗？"; true when accepted. */
    virtual bool ConfirmCancelSend();
    /** @brief The block question of "btnShieldMsg"; true when accepted. */
    virtual bool AskBlockPeer();
    /** @brief The unblock question of a blocked temporary chat; true when accepted. */
    virtual bool AskUnblockQuestion();
    /** @brief Runs the blocked-contacts dialog modally. */
    virtual void RunShieldUsers();
    /** @brief One move of a shake. */
    virtual void ShakeMoveTo(const QPoint &pos);
    /** @brief Shows the menu of @p actions at @p globalPos. */
    virtual void RunMenu(const QList<QAction *> &actions, const QPoint &globalPos);

private:
    void InitChatWindow();
    void initChatUI();
    void initChatButtonSlots();
    void ShowTitle();
    void ShowPrompt(const QString &text, int ms);
    void StartPolls();
    void StopPolls();
    void WakePoll(QTimer &timer);
    void WatchMailbox();
    void StartClose();
    void FinishClose();
    ChatFolders Folders() const;
    void WriteFontKey(const QString &key, const QVariant &value);
    void ApplyInputFont();
    bool IsPeerBlocked() const;
    // File offers.
    bool AddFileRow(unsigned char type, const QString &fileName, qint64 size, const QString &path,
                    const QString &time, bool online, int sendMode = 0);
    void ShowFilePage();
    void FileRowEnded(const QString &fileName);
    /** @brief @p rows sends or receives ended: the count goes down, never below 0. */
    static void EndFileSends(int rows);
    struct FileRequestFields
    {
        QByteArray peerId, fileName, time, extra;
        quint32 sizeLow = 0, sizeHigh = 0, transLow = 0, packCount = 0;
        quint16 usExtra = 0;
        quint8 operation = 0;
    };
    static bool ReadFileRequest(const QByteArray &body, FileRequestFields &fields);
    void SendFileAnswer(quint8 operation, const FileRequestFields &fields);
    void ShowSendFileState(const QString &fileName, unsigned char state, QString &text);
    void ShowRecvFileState(const QString &fileName, unsigned char state, QString &text, QString &links);
    void HandleShakeBuffer(const QByteArray &body);
    void DropFiles(const QList<QUrl> &urls);
    void ShakeStep(int step, QPoint origin);
    bool IsSendKey(const QKeyEvent *event) const;
    QString OwnNick() const;
    QString OwnId() const;
    int OwnStatus() const;

    ChatDialogTiming m_timing;
    QPointer<MainWindow> m_mainWindow;
    UserBascInfo m_peer;
    qint16 m_groupId = 0;
    int m_mode = 0;
    QString m_title;
    bool m_closing = false;
    QPointer<QDialog> m_closeQuestion;
    QList<QUrl> m_advertiseUrls;

    QTimer m_chatTimer;
    QTimer m_fileTimer;
    QTimer m_progressTimer;
    QTimer m_sendPause;
    QTimer m_promptTimer;
    QList<QByteArray> m_chatQueue;
    bool m_chatBacklog = false; ///< m_chatQueue is the rest of a burst being shown
    QList<QByteArray> m_fileQueue;
    // The polls run while something waits; the scheduler's watcher starts them.
    bool m_pollsOn = false;
    IMChatSch *m_watchedScheduler = nullptr;

    bool m_maximized = false;
    bool m_mousePressed = false;
    bool m_firstResize = true;
    bool m_canSend = true;
    bool m_shaking = false;
    bool m_minimizedByButton = true;
    bool m_messagesShown = false;
    bool m_peerOnlineForFiles = false;
    bool m_blocked = false;
    bool m_keptOnTop = false;
    bool m_lastSendOk = false;
    bool m_panelShownAtMaximize = false;
    QRect m_normalGeometry;
    QPoint m_pressPos;

    QFont m_chatFont;
    QColor m_textColour;

    LabelContent *m_nameLabel = nullptr;
    QLabel *m_signLabel = nullptr;
    QLabel *m_headBackground = nullptr;
    HeadPicLabel *m_headLabel = nullptr;
    TextGif *m_view = nullptr;
    TextGif *m_input = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_fontRow = nullptr;
    QWidget *m_toolRow = nullptr;
    QComboBox *m_fontStyles = nullptr;
    QComboBox *m_fontSizes = nullptr;
    QLabel *m_prompt = nullptr;
    QHBoxLayout *m_body = nullptr;
    QWidget *m_rightColumn = nullptr;
    QPushButton *m_btnMax = nullptr;
    QPushButton *m_btnFont = nullptr;
    QPushButton *m_btnShield = nullptr;
    QPushButton *m_btnAddFriend = nullptr;
    ChatsHistory *m_history = nullptr;
    FaceWidget *m_facePanel = nullptr;
    /** @brief Gives the two text boxes the main window's picture viewer; without one a box opens no link. */
    struct PictureOpener : IPictureOpener
    {
        explicit PictureOpener(ChatDialog *owner) : m_owner(owner) {}
        void ShowPictrueDlg(const QString &path, const QStringList &pictures) override;
        ChatDialog *m_owner;
    };
    PictureOpener m_pictureOpener{this};
    ChatFaceTarget<ChatDialog> m_faceTarget{this};
    QAction *m_actTop = nullptr;
    QAction *m_actMoreSetting = nullptr;
    QAction *m_actSendFile = nullptr;
    QAction *m_actSendOffFile = nullptr;
    QAction *m_actSendEnter = nullptr;
    QAction *m_actSendCtrlEnter = nullptr;

    QMutex m_progressLock;
    QList<QByteArray> m_progress;
    QStringList m_cancelledNames;
    QMutex m_md5Lock;
    QMap<QString, QString> m_offlineMd5;
    QMutex m_saveLock;
    QMap<QString, QPair<QString, QString>> m_saveMap;
    double m_shakeScale = 1.0;
    QWebView *m_topAdvertise = nullptr;
    QWebView *m_bottomAdvertise = nullptr;
};
