#pragma once

#include "roomuser.h"

#include "WidgetKit/basedialog.h"
#include "WidgetKit/ifaceinserttarget.h"
#include "chat/chatshistory.h"
#include "core/_stroominfoofuser_resp_.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <memory>

class CreatRoomDlg;
class FaceWidget;
class Friend;
class HeadPicLabel;
class LabelContent;
class MainWindow;
class MyMenu;
class QAction;
class QComboBox;
class QLabel;
class QMimeData;
class QModelIndex;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QWidget;
class RoomMemManage;
class ShowSearchContent;
class TextGif;
struct ChatFolders;

/**
 * @brief The chat window of one room of level 0: the room's head, name and
 * announcement, the member column with its "群成员(%1/%2)" counter, the chat
 * view and input box, the paging of offline messages, the window buttons and
 * the opener of the member manager. It polls the room's mailbox every 80 ms:
 * code 21 until the first member list has arrived, code 20 afterwards, so
 * chat messages are shown only once the members are known.
 *
 * Created and deleted by the main window, never by a Qt parent; the close
 * sequence reports the window's end with dialogClose(room key) once.
 */
class RoomChatDialog : public BaseDialog, public IHistoryRoomMembers
{
    Q_OBJECT

public:
    /** @brief Width the room name is elided to in the title. */
    static constexpr int kRoomNameWidth = 280;
    static constexpr int kAnnouncementWidth = 300;
    static constexpr int kPollMs = 80;
    /** @brief The editor shows at most this many characters of a received announcement. */
    static constexpr int kAnnouncementShownChars = 128;
    /** @brief Typing stops when the announcement reaches this many UTF-8 bytes. */
    static constexpr int kAnnouncementTypedBytes = 116;
    static constexpr int kTitleBandHeight = 42;
    static constexpr int kMinWidth = 597;
    /** @brief Width of the member column, which the history panel takes when it opens. */
    static constexpr int kMemberColumnWidth = 197;
    static constexpr int kPanelWidening = 164;
    static constexpr int kPanelNarrowing = 162;
    /** @brief Bytes of UTF-8 text a message may have before the input is cut to this many characters. */
    static constexpr int kMaxSendChars = 5120;
    /** @brief Height of one member row, for the right-click range. */
    static constexpr int kMenuRowHeight = 29;
    static constexpr int kMemberRowHeight = 25;
    static constexpr int kNameColumnWidth = 126;
    static constexpr int kCrowdedNarrowing = 9;

    /** @brief Periods of the window's timers; tests shorten them. */
    struct Timing
    {
        int sendPauseMs = 1000; ///< no second send within this time
        int promptMs = 1000;    ///< the empty-input hint hides after this
        int shakeStepMs[2] = {35, 40};
    };

    RoomChatDialog(const _STROOMINFOOFUSER_RESP_ &room, MainWindow *mainWindow, QWidget *parent = nullptr);
    ~RoomChatDialog() override;

    void SetTiming(const Timing &timing) { m_timing = timing; }

    /** @brief The room id as decimal text: the mailbox key and the argument of dialogClose. */
    QString RoomKey() const { return m_roomKey; }
    const _STROOMINFOOFUSER_RESP_ &Room() const { return m_room; }

    // ---- Members (the main window's operations) --------------------------------

