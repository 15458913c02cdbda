#pragma once

#include "mainwindowhooks.h"

#include "BaseClass/lotterykindrecords.h"
#include "WidgetKit/basedialog.h"
#include "WidgetKit/falshanimation.h"
#include "WidgetKit/showpictruedialog.h"
#include "chat/chatdialog.h"
#include "core/contactlistmodel.h"
#include "core/userbascinfo.h"
#include "core/crecvnotifydata.h"
#include "core/inotifymainwindow.h"
#include "core/iwinmsgmainwindow.h"
#include "profile/iprofilemainwindow.h"
#include "mainwindow/loginuserkitowner.h"
#include "mainwindow/widgetusernotice.h"
#include "rooms/roomchatdialog.h"
#include "search/isearchmainwindow.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QIcon>
#include <QTimer>

#include <memory>

class IMChatSch;
class ContactTreeFlash;
class LotteryTicketTree;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class QTreeWidgetOwn;
class QWidget;
class RecWindowsMessage;
class TabPageWidget;
class About;
class IconSizeStyle;
class LotteryDialog;
class LotteryManageDlg;
class MyFirstRoomTab;
class QNetworkAccessManager;
class QNetworkReply;
class QProcess;
class ISearchMainWindow;
class ManageHotKey;
class MyMenu;
class QuestionFeedbackDialog;
class SearchDialog;
class ShowSearchContent;
class SystemSettingDialog;
class UserInformationDialog;

/** @brief The main window's periods. */
struct MainWindowTiming
{
    /** @brief Period of the mailbox poll (window code 8). */
    int mailboxMs = 500;
    /** @brief Period of the keep-alive echo. */
    int keepAliveMs = 60000;
    /** @brief Time the last requests get to leave the link queues before the program ends. */
    int closeDelayMs = 150;
    /** @brief Quiet time after the last pack of a friend list before its tree is built. */
    int friendTreeQuietMs = 300;
    /** @brief The notification receiver's poll. */
    RecvNotifyTiming receiver;
    /** @brief Flashing rows, tray frames and the edge docking. */
    FalshAnimationTiming flash;
};

/**
 * @brief The one top-level window of the client after login: head picture,
 * name, state and signature on top, the tab pages in the middle, the tool
 * buttons and the main menu at the bottom; the tray icon; the mailbox poll
 * of window code 8; the online state, exit and log-out.
 *
 * Built hidden before the login window runs; construction starts no timer
 * and sends nothing. After a successful login main() calls CreateTrayIcon(),
 * InitLoginUserUI() and show(). The notification receiver and the
 * window-message endpoint call it through their interfaces.
 */
