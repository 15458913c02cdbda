/*
 * Builds the client's top-level window while it is still hidden, then runs the user's online
 * state, the tray icon, exit and teardown. The constructor prepares widgets, timers and the
 * notification receiver; after the login, CreateTrayIcon() and InitLoginUserUI() fill in the
 * user's data and start the mailbox poll. State changes from the menu, a login answer or a link
 * report meet in ApplyOnlineState(), which writes the state into the shared user record that the
 * tray code reads back through OwnStatus(). Tray pictures are remembered by key, so code that sets
 * the icon directly has to clear that key. A real exit goes through closeMainWindow(), which
 * queues the sign-off requests before quitting, and DestoryUI() takes things down in dependency
 * order.
 */
#include "mainwindow.h"

#include "sessions/cnearestdlg.h"

#include "contacttreeflash.h"
#include "headpicpixmap.h"
#include "about/about.h"
#include "lottery/lotterytickettree.h"
#include "lottery/lotterymainwindowhost.h"
#include "lottery/lotteryrecommenddialog.h"
#include "qtreewidgetown.h"
#include "tabpagewidget.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/iconsizestyle.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/crecvnotifydata.h"
#include "core/dbsqlitelogin.h"
#include "core/systemsound.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/picturepath.h"
#include "core/recwindowsmessage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include <cstring>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitMainWindowResourceFile()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

constexpr int kMinWidth = 292;
constexpr int kMaxWidth = 500;
constexpr int kMinHeight = 632;
constexpr int kSignatureMaxLength = 127;

// Body sizes and offsets of the two answers the frame reads itself.
constexpr int kLoginAnswerSize = 22; // s16 result at 12, u32 server time at 14, u32 state at 18
constexpr int kLineStateSize = 240;  // char[12] id at 0, char[12] id at 12, u32 state at 232
constexpr int kIdWidth = 12;

// The first picture serves online and unknown states, and greyed it also stands for offline; the
// empty one is the dark half of the blink in HandleTheId().
const char *const kTrayPicture = ":/images/trayIcon/ox.png";
const char *const kTrayBusyPicture = ":/images/trayIcon/oxbusy.png";
const char *const kTrayHiddenPicture = ":/images/trayIcon/oxhide.png";
const char *const kTrayEmptyPicture = ":/images/trayIcon/null.png";

// Null until the login configuration exists, so callers have to test the result; the window is
// built before any login.
UserBascInfo *OwnUser()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
}

// Without a user record the answer is offline, which makes onlstStateItemClicked() treat an online
// choice as a new login.
int OwnStatus()
{
    const UserBascInfo *user = OwnUser();
    return user ? user->GetStatus() : MainWindow::StateOffline;
}

QString HeadPicPath()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath() : QString();
}

// The number is stored as text; text that is not a number gives 0, the same as having no user.
int HeadPicNumber()
{
    const UserBascInfo *user = OwnUser();
    return user ? user->GetHeadPic().toInt() : 0;
}

// Pictures of a state: menu / button, hover. Unknown states look offline.
struct StatePictures
{
    const char *picture;
    const char *hover;
};

StatePictures PicturesOf(int state)
{
    switch (state) {
    case MainWindow::StateOnline:
        return {"zt1.png", "zt1h.png"};
    case MainWindow::StateHidden:
        return {"zt4.png", "zt4h.png"};
    case MainWindow::StateBusy:
        return {"zt3.png", "zt3h.png"};
    default:
        return {"zt2.png", "zt2h.png"};
    }
}

// Hidden and busy count as connected. States 0, 1 and 3 give true; 2 and any unknown value give
// false, and ApplyOnlineState() then greys the tray icon.
bool IsOnlineState(int state)
{
    return state == MainWindow::StateOnline || state == MainWindow::StateHidden ||
           state == MainWindow::StateBusy;
}

} // namespace

// Binds the hooks to the real process, notice and tray calls. trayMessage is not assigned here,
// and iconActivated() tests it before use and otherwise falls back to the tray icon's own message.
MainWindowHooks MainWindowHooks::Defaults()
{
    MainWindowHooks hooks;
    hooks.startDetached = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    hooks.quit = []() { QCoreApplication::quit(); };
    hooks.systemNotice = [](const QString &text) { ShowSystemNotice(text); };
    hooks.errorNotice = [](int code) { ShowErrorCodeNotice(code); };
    hooks.trayAvailable = []() { return QSystemTrayIcon::isSystemTrayAvailable(); };
    hooks.programPath = []() { return QCoreApplication::applicationFilePath(); };
    return hooks;
}