    /** @brief Enters or updates a member with its online @p status. */
    void SetMember(const QString &memberId, int status, int role = 2);
    bool HasMember(const QString &memberId) const { return m_members.contains(memberId); }
    int MemberCount() const { return m_members.size(); }
    /** @brief A member left or was removed: out of the map and the table; the counter stays. */
    void RemoveMember(const QString &memberId);
    /** @brief Removes the member from the map only (the main window's room notices). */
    void RemoveMemberRecord(const QString &memberId);
    /** @brief The member's first row leaves the table and the member the map. */
    void RemoveMemberRow(const QString &memberId);
    /** @brief Redraws "群成员(%1/%2)": members online (0 or 3) of all members, counted from the map. */
    void UpdateMemberCount();
    /** @brief "群成员(%1/%2)", or "群成员(未能加载)" while the members could not be loaded. */
    QString MemberCountText() const;
    int OnlineCount() const { return m_onlineCount; }
    int TotalCount() const { return m_totalCount; }
    /** @brief Zeroes the online count, rebuilds the table and redraws the counter. */
    void RefreshMemberList();
    /** @brief A member's role changed; for the user's own id also the room record's role. */
    void UpdateUserRole(const QString &memberId, int role);
    /** @brief On the member's row: the master or manager icon; a new master takes it from the old one. */
    void UpdateMemberRoleIcon(const QString &memberId, int role);
    /** @brief Keeps a new own role in the room record. */
    void ChangeRoles(int role);
    _st_RoomUser *FindMember(const QString &memberId);
    /** @brief The main window's friend with the member's id, or none. */
    Friend *FindFriendOfMember(const _st_RoomUser &member) const;
    void GetMemberMap(QMap<QString, _st_RoomUser> &out) const { out = m_members; }
    /** @brief A stranger's friend record for a member, kept only for the chat window's opening. */
    static std::unique_ptr<Friend> MakeFriendFromMember(const _st_RoomUser &member);
    QStandardItemModel *MemberModel() const { return m_memberModel; }
    QTableView *MemberTable() const { return m_memberList; }
    ShowSearchContent *SearchList() const { return m_searchList; }
    bool IsTableMode() const { return m_tableMode; }
    QString ChosenSearchId() const { return m_searchId; }
    /** @brief The result list chose a member: the field shows "name(id)". */
    void SetSearchSelection(const QString &memberId, const QString &name);
    int MemberRole(const QString &memberId) const { return m_members.value(memberId).nRole; }
    /** @brief Marks receive mode @p mode; with @p store an equal stored mode changes nothing. */
    void SetRecvType(int mode, bool store);
    /** @brief Marks the stored receive mode again, storing nothing. */
    void RefreshRecvType() { SetRecvType(m_room.nRecvMode, false); }
    /** @brief The picture set of btnMidSet for @p mode: 0 normal, 3 shield, any other the receive-type set.
     */
    void PicState(int mode);
    /** @brief btnMidSet's style sheet for receive mode @p mode. */
    static QString MidSetStyle(int mode);
    /** @brief The invite wizard while it is open, or null. */
    CreatRoomDlg *InviteWizard() const;
    int RecvType() const { return m_room.nRecvMode; }
    /** @brief Shows the room's new name (the main window's rename notice). */
    void SetRoomName(const QString &name);
    QString RoomNameText() const;
    QList<QUrl> AdvertiseUrls() const { return m_advertiseUrls; }

    /** @brief The member map, replaced whole by every member-list reply. */
    const QMap<QString, _st_RoomUser> &GetRoomUsers() const { return m_members; }
    QMap<QString, _st_RoomUser> GetRoomUserMap() const override { return m_members; }
    /** @brief The member manager changed @p memberId's room card. */
    Q_INVOKABLE void UpdateMemberCard(const QString &memberId, const QString &card);
    /** @brief Re-applies the chat view's wrap width and moves its cursor to the end. */
    void RefreshChatView();
    /** @brief Opens the member manager in @p mode (0 member, 1 hand-over, 2 visitor) on @p page. */
    void OpenRoomMemManage(int mode, int page);
    void SetAnnouncementLabel(const QString &text, int width);
    QString GetRoomTypedescribe() const;
    /** @brief Applies the user's saved input font to the input box. */
    void InitInputFont();

    // ---- What tests and the main window read -------------------------------------

    bool MembersReceived() const { return m_membersReceived; }
    const QTimer &PollTimer() const { return m_pollTimer; }
    /** @brief The offline-page cursor: text A, text B and the value of the last full page. */
    QString CursorTextA() const { return m_cursorTextA; }
    QString CursorTextB() const { return m_cursorTextB; }
    quint32 CursorValue() const { return m_cursorValue; }
    bool IsMaximizedByButton() const { return m_maximized; }
    bool IsKeptOnTop() const { return m_keepOnTop; }
    RoomMemManage *MemberManager() const;
    ChatsHistory *HistoryPanel() const { return m_history; }
    TextGif *ChatView() const { return m_chatView; }
    TextGif *Input() const { return m_input; }
    TextGif *AnnouncementEditor() const { return m_announcementEdit; }
    QLabel *AnnouncementLabel() const { return m_labPubTalk; }
    QAction *KeepOnTopAction() const { return m_actKeepTop; }
    QLabel *MemberCountLabel() const { return m_labGroupNum; }
    QLabel *PromptLabel() const { return m_labMsgPrompt; }
    bool CanSend() const { return m_canSend; }
    QList<QAction *> SendKeyActions() const { return m_sendKeyActions; }
    QWidget *MemberColumn() const { return m_leftWid; }
    QWidget *FontBar() const { return m_wbFont; }
    QPushButton *AddMemberButton() const { return m_btnAddMeb; }

