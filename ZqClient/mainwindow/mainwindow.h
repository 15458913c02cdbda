#pragma once

#include "mainwindowhooks.h"

#include "WidgetKit/basedialog.h"
#include "WidgetKit/falshanimation.h"
#include "core/crecvnotifydata.h"
#include "core/inotifymainwindow.h"
#include "core/iwinmsgmainwindow.h"
#include "mainwindow/loginuserkitowner.h"
#include "mainwindow/widgetusernotice.h"

#include <QByteArray>
#include <QList>
#include <QMap>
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
class MainWindow : public BaseDialog, public INotifyMainWindow, public IWinMsgMainWindow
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

    // ---- Chat-window registry (the chat windows join it later) ---------------

    /** @brief The open chat window of @p accountId, or null. */
    QWidget *GetChatDlg(const QString &accountId) const { return m_chatDialogs.value(accountId).data(); }
    /** @brief The open room chat window of @p roomId (decimal text), or null. */
    QWidget *GetRoomChatDlg(const QString &roomId) const { return m_roomChatDialogs.value(roomId).data(); }
    bool IsRoomChatDlgOpen(const QString &roomId) const { return GetRoomChatDlg(roomId) != nullptr; }
    /** @brief Enters @p window as the open chat window of @p accountId (null removes it). Not owned. */
    void RegisterChatDlg(const QString &accountId, QWidget *window);
    /** @brief Enters @p window as the open room chat window of @p roomId. Not owned. */
    void RegisterRoomChatDlg(const QString &roomId, QWidget *window);

    /** @brief Opens or raises the room chat window of @p roomId. */
    virtual void showCurRoomChats(const QString &roomId, bool plain);
    /** @brief Starts the flashing of the friend's row (unread items). */
    virtual void StartFriendFlash(const QString &accountId);
    /** @brief Starts the flashing of the room's row (unread messages). */
    virtual void StartRoomFlash(int roomId);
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
    bool IsShieldPerson(const QString &id) const;
    void RefreshFriendTree();
    void StartTrayLoginAnimation();
    void StopTrayLoginAnimation();
    void SetUserNameLabel(const QString &name);
    void DestoryUI();
    void FinishClose();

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
    QMap<qint16, UserGroupItem *> m_friendGroups;
    QMap<QString, Friend *> m_friends;
    // The contact trees own the rows of the records above.
    QTreeWidgetOwn *m_friendTree = nullptr;
    QTreeWidgetOwn *m_roomTree = nullptr;
    QMap<QString, QPointer<QWidget>> m_chatDialogs;
    QMap<QString, QPointer<QWidget>> m_roomChatDialogs;
    QMap<int, _st_RoomInfo> m_recommendRooms;
    QMap<int, QString> m_roomGroups;

    std::unique_ptr<CRecvNotifyData> m_recvNotifyData;
    std::unique_ptr<RecWindowsMessage> m_recWindowsMessage;

    FalshAnimation m_falshAnimation{nullptr, m_timing.flash};
    std::unique_ptr<ContactTreeFlash> m_contactFlash;

    // Lottery page: the tree of followed lottery kinds (owned by the page).
    LotteryTicketTree *m_lotteryTree = nullptr;
};
