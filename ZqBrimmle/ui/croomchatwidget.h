#pragma once

#include "cbasewidget.h"

#include "core/iroomchatview.h"

#include "ifaceinserttarget.h"
#include "ipictureopener.h"
#include "iwidgetkitowner.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>

class CModuleRouter;
class CRoomChatBll;
class FaceWidget;
class IPromptRunner;
class QComboBox;
class QLabel;
class QMimeData;
class QPushButton;
class QTextCharFormat;
class ShowPictrueDialog;
class TextGif;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/** @brief Times of the room chat panel; tests shorten them. */
struct RoomChatTimings
{
    int sendSpacingMs = 1000; ///< a second send within this time is ignored
    int focusDelayMs = 100;   ///< the input takes the focus this long after set-up
    int queueTickMs = 100;    ///< the logic's queue tick
};

/**
 * @brief What ZqBrimle gives the widget kit: the chat font of the room
 * record and the user's Images and Temp folders (made when missing). The
 * folders are worked out (and made) once for the own id, not at every
 * message.
 */
class BrimleKitOwner : public IWidgetKitOwner
{
public:
    explicit BrimleKitOwner(const ZqRoomBaseInfo &info) : m_info(info) {}
    int OnlineStatus() const override { return 0; }
    QString HeadPicPath() const override { return QString(); }
    bool GetIsRecodCloseState() override { return false; }
    bool GetIsMinTray() override { return false; }
    void SetIsRecodCloseState(bool) override {}
    void SetIsMinTray(bool) override {}
    bool WriteConfig() override { return false; }
    ChatFont GetChatFont() const override;
    ChatFolders GetChatFolders() const override;

private:
    const ZqRoomBaseInfo &m_info;
    mutable bool m_foldersMade = false;
    mutable QString m_foldersFor; // the own id the folders below were worked out for
    mutable ChatFolders m_folders;
};

/**
 * @brief The room chat: the manager box (channel 1) above the public box
 * (channel 0), the input box with its tool buttons (font, faces, pictures,
 * screen capture) and the two send buttons. It composes and sends chat,
 * draws received and stored chat, ban notices and magic-face lines, and
 * keeps the muted state; its logic (CRoomChatBll) talks to the Brimle
 * server and ZqClient.
 *
 * File and colour choices and the screen capture go through virtual seams
 * (tests answer them without a nested loop); prompts through the prompt
 * runner.
 */
class CRoomChatWidget : public CBaseWidget, public IRoomChatView, public IPictureOpener
{
    Q_OBJECT
public:
    static constexpr int kWidth = 593;
    static constexpr int kHeight = 285;
    /** @brief Characters the input keeps; the next one prompts. */
    static constexpr int kMaxInputChars = 255;
    /** @brief The kinds of the boxes. */
    static constexpr char kManagerBoxKind = 1;
    static constexpr char kInputBoxKind = 3;

    /**
     * @param mainWindow the room window (member records, roles, speak states; may be null)
     * @param routers the handles the logic registers with; empty: the process's Brimle and ZqClient handles
     */
    CRoomChatWidget(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                    ZqBrimle::MainWindow *mainWindow = nullptr,
                    const RoomChatTimings &timings = RoomChatTimings(),
                    const QList<CModuleRouter *> &routers = QList<CModuleRouter *>());
    ~CRoomChatWidget() override;

    // ---- composing and sending ----
    /** @brief Sends the input on @p channel (0 public, 1 manager). */
    void SendChatContent(quint32 channel);
    /** @brief Inserts a face from the picker at the input's cursor and animates it. */
    void InsertFaceToInput(const QString &html, const QString &path);
    /** @brief InsertFaceToInput, as the face picker of the kit calls it. */
    void InsertFace(const QString &html, const QString &path) { InsertFaceToInput(html, path); }
    /** @brief Saves @p image as a new Temp picture with its Images copy and appends it to the input. */
    void InsertImageToInput(const QImage &image);
    /** @brief Takes a picture file into Temp and Images and appends it to the input; false when skipped. */
    bool InsertPictureFile(const QString &file);

    // ---- muted state and roles ----
    void SetInputForbidden(int kind);
    void SetInputAllowed();
    void SetManagerSendVisible(bool visible);
    bool ManagerSendVisible() const;
    bool InputForbidden() const;

    // ---- shielded persons ----
    void AddScreenPerson(const QString &id);
    void RemoveScreenPerson(const QString &id);
    bool IsScreenPersonWidget(const QString &id) const;