class MainWindow : public BaseDialog,
                   public INotifyMainWindow,
                   public IWinMsgMainWindow,
                   public IProfileMainWindow
{
    Q_OBJECT

public:
    using Timing = MainWindowTiming;
    /** @brief Window code of the main window's mailbox. */
    static constexpr unsigned kWindowCode = 8;

    /** @brief Online states of the logged-in user. */
    enum OnlineState
    {
        StateOnline = 0,
        StateHidden = 1,
        StateOffline = 2,
        StateBusy = 3
    };

    explicit MainWindow(QWidget *parent = nullptr, MainWindowHooks hooks = MainWindowHooks::Defaults(),
                        Timing timing = Timing());
    ~MainWindow() override;

    // ---- Start-up (called by main() after the login) ------------------------

    /** @brief The tray icon of the logged-in user with its menu; a notice when there is no tray. */
    void CreateTrayIcon();
    /** @brief Sets the window up for the logged-in user and starts the mailbox poll. */
    void InitLoginUserUI();

    // ---- Online state -------------------------------------------------------

    /** @brief Shows and records @p state; with @p notify also tells the chat-room server. */
    void ApplyOnlineState(int state, bool notify);
    /** @brief The head picture, greyed when @p state is offline. */
    void ShowHeadPicture(int pictureNumber, int state);
    /** @brief The own profile window changed the head picture: shown at once. */
    void SetHeadPic(int picture, int mode) override;
    /** @brief The offline view of the contacts. */
    void setOffLine();

    // ---- Tray ---------------------------------------------------------------

    void CreateTrayMenu();
    /** @brief One flash step for @p key; false when the key needs no flashing any more. */
    bool HandleTheId(const QString &key);
    /** @brief The blink phase of the tray flashing: 0 shows the empty picture next, 1 the item. */
    int TrayBlinkPhase() const { return m_trayBlinkPhase; }
    /** @brief The icon of the user's state, or the grey icon when not @p online. */
    void SetTrayIconByState(bool online);
    void UpdateTrayIcon();
    /** @brief Shows a tray picture (by resource path and mode); a picture already shown is not set again. */
    void ShowTrayPicture(const QString &path, QIcon::Mode mode = QIcon::Normal);

    // ---- Accessors other windows call --------------------------------------

    /** @brief @p text elided at the right to @p width (-1: the widget's width); empty without a widget. */
    static QString ElideTextToWidget(QString text, QWidget *w, int width = -1);
    int GetRoomCount() const { return m_rooms.size(); }
    /** @brief The friend-group map itself. */
    QMap<qint16, UserGroupItem *> &GetGroupListMap() { return m_friendGroups; }
    /** @brief The friend map itself, by account id. */
    QMap<QString, Friend *> &GetFriendListMap() { return m_friends; }
    /** @brief The friend record of @p accountId, or null. */
    Friend *GetFriendById(const QString &accountId) const { return m_friends.value(accountId, nullptr); }
    /** @brief A copy of the record of room @p roomId; false when the room is not in the map. */
    bool GetRoomInfoById(int roomId, _STROOMINFOOFUSER_RESP_ &room) const;
    /** @brief Replaces the record of a room in the map; false when the room is not there. */
    bool SetRoomInfoById(int roomId, const _STROOMINFOOFUSER_RESP_ &room);
    QMap<int, _STROOMINFOOFUSER_RESP_> GetRoomInfoMap() const { return m_rooms; }
    QTreeWidgetOwn *FriendTree() const { return m_friendTree; }
    QTreeWidgetOwn *RoomTree() const { return m_roomTree; }

    // ---- Friend groups and friends --------------------------------------------

    /** @brief The groups and friends the windows read. */
    ContactListModel &Contacts() { return m_contacts; }
    const ContactListModel &Contacts() const { return m_contacts; }
    /** @brief @p out becomes a copy of the friend map; the records are shared, never to be deleted. */
    void GetFriendListMap(QMap<QString, Friend *> &out) const { out = m_contacts.Friends(); }
    /** @brief Cached groups into an empty group map; false when it held groups. */
    bool LoadGroupsFromDb();
    /** @brief Cached friends into an empty friend map, with their rows; false when it held friends. */
    bool LoadFriendsFromDb();
    /** @brief Adds a new friend (a copy of @p buddy) under its group's row and stores it. */
    void AddFriend(const Friend &buddy);
    /** @brief Takes @p accountId out of the strangers before it becomes a friend; false after a removal. */
    bool RemoveFromStrangers(const QString &accountId);
    /** @brief A stranger record and row for @p accountId; @p record points at it afterwards. */
    bool AddStranger(const QString &accountId, Friend *&record);
    /** @brief A stranger's record and row take the data the search found. */
    void UpdateStrangerInfo(const Friend &found);
    /** @brief 0 friend, 1 stranger, 2 unknown, 3 known without record. */
    int GetFriendRelation(const QString &accountId) const { return m_contacts.GetFriendRelation(accountId); }
    /** @brief One change of the friend map: 0 add, 1 change, 2 remove. */
    void UpdateFriendList(const QString &accountId, const Friend &buddy, int type);
    /** @brief Ids and names of the groups, for dialogs that offer them. */
    void GetFriendGroupList(QMap<int, QString> &out) const { m_contacts.GetFriendGroupList(out); }
    void InsertGroupItem(int groupId, UserGroupItem *group);
    void ReplaceGroupItem(int groupId, UserGroupItem *group);
    void RemoveGroupItem(int groupId);
    void ResetGroupOnlineCounts();
    void IncGroupOnlineCount(int groupId);
    /** @brief Every group's friends in the order online, busy, hidden, offline. */
    void SortGroupMembers();
    /** @brief More than 300 friends: the notice is shown and the answer is true. */
    bool IsFriendListFull();
    /** @brief Frees the groups and friends with their rows (log-out). */
    void ClearContactData();

    // ---- Chat-window registry and recent sessions ---------------------------
    // The main window owns every chat and room chat window: made here, filed
    // under the peer's account id or the room id text, deleted with
    // deleteLater() once the window reports its own close. GUI thread only.

    /** @brief The open chat window of @p accountId, or null. */
    ChatDialog *GetChatDlg(const QString &accountId) const;
    /** @brief The open room chat window of @p roomId (decimal text), or null. */
    RoomChatDialog *GetRoomChatDlg(const QString &roomId) const;
    bool IsRoomChatDlgOpen(const QString &roomId) const { return GetRoomChatDlg(roomId) != nullptr; }
    /**
     * @brief Files @p window as the chat window of @p accountId; the main window owns it from now on and
     * erases it at its dialogClose. Null drops (and deletes) the window filed there.
     */
    void RegisterChatDlg(const QString &accountId, ChatDialog *window);
    /** @brief The same for the room chat window of @p roomId. */
    void RegisterRoomChatDlg(const QString &roomId, RoomChatDialog *window);
    /** @brief Opens the chat window with @p buddy (copied; null is logged), or brings the open one back. */
    void CreateChatDlg(Friend *buddy, int mode);
    /** @brief Places a new window at the next of ten cascade positions and shows it. */
    void CascadeWindow(QWidget *window);
    int CascadeCounter() const { return m_cascadeCounter; }
    /** @brief Opens or raises the room chat window of @p roomId; Brimle rooms go to the launcher. */
    virtual void showCurRoomChats(const QString &roomId, bool plain);
    /** @brief Deletes the room chat window of @p roomId, if open. */
    void CloseRoomChatDlg(const QString &roomId);
    /** @brief The open room chat window of @p roomId marks receive mode @p mode. */
    void SetRoomChatRecvMode(int roomId, int mode);
    /** @brief Every open room chat window redraws its member counter. */
    void RefreshRoomMemberCounts();
    /** @brief The open chat window of @p buddy takes over its name, signature and picture. */
    void UpdateChatPeerInfo(Friend *buddy);
    /** @brief The open chat window of @p accountId shows that the friend request went out. */
    void NotifyFriendRequestSent(const QString &accountId);
    /** @brief Starts the flashing of the friend's row (unread items). */
    virtual void StartFriendFlash(const QString &accountId);
    /** @brief Starts the flashing of the room's row (unread messages). */
    virtual void StartRoomFlash(int roomId);
    /** @brief A chat from the search pop-up: the page shown decides whether @p id names a room or a person.
     */
    void OpenChatFromSearch(const QString &id, int kind);
    /** @brief The picture viewer with @p current out of @p pictures (made on first use). */
    void ShowPictrueDlg(QString current, QStringList pictures);
    ShowPictrueDialog *PictureViewer() const { return m_picDialog.data(); }

    /** @brief Puts @p row (8 texts) first, once per id, at most 30 rows; shorter rows are ignored. */
    void UpdateNearestSession(QStringList &row);
    QList<QStringList> GetNearestSessionList() const { return m_nearestSessions; }
    /** @brief A copy of the followed lottery kinds of the lottery tree, by lottery id; empty without the
     * tree. */
    QMap<int, LotteryMapEntry> GetLotteryMap() const;
    /**
     * @brief Takes @p rows (read from the database) only while the list is
     * empty, with the friends' states of the last online list.
     */
    void SetNearestSessionList(QList<QStringList> &rows);
    /**
     * @brief Gives every friend's session row the state of the last online
     * list (offline when not listed) and redraws a shown session page; rooms
     * keep theirs, and nothing changes while the online list is empty.
     */
    void UpdateSessionStates();
    bool IsSessionListEmpty() const { return m_nearestSessions.isEmpty(); }
    /** @brief Drops the row of (@p type, @p id) and always deletes its database row. */
    void RemoveNearestSession(int type, const QString &id);
    /** @brief Gives the row of (@p type, @p id) the alias @p name; an equal alias writes nothing. */
    void RenameNearestSession(int type, const QString &id, const QString &name);

    // ---- Tray flashing and pending items ------------------------------------

    /** @brief Appends @p key to the pending-prompt list unless it is there already. */
    void AppendPendingPrompt(const QString &key);
    /** @brief Opens the oldest pending item; false when nothing waits. */
    bool OpenPendingItem();
    /** @brief The friend no longer flashes as a member of @p groupId. */
    void UpdateFriendFlash(qint16 groupId, const QString &accountId);
    /** @brief The room no longer flashes as a member of @p roomGroupId. */
    void UpdateRoomFlash(int roomGroupId, int roomId);

    /** @brief Shows @p hint in the empty search box. */
    void SetSearchHint(const QString &hint);
    QString SearchHint() const { return m_searchHint; }
    /**
     * @brief The screen became @p newWidth wide (was @p oldWidth): the window
     * keeps its distance to the right edge, one pixel further left.
     */
    void OnDisplayChanged(int oldWidth, int newWidth);
    /** @brief Whether the border offers resizing: not while the window reaches off the desktop. */
    bool BorderResizeAllowed() const;
    /** @brief The pending-prompt list (keys of the items that wait for the user). */
    QStringList PendingPrompts() const { return m_pendingPrompts; }

    // ---- INotifyMainWindow --------------------------------------------------

    void HandleTheOnLineStateFriend(const QByteArray &body, bool afterLogin) override;
    int ChangeRoomUserRole(const QByteArray &body) override;
    void UpdateBrimleInfo(int roomId, const QString &address, int port, int level) override;
    void HandleBrimleMidNotify(unsigned kind, int roomId, const QString &text1, const QString &text2,
                               const QString &text3) override;
    void OnCmdLoginAnswer(const QByteArray &body) override;
    void StartKeepAliveTimer() override;
    void ForceOffline() override;
    void LoadContactCache() override;
    void HandleSaveGroupListMap(QMap<qint16, UserGroupItem *> &groups) override;
    void HandleSaveFriendListMap(QMap<QString, Friend *> &friends, int pack) override;
    void HandleSaveTarnelMap(QMap<int, _STROOMINFOOFUSER_RESP_> &rooms) override;
    void SetRecommendRooms(QMap<int, _st_RoomInfo> rooms) override;
    void UpdateAdvertiseUrls(const QString &text) override;

    // ---- IWinMsgMainWindow --------------------------------------------------

    void ShowSearchDlg(bool byId, const QString &id, int type, unsigned value, const QString &text) override;
    void OpenChatFromBrimle(const QString &ownId, const QString &peerId) override;
    void ShowBrimleFriendInfo(const QString &roomId, const QString &ownId, const QString &friendId) override;
    void ApplyRoomFromBrimle(const QByteArray &roomInfo) override;
    void BrimleUpdateIcon(const QString &roomId, const QString &picture) override;
    void BrimleExit(const QString &roomId, const QString &ownId) override;
    void BrimleExit(const QString &roomId, const QString &ownId, int role) override;
    void SendRoomNotify(const QString &ownId, quint32 roomId, const QString &roomName, quint32 kind,
                        quint32 count, const QString &text, const QList<QString> &ids,
                        quint32 value) override;
    void SendChatFromBrimle(const QString &peerId, const QString &text) override;
    void BrimleUpdateName(const QString &roomId, const QString &name) override;
    void UploadRoomPicture(quint32 roomId, const QString &path, const QString &name, quint32 sizeLow,
                           quint32 sizeHigh) override;
    void DownloadRoomPicture(quint32 roomId, const QString &path, const QString &accountId,
                             const QString &md5) override;
    void HandleBrimleRoomApply(int roomId, const QString &applicant, const QString &text,
                               const QString &extra) override;
    void UpdateRoomPubTalk(int roomId, const QString &notice) override;
    void HandleBrimleKickOut(int roomId, const QString &manager) override;
    void UpdateBrimleRole(int roomId, int role) override;

    // ---- Inspection and test seams -----------------------------------------

    QTimer *MailboxTimer() const { return m_mailboxTimer; }
    const QTimer &KeepAliveTimer() const { return m_keepAliveTimer; }
    /** @brief The login link last reported its line lost (and not back yet). */
    bool IsLinkLineDown() const { return m_bLinkLineDown; }
    QSystemTrayIcon *TrayIcon() const { return m_trayIcon; }
    QMenu *TrayMenu() const { return m_trayMenu.get(); }
    QMenu *StateMenu() const { return m_stateMenu; }
    QList<QAction *> MainMenuActions() const;
    RecWindowsMessage *WindowMessageEndpoint() const { return m_recWindowsMessage.get(); }
    CRecvNotifyData *NotificationReceiver() const { return m_recvNotifyData.get(); }
    TabPageWidget *TabPages() const { return m_tabPages; }
    /** @brief Buffers taken from the mailbox and not yet handled. */
    int BacklogSize() const { return m_backlog.size(); }
    FalshAnimation &FlashAnimation() { return m_falshAnimation; }

    // ---- Lottery page ---------------------------------------------------------
    LotteryTicketTree *LotteryTree() const { return m_lotteryTree; }

    // ---- Brimle launch and window messages ------------------------------------
    /** @brief The process and notice calls of this window (the room tree's Brimle start uses them). */
    const MainWindowHooks &Hooks() const { return m_hooks; }

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void on_btnState_clicked();
    void onlstStateItemClicked(int state);
    void SetStateAction(QAction *action);
    void on_btnMin_clicked();
    void on_btnExit_clicked();
    void on_btnmenu_clicked();
    /** @brief One mailbox tick: takes what waits under code 8 and handles one buffer. */
    void UIMsgSch();
    void closeMainWindow();
    void LogOutSystem() override;
    void SendSomeMsg();
    void initStateMenu();
    /** @brief Friend rows from the maps, the keep-alive timer started. */
    void initFriends();

    // Chat-window registry.
    void ShowChatDialog(QTreeWidgetItem *item, int column);
    void EraserChatDlgByZqID(const QString &accountId);
    void ShowGroupChats(QTreeWidgetItem *item, int column);
    void EraserChatRoomDlgByRoomId(const QString &roomId);
    void memToRoomSendDelZqDI(const QString &roomId, const QString &memberId);
    void ClosePictrueDialog();

protected:
    // Operations of windows and Parts still to come; each logs what it was
    // asked until its owner fills it in.
    /** @brief The search strip leaves its search mode. */
    virtual void ExitSearchMode();
    /** @brief The recent-session page redraws the list (it is shown). */
    virtual void RefreshNearestSessionPage();
    /** @brief Starts ZqBrimle for room @p roomId (the room tree's current room is set already). */
    virtual void OpenBrimle(int roomId);

public:
    // Operations several areas call and one area owns; each logs until its
    // owner fills it in (the file named beside it).
    /** @brief The only opener of the profile window (mainwindow_userinfo.cpp). */
    virtual void OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow);
    /** @brief The context menu of a session row, @p kind 1 friend, 0 room (mainwindow_menus.cpp). */
    virtual void ShowSessionMenu(int kind, QString id);
    /** @brief The user leaves room @p roomId (mainwindow_menus.cpp). */
    virtual void ExitRoomByUser(int roomId);
    /** @brief The friend tree's "新建组" from the window's own menu (mainwindow_menus.cpp). */
    void RightMenuAddGroup();

