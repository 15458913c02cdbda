#pragma once

#include "roomuser.h"

#include "WidgetKit/basedialog.h"
#include "core/_stroominfoofuser_resp_.h"
#include "core/usergroupitem.h"
#include "search/showsearchcontent.h"

#include <QByteArray>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <QTimer>

class Friend;
class HeadPicLabel;
class MainWindow;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidgetItem;
class QWidget;
class RoomChatDialog;
class RoomMemManage;
class UserListTree;

using GroupItempMap = QMap<qint16, UserGroupItem *>;

/**
 * @brief The room-creation wizard: the room's type (page 0), its name,
 * introduction and join policy (page 1, sends request 82), the invitation
 * page (page 2, shown once answer 4178 created the room) and the new room's
 * information (page 3). Finishing page 2 adds the room to the main window's
 * room tree and connects it (request 107); so does closing the dialog on page
 * 2, only the invitations are then not sent.
 *
 * The answer is polled from the dialog's own mailbox (code 24, own account
 * id) every 100 ms from the first request until the dialog closes. Emits
 * SignalCloseCreatRoomDlg() once when it closes; its opener deletes it.
 *
 * The invitation page keeps the chosen friends by account id and display
 * name only: friend and group records are read from the main window each
 * time they are needed, so a friend deleted while the dialog is open leaves
 * nothing dangling and is simply not invited.
 */
class CreatRoomDlg : public BaseDialog, public ISearchChooser
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;
    /** @brief Empty polls after which the wait ends and the buttons come back. */
    static constexpr int kEmptyPollsBeforeGiveBack = 51;
    static constexpr int kTileTickMs = 1;
    /** @brief A name holds fewer UTF-8 bytes than this. */
    static constexpr int kNameBytes = 32;
    /** @brief An introduction holds fewer UTF-8 bytes than this. */
    static constexpr int kIntroBytes = 128;
    /** @brief A typed introduction of this many bytes or more counts as pasted and is cut at once. */
    static constexpr int kIntroPastedBytes = 178;
    static constexpr int kMemberLimit = 500;

    /** @brief The nine written forms of the brand word that a room name may not contain. */
    static const QStringList &SensitiveWords();
    /** @brief Whether @p name, without its blanks, contains a sensitive word in any case. */
    static bool HasSensitiveWord(const QString &name);
    /** @brief The style of tile @p tile (0 to 3) with its gradient boundary at the two stops. */
    static QString TileStyle(int tile, double firstStop, double secondStop);

    /** @brief Creation mode: starts on the type page. */
    explicit CreatRoomDlg(MainWindow *mainWindow, QWidget *parent = nullptr);
    /** @brief Invitation mode for the room of a member manager. */
    CreatRoomDlg(MainWindow *mainWindow, RoomMemManage *manage, QWidget *parent);
    /** @brief Invitation mode for the room of a room chat window. */
    CreatRoomDlg(MainWindow *mainWindow, RoomChatDialog *chat, QWidget *parent);
    ~CreatRoomDlg() override;

    MainWindow *MainWindowOf() const { return m_mainWindow; }
    /** @brief Runs the wizard modally until it closes. */
    int Exec();
    /** @brief A creation-mode wizard for @p mainWindow, run modally and deleted afterwards. */
    static void RunModal(MainWindow *mainWindow);

    void SetInviteRoomId(int roomId) { m_inviteRoomId = roomId; }
    void SetInviteRoomName(const QString &name) { m_inviteRoomName = name; }
    /** @brief The invitation page, with Continue reading "完成创建" (creation) or its own OK and Cancel. */
    void ShowInvitePage();
    /** @brief Adds one friend by account id (the search list's pick); chosen, unknown or empty ids are
     * ignored. */
    void addFriend(QString id) override;
    /** @brief Who the search list leaves out: the members of the room invited to and the friends chosen
     * so far (id and name). */
    QMap<QString, _st_RoomUser> GetInviteUserMap() const override;
    /** @brief The chosen friends' ids, ascending. */
    QStringList InvitedIds() const { return m_invited.keys(); }
    int SelectedCount() const { return m_selectedCount; }
    int InviteMode() const { return m_mode; }
    UserListTree *FriendTree() const { return m_tree; }
    ShowSearchContent *SearchList() const { return m_searchList; }
    bool IsSearching() const { return m_searching; }
    /** @brief Checks page 1 and sends request 82; false when a check refused. */
    bool GroupDateIntegration();

    // ---- What tests read ---------------------------------------------------------
    int CurrentPage() const;
    int RoomType() const { return m_roomType; }
    int JoinPolicy() const { return m_joinPolicy; }
    int RoomId() const { return m_roomId; }
    const _STROOMINFOOFUSER_RESP_ &NewRoom() const { return m_newRoom; }
    bool IsWaiting() const { return m_waiting; }
    bool RoomAdded() const { return m_roomAdded; }
    const QTimer &PollTimer() const { return m_pollTimer; }
    const QTimer &TileTimer() const { return m_tileTimer; }

signals:
    void SignalCloseCreatRoomDlg();
    void SignalInviteFriendsMsg();
    void creatGroupFinshed(QString name, int roomId, int type);