    // ---- display (IRoomChatView) ----
    void ShowRecvChatMsg(const QString &sender, const QString &html, quint32 channel, bool atStart) override;
    void AppendNotifyText(const QString &text) override;
    void RefreshChatView() override;
    /** @brief Marker conversion (0 send, 1 receive) and the picture uploads; true when a picture or face was
     * found. */
    bool MakeImageHtml(quint8 mode, QString &html, quint32 channel);
    /** @brief The wire compression, both ways. */
    static void ConvertChatHtml(bool compress, QString &html);
    void SendMagicFace(const QString &userId, const QString &fileName, const QString &name, int number,
                       const QString &path, int channel);
    void ShowSpeakStateNotice(bool banned, int group);
    /** @brief Draws the stored history of the room (once, at set-up). */
    void ShowLocalSavedChatContent();
    /** @brief The viewer for a double-clicked picture (IPictureOpener). */
    void ShowPictrueDlg(const QString &path, const QStringList &pictures) override;
    /** @brief A clicked replay link: plays the face on the magic-face panel, sends nothing. */
    void ReplayMagicFace(const QString &first, const QString &second, const QString &fifth, int third,
                         int fourth) override;

    // ---- line texts ----
    /** @brief The sender line of @p channel (the id shown only on channel 1). */
    static QString SenderLine(quint32 channel, const QString &head, const QString &name, const QString &id);
    static QString NoticeLine(const QString &text);
    static QString SpeakStateText(bool banned, int group);
    /** @brief The document head put before received HTML. */
    static QString DocumentHead();
    /**
     * @brief Markup another user sent, as it is drawn: expanded, cleaned by the one sanitiser while its
     * folders are still markers, in a document of its own, its pictures in the Images folder.
     */
    QString ReceivedHtml(const QString &html, quint32 channel);
    /** @brief Head picture path and display name of a member, from the room window's records. */
    QString HeadPicturePath(const QString &id) const;
    QString DisplayName(const QString &id) const;

    // ---- parts, for the window and tests ----
    TextGif *InputBox() const { return m_input; }
    TextGif *ManagerBox() const { return m_manager; }
    TextGif *PublicBox() const { return m_public; }
    FaceWidget *FacePopup() const { return m_face; }
    ShowPictrueDialog *PictureViewer() const { return m_viewer; }
    CRoomChatBll *Bll() const { return m_pBllChild; }
    QWidget *FontBar() const { return m_fontBar; }
    bool MaySend() const { return m_maySend; }
    ChatFolders Folders() const { return m_kitOwner.GetChatFolders(); }

public slots:
    void OnbtnManagerSend();
    void OnbtnMemberSend();
    void autoScroll();
    void OnBtnSendFace();
    void OnBtnSendPic();
    void OnBtnSendScreenPic();
    void OnBtnSetFont();
    void ClosePictrueDialog();
    void onbtnFontColorClicked();
    void onbtnUnderLineFontClicked();
    void onbtnItalicFontClicked();
    void onbtnBoldFontClicked();
    QString changeFontSizes(QString size);
    QString changeFontStyles(QString family);
    void changeCharFormat(const QTextCharFormat &format);
    void TextLengthJudge();
    void textBorsewrInsertData(const QMimeData *source);
    void setMsgSpace();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

    // Seams: the program asks the user, tests answer directly.
    /** @brief A picture file to send; empty when cancelled. */
    virtual QString ChooseImageFile();
    /** @brief A colour for the chat font; invalid when cancelled. */
    virtual QColor ChooseColor(const QColor &initial);
    /** @brief Runs the screen capture; its result (1: an image is on the clipboard). */
    virtual int RunScreenShot();
    /** @brief Flashes the room's taskbar entry when the room is not the active window. */
    virtual void FlashTaskBar();

private:
    void BuildForm();
    void SetUpBoxes();
    void SetUpFontBar();
    void SetUpFont();
    void ApplyUserFont();
    void SaveFont();
    void ShowLengthPrompt();
    void AppendToBox(TextGif *box, const QString &line, const QString &html);
    TextGif *BoxOf(quint32 channel) const;
    void SetToolButtonsEnabled(bool enabled);

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;
    RoomChatTimings m_timings;
    BrimleKitOwner m_kitOwner;
    BrimleFaceTarget<CRoomChatWidget> m_faceTarget;
    CRoomChatBll *m_pBllChild = nullptr;

    TextGif *m_input = nullptr;
    TextGif *m_manager = nullptr;
    TextGif *m_public = nullptr;
    QWidget *m_line = nullptr;
    QLabel *m_inputState = nullptr;
    FaceWidget *m_face = nullptr;
    QWidget *m_fontBar = nullptr;
    ShowPictrueDialog *m_viewer = nullptr;
    QWidget *m_bottom = nullptr;
    QPushButton *m_btnFont = nullptr;
    QPushButton *m_btnFace = nullptr;
    QPushButton *m_btnPic = nullptr;
    QPushButton *m_btnScreen = nullptr;
    QPushButton *m_btnManager = nullptr;
    QPushButton *m_btnMember = nullptr;
    QComboBox *m_fontStyles = nullptr;
    QComboBox *m_fontSizes = nullptr;
    QPushButton *m_btnBold = nullptr;
    QPushButton *m_btnItalic = nullptr;
    QPushButton *m_btnUnderLine = nullptr;
    QPushButton *m_btnColor = nullptr;
    QFont m_font;
    QColor m_color;
    QFontDatabase m_fontDatabase;
    bool m_maySend = true;
    int m_focusTimer = 0;
};