public slots:
    /** @brief Opens a lottery chooser or page (mainwindow_tools.cpp). */
    virtual void showSelLotteryDlg(int type, int lottery);
    /** @brief Forgets the lottery window of @p type (mainwindow_tools.cpp). */
    virtual void deleteTottleDlg(int type);

protected:
    // Handlers of the mailbox: the frame's dispatch calls them with the body
    // or the whole buffer, checked against the id's size rule.
    virtual void HandleCommonNotify(const QByteArray &buffer);
    virtual bool HanleFileRecvMsg(const QByteArray &body);
    virtual bool HanleFileSendMsg(const QByteArray &body);
    virtual void HandleShakeMessage(const QByteArray &buffer);
    virtual void HandleWebSeverNotify(const QByteArray &body);
    virtual void HandleRoomSeverNotify(const QByteArray &body);
    virtual void RelayRoomPictureUpload(const QByteArray &body);
    virtual void RelayRoomPictureDownload(const QByteArray &body);
    virtual void HandleRespOfAddTheRoom(const QByteArray &body);
    virtual void HandleConnectReply(const QByteArray &body);
    virtual void RequestRoomPicture(const QByteArray &body);
    virtual void HandleOwnStateMessage(const QByteArray &body);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildForm();
    void InitUI();
    void FriendMsgCom();
    void DispatchMessage(const QByteArray &buffer);
    void PromptUnreadMessages();
    bool CheckRoomMsgPrompt(const QString &key);
    void RefreshFriendTree();
    void StartTrayLoginAnimation();
    void StopTrayLoginAnimation();
    void SetUserNameLabel(const QString &name);
    void DestoryUI();
    void FinishClose();
    // Registry and tray helpers.
    void InitChatRegistry();
    void DestroyChatWindows();
    void RetireWindow(QWidget *window);
    void DropPictureViewerIfNoChats();
    void ShowTrayPixmap(const QString &key, const QPixmap &picture);
    bool IsSessionPageShown() const;
    /** @brief The states of UpdateSessionStates, without redrawing; true when a row changed. */
    bool ApplyOnlineStatesToSessions();

    MainWindowHooks m_hooks;
    LoginUserKitOwner m_kitOwner;
    WidgetUserNotice m_userNotice;

    Timing m_timing;

    // Form.
    QWidget *m_topWid = nullptr;
    QPushButton *m_btUserIcon = nullptr;
    QLabel *m_headLabel = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnExit = nullptr;
    QLabel *m_lbUserName = nullptr;
    QPushButton *m_btnState = nullptr;
    QLineEdit *m_lesdSignature = nullptr;
    QPushButton *m_btnSignal = nullptr;
    QWidget *m_leWidget = nullptr;
    QLineEdit *m_leSearch = nullptr;
    QWidget *m_bottomWid = nullptr;
    QList<QPushButton *> m_toolButtons;
    QPushButton *m_btnmenu = nullptr;
    QPushButton *m_btnallCheck = nullptr;
    TabPageWidget *m_tabPages = nullptr;

    // Main menu: "系统设置", "问题反馈", "注销系统", "个人资料修改", "关于Zq".
    QMenu *m_mainMenu = nullptr;
    QAction *m_actSysSetting = nullptr;
    QAction *m_actFeedback = nullptr;
    QAction *m_actLogOut = nullptr;
    QAction *m_actModifyInfo = nullptr;
    QAction *m_actAbout = nullptr;

    // Tray.
    QSystemTrayIcon *m_trayIcon = nullptr;
    QString m_trayPictureKey; ///< what the tray shows now, so a repeat is skipped
    // Not parented to the window: a hidden main window must not take its menu along.
    std::unique_ptr<QMenu> m_trayMenu;
    QAction *m_actTrayMin = nullptr;
    QAction *m_actTrayRestore = nullptr;
    QAction *m_actTrayQuit = nullptr;
    QTimer m_trayLoginAnimation;
    int m_trayBlinkPhase = 0;
    int m_trayLoginFrame = 0;

    // State menu: "在线", "隐身", "忙碌", "离线".
    QMenu *m_stateMenu = nullptr;

    // Pending prompts: keys of the items that wait for the user.
    QStringList m_pendingPrompts;
    // Taken where keys are appended; never held across an event loop.
    QMutex m_pendingMutex;

    // Mailbox.
    QTimer *m_mailboxTimer = nullptr;
    bool m_mailboxOn = false;                ///< the poll runs while there is work
    IMChatSch *m_watchedScheduler = nullptr; ///< the scheduler that wakes the poll
    QList<QByteArray> m_backlog;
    QStringList m_roomBacklog;
    QStringList m_senderBacklog;
    bool m_inDispatch = false;

    QTimer m_keepAliveTimer;
    // A long friend list comes in many packs: the tree is built again once
    // the packs stop coming, not after every pack.
    QTimer m_friendTreeRefresh;

    bool m_bLinkLineDown = false;
    bool m_closing = false;
    bool m_restartAfterClose = false;
    bool m_minimised = true;
    QString m_searchHint;
    int m_screenWidth = 0;

    QMap<int, _STROOMINFOOFUSER_RESP_> m_rooms;
    // The friend groups and friends live in the model; the two names stay as views of its maps.
    ContactListModel m_contacts;
    QMap<qint16, UserGroupItem *> &m_friendGroups = m_contacts.Groups();
    QMap<QString, Friend *> &m_friends = m_contacts.Friends();
    // The contact trees own the rows of the records above.
    QTreeWidgetOwn *m_friendTree = nullptr;
    QTreeWidgetOwn *m_roomTree = nullptr;
    // Chat-window registry: the open windows, and those erased but not yet
    // gone (deleteLater), which the destruction deletes if still there.
    QMap<QString, QPointer<ChatDialog>> m_chatDialogs;
    QMap<QString, QPointer<RoomChatDialog>> m_roomChatDialogs;
    QList<QPointer<QWidget>> m_retiredWindows;
    QPointer<ShowPictrueDialog> m_picDialog;
    int m_cascadeCounter = 0;
    QList<QStringList> m_nearestSessions;
    QMap<int, _st_RoomInfo> m_recommendRooms;
    QMap<int, QString> m_roomGroups;

    std::unique_ptr<CRecvNotifyData> m_recvNotifyData;
    std::unique_ptr<RecWindowsMessage> m_recWindowsMessage;

    FalshAnimation m_falshAnimation{nullptr, m_timing.flash};
    std::unique_ptr<ContactTreeFlash> m_contactFlash;

    // ---- File, shake and common notices; profile windows; signature, search strip, child dialogs ----