// m_falshAnimation is initialised in the class from m_timing.flash, and m_friendGroups and
// m_friends are references into m_contacts. Members are initialised in declaration order, so
// m_timing and m_contacts must stay declared ahead of them.
MainWindow::MainWindow(QWidget *parent, MainWindowHooks hooks, Timing timing)
    : BaseDialog(parent), m_hooks(std::move(hooks)), m_timing(timing)
{
    InitMainWindowResourceFile();
    WidgetKit::InitResources();
    // The owner is one shared setting of the kit, not a member of this window; the destructor
    // takes it back only if it still points at m_kitOwner.
    WidgetKit::SetOwner(&m_kitOwner);

    setObjectName(QStringLiteral("MainWindow"));
    // Has to come before InitUI(), which uses the form's widgets without testing them for null.
    BuildForm();

    setWindowIcon(QIcon(HeadPicPath()));
    SetDialogStyle(QStringLiteral(":/qss/mainWindow.qss"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Zq彩票管家"));
    // 292 to 500 pixels wide, at least 632 high.
    setFixedWidth(kMinWidth);
    // setFixedWidth() has pinned both minimum and maximum to 292, which gives the starting width.
    // Raising the maximum to 500 afterwards makes the width adjustable again; in the other order
    // the window would stay fixed.
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumWidth(kMaxWidth);
    SetBorderResizeEnabled(true);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m_screenWidth = screen->geometry().width();
        // The move needs the old width, so m_screenWidth is overwritten last. Redocking runs after
        // the move and therefore works from the new position.
        connect(screen, &QScreen::geometryChanged, this, [this](const QRect &geometry) {
            OnDisplayChanged(m_screenWidth, geometry.width());
            m_falshAnimation.RedockAfterScreenChange(this);
            m_screenWidth = geometry.width();
        });
    }

    // Created now, started after the login (FriendMsgCom).
    m_mailboxTimer = new QTimer(this);
    m_roomGroups.insert(1, QStringLiteral("我的Zq群"));
    // The receiver completes the login while this window is still hidden, so
    // it exists (and polls code 9) from the start; it goes in DestoryUI.
    m_recvNotifyData = std::make_unique<CRecvNotifyData>(this, nullptr, m_timing.receiver);
    m_recvNotifyData->SetStartFunction(m_hooks.startDetached);
    m_recvNotifyData->SetUserNotice(&m_userNotice);

    // Creates the friend and room trees, so ContactTreeFlash, which takes both pointers, can only
    // be made after this call.
    InitUI();

    m_contactFlash = std::make_unique<ContactTreeFlash>(&m_falshAnimation, m_friendTree, m_roomTree);
    m_falshAnimation.WatchWindow(this);
    InitChatRegistry();

    // Only the period is set here. The timer starts with a login answer through
    // StartKeepAliveTimer() and stops when the state becomes offline.
    m_keepAliveTimer.setInterval(m_timing.keepAliveMs);
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &MainWindow::SendSomeMsg);
    // Single shot gives one tree rebuild per quiet period; starting the timer again while it runs
    // pushes the rebuild back by the full interval.
    m_friendTreeRefresh.setSingleShot(true);
    m_friendTreeRefresh.setInterval(m_timing.friendTreeQuietMs);
    connect(&m_friendTreeRefresh, &QTimer::timeout, this, &MainWindow::RefreshFriendTree);

    m_actSysSetting = new QAction(QStringLiteral("系统设置"), this);
    m_actFeedback = new QAction(QStringLiteral("问题反馈"), this);
    m_actLogOut = new QAction(QStringLiteral("注销系统"), this);
    m_actModifyInfo = new QAction(QStringLiteral("个人资料修改"), this);
    m_actAbout = new QAction(QStringLiteral("关于Zq"), this);
    connect(m_actLogOut, &QAction::triggered, this, &MainWindow::LogOutSystem);
    connect(m_actAbout, &QAction::triggered, this, &MainWindow::showAbout);
    m_mainMenu = new QMenu(this);
    m_mainMenu->addActions(MainMenuActions());
    InitToolLinks();
    InitProfileArea();

    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
}

MainWindow::~MainWindow()
{
    qInfo() << "MainWindow: Enter";
    DestoryUI();
    // Another object may have been installed as owner meanwhile; clearing it unconditionally would
    // take the kit away from that one.
    if (&WidgetKit::Owner() == &m_kitOwner)
        WidgetKit::SetOwner(nullptr);
    qInfo() << "MainWindow: Out";
}