    /**
     * @brief The head line of one message: name and time escaped, the time's
     * first blank widened and the time put in brackets. @p font is not used.
     */
    static QString setChatHeadText(QString name, QString time, QString nameColor,
                                   QString timeColor = QStringLiteral("#c5c5c5"),
                                   QString font = QStringLiteral("宋体"), int nameSize = 11,
                                   int timeSize = 10);
    /** @brief The room server's time now, "yyyy-MM-dd hh:mm:ss". */
    QString showCurrentTime() const;
    /**
     * @brief Direction 0 (sending): picture paths become the picture marker +
     * "/" + file name, each picture of the temp folder is uploaded, the face
     * folder becomes the face marker. Direction 1 (receiving): both markers
     * become the local folders. True when a picture or face is in @p html.
     */
    bool MakeImageHtml(uchar direction, QString &html);
    /** @brief Ticks the current send key in the send menu. */
    void RefreshSendPatternTicks();

signals:
    void dialogMin();
    /** @brief The window closed; emitted once, with the room key. */
    void dialogClose(QString roomKey);

public slots:
    /** @brief The close sequence: poll stopped, members cleared, closed, then dialogClose once. */
    void onbtnCloseClicked();
    void updateAdvertiseUrl(QUrl first, QUrl second, QUrl third);
    void updateAdvertiseUrl(QUrl first, QUrl second) { updateAdvertiseUrl(first, second, QUrl()); }
    void updateAdvertiseUrl(QUrl first) { updateAdvertiseUrl(first, QUrl(), QUrl()); }
    void updateAdvertiseUrl() { updateAdvertiseUrl(QUrl(), QUrl(), QUrl()); }

    /** @brief Mailbox poll and dispatch; false when nothing was there. */
    bool RecvMsgData();
    /** @brief Takes a member-list reply (4177) into the member map. */
    void SaveRoomUsers(const QByteArray &body);
    /** @brief Takes an offline-message summary (4200). */
    void HandleOffineMsgResp(const QByteArray &body);
    /** @brief Asks for the next page of offline messages (request 104). */
    void lookHisChatMsg();

    void showDialogMin();
    void showDialogMax();
    void showDialogClose();

    /** @brief The room's announcement is now @p text: record, label and editor. */
    void setRoomAnnouncement(QString text);
    QString getAnnouncement() const { return m_announcement.trimmed(); }
    void CancelPubTalkFocus();
    void judgeEditText();
    void setRoomName(QString name, int width);
    void setRoomName(QString name) { setRoomName(name, kRoomNameWidth); }
    void setRoomName() { setRoomName(QString(), kRoomNameWidth); }

    void RoomMemManager();
    void OnCloseRoomUserManage();
    void DlgSet();
    void KeepDlgTopLevel();
    void initRoomMemeber() {}