public:
    /** @brief Files @p window under @p key unless a window is filed there already. */
    void AddUserInfoDlg(const QString &key, UserInformationDialog *window);
    bool HasUserInfoDlg(const QString &key) const { return m_userInfoDlgs.contains(key); }
    /** @brief The profile window filed under @p key, or null. */
    UserInformationDialog *GetUserInfoDlg(const QString &key) const { return m_userInfoDlgs.value(key); }
    /** @brief Opens the search window shown (made on first use); a non-blank @p keyword searches rooms. */
    void OpenSearchDlg(const QString &keyword);
    /** @brief Asks for the stored settings (55), then shows the settings window. */
    void ShowSysSettingDlg();
    /** @brief Shows the feedback window (made on first use). */
    void ShowFeedbackDlg();
    /** @brief Leaves search mode and opens that lottery's omitted-numbers panel. */
    void ShowLotteryFromSearch(int lotteryId);
    bool IsSearchMode() const { return m_searchMode; }
    bool IsSearchListPrepared() const { return m_searchListPrepared; }
    SearchDialog *SearchDlg() const { return m_searchDlg; }
    SystemSettingDialog *SysSettingDlg() const { return m_sysSettingDlg; }
    QuestionFeedbackDialog *FeedbackDlg() const { return m_feedbackDlg; }
    ManageHotKey *HotKeyPage() const { return m_pManageHotKey; }
    /** @brief The hot-key page, hidden, with the hot keys registered; made once, at login. */
    void CreateHotKeyPage();
    ShowSearchContent *SearchContent() const { return m_searchContent; }
    MyMenu *MainMenu() const { return m_shownMainMenu; }