// Fills the form with its four pages and installs the event filters. It runs once, from the
// constructor, before any user is known, so nothing here may depend on account data.
void MainWindow::InitUI()
{
    qInfo() << "InitUI: Enter";
    m_btnState->setFixedSize(16, 16);
    m_btnState->setFocusPolicy(Qt::NoFocus);
    initStateMenu();
    m_lesdSignature->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_lesdSignature->setMaxLength(kSignatureMaxLength);
    m_leSearch->setFrame(false);

    // The four pages; their contents (lottery tree, friend tree, rooms,
    // recent sessions) are filled in by their own windows.
    auto *lotteryPage = new QWidget;
    lotteryPage->setObjectName(QStringLiteral("lotteryWidget"));
    auto *friendPage = new QWidget;
    friendPage->setObjectName(QStringLiteral("friendWidget"));
    auto *roomPage = new QWidget;
    roomPage->setObjectName(QStringLiteral("RoomWidget"));
    // The page is the widget parent and places the tree through its layout, while the window is
    // passed separately. DestoryUI() deletes both contact trees explicitly, ahead of the pages.
    m_friendTree = new QTreeWidgetOwn(this, QTreeWidgetOwn::KindFriends, friendPage);
    m_friendTree->setObjectName(QStringLiteral("friendTree"));
    m_friendTree->setMouseTracking(true);
    m_roomTree = new QTreeWidgetOwn(this, QTreeWidgetOwn::KindRooms, roomPage);
    m_roomTree->setObjectName(QStringLiteral("roomTree"));
    for (auto pair : {std::make_pair(friendPage, m_friendTree), std::make_pair(roomPage, m_roomTree)}) {
        auto *layout = new QVBoxLayout(pair.first);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pair.second);
    }
    m_lotteryTree = new LotteryTicketTree(this, lotteryPage);
    m_lotteryTree->setObjectName(QStringLiteral("lotteryTree"));
    auto *lotteryLayout = new QVBoxLayout(lotteryPage);
    lotteryLayout->setContentsMargins(0, 0, 0, 0);
    lotteryLayout->addWidget(m_lotteryTree);
    // The recommendations stand in for the tree while no kind is followed.
    m_lotteryTree->SetPageHost(new LotteryMainWindowHost(this));
    auto *recommend = new LotteryRecommendDialog(this, m_lotteryTree, lotteryPage);
    recommend->setObjectName(QStringLiteral("lotteryRecommend"));
    // Starts hidden and shares the layout with the lottery tree, so showing one and hiding the
    // other swaps them in the same place.
    recommend->hide();
    lotteryLayout->addWidget(recommend);
    SetLotteryRecommendPage(recommend);
    auto *sessionPage = new CNearestDlg(this);
    // Without this attribute a QWidget subclass that does no painting of its own ignores a
    // background given by the style sheet.
    for (QWidget *page : std::initializer_list<QWidget *>{lotteryPage, friendPage, roomPage, sessionPage})
        page->setAttribute(Qt::WA_StyledBackground);
    m_tabPages->InitTabPages(this, lotteryPage, friendPage, roomPage, sessionPage);

    m_btnExit->setMouseTracking(true);
    // The casts give the list a single element type. Enter and leave events of these widgets reach
    // eventFilter(), which switches the cursor.
    for (QObject *watched : {static_cast<QObject *>(m_btUserIcon), static_cast<QObject *>(m_leWidget),
                             static_cast<QObject *>(m_btnmenu), static_cast<QObject *>(m_bottomWid)})
        watched->installEventFilter(this);
    for (QPushButton *button : m_toolButtons)
        button->installEventFilter(this);

    SetWidgetToolTip(m_btnMin, QStringLiteral("最小化"));
    SetWidgetToolTip(m_btnExit, QStringLiteral("退出"));
    SetWidgetToolTip(m_btnallCheck, QStringLiteral("查询"));
    qInfo() << "InitUI: Out";
}

QList<QAction *> MainWindow::MainMenuActions() const
{
    return {m_actSysSetting, m_actFeedback, m_actLogOut, m_actModifyInfo, m_actAbout};
}

// ---- Start-up ---------------------------------------------------------------

void MainWindow::CreateTrayIcon()
{
    qInfo() << "CreateTrayIcon: Enter";
    // A second call changes nothing, so the icon, its menu and the activated connection exist
    // once.
    if (m_trayIcon)
        return;
    // Without a tray m_trayIcon stays null for good. The tray methods test for that, and
    // closeEvent() then really closes the window instead of hiding it.
    if (!m_hooks.trayAvailable()) {
        m_hooks.systemNotice(QStringLiteral("该系统不支持托盘图标！"));
        return;
    }
    CreateTrayMenu();
    m_trayIcon = new QSystemTrayIcon(this);
    // From here on the notice object can use the icon; the receiver was given that same object in
    // the constructor.
    m_userNotice.SetTrayIcon(m_trayIcon);
    // Needs m_trayIcon to be set already, since SetTrayIconByState() returns at once without an
    // icon.
    SetTrayIconByState(true);
    setWindowIcon(QIcon(HeadPicPath()));
    const UserBascInfo *user = OwnUser();
    m_trayIcon->setToolTip(
        WidgetKit::LiteralText(QStringLiteral("Hello! %1").arg(user ? OwnUser()->GetNickName() : QString())));
    m_trayIcon->setContextMenu(m_trayMenu.get());
    m_trayIcon->setVisible(true);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconActivated);
    qInfo() << "CreateTrayIcon: Out";
}

void MainWindow::CreateTrayMenu()
{
    qInfo() << "CreateTrayMenu: Enter";
    m_actTrayMin = new QAction(QStringLiteral("最小化(&N)"), this);
    m_actTrayRestore = new QAction(QStringLiteral("还 原(&R)"), this);
    m_actTrayQuit = new QAction(QStringLiteral("退出(&Q)"), this);
    connect(m_actTrayMin, &QAction::triggered, this, &QWidget::hide);
    connect(m_actTrayRestore, &QAction::triggered, this, &QWidget::showNormal);
    // Goes to closeMainWindow() and not to close(): with a visible tray icon, close() would only
    // hide the window again.
    connect(m_actTrayQuit, &QAction::triggered, this, &MainWindow::closeMainWindow);
    m_trayMenu = std::make_unique<MyMenu>();
    m_trayMenu->addAction(m_actTrayMin);
    m_trayMenu->addAction(m_actTrayRestore);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_actTrayQuit);
    qInfo() << "CreateTrayMenu: Out";
}