    // ---- Slots filled by the chat messages and member table -----------------------
    virtual void HandleRoomChatMsg(const QByteArray &body);
    virtual void OnSendMessage();
    virtual void SaveRecentSession(QString name, QString time, QString html, bool pictures);
    virtual void initListView();
    /** @brief Builds one member row and places it at @p row, kept in the table's order. */
    void StateSetting(int row, int status, int headPicture, QString name, QString id, QString text,
                      bool useKey, int role);
    void setTableView();
    void updateTableViewWidth(int count, int extra);
    void updateTableViewWidth(int count) { updateTableViewWidth(count, 0); }
    bool judgeRightMenuRange(bool tableMode, QPoint pos);
    QString GetCurVVId(bool tableMode);
    void publicRightMenu(QString memberId);
    QString getUserInfoFromMap(QString memberId) const;
    void onbtnSendMessageClicked() { OnSendMessage(); }
    void setMsgSpace();
    void textBorsewrPastImage(QImage image);
    void ShakeDialog();
    void hSplitterHandleMove(int pos, int index);
    void AddFaceToteSelfContent(QString path, QString html);
    void showFontToolBar();
    void onbtnFaceClicked();
    void onbtnIamgeClicked();
    void onbtnScreenShortClicked();
    void onbtnChatHistoryClicked();
    QString changeFontStyles(QString family);
    QString changeFontSizes(QString size);
    void onbtnBoldFontClicked();
    void onbtnItalicFontClicked();
    void onbtnUnderLineFontClicked();
    void onbtnFontColorClicked();
    void onbtnShakeClicked();
    void SendMsgByEnter();
    void SendMsgByCtrlEnter();
    void SetMsgSendPattern();
    void autoScroll();
    void splitterHandleMove(int pos, int index);
    void changeCharFormat(QTextCharFormat format);
    void textBorsewrInsertData(const QMimeData *source);
    void TablistRightMenu(QPoint pos);
    void showPrivateChat(QModelIndex index);
    void retrievalMemberList(QString text);
    void ClearSearchText();
    void OpenSearchUserChatDlg();
    void ActivateInputLineEdit();
    void on_btSearch_clicked();
    void sendMsg();
    void addFriend();
    void searchMsg();
    void delMember();

    // ---- Slots filled by the room menus and tool buttons --------------------------
    virtual void InsertDownloadedPicture(const QByteArray &body);
    void SeeRoomInfo();
    void ModSelfInfo();
    void ManageUsers();
    void AssignmentRoom();
    void DismissRoom();
    void AutoMsgDlg();
    void RecvPromptMsg();
    void OnlyShowNum();
    void ShieldMsgPrompt();
    void AddMember();
    void RoomSet();
    void OnBtnMidSet();
    void DlgMoreSet();
    void CheckRoomInformation();
    void onbtnFileTransClicked();
    void onbtnCalcNumClicked();
    void onbtnmoreInClicked();
    void onbtnhistoryNumClicked();
    void onbtnhistoryOrderClicked();
    void onbtnkillNumClicked();
    void onbtnwinCheckClicked();
    void onbtnVipRuleWbClicked();
    void SlotInviteFriendsMsg();
    void OnBtnCloseInviteFriends();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    /** @brief Runs the screen shot over this window; true when it ended with a picture on the clipboard. */
    virtual bool RunScreenShot();

    // Seams of the choosers, questions and menus, so that tests never block.
    virtual QString ChoosePictureFile();
    virtual QColor ChooseFontColour(const QColor &initial);
    /** @brief "您确定请出该成员!": true when the user confirms. */
    virtual bool ConfirmRemoveMember();
    /** @brief Opens a menu of @p actions at @p globalPos. */
    virtual void RunMenu(const QList<QAction *> &actions, const QPoint &globalPos);
    /** @brief One step of the shake. */
    virtual void ShakeMoveTo(const QPoint &pos);
    /** @brief The folders chat text refers to, with the two folder keys as saved now. */
    virtual ChatFolders Folders() const;
    /** @brief The logged-in user's status; offline (2) before anybody logs in. */
    static int OwnStatus();

private:
    void initVariable();
    void initRoomChatUI();
    void initNewApplySpace();
    void initChatRoomSlots();
    void InitWindowFromRoom();
    void SaveAnnouncement();
    /** @brief The announcement and the record's introduction become @p text. */
    void KeepAnnouncement(const QString &text);
    /** @brief The label shows @p text, the editor its first characters. */
    void ShowAnnouncement(const QString &text);
    bool IsHotKey(const QKeyEvent *event) const;
    void DispatchBuffer(const QByteArray &buffer);
    void ShowPrompt(const QString &text);
    void WriteFontKey(const QString &key, const QVariant &value);
    void OpenMemberChat(const QString &memberId, bool updateFriendNumber);
    /** @brief Where a row with these sort texts goes: @p wanted, kept among the rows it sorts with. */
    int SortedMemberRow(int wanted, const QString &key, const QString &role) const;
    /** @brief Hides the member search's results, back to table mode. */
    void HideSearchList();
    QString MemberName(const _st_RoomUser &member) const;
    void ShakeStep();
    /** @brief One of the four receive-mode choices: stored, marked and sent unless it is the mode already. */
    void ChooseRecvMode(int mode);
    /** @brief The room menu's entries for the own role; empty for an unknown role. */
    QList<QAction *> RoomMenuActions();