public slots:
    void DeleteUserInfoDlg(const QString &key);
    /** @brief The own profile. */
    void HandleUserInfo();
    /** @brief The own profile was saved in its window: head-picture path, signature, nick name. */
    void exchangeHeadPic(const QString &headPicPath, const QString &signature, const QString &nick);
    void btnsdSignatureClicked();
    void setLineEdit();
    void ControlSigNatureLength(const QString &text);
    void on_btnLeSearch_clicked();
    void btnSearchEditClicked();
    void showSearchResult(const QString &text);
    void setSignEdit();
    void on_btnallCheck_clicked();
    void CloseSearchDialog();
    void CloseSyssettingDlg();
    void CloseFeedDlg();
    void MainMenuFlash() {}
    void closeMainMenuFalsh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitProfileArea();
    void DestroyProfileWindows();
    void textofsdSignature();
    void ShowSignature(const QString &signature);
    SearchDialog *MakeSearchDlg();
    void PlaceSearchContent();

    QMap<QString, UserInformationDialog *> m_userInfoDlgs;
    QLabel *m_labEditText = nullptr;
    QPushButton *m_btnLeSearch = nullptr;
    QPushButton *m_btnSearch = nullptr;
    bool m_searchMode = false;
    bool m_searchListPrepared = false;
    ShowSearchContent *m_searchContent = nullptr;
    std::unique_ptr<ISearchMainWindow> m_searchOwner;
    SearchDialog *m_searchDlg = nullptr;
    SystemSettingDialog *m_sysSettingDlg = nullptr;
    QuestionFeedbackDialog *m_feedbackDlg = nullptr;
    ManageHotKey *m_pManageHotKey = nullptr;
    MyMenu *m_shownMainMenu = nullptr;
    // ---- Rooms, friend requests, online states, About ------------------------