// Expects the login to be complete, because user record, head picture and account id are read
// here. A missing user is tolerated and shows an empty name and the signature prompt.
void MainWindow::InitLoginUserUI()
{
    UserBascInfo *user = OwnUser();
    const QIcon head(HeadPicPath());
    if (!head.isNull())
        setWindowIcon(QIcon(head.pixmap(60, 60)));

    FriendMsgCom();
    // Notify is false because the state is only being displayed, not changed. On the first call
    // the window-message endpoint does not exist yet either, so it receives no status message from
    // this step.
    ApplyOnlineState(OwnStatus(), false);

    const QString signature = user ? user->GetSignature() : QString();
    // The label holds a shortened signature and the tool tip the whole one, so the full text must
    // be read from the user record and not from the line edit.
    if (!signature.isEmpty()) {
        m_btnSignal->setToolTip(WidgetKit::LiteralText(signature));
        m_lesdSignature->setText(ElideTextToWidget(signature, m_lesdSignature));
    } else {
        m_lesdSignature->setText(QStringLiteral("<单击此处输入签名>"));
    }
    // With the cursor at the end a long text would be scrolled and its beginning cut off.
    m_lesdSignature->setCursorPosition(0);

    const QString nick = user ? user->GetNickName() : QString();
    SetUserNameLabel(nick);
    m_lbUserName->setToolTip(WidgetKit::LiteralText(nick));

    if (!m_recWindowsMessage)
        m_recWindowsMessage = std::make_unique<RecWindowsMessage>(this, LoginUserConfig::CurrentAccountId());
    CreateHotKeyPage();
}

// 185 pixels of the window width are kept free for the rest of the row. At a width of 292 the name
// gets at most 107 pixels: a text of 60 is shown whole, one of 150 is cut with an ellipsis. qMax
// keeps the width from going negative in a very narrow window.
void MainWindow::SetUserNameLabel(const QString &name)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    m_lbUserName->setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(name);
    const int width = qMax(0, qMin(textWidth, this->width() - 185));
    m_lbUserName->setText(QFontMetrics(font).elidedText(name, Qt::ElideRight, width));
}

// May be called again: the watcher is added once per scheduler, and a running timer is left alone.
void MainWindow::FriendMsgCom()
{
    qInfo() << "FriendMsgCom: Enter";
    m_mailboxOn = true;
    // The poll sleeps while the mailboxes are empty; a message wakes it.
    if (g_IMChatSch && m_watchedScheduler != g_IMChatSch) {
        m_watchedScheduler = g_IMChatSch;
        // The callback only restarts the timer and does not connect it; the connection to
        // UIMsgSch() is made below. m_mailboxOn keeps a late message from waking the poll once
        // DestoryUI() has begun.
        m_watchedScheduler->AddMailboxWatcher(this, {WINDOW_MAIN, WINDOW_CHAT, WINDOW_ROOM_CHAT}, [this] {
            if (m_mailboxOn && !m_mailboxTimer->isActive())
                m_mailboxTimer->start(m_timing.mailboxMs);
        });
    }
    if (!m_mailboxTimer->isActive()) {
        // The timer can be inactive on a later call while its connection still exists. The unique
        // connection keeps UIMsgSch() from running twice per tick in that case.
        connect(m_mailboxTimer, &QTimer::timeout, this, &MainWindow::UIMsgSch, Qt::UniqueConnection);
        m_mailboxTimer->start(m_timing.mailboxMs);
    }
    qInfo() << "FriendMsgCom: Out";
}

// ---- Online state -----------------------------------------------------------

void MainWindow::initStateMenu()
{
    if (m_stateMenu)
        return;
    m_stateMenu = new QMenu(this);
    m_stateMenu->setObjectName(QStringLiteral("mainMenu"));
    m_stateMenu->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_stateMenu->setAttribute(Qt::WA_TranslucentBackground);
    m_stateMenu->setFixedSize(75, 110);
    m_stateMenuStyle = new IconSizeStyle;
    // QWidget::setStyle() does not take ownership, so the style is made a child of the menu and
    // goes with it.
    m_stateMenuStyle->setParent(m_stateMenu);
    m_stateMenu->setStyle(m_stateMenuStyle);
    const struct
    {
        const char *text;
        int state;
    } entries[] = {{"在线", StateOnline}, {"隐身", StateHidden}, {"忙碌", StateBusy}, {"离线", StateOffline}};
    for (const auto &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.text), this);
        action->setIcon(QIcon(
            QStringLiteral(":/images/mainimage/%1").arg(QLatin1String(PicturesOf(entry.state).picture))));
        // The state travels with the action and SetStateAction() reads it back, so the order and
        // wording of the entries can change without touching the logic.
        action->setData(entry.state);
        m_stateMenu->addAction(action);
    }
}

void MainWindow::on_btnState_clicked()
{
    if (!m_stateMenu)
        return;
    // Connected for this one run of the menu, so a choice arrives once.
    const QMetaObject::Connection connection =
        connect(m_stateMenu, &QMenu::triggered, this, &MainWindow::SetStateAction);
    // exec() runs its own event loop until the menu closes, and the choice is delivered within it;
    // that is why the connection may be dropped right after.
    m_stateMenu->exec(m_btnState->mapToGlobal(QPoint(-2, m_btnState->height() - 2)));
    disconnect(connection);
}