public slots:
    void on_cmdBtClose_clicked();
    void on_cmdBtContinue_clicked();
    void on_cmdBtReturn_clicked();
    void on_radBtAllow_clicked();
    void on_radBtCheck_clicked();
    void on_radBtUnallow_clicked();
    void on_btFriend_clicked();
    void on_btGame_clicked();
    void on_btInterest_clicked();
    void on_btLotteryTicket_clicked();
    void on_lineGroupText_textChanged(const QString &text);
    /** @brief One poll of the mailbox; false when it was empty. */
    bool RecvMsgData();
    void HandleCreateRoomResp(const QByteArray &body);
    void BuildToSendBusinessConnect(const _STROOMINFOOFUSER_RESP_ &room);
    void BrushWidBackground();
    void JudgeInputContent(const QString &text);
    void SubmitPerRoomInfo();
    void JudgeInputTextLen();
    /** @brief Request 114 to the chosen friends; in invitation mode the dialog then closes. */
    void SendInviteFriendsMsg();

    // ---- The invitation page ---------------------------------------------------------
    void addFriends(QTreeWidgetItem *item, int column);
    void on_btAdd_clicked();
    void on_btDelete_clicked();
    void DelItemWidget(int row);
    void addItemUser(int headPic, QString id, QString name);
    void setUserHeadPic(int headPic, HeadPicLabel *label);
    void showInviteNum(int selected, int total);
    void InitInvMemTree(GroupItempMap groups, QMap<QString, Friend *> friends);
    void updateMemberList(QString text);
    void SetSearchContent();
    void setMemberList(int index);
    void SetSelectedText(int index);
    void setMemberListFromMemManager(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Init();
    void BuildForm();
    void FinishSizing(int width, int height);
    void ChooseType(int tile);
    void SetStepBar(int row);
    void SetWaiting(bool waiting);
    void ShowError(const QString &text);
    void AddRoomAndConnect();
    void ShowRoomInfoPage();
    /** @brief Stops the poll, adds a created room not yet added, emits the close signal once. */
    void Closing();
    void BuildInvitePage(QWidget *page);
    /** @brief Room members of the opener (chat window or member manager); empty in creation mode. */
    void RefreshRoomMembers();
    void BuildTree(const char *objectName, int width, int height);
    /** @brief The main window's friend @p id as it is now, or null. */
    Friend *LiveFriend(const QString &id) const;
    /** @brief Shown name, the nick name in place of the brand word. */
    static QString DisplayName(Friend *buddy);
    /** @brief Adds @p id when it is a friend not chosen yet (and, inviting, not in the room); true when
     * added. */
    bool AddChosen(const QString &id, bool skipRoomMembers);
    void EndSearch();

    MainWindow *m_mainWindow = nullptr;
    RoomMemManage *m_manage = nullptr;
    RoomChatDialog *m_chat = nullptr;
    int m_mode = 0;
    int m_roomType = 1;
    int m_joinPolicy = 0;
    int m_selectedCount = -1;
    int m_inviteRoomId = 0;
    QString m_inviteRoomName;
    QString m_roomName;
    QString m_introduction;
    QString m_ownId;
    int m_roomId = 0;
    _STROOMINFOOFUSER_RESP_ m_newRoom;
    QTimer m_pollTimer;
    int m_emptyPolls = 0;
    bool m_waiting = false;
    bool m_created = false;
    bool m_roomAdded = false;
    bool m_closeSignalled = false;
    QTimer m_tileTimer;
    int m_hoverTile = 0;
    int m_tileStep = 0;

    // The form.
    QLabel *m_stepPictures[5] = {};
    QLabel *m_stepNames[3] = {};
    QWidget *m_titleWid = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_tiles[4] = {};
    QPushButton *m_tileButtons[4] = {};
    QLabel *m_labelRoomTypeText = nullptr;
    QLineEdit *m_lineGroupText = nullptr;
    QLabel *m_labErr = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    QRadioButton *m_radBtAllow = nullptr;
    QRadioButton *m_radBtCheck = nullptr;
    QRadioButton *m_radBtUnallow = nullptr;
    QPushButton *m_btnUpHeadPic = nullptr;
    QLabel *m_labPerText = nullptr;
    QLineEdit *m_leRoomNickName = nullptr;
    QComboBox *m_cBoxType = nullptr;
    QLabel *m_labErrI = nullptr;
    QLineEdit *m_leDetails = nullptr;
    QLineEdit *m_leRoomAdd = nullptr;
    QPlainTextEdit *m_plTextRoomIntro = nullptr;
    QWidget *m_bottomWid = nullptr;
    QPushButton *m_cmdBtReturn = nullptr;
    QPushButton *m_cmdBtContinue = nullptr;
    QPushButton *m_btnFinish = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_cmdBtClose = nullptr;
    QPushButton *m_cmdBtMin = nullptr;
    QLabel *m_waitLabel = nullptr;
    QMovie *m_waitMovie = nullptr;

    // The invitation page.
    QMap<QString, QString> m_invited; ///< account id -> display name
    QMultiMap<QString, QWidget *> m_rowWidgets;
    QMap<QString, _st_RoomUser> m_roomMembers;
    int m_totalCount = 0;
    bool m_searching = false;
    UserListTree *m_tree = nullptr;
    ShowSearchContent *m_searchList = nullptr;
    QWidget *m_searchWid = nullptr;
    QLineEdit *m_lineGroupName = nullptr;
    QPushButton *m_btnText = nullptr;
    QPushButton *m_btnSearch = nullptr;
    QGridLayout *m_rangeLay = nullptr;
    QPushButton *m_btAdd = nullptr;
    QPushButton *m_btDelete = nullptr;
    QLabel *m_labNum = nullptr;
    QListWidget *m_addMemberList = nullptr;
    QLabel *m_labPageName = nullptr;
    QLabel *m_labIcon = nullptr;
    QWidget *m_invitePage = nullptr;
};