public:
    /** @brief One friend of the last online list. */
    struct OnLineFriend
    {
        QString zqId;
        QString nickName;
        int headPic = 0;
        int status = StateOffline;
    };
    /** @brief Size of the notice part of a common notice kept for a request (offsets 48 to 1031). */
    static constexpr int kNoticePartSize = 984;

    bool IsRoomExist(int roomId) const { return m_rooms.contains(roomId); }
    /** @brief Empty below 1; the record's name, or the id as text when it has none or is not in the map. */
    QString GetRoomName(int roomId) const;
    /** @brief The name of room group @p groupId of the room tree. */
    QString GetRoomGroupName(int groupId) const { return m_roomGroups.value(groupId); }
    void SetRoomSelfRole(int roomId, int role);
    /** @brief Connect value, flag 0 and the tick of now, for a room in the map. */
    void SetRoomConnected(int value, int roomId);
    /** @brief Adds a room that is not in the map yet, with its row. */
    void AddRoom(const _STROOMINFOOFUSER_RESP_ *record);
    /** @brief The body of a room connect (106, 107) for @p rooms: the own connect head, then each record. */
    static QByteArray RoomConnectBlock(const QList<_STROOMINFOOFUSER_RESP_> &rooms);
    /** @brief The room, its row, flash entry, pending key and chat window go. */
    void RemoveRoom(int roomId);
    /** @brief The room's record, row, flash entry and pending key go; its chat window stays. */
    void RemoveRoomById(int roomId);
    void UpdateRoomName(int roomId, const QString &name);
    /** @brief The room tree (true) or the first-room placeholder (false, asks for recommended rooms). */
    void ShowRoomTree(bool showTree);
    bool IsRoomTreeShown() const { return m_roomTreeShown; }
    QWidget *FirstRoomTab() const { return m_firstRoomTab; }
    /** @brief The server's time now as "yyyy-MM-dd hh:mm:ss"; empty (and logged) before a connect answer. */
    QString GetCMDSeverTime() const;
    /** @brief Whether @p id is on the block list (from the database's kept set, no query). */
    bool IsShieldPerson(const QString &id) const;
    void HandleHaveCheckRequestMessag(const QByteArray &body);
    void HandleNOCheckRequestMessag(const QByteArray &body);
    void HandleHaveCheckReqToRespMessag(const QByteArray &body);
    void HandleAddedNotice(const QByteArray &body);
    /** @brief Opens a pending friend-request item of @p zqId, @p type 1, 2, 4 or 5. */
    virtual void addOtherAsFriend(const QString &zqId, int type);
    /** @brief The friend who just sent something shows online. */
    void MarkFriendOnline(const QString &zqId);
    void HandelCheckFriendAddSelf(const QString &zqId);
    void HandleCheckFriendAddSelfSuccess(const QString &zqId, int type);
    void ShowAddedNotice(const QString &zqId);
    void HandleNoCheckFriendAddSelf(const QString &zqId, int type);
    /** @brief Replaces the online map; false (map kept) for a short body or a failed result. */
    bool SaveOnLineFriends(const QByteArray &body, bool afterLogin);
    void UpdateOnLineFriend();
    const QMap<QString, OnLineFriend> &OnLineFriends() const { return m_onLineFriends; }
    /** @brief The stored notice parts of waiting requests, by requester id. */
    const QMap<QString, QByteArray> &FriendRequests() const { return m_friendRequests; }
    About *AboutDlg() const { return m_aboutDlg; }
    /** @brief A log-out asked for the program to start again once this one has ended. */
    bool RestartRequested() const { return m_restartAfterClose; }