void MainWindow::SetStateAction(QAction *action)
{
    if (action)
        onlstStateItemClicked(action->data().toInt());
}

// Three outcomes. From online (0) to busy (3), the status change is sent and applied at once.
// Choosing the current state again sends no status change but still refreshes the display and the
// rooms. From offline (2) to busy, only a login request goes out, and the recorded state stays 2
// until OnCmdLoginAnswer() applies the server's value.
void MainWindow::onlstStateItemClicked(int state)
{
    const int current = OwnStatus();
    if (state == StateOffline || current != StateOffline) {
        if (state != current && current != StateOffline)
            CBuildMessage::BuildSelfStatusChange(static_cast<quint8>(state), 1);
        ApplyOnlineState(state, true);
        return;
    }
    // Offline and an online state chosen: log in again; the state changes
    // when the login answer arrives.
    CBuildMessage::BuildCmdLoginMessage(LoginUserConfig::CurrentAccountId(), static_cast<quint32>(state));
    StartTrayLoginAnimation();
}

void MainWindow::ApplyOnlineState(int state, bool notify)
{
    const StatePictures pictures = PicturesOf(state);
    m_btnState->setStyleSheet(
        QStringLiteral("QPushButton#btnState{border-image: url(:/images/mainimage/%1);}"
                       "                                   "
                       "QPushButton#btnState:hover{border-image: url(:/images/mainimage/%2);}")
            .arg(QLatin1String(pictures.picture), QLatin1String(pictures.hover)));
    // Must come before the tray update: SetTrayIconByState() takes the state from the user record,
    // not from a parameter, and would otherwise draw the previous one.
    if (UserBascInfo *user = OwnUser())
        user->SetStatus(state);
    SetTrayIconByState(IsOnlineState(state));
    RefreshRoomMemberCounts();
    // Going offline also ends the keep-alive and greys the contacts, whichever path led here, so
    // callers need not do it themselves.
    if (state == StateOffline) {
        m_keepAliveTimer.stop();
        setOffLine();
    }
    // The flag guards only the chat-room message. The window-message endpoint below is told on
    // each call once it exists.
    if (notify)
        CBuildMessage::BuildChangeRoomUserInfo(static_cast<quint32>(HeadPicNumber()),
                                               static_cast<quint32>(state), 0);
    if (m_recWindowsMessage)
        m_recWindowsMessage->SendStatusChange(0, LoginUserConfig::CurrentAccountId(),
                                              static_cast<quint32>(state));
    ShowHeadPicture(HeadPicNumber(), state);
}

// If no picture is found for the number, the label keeps the one it has.
void MainWindow::ShowHeadPicture(int pictureNumber, int state)
{
    const QIcon icon(GetPicPath(pictureNumber, PicKindUser));
    if (m_headLabel && !icon.isNull())
        m_headLabel->setPixmap(icon.pixmap(60, 60, state == StateOffline ? QIcon::Disabled : QIcon::Normal));
    update();
}

void MainWindow::setOffLine()
{
    qInfo() << "setOffLine: --Entry.";
    SetTrayIconByState(false);
    // Cleared before the trees are redrawn, so no state from the last online list outlives the
    // connection.
    m_onLineFriends.clear();
    if (m_friendTree) {
        m_friendTree->SetAllFriendsOffline(m_friends, m_friendGroups);
        // With all friends set to offline the earlier order by state no longer fits, so the groups
        // are sorted again.
        SortFriendGroups();
    }
    if (m_lotteryTree && g_LoginUserConfig)
        m_lotteryTree->InitLotteryTree(g_LoginUserConfig->GetUserBascInfo()->GetZqId());
    qInfo() << "setOffLine: --Out.";
}

void MainWindow::SendSomeMsg()
{
    CBuildMessage::BuildGetOnlineFriends();
}

// A running timer is not restarted, so repeated login answers do not push the next keep-alive
// back.
void MainWindow::StartKeepAliveTimer()
{
    if (!m_keepAliveTimer.isActive())
        m_keepAliveTimer.start();
}

// The state occupies bytes 18 to 21, so 22 bytes is the shortest usable answer; one of 21 is
// dropped before anything is read. A non-zero result is reported by its code and leaves the
// recorded state alone.
void MainWindow::OnCmdLoginAnswer(const QByteArray &body)
{
    if (body.size() < kLoginAnswerSize) {
        qWarning() << "OnCmdLoginAnswer: answer of" << body.size() << "bytes dropped";
        return;
    }
    const qint16 result = ByteReader(body).I16(12);
    if (result != 0) {
        m_hooks.errorNotice(result);
        return;
    }
    // An answer from a line the link has since reported lost is stale: the
    // window stays offline until the link reports the line back.
    if (m_bLinkLineDown) {
        qInfo() << "OnCmdLoginAnswer: answer of a lost line ignored";
        return;
    }
    // Applied with or without a tray icon: a desktop without a tray still
    // has to show the state the server gave.
    StopTrayLoginAnimation();
    // The record may still say offline here, which selects the normal default picture.
    // ApplyOnlineState() below replaces it if the server gave busy or hidden.
    SetTrayIconByState(true);
    StartKeepAliveTimer();
    const int state = static_cast<int>(ByteReader(body).U32(18));
    // If the record already matches, nothing is applied or announced. With offline (2) recorded
    // and 3 in the answer, the window becomes busy and the chat-room server is told.
    if (state != OwnStatus())
        ApplyOnlineState(state, true);
}