    QPointer<MainWindow> m_mainWindow;
    _STROOMINFOOFUSER_RESP_ m_room;
    QString m_roomKey;
    QString m_ownId;
    QMap<QString, _st_RoomUser> m_members;
    bool m_membersReceived = false;
    bool m_memberListFailed = false; ///< the last member list was refused: no counts to show
    bool m_canSend = true;
    Timing m_timing;
    QTimer m_sendPause;
    QTimer m_promptTimer;
    QTimer m_shakeTimer;
    QPoint m_shakeOrigin;
    int m_shakeStep = 0;
    int m_onlineCount = 0;
    int m_totalCount = 0;
    bool m_tableMode = true;
    bool m_searchShown = false;
    QString m_searchId;
    ShowSearchContent *m_searchList = nullptr;
    QMap<QString, Friend *> m_friendCopy;
    QList<QAction *> m_memberActions;
    QList<QUrl> m_advertiseUrls;
    bool m_closing = false;

    QString m_cursorTextA;
    QString m_cursorTextB;
    quint32 m_cursorValue = 0;
    QString m_announcement;
    QString m_announcementShown; ///< what the editor was given: unchanged, nothing is saved
    bool m_announcementEditable = false;

    QTimer m_pollTimer;
    QList<QByteArray> m_pollBuffers; ///< this window's own, filled and emptied by one poll

    bool m_maximized = false;
    QRect m_normalGeometry;
    bool m_panelOpenAtMaximize = false;
    bool m_minimized = false;
    bool m_keepOnTop = false;
    bool m_mousePressed = false;
    bool m_firstResize = true;
    QPoint m_pressPos;

    QPointer<RoomMemManage> m_memManage;
    QPointer<CreatRoomDlg> m_inviteDlg;
    MyMenu *m_recvMenu = nullptr;
    QList<QAction *> m_roomActions; ///< information, own card, manage, hand over, leave
    ChatsHistory *m_history = nullptr;
    FaceWidget *m_facePanel = nullptr;
    RoomChatFaceTarget<RoomChatDialog> m_faceTarget{this};

    // Widgets (all owned by the window).
    QWidget *m_leftWid = nullptr;
    QWidget *m_widLeftTop = nullptr;
    QWidget *m_widAnnouncement = nullptr;
    QWidget *m_findWid = nullptr;
    QWidget *m_searchWid = nullptr;
    QLabel *m_labGroupNum = nullptr;
    QLabel *m_labAnnouncement = nullptr;
    QTableView *m_memberList = nullptr;
    QStandardItemModel *m_memberModel = nullptr;
    QWidget *m_showMsgWid = nullptr;
    QWidget *m_widRightBottom = nullptr;
    QPushButton *m_btnMax = nullptr;
    QPushButton *m_btnSet = nullptr;
    QPushButton *m_btnAddMeb = nullptr;
    QPushButton *m_btShowMsg = nullptr;
    QLabel *m_showMsgLabel = nullptr;
    QPushButton *m_btnMenu = nullptr;
    LabelContent *m_lbFriendName = nullptr;
    QLabel *m_labPubTalk = nullptr;
    QWidget *m_headBackground = nullptr;
    HeadPicLabel *m_headLabel = nullptr;
    QWidget *m_widgetTopTool = nullptr;
    QSplitter *m_splitter = nullptr;
    TextGif *m_chatView = nullptr;
    TextGif *m_input = nullptr;
    TextGif *m_announcementEdit = nullptr;
    QWidget *m_wbMiddle = nullptr;
    QWidget *m_wbFont = nullptr;
    QComboBox *m_fontStyles = nullptr;
    QComboBox *m_fontSizes = nullptr;
    QPushButton *m_btnBold = nullptr;
    QPushButton *m_btnItalic = nullptr;
    QPushButton *m_btnUnderLine = nullptr;
    QPushButton *m_btnFont = nullptr;
    QLabel *m_labMsgPrompt = nullptr;
    QWidget *m_topAdvertise = nullptr;
    QColor m_textColour;

    QAction *m_actSeeRoomInfo = nullptr;
    QAction *m_actKeepTop = nullptr;
    QAction *m_actMoreSet = nullptr;
    QList<QAction *> m_recvActions;
    QList<QAction *> m_sendKeyActions;
};