public slots:
    int InitReciveMsgState(int roomId);
    void SaveReciveMsgState(int recvtype, int roomId);
    void initRoomUI() {}
    void showAbout();
    void CloseAboutDlg();

protected:
    /** @brief The one way the room handlers call the open room chat window of @p roomId. */
    virtual void CallRoomChatDlg(int roomId, const QString &call, const QStringList &args);
    /** @brief ChatDialog::SetHeadPic on the open chat window of @p zqId. */
    virtual void SetChatDlgHeadPic(const QString &zqId, int picture, int status);
    /** @brief Offline-file notices (children 52 and 53) of a common notice. */
    virtual void HandleP2PTOOFFLINEMessag(const QByteArray &buffer);
    /** @brief Runs the request dialog on @p noticePart; 1 agrees, 0 refuses. */
    virtual int ExecFriendRequestDialog(const QByteArray &noticePart);
    /** @brief Runs a NoticeDialog of @p type and @p option; with @p confirmOnly only "确  定". */
    virtual int ExecNoticeDialog(int type, int option, const QString &title, const QString &text,
                                 bool confirmOnly = false);

private:
    void HandleRoomApply(const QByteArray &body);
    void HandleRoomKickOut(int roomId, const QString &manager);
    void HandleWebRoomApply(const QByteArray &body);
    void HandleRoomInvite(const QByteArray &body);
    void HandleWebRoomKickOut(const QByteArray &body);
    void HandleAppliayRoomNotify(const QByteArray &body);
    void HandleRoomApplyRefused(const QByteArray &body);
    /** @brief Row, group count, flash entry and pending key of a room in the map; the record stays. */
    void DropRoomRow(int roomId);
    void SetRoomGroupCountText(int roomGroupId, int count);
    void RefreshNearestSession();
    void SortFriendGroups();
    bool IsRealFriend(const QString &zqId) const;

    QMap<QString, QByteArray> m_friendRequests;
    QMap<QString, QByteArray> m_searchRecords;
    QMap<QString, OnLineFriend> m_onLineFriends;
    QWidget *m_firstRoomTab = nullptr;
    bool m_roomTreeShown = false;
    About *m_aboutDlg = nullptr;
    IconSizeStyle *m_stateMenuStyle = nullptr;

    // Lottery page: the tree of followed lottery kinds (owned by the page).
    LotteryTicketTree *m_lotteryTree = nullptr;

    // ---- Tools, lottery windows, web login, first room tab (mainwindow_tools.cpp) ----