// Takes the same path as choosing offline in the menu, so the status change is still sent if the
// user was connected.
void MainWindow::ForceOffline()
{
    m_keepAliveTimer.stop();
    onlstStateItemClicked(StateOffline);
}

void MainWindow::HandleOwnStateMessage(const QByteArray &body)
{
    if (body.size() < kLineStateSize) {
        qWarning() << "HandleOwnStateMessage: body of" << body.size() << "bytes dropped";
        return;
    }
    ByteReader reader(body);
    // Both id fields have to hold the same 12 bytes; a message whose ids differ is ignored without
    // a log entry.
    if (reader.FieldBytes(0, kIdWidth) != reader.FieldBytes(kIdWidth, kIdWidth))
        return;
    const int state = static_cast<int>(ByteReader(body).U32(232));
    // OnCmdLoginAnswer() discards answers while this flag is set. It is cleared before the login
    // request below goes out, so the answer to that request is accepted.
    m_bLinkLineDown = state == StateOffline;
    // A lost line applies offline at once. A line reported back while the user is offline only
    // starts a new login with the reported state, and the answer completes it; if the user is
    // already online, only the flag changes.
    if (state == StateOffline) {
        ApplyOnlineState(StateOffline, true);
        m_keepAliveTimer.stop();
    } else if (OwnStatus() == StateOffline) {
        CBuildMessage::BuildCmdLoginMessage(LoginUserConfig::CurrentAccountId(), static_cast<quint32>(state));
        StartTrayLoginAnimation();
    }
}

// ---- Tray -------------------------------------------------------------------

void MainWindow::SetTrayIconByState(bool online)
{
    if (!m_trayIcon)
        return;
    // Offline uses the ordinary picture in its disabled look, whatever the user record says.
    if (!online) {
        ShowTrayPicture(QLatin1String(kTrayPicture), QIcon::Disabled);
        return;
    }
    switch (OwnStatus()) {
    case StateBusy:
        ShowTrayPicture(QLatin1String(kTrayBusyPicture));
        break;
    case StateHidden:
        ShowTrayPicture(QLatin1String(kTrayHiddenPicture));
        break;
    default:
        ShowTrayPicture(QLatin1String(kTrayPicture));
        break;
    }
}

void MainWindow::ShowTrayPicture(const QString &path, QIcon::Mode mode)
{
    // The dispatch tick asks for the tray picture ten times a second; setting
    // the same one again repaints the tray (and on some desktops sends a bus
    // message) for nothing, so only a change reaches the icon.
    const QString key = path + QLatin1Char('#') + QString::number(int(mode));
    // The key holds path and mode, for example ":/images/trayIcon/ox.png#0" for normal and "#1"
    // for greyed. The same file in another mode therefore counts as a change.
    if (!m_trayIcon || key == m_trayPictureKey)
        return;
    m_trayPictureKey = key;
    // Only a mode other than normal needs rendering: the disabled look is produced as a 24 by 24
    // pixmap and wrapped in a new icon.
    m_trayIcon->setIcon(mode == QIcon::Normal ? QIcon(path) : QIcon(QIcon(path).pixmap(24, 24, mode)));
}

void MainWindow::UpdateTrayIcon()
{
    if (m_trayIcon)
        SetTrayIconByState(OwnStatus() != StateOffline);
}

// Does one blink step per call. A key such as "ROOM1234" names room 1234; other keys are looked up
// as account ids. The answer is false for an empty key, an item whose window is already open, or a
// room that is not a number or not in the map.
bool MainWindow::HandleTheId(const QString &key)
{
    if (key.isEmpty())
        return false;
    // The picture of the item: the room's, the friend's head in its state, or
    // the client's own for requests and for senders not (yet) in the friend map.
    QPixmap picture;
    QString pictureKey;
    if (key.startsWith(QLatin1String("ROOM"))) {
        if (IsRoomChatDlgOpen(key.mid(4)))
            return false;
        bool ok = false;
        const int roomId = key.mid(4).toInt(&ok);
        if (!ok || !m_rooms.contains(roomId)) {
            qWarning().noquote() << QStringLiteral("列表中的RoomId = [%1]不存在 ").arg(key.mid(4));
            return false;
        }
        const int headPic = m_rooms.value(roomId).nHeadPic;
        picture = GetPicPixmap(headPic, 0, QSize(24, 24), PicKindRoomBig);
        pictureKey = QStringLiteral("room:%1").arg(headPic);
    } else {
        // Keys that start with "Zq" skip the open-window test and go on flashing.
        if (!key.startsWith(QLatin1String("Zq")) && GetChatDlg(key))
            return false;
        // An id missing from the map leaves the picture null, which selects the client's own
        // picture below.
        if (Friend *sender = m_friends.value(key)) {
            UserBascInfo *info = sender->getBascInfo();
            const int headPic = info->GetHeadPic().toInt();
            picture = GetPicPixmap(headPic, info->GetStatus(), QSize(24, 24), PicKindUser);
            // The state belongs in the key because the head is drawn differently for each state;
            // without it a friend going offline would keep the old picture.
            pictureKey = QStringLiteral("head:%1:%2").arg(headPic).arg(info->GetStatus());
            if (m_trayIcon)
                m_trayIcon->setToolTip(
                    WidgetKit::LiteralText(QStringLiteral("%1 发来消息").arg(info->GetNickName())));
        }
    }
    if (m_trayIcon) {
        // Phase 0 shows the empty picture and phase 1 the item, so successive calls alternate
        // between them.
        if (m_trayBlinkPhase == 0)
            ShowTrayPicture(QLatin1String(kTrayEmptyPicture));
        else if (picture.isNull())
            ShowTrayPicture(QLatin1String(kTrayPicture));
        else
            ShowTrayPixmap(pictureKey, picture);
    }
    // Flips 0 to 1 and back, also without a tray icon, so the phase stays in step with the calls.
    m_trayBlinkPhase ^= 1;
    return true;
}