public:
    /** @brief Periods of the tools: the web login's time-out and the wait for an ending tool program. */
    struct ToolsTiming
    {
        int webLoginTimeoutMs = 15000;
        int toolExitWaitMs = 3000;
    };
    void SetToolsTiming(const ToolsTiming &timing) { m_toolsTiming = timing; }
    /** @brief The history page (4) and the trend page (3); missing arguments are 0. */
    void showHistoryNum(int group = 0, int lottery = 0, int openType = 0);
    void showWinCheck(int group = 0, int lottery = 0, int openType = 0);
    /** @brief Open type and lottery id last shown on the history and on the trend page. */
    void GetHistoryLottery(int *openType, int *lotteryId) const;
    void GetTrendLottery(int *openType, int *lotteryId) const;
    /** @brief The lottery tree (true) or the recommendation page (false). */
    void ShowLotteryTree(bool showTree);
    /** @brief The lottery page's recommendations (not owned by the window, a child of the page). */
    void SetLotteryRecommendPage(QWidget *page) { m_lotteryRecommend = page; }
    void ShowHotKeyManageUi();
    void HideHotKeyManageUi();
    void SyncSendMsgPattern(int pattern);
    /** @brief The hot-key page the settings dialog shows (a child of the window). */
    void SetHotKeyPage(QWidget *page) { m_hotKeyPage = page; }
    /** @brief The search window opened on its people page with @p keyword. */
    virtual void RequestSearchWindow(const QString &keyword);
    LotteryManageDlg *HistoryChooser() const { return m_historyChooser; }
    LotteryManageDlg *TrendChooser() const { return m_trendChooser; }
    LotteryDialog *HistoryPage() const { return m_historyPage; }
    LotteryDialog *TrendPage() const { return m_trendPage; }
    QProcess *SievoProcess() const { return m_sievoProcess; }
    QProcess *DoblixProcess() const { return m_doblixProcess; }
    MyFirstRoomTab *FirstRoomTabWidget() const;

public slots:
    void on_btnkillNum_clicked();
    void on_btnmoreIn_clicked();
    void on_btnhistoryNum_clicked();
    void OnBtnWinCheck();
    void alterOwnData();
    void finishedReply();
    void sysSeting();
    void QFeedBack();
    void rechargeClick();
    void depositClick();
    void transferClick();
    void moreClick();
    void on_btnmoreFun_clicked();
    void on_btnVip_clicked();

protected:
    /** @brief The settings window (message 55 first) and the feedback window. */
    virtual void RequestSettingsWindow();
    virtual void RequestFeedbackWindow();
    /** @brief The first-room tab inside the room page (made on first use). */
    virtual MyFirstRoomTab *MakeFirstRoomTab(QWidget *page);

private:
    void InitToolLinks();
    void DestroyTools();
    /** @brief Starts the tool program @p windowsName in @p process (made on first use). */
    void StartToolProgram(QProcess *&process, const QString &windowsName);
    LotteryManageDlg *OpenLotteryChooser(LotteryManageDlg *&chooser, int type);
    void OpenLotteryPage(LotteryDialog *&page, int type, int group, int lottery);
    void FailWebLogin(const char *why);

    ToolsTiming m_toolsTiming;
    QProcess *m_sievoProcess = nullptr;
    QProcess *m_doblixProcess = nullptr;
    LotteryManageDlg *m_historyChooser = nullptr;
    LotteryManageDlg *m_trendChooser = nullptr;
    LotteryDialog *m_trendPage = nullptr;
    LotteryDialog *m_historyPage = nullptr;
    int m_historyLotteryId = 0;
    int m_trendLotteryId = 0;
    int m_historyOpenType = 0;
    int m_trendOpenType = 0;
    QPointer<QWidget> m_lotteryRecommend;
    QPointer<QWidget> m_hotKeyPage;
    QNetworkAccessManager *m_webAccess = nullptr;
    QPointer<QNetworkReply> m_webReply;
    QTimer m_webLoginTimeout;
};