// Shares m_trayPictureKey with ShowTrayPicture(). Keys such as "room:5" or "head:5:0" cannot
// collide with the resource paths used there, which begin with ":/".
void MainWindow::ShowTrayPixmap(const QString &key, const QPixmap &picture)
{
    if (!m_trayIcon || key == m_trayPictureKey)
        return;
    m_trayPictureKey = key;
    m_trayIcon->setIcon(QIcon(picture));
}

void MainWindow::StartTrayLoginAnimation()
{
    if (m_trayIcon)
        m_falshAnimation.StartTrayIconFlash(m_trayIcon, true);
}

void MainWindow::StopTrayLoginAnimation()
{
    if (m_falshAnimation.IsTrayFlashing()) {
        m_falshAnimation.StopTrayIconFlash();
        // The animation set the icon itself: the next picture must be set again.
        m_trayPictureKey.clear();
    }
    if (m_trayIcon)
        ShowTrayPicture(QLatin1String(kTrayPicture));
}

void MainWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    qInfo() << "iconActivated: Enter";
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        // A pending item opens first; with nothing pending the window comes back.
        if (OpenPendingItem())
            break;
        m_falshAnimation.RestoreDockedWindow(this);
        raise();
        activateWindow();
        setFocus(Qt::OtherFocusReason);
        break;
    case QSystemTrayIcon::MiddleClick:
        if (!m_trayIcon)
            break;
        if (m_hooks.trayMessage)
            m_hooks.trayMessage(QStringLiteral("SystemTrayIcon"), QStringLiteral("Hi,I am here ☻！"), 10000);
        else
            m_trayIcon->showMessage(QStringLiteral("SystemTrayIcon"), QStringLiteral("Hi,I am here ☻！"),
                                    QSystemTrayIcon::Information, 10000);
        break;
    default:
        break;
    }
    qInfo() << "iconActivated: Out";
}

// ---- Exit and log-out ---------------------------------------------------------

void MainWindow::on_btnMin_clicked()
{
    m_minimised = true;
    showMinimized();
}

void MainWindow::on_btnExit_clicked()
{
    if (!g_LoginUserConfig) {
        closeMainWindow();
        return;
    }
    // Read again on each click, so a changed close setting takes effect without a restart.
    g_LoginUserConfig->ReadConfig();
    // False here means the stored choice is followed without asking; otherwise the dialog below
    // asks each time.
    if (!g_LoginUserConfig->GetIsRecodCloseState()) {
        // close() ends in closeEvent(), which hides the window while a tray icon is visible;
        // closeMainWindow() ends the program.
        if (g_LoginUserConfig->GetIsMinTray())
            close();
        else
            closeMainWindow();
        return;
    }
    auto *prompt = new NoticeDialog(8, 0);
    prompt->SetTitle(QStringLiteral("系统提示"));
    prompt->setModal(true);
    // exec() runs a nested event loop in which this window can be destroyed. The guarded pointer
    // shows that afterwards, before any member is used.
    QPointer<MainWindow> self(this);
    const int result = prompt->exec();
    // Has to be read before the dialog is deleted.
    const bool minTray = prompt->IsMinTraySelected();
    delete prompt;
    if (!self || result != 1)
        return;
    if (minTray)
        close();
    else
        closeMainWindow();
}

// The point of no return: m_closing is not reset here, so further exit clicks during the delay do
// not send the two requests twice.
void MainWindow::closeMainWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    if (m_trayIcon)
        m_trayIcon->setVisible(false);
    CBuildMessage::BuildSelfStatusChange(StateOffline, 1);
    CBuildMessage::BuildAdvertLogout(LoginUserConfig::CurrentAccountId());
    m_keepAliveTimer.stop();
    // The two requests get time to leave the link queues; the GUI thread
    // keeps running meanwhile.
    QTimer::singleShot(m_timing.closeDelayMs, this, &MainWindow::FinishClose);
}

void MainWindow::LogOutSystem()
{
    qInfo() << "LogOutSystem: --Entry.";
    // Set before the call because closeMainWindow() returns early when an exit is already running;
    // a log-out in that interval still leads to a restart.
    m_restartAfterClose = true;
    closeMainWindow();
    qInfo() << "LogOutSystem: --Out.";
}

void MainWindow::FinishClose()
{
    // A log-out restarts the program from main(), once this instance has
    // given up the account's lock and written its databases.
    m_hooks.quit();
}

// ---- Window events ------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The cast gives null for watched objects that are no push button. m_bottomWid is filtered too
    // but matches nothing here, so its events pass without a cursor change.
    const bool hand = watched == m_btUserIcon || watched == m_leWidget || watched == m_btnmenu ||
                      m_toolButtons.contains(qobject_cast<QPushButton *>(watched));
    if (hand) {
        if (event->type() == QEvent::Enter)
            setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return QObject::eventFilter(watched, event);
}

void MainWindow::SetSearchHint(const QString &hint)
{
    m_searchHint = hint;
    if (m_labEditText)
        m_labEditText->setText(hint);
}

// Example: the screen goes from 1920 to 1280 and the window is at x 1600. The new position is 1600
// - 640 - 1 = 959; the vertical position stays.
void MainWindow::OnDisplayChanged(int oldWidth, int newWidth)
{
    move(x() + (newWidth - oldWidth) - 1, y());
}

bool MainWindow::BorderResizeAllowed() const
{
    const QDesktopWidget *desktop = QApplication::desktop();
    const QRect available = desktop ? desktop->availableGeometry(this) : QRect();
    const QRect frame = geometry();
    // QRect::right() is left + width - 1. On 1920 available pixels a 292 wide window at x 1628
    // ends at 1919 and may be resized; at 1629 it ends at 1920 and may not. Without a desktop the
    // available width is 0 and the answer is false.
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() < available.width();
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    // A window reaching off the desktop offers no border resizing.
    if (!IsDragging())
        SetBorderResizeEnabled(BorderResizeAllowed());
    BaseDialog::mouseMoveEvent(event);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // Search mode is left before the window is raised and the press goes on to the base class.
    if (m_searchMode)
        ExitSearchMode();
    raise();
    showNormal();
    BaseDialog::mousePressEvent(event);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    // The base class paints first and the blue rounded panel goes on top; reversing the order
    // would let the base painting cover the panel.
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#3caaf0")));
    painter.drawRoundedRect(QRect(QPoint(kShadowWidth, kShadowWidth), QPoint(width() - 7, height() - 7)), 3,
                            3);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // With a tray icon the close box only hides the window into the tray.
    if (m_trayIcon && m_trayIcon->isVisible()) {
        // The close is refused, and the hiding waits for the next event loop pass so that it does
        // not happen inside the close event.
        event->ignore();
        QTimer::singleShot(0, this, &QWidget::hide);
        return;
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    // Turns minimising into hiding, which is how on_btnMin_clicked() gets the window off the task
    // bar. The hide is deferred until the state change has been processed.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &QWidget::hide);
    BaseDialog::changeEvent(event);
}

// ---- Destruction --------------------------------------------------------------

void MainWindow::DestoryUI()
{
    // Cleared ahead of stopping the timer, so a message arriving through the watcher cannot start
    // the poll again during teardown.
    m_mailboxOn = false;
    m_mailboxTimer->stop();
    // The stored pointer is only compared until it is known to match the current scheduler. If the
    // global has been replaced or cleared, the old object may be gone and must not be called.
    if (m_watchedScheduler && m_watchedScheduler == g_IMChatSch)
        m_watchedScheduler->RemoveMailboxWatcher(this);
    m_watchedScheduler = nullptr;
    m_falshAnimation.StopAllFlashes();
    DestroyProfileWindows();
    // The chat windows go before the records and trees they read.
    DestroyChatWindows();
    // The trees' rows go before the records they show.
    delete m_friendTree;
    // Set to null because setOffLine() and other code test the tree pointers before using them.
    m_friendTree = nullptr;
    delete m_roomTree;
    m_roomTree = nullptr;
    m_keepAliveTimer.stop();
    if (m_falshAnimation.IsTrayFlashing())
        m_falshAnimation.StopTrayIconFlash();
    m_trayMenu.reset();
    DestroyTools();
    delete m_aboutDlg;
    m_aboutDlg = nullptr;
    // The receiver holds pointers to this window and to m_userNotice, so it goes while both are
    // still intact.
    m_recvNotifyData.reset();
    // The maps own the records. They are cleared right after the deletion because m_friends and
    // m_friendGroups are the model's own maps, which would otherwise keep dangling pointers.
    qDeleteAll(m_friends);
    m_friends.clear();
    qDeleteAll(m_friendGroups);
    m_friendGroups.clear();
    m_recWindowsMessage.reset();
}

QString MainWindow::ElideTextToWidget(QString text, QWidget *w, int width)
{
    if (!w)
        return QString();
    // The leading :: selects the free function; without it the name would resolve to this method
    // again. Any negative width stands for the widget's current width, while 0 is passed on as
    // given.
    return ::ElideTextToWidget(text, w, width < 0 ? w->width() : width);
}
