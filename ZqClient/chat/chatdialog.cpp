// The chat window itself: its form, the three mailbox polls, the frameless
// window's behaviour and the close sequence. The text side (sending,
// receiving, faces, pictures, fonts) is in chatdialog_text.cpp.

#include "chatdialog.h"

#include "chatshistory.h"
#include "filetransfer.h"
#include "foucedelegate.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/facewidget.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/labelcontent.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "core/picturepath.h"
#include "core/systemsound.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "platform/desktop/screensource.h"
#include "settings/myglobalshortcut.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitChatDialogResources()
{
    Q_INIT_RESOURCE(chat);
}

namespace {

constexpr int kHeadSize = 60;
constexpr int kFormWidth = 597;
constexpr int kFormHeight = 522;
constexpr int kRightColumnWidth = 160;
constexpr int kPanelWidening = 163;
// The least length of a mailbox buffer; the polls drop shorter ones before reading from them.
constexpr int kHeadBytes = 28;
// Where the 32-bit message id starts. It ends at byte 7 + 4 = 11, well inside the 28 bytes checked
// first.
constexpr int kMsgIdOffset = 7;
constexpr int kTitleAreaHeight = 43;
// Double clicks further left, where the head picture is, do not switch between maximised and
// normal.
constexpr int kTitleAreaLeft = 70;
constexpr unsigned kChatSound = 3;
const char *const kComingSoon = "该功能即将上线，敬请期待！";

// The object name is the key by which initChatButtonSlots finds the button and the style sheet can
// match it. Without focus, a click on a tool leaves the caret in the input field.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QString &tip, int w,
                        int h)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(w, h);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The selectors name btnMax, so the sheet works for that button alone. The three pictures are for
// the normal, hovered and pressed state.
QString MaxButtonStyle(const char *normal, const char *hover, const char *pressed)
{
    return QStringLiteral("QPushButton#btnMax{border-image:url(:/images/public/%1);}"
                          "QPushButton#btnMax:hover{border-image:url(:/images/public/%2);}"
                          "QPushButton#btnMax:pressed{border-image:url(:/images/public/%3);}")
        .arg(QLatin1String(normal), QLatin1String(hover), QLatin1String(pressed));
}

// The main window's tool slots may not exist in every build; asked by name.
void CallMainWindowSlot(MainWindow *main, const char *slot)
{
    if (!main) {
        qInfo().noquote() << QStringLiteral("%1: no main window").arg(QLatin1String(slot));
        return;
    }
    // indexOfMethod wants the full signature, such as "OnBtnWinCheck()", while invokeMethod takes
    // the bare name. Asking first turns a missing slot into a log line.
    const QByteArray signature = QByteArray(slot) + "()";
    if (main->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(main, slot);
    else
        qInfo().noquote() << QStringLiteral("%1: the lottery tool is not there yet").arg(QLatin1String(slot));
}

} // namespace

// The queues and widgets are used without a lock, so the polls must run in the window's own
// thread. Release builds compile the check out.
#define ASSERT_GUI_THREAD() Q_ASSERT(QThread::currentThread() == thread())

// Mode 2 is the temporary chat, the one mode that shows the block and add-friend buttons and looks
// up the block at the start. The peer's data is copied, so the window does not need the Friend
// object afterwards. A null peer leaves the data at its defaults.
ChatDialog::ChatDialog(Friend *peer, MainWindow *mainWindow, int mode, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_mode(mode)
{
    if (peer) {
        m_peer = *peer->getBascInfo();
        m_groupId = peer->getGroupId();
    }
    setObjectName(QStringLiteral("ChatDialog"));
    // FinishClose still emits a signal with the peer's id after close(), so closing must not
    // delete the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("微软雅黑"), 10));
    setWindowTitle(QStringLiteral("Form"));
    InitChatDialogResources();
    SetDialogStyle(QStringLiteral(":/qss/chatDialog.qss"));
    // Needs m_peer, m_groupId and m_mode, because it sets the title, the head picture, the drop
    // rule and the buttons shown.
    InitChatWindow();

    // A temporary chat may be with somebody the user blocked.
    if (m_mode == 2) {
        DBSqliteLogin *db = GetDBSqliteLogin();
        // Without a database the peer counts as not blocked.
        m_blocked = db && db->IsShieldPerson(PeerId());
    }
    if (m_blocked) {
        SetShieldState(true);
        // Asked once the window is whole (and a subclass's question is in place).
        QTimer::singleShot(0, this, [this] { AskUnblockPeer(true); });
    }
    m_input->FocusInput();
    // Focus given to the window goes on to the input field, so the user can type at once.
    setFocusProxy(m_input);
}

ChatDialog::~ChatDialog()
{
    // Comes first because the scheduler's watchers capture this window; they must be gone before
    // its members are.
    StopPolls();
    // An open close question goes while the window is still whole.
    if (m_closeQuestion) {
        // Cut off first, so that the question's end cannot call CloseQuestionAnswered on a window
        // being destroyed.
        disconnect(m_closeQuestion, nullptr, this, nullptr);
        delete m_closeQuestion.data();
    }
    // The panel was created without a parent, so nobody else deletes it.
    delete m_facePanel;
}

// Also works while the polls run: Qt restarts an active timer with the new interval. The close
// delay is read from m_timing later, when the window closes.
void ChatDialog::SetTiming(const ChatDialogTiming &timing)
{
    m_timing = timing;
    m_chatTimer.setInterval(m_timing.chatPollMs);
    m_fileTimer.setInterval(m_timing.filePollMs);
    m_progressTimer.setInterval(m_timing.progressPollMs);
    m_sendPause.setInterval(m_timing.sendPauseMs);
}

// The order matters: initChatUI creates the widgets that initChatButtonSlots looks up by name and
// that the connections below use. The timers are wired and given their intervals before StartPolls
// sets them going.
void ChatDialog::InitChatWindow()
{
    m_keptOnTop = g_LoginUserConfig ? !g_LoginUserConfig->GetIsWindowFront() : false;
    ShowTitle();
    initChatUI();
    initChatButtonSlots();
    InitChatFont();
    setMinimumSize(kFormWidth, kFormHeight);
    resize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth + 13);
    SetBorderResizeEnabled(true);

    connect(&m_chatTimer, &QTimer::timeout, this, &ChatDialog::GetChatMsgContent);
    connect(&m_fileTimer, &QTimer::timeout, this, &ChatDialog::HandleFiletransMsg);
    connect(&m_progressTimer, &QTimer::timeout, this, &ChatDialog::GetFilesInfo);
    // Single-shot, so one start gives one setMsgSpace call and the pause does not repeat.
    m_sendPause.setSingleShot(true);
    connect(&m_sendPause, &QTimer::timeout, this, &ChatDialog::setMsgSpace);
    m_promptTimer.setSingleShot(true);
    connect(&m_promptTimer, &QTimer::timeout, m_prompt, &QLabel::hide);
    SetTiming(m_timing);
    StartPolls();

    connect(m_view, &QTextBrowser::textChanged, this, &ChatDialog::autoScroll);
    // With its own drops off, the input field lets a drag pass to the window, which takes it
    // unless the peer is in the stranger group.
    m_input->setAcceptDrops(false);
    setAcceptDrops(m_groupId != kStrangerGroupId);
    m_input->SetUserFont();
    // The filter sees Enter before the text field does; otherwise the send key would also insert a
    // line break.
    m_input->installEventFilter(this);
}

void ChatDialog::StartPolls()
{
    // The first ticks take what waits already; after that each poll sleeps
    // until the scheduler files a message under its code.
    m_pollsOn = true;
    m_chatTimer.start();
    m_fileTimer.start();
    m_progressTimer.start();
    WatchMailbox();
}

// Registers one watcher for each mailbox code, each waking its own timer. The polls call this
// again because the scheduler may appear or be replaced after the window opened. Comparing it with
// the remembered one prevents a second registration with the same scheduler.
void ChatDialog::WatchMailbox()
{
    if (m_pollsOn && g_IMChatSch && m_watchedScheduler != g_IMChatSch) {
        m_watchedScheduler = g_IMChatSch;
        m_watchedScheduler->AddMailboxWatcher(this, {WINDOW_CHAT}, [this] { WakePoll(m_chatTimer); });
        m_watchedScheduler->AddMailboxWatcher(this, {WINDOW_CHAT_FILE_OFFER},
                                              [this] { WakePoll(m_fileTimer); });
        m_watchedScheduler->AddMailboxWatcher(this, {WINDOW_CHAT_FILE_RECORD},
                                              [this] { WakePoll(m_progressTimer); });
    }
}

// A running timer is left alone, so a stream of new messages cannot keep pushing its next tick
// back. After StopPolls a late wake does nothing.
void ChatDialog::WakePoll(QTimer &timer)
{
    if (m_pollsOn && !timer.isActive())
        timer.start();
}

// Ends the mailbox watch and stops the timers, including those for the send pause and the prompt.
// A second call does no harm, which matters because both StartClose and the destructor come here.
void ChatDialog::StopPolls()
{
    // Cleared first so that WakePoll and GetChatMsgContent cannot start a timer again.
    m_pollsOn = false;
    // The watcher is removed only while the remembered scheduler is still the global one; a
    // replaced scheduler is not touched.
    if (m_watchedScheduler && m_watchedScheduler == g_IMChatSch)
        m_watchedScheduler->RemoveMailboxWatcher(this);
    m_watchedScheduler = nullptr;
    m_chatTimer.stop();
    m_fileTimer.stop();
    m_progressTimer.stop();
    m_sendPause.stop();
    m_promptTimer.stop();
}

// Builds the title row and below it the body: on the left the splitter with the prompt and the
// send buttons, on the right a column of fixed width. Labels and tool buttons that change later
// are kept as members; the others are found again by object name.
void ChatDialog::initChatUI()
{
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title area: head picture, names, lottery tools, window buttons.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 4, 4);
    m_headBackground = new QLabel(this);
    m_headBackground->setObjectName(QStringLiteral("labPicBackground"));
    m_headBackground->setFixedSize(kHeadSize, kHeadSize);
    // A child without a layout: it sits at the top left of the background label, which has the
    // same 60 px size, and so covers it.
    m_headLabel = new HeadPicLabel(kHeadSize, kHeadSize, m_headBackground);
    m_headLabel->setOption(true);
    top->addWidget(m_headBackground);
    auto *names = new QVBoxLayout;
    m_nameLabel = new LabelContent(3, QString(), QString(), this);
    m_nameLabel->setObjectName(QStringLiteral("lbFriendName"));
    m_signLabel = new QLabel(this);
    m_signLabel->setObjectName(QStringLiteral("lbsignalName"));
    m_signLabel->setFixedHeight(15);
    names->addWidget(m_nameLabel);
    names->addWidget(m_signLabel);
    auto *lotteryTools = new QHBoxLayout;
    // Table of the lottery buttons. A new entry also needs a connection in initChatButtonSlots
    // under the same name.
    const struct
    {
        const char *name;
        const char *text;
        const char *tip;
    } tools[] = {{"btnCalcNum", "算", "算号"},        {"btnmoreIn", "倍", "倍投"},
                 {"btnhistoryNum", "奖", "历史奖号"}, {"btnhistoryOrder", "账", "历史账单"},
                 {"btnkillNum", "杀", "杀号"},        {"btnwinCheck", "走", "走势图"}};
    for (const auto &tool : tools) {
        QPushButton *button =
            MakeButton(this, tool.name, QString::fromUtf8(tool.text), QString::fromUtf8(tool.tip), 28, 28);
        lotteryTools->addWidget(button);
    }
    m_btnShield = MakeButton(this, "btnShieldMsg", QStringLiteral("屏"), QStringLiteral("屏蔽此人"), 20, 18);
    m_btnAddFriend =
        MakeButton(this, "btnAddFriend", QStringLiteral("+"), QStringLiteral("加为好友"), 20, 18);
    auto *vline = new QLabel(this);
    vline->setObjectName(QStringLiteral("labVLine"));
    vline->setFixedSize(1, 15);
    vline->hide();
    lotteryTools->addWidget(vline);
    lotteryTools->addWidget(m_btnShield);
    lotteryTools->addWidget(m_btnAddFriend);
    lotteryTools->addStretch();
    names->addLayout(lotteryTools);
    top->addLayout(names, 1);
    auto *titleButtons = new QHBoxLayout;
    titleButtons->setSpacing(0);
    titleButtons->addWidget(
        MakeButton(this, "btnChatSetMenu", QStringLiteral("▾"), QStringLiteral("聊天框设置"), 24, 22));
    titleButtons->addWidget(
        MakeButton(this, "btnMin", QStringLiteral("–"), QStringLiteral("最小化"), 24, 22));
    m_btnMax = MakeButton(this, "btnMax", QStringLiteral("□"), QStringLiteral("最大化"), 24, 22);
    titleButtons->addWidget(m_btnMax);
    titleButtons->addWidget(
        MakeButton(this, "btnExit", QStringLiteral("×"), QStringLiteral("关闭窗口"), 24, 22));
    top->addLayout(titleButtons);
    top->setAlignment(titleButtons, Qt::AlignTop);
    outer->addLayout(top);

    m_body = new QHBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    auto *leftHost = new QWidget(this);
    leftHost->setObjectName(QStringLiteral("widgetLeft"));
    leftHost->setStyleSheet(QStringLiteral("#widgetLeft{background-color:#ffffff;}"));
    auto *left = new QVBoxLayout(leftHost);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    // Widgets created with the splitter as parent become its panes in order of creation: 0 the
    // chat view, 1 the font row, 2 the tool row, 3 the input. The stretch factors, resizeEvent and
    // splitterHandleMove rely on these numbers.
    m_splitter = new QSplitter(Qt::Vertical, leftHost);
    m_splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle:vertical{height:1px;background-color: #ffffff;}"));
    m_view = new TextGif(m_splitter);
    m_view->setObjectName(QStringLiteral("teChatContent"));
    m_view->SetBrowserType(TextGif::KindChatDisplay);
    // GetChatMsgContent cuts a burst to this same limit before showing it.
    m_view->SetMessageLimit(kMaxShownMessages);
    m_view->setReadOnly(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAcceptRichText(true);
    m_view->setOpenExternalLinks(true);
    // With this off, a click on a link only emits anchorClicked. The browser does not load the
    // target into itself, which would replace the chat text.
    m_view->setOpenLinks(false);
    m_view->SetPictureOpener(&m_pictureOpener);

    m_fontRow = new QWidget(m_splitter);
    m_fontRow->setObjectName(QStringLiteral("wbFont"));
    auto *fontLayout = new QHBoxLayout(m_fontRow);
    fontLayout->setContentsMargins(4, 2, 4, 2);
    m_fontStyles = new QComboBox(m_fontRow);
    m_fontStyles->setObjectName(QStringLiteral("cbbFontStyles"));
    m_fontStyles->setFixedSize(120, 22);
    m_fontStyles->setItemDelegate(new ZqClient::FouceDelegate(m_fontStyles));
    m_fontStyles->addItems(QFontDatabase().families());
    m_fontSizes = new QComboBox(m_fontRow);
    m_fontSizes->setObjectName(QStringLiteral("cbbFontSizes"));
    m_fontSizes->setFixedSize(50, 22);
    m_fontSizes->setItemDelegate(new ZqClient::FouceDelegate(m_fontSizes));
    for (int size : QFontDatabase::standardSizes())
        m_fontSizes->addItem(QString::number(size));
    fontLayout->addWidget(m_fontStyles);
    fontLayout->addWidget(m_fontSizes);
    fontLayout->addWidget(
        MakeButton(m_fontRow, "btnBoldFont", QStringLiteral("B"), QStringLiteral("粗体"), 15, 15));
    fontLayout->addWidget(
        MakeButton(m_fontRow, "btnItalicFont", QStringLiteral("I"), QStringLiteral("斜体"), 15, 15));
    fontLayout->addWidget(
        MakeButton(m_fontRow, "btnUnderLineFont", QStringLiteral("U"), QStringLiteral("下划线"), 15, 15));
    fontLayout->addWidget(
        MakeButton(m_fontRow, "btnFontColor", QStringLiteral("C"), QStringLiteral("颜色"), 15, 15));
    fontLayout->addStretch();
    m_fontRow->hide();

    m_toolRow = new QWidget(m_splitter);
    m_toolRow->setObjectName(QStringLiteral("wbMiddle"));
    auto *toolBackground = new QLabel(m_toolRow);
    toolBackground->setObjectName(QStringLiteral("labBtnToolBackground"));
    toolBackground->setStyleSheet(QStringLiteral("background-color:#e6eff6;"));
    auto *toolLayout = new QHBoxLayout(m_toolRow);
    toolLayout->setContentsMargins(4, 2, 4, 2);
    // The same 37 px that resizeEvent gives this pane.
    m_toolRow->setFixedHeight(37);
    m_btnFont = MakeButton(m_toolRow, "btnFont", QStringLiteral("A"), QStringLiteral("字体"), 22, 22);
    toolLayout->addWidget(m_btnFont);
    toolLayout->addWidget(
        MakeButton(m_toolRow, "btnFace", QStringLiteral("☺"), QStringLiteral("表情"), 22, 22));
    toolLayout->addWidget(
        MakeButton(m_toolRow, "btnShake", QStringLiteral("≈"), QStringLiteral("抖动"), 22, 22));
    toolLayout->addWidget(
        MakeButton(m_toolRow, "btnIamge", QStringLiteral("▣"), QStringLiteral("图片"), 22, 22));
    toolLayout->addWidget(
        MakeButton(m_toolRow, "btnTranFile", QStringLiteral("⇪"), QStringLiteral("传送文件"), 22, 22));
    toolLayout->addWidget(
        MakeButton(m_toolRow, "btnScreenShot", QStringLiteral("截图"), QStringLiteral("截图"), 78, 22));
    toolLayout->addStretch();
    toolLayout->addWidget(MakeButton(m_toolRow, "btnChatHistory", QStringLiteral("消息记录"),
                                     QStringLiteral("消息记录"), 78, 22));

    m_input = new TextGif(m_splitter);
    m_input->setObjectName(QStringLiteral("teSelfContent"));
    m_input->SetBrowserType(TextGif::KindChatInput);
    m_input->SetPictureOpener(&m_pictureOpener);
    m_input->setReadOnly(false);
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setAcceptRichText(true);
    m_input->setTextInteractionFlags(Qt::TextEditorInteraction);
    // Extra height is shared 3 to 1 between the view and the input; the two rows between them have
    // no stretch.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(3, 1);
    left->addWidget(m_splitter, 1);

    auto *moreRow = new QHBoxLayout;
    auto *more = MakeButton(leftHost, "btShowMsg", QStringLiteral("显示更多消息"), QString(), 90, 18);
    more->setStyleSheet(QStringLiteral("#btShowMsg{background-color:transparent;color:grey;}"));
    more->hide();
    connect(more, &QPushButton::clicked, this, &ChatDialog::lookHisChatMsg);
    moreRow->addWidget(more);
    left->addLayout(moreRow);

    m_prompt = new QLabel(leftHost);
    m_prompt->setObjectName(QStringLiteral("labMsgPrompt"));
    m_prompt->setFixedHeight(18);
    // Plain text, so that markup in a prompt is shown as typed.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setStyleSheet(QStringLiteral("#labMsgPrompt{background-color:rgb(238,238,238);color:black;}"));
    m_prompt->hide();
    left->addWidget(m_prompt);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 4, 8, 6);
    auto *roll = new QLabel(leftHost);
    roll->setObjectName(QStringLiteral("lbRollIcon"));
    roll->setFixedSize(26, 26);
    roll->hide();
    auto *line = new QLabel(leftHost);
    line->setObjectName(QStringLiteral("labLine"));
    line->setStyleSheet(QStringLiteral("#labLine{background-color:#ffffff;}"));
    line->hide();
    bottom->addWidget(roll);
    bottom->addStretch();
    bottom->addWidget(MakeButton(leftHost, "btnClose", QStringLiteral("关 闭"), QString(), 70, 27));
    bottom->addWidget(MakeButton(leftHost, "btnSendMessage", QStringLiteral("发 送"), QString(), 70, 27));
    bottom->addWidget(MakeButton(leftHost, "btnMsgDownLine", QStringLiteral("▾"), QString(), 24, 27));
    left->addLayout(bottom);

    m_body->addWidget(leftHost, 1);
    m_rightColumn = new QWidget(this);
    m_rightColumn->setObjectName(QStringLiteral("widgetAllRight"));
    m_rightColumn->setFixedWidth(kRightColumnWidth);
    m_body->addWidget(m_rightColumn);
    InitAdvertiseViews();
    outer->addLayout(m_body, 1);

    // The 297 px are set aside for the rest of the window's width: at 597 the names get 300.
    // resizeEvent and UpdateFriendInfo use the same number, so change them together.
    setUserNameShow(kFormWidth - 297);
    SetHeadPic(m_peer.GetHeadPic().toInt(), m_peer.GetStatus());

    // Has no parent and is therefore a window of its own, which the destructor deletes. The
    // filters on it and on the tool row let eventFilter hide it in time.
    m_facePanel = new FaceWidget(&m_faceTarget, nullptr);
    m_facePanel->hide();
    m_facePanel->installEventFilter(this);
    m_toolRow->installEventFilter(this);

    const bool temporary = m_mode == 2;
    m_btnShield->setVisible(temporary);
    m_btnAddFriend->setVisible(temporary);
    // These two came from the table above and have no member, hence the search by name. They are
    // hidden but still get their connections.
    findChild<QPushButton *>(QStringLiteral("btnCalcNum"))->hide();
    findChild<QPushButton *>(QStringLiteral("btnhistoryOrder"))->hide();
}

// Needs the finished form. A name that matches no button gives null, and connect then only prints
// a warning at run time, so the strings must equal those in initChatUI letter for letter.
void ChatDialog::initChatButtonSlots()
{
    const auto button = [this](const char *name) { return findChild<QPushButton *>(QLatin1String(name)); };
    connect(button("btnMin"), &QPushButton::clicked, this, &ChatDialog::showDialogMin);
    connect(m_btnMax, &QPushButton::clicked, this, &ChatDialog::showDialogMax);
    connect(button("btnExit"), &QPushButton::clicked, this, &ChatDialog::showDialogClose);
    connect(button("btnChatSetMenu"), &QPushButton::clicked, this, &ChatDialog::btnChatSettingMenu);
    connect(button("btnMsgDownLine"), &QPushButton::clicked, this, &ChatDialog::SendMsgBtnMenu);
    connect(button("btnClose"), &QPushButton::clicked, this, &ChatDialog::onbtnCloseClicked);
    connect(button("btnSendMessage"), &QPushButton::clicked, this, &ChatDialog::onbtnSendMessageClicked);
    connect(button("btnCalcNum"), &QPushButton::clicked, this, &ChatDialog::onbtnCalcNumClicked);
    connect(button("btnmoreIn"), &QPushButton::clicked, this, &ChatDialog::onbtnmoreInClicked);
    connect(button("btnhistoryNum"), &QPushButton::clicked, this, &ChatDialog::onbtnhistoryNumClicked);
    connect(button("btnhistoryOrder"), &QPushButton::clicked, this, &ChatDialog::onbtnhistoryOrderClicked);
    connect(button("btnkillNum"), &QPushButton::clicked, this, &ChatDialog::onbtnkillNumClicked);
    connect(button("btnwinCheck"), &QPushButton::clicked, this, &ChatDialog::onbtnwinCheckClicked);
    connect(m_btnShield, &QPushButton::clicked, this, &ChatDialog::onBtnShieldCurUser);
    connect(m_btnAddFriend, &QPushButton::clicked, this, &ChatDialog::onBtnAddCurUserFriend);
    connect(m_btnFont, &QPushButton::clicked, this, &ChatDialog::showFontToolBar);
    connect(button("btnFace"), &QPushButton::clicked, this, &ChatDialog::onbtnFaceClicked);
    connect(button("btnShake"), &QPushButton::clicked, this, &ChatDialog::onbtnShakeClicked);
    connect(button("btnIamge"), &QPushButton::clicked, this, &ChatDialog::onbtnIamgeClicked);
    connect(button("btnTranFile"), &QPushButton::clicked, this, &ChatDialog::onbtnFileTransClicked);
    connect(button("btnScreenShot"), &QPushButton::clicked, this, &ChatDialog::onbtnScreenShortClicked);
    connect(button("btnChatHistory"), &QPushButton::clicked, this, &ChatDialog::onbtnChatHistoryClicked);
    connect(button("btnBoldFont"), &QPushButton::clicked, this, &ChatDialog::onbtnBoldFontClicked);
    connect(button("btnItalicFont"), &QPushButton::clicked, this, &ChatDialog::onbtnItalicFontClicked);
    connect(button("btnUnderLineFont"), &QPushButton::clicked, this, &ChatDialog::onbtnUnderLineFontClicked);
    connect(button("btnFontColor"), &QPushButton::clicked, this, &ChatDialog::onbtnFontColorClicked);
    connect(m_nameLabel, &LabelContent::LabClick, this, &ChatDialog::showFriendMessage);
    connect(m_headLabel, &HeadPicLabel::CLickLab, this, &ChatDialog::showFriendMessage);
    connect(m_input, &TextGif::insertData, this, &ChatDialog::textBorsewrInsertData);
    connect(m_input, &QTextEdit::currentCharFormatChanged, this, &ChatDialog::changeCharFormat);
    connect(m_splitter, &QSplitter::splitterMoved, this, &ChatDialog::splitterHandleMove);

    // The menu entries are created and connected once and belong to the window, so opening a menu
    // again adds no second connection.
    m_actTop = new QAction(QStringLiteral("保持窗口最前"), this);
    m_actMoreSetting = new QAction(QStringLiteral("更多设置"), this);
    m_actSendFile = new QAction(QStringLiteral("发送文件"), this);
    m_actSendOffFile = new QAction(QStringLiteral("发送离线文件"), this);
    m_actSendEnter = new QAction(QStringLiteral("按Enter键发送消息"), this);
    m_actSendCtrlEnter = new QAction(QStringLiteral("按Ctrl+Enter键发送消息"), this);
    connect(m_actTop, &QAction::triggered, this, &ChatDialog::setDlgShowTopLever);
    connect(m_actMoreSetting, &QAction::triggered, this, &ChatDialog::moreSetting);
    connect(m_actSendFile, &QAction::triggered, this, &ChatDialog::actSendFile);
    connect(m_actSendOffFile, &QAction::triggered, this, &ChatDialog::actSendOffFile);
    connect(m_actSendEnter, &QAction::triggered, this, &ChatDialog::actSendMsgEnter);
    connect(m_actSendCtrlEnter, &QAction::triggered, this, &ChatDialog::actSendMsgCtrEnter);
}

// ---- Peer and title ------------------------------------------------------------------

QString ChatDialog::TitleText() const
{
    return m_title;
}

QString ChatDialog::SignatureText() const
{
    UserBascInfo copy = m_peer;
    return copy.GetSignature();
}

QString ChatDialog::ViewText() const
{
    return m_view->toPlainText();
}

QString ChatDialog::ViewHtml() const
{
    return m_view->toHtml();
}

QString ChatDialog::PromptText() const
{
    // Empty while the label is hidden, and also while the window itself is not shown, since
    // isVisible takes the parents into account.
    return m_prompt->isVisible() ? m_prompt->text() : QString();
}

// Keeps the full name in m_title; the name label shows a version cut to fit.
void ChatDialog::ShowTitle()
{
    m_title = m_peer.GetNameShown();
    setWindowTitle(m_title);
    setWindowIconText(m_title);
}

// Cuts name and signature to the given width and leaves the full texts in the tooltips. It starts
// from the full strings each time, so a wider window brings back what was cut before. Plain text
// format keeps markup in a peer's name from being rendered.
void ChatDialog::setUserNameShow(int width)
{
    if (!m_nameLabel)
        return;
    const QString signature = SignatureText();
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_signLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setToolTip(WidgetKit::LiteralText(m_title));
    m_signLabel->setToolTip(WidgetKit::LiteralText(signature));
    m_nameLabel->setText(::ElideTextToWidget(m_title, m_nameLabel, width));
    m_signLabel->setText(::ElideTextToWidget(signature, m_signLabel, width));
}

// Sets the window icon and the head label from one picture and writes number and status back to
// m_peer, so that the stored data matches what is shown.
void ChatDialog::SetHeadPic(int pictureNumber, int status)
{
    if (!m_headLabel)
        return;
    const QPixmap picture = GetPicPixmap(pictureNumber, status, kHeadSize, kHeadSize, PicKindUser);
    setWindowIcon(QIcon(picture));
    m_headLabel->setHeadPic(picture);
    m_headLabel->setBorderColor(QColor(QStringLiteral("#ffffff")), 1);
    m_peer.SetHeadPic(pictureNumber);
    m_peer.SetStatus(status);
}

void ChatDialog::UpdateFriendInfo(Friend *peer)
{
    if (!peer)
        return;
    const UserBascInfo *info = peer->getBascInfo();
    // The account id stays the window's own: the window is filed under it.
    const QString id = m_peer.GetZqId();
    m_peer = *info;
    m_peer.SetZqId(id);
    ShowTitle();
    SetHeadPic(m_peer.GetHeadPic().toInt(), 0);
    // Before the label has a width of its own, the width is worked out from the window instead.
    setUserNameShow(m_nameLabel->width() > 0 ? m_nameLabel->width() : width() - 297);
}

// Starting the timer again restarts it, so a new prompt stays for its full time even if it
// replaces one about to vanish.
void ChatDialog::ShowPrompt(const QString &text, int ms)
{
    m_prompt->setText(text);
    m_prompt->show();
    m_promptTimer.start(ms);
}

// ---- Mailbox polls ---------------------------------------------------------------------

bool ChatDialog::IsPeerBlocked() const
{
    // Asked afresh at each poll, so a lifted block takes effect at the next tick. Without a main
    // window the peer counts as not blocked here.
    return m_mainWindow && m_mainWindow->IsShieldPerson(PeerId());
}

// Moves the peer's waiting messages from the mailbox into m_chatQueue and shows them in small
// batches. The timer's interval drives this: 0 while messages are left, the normal interval after
// the last batch, and a stop when queue and mailbox are both empty.
void ChatDialog::GetChatMsgContent()
{
    ASSERT_GUI_THREAD();
    WatchMailbox();
    // The mailbox is emptied only when the own queue is used up, which keeps the messages in
    // order. Clearing m_chatBacklog marks a new load, so the sound and the trimming below happen
    // once per load and not once per batch.
    if (m_chatQueue.isEmpty() && g_IMChatSch) {
        g_IMChatSch->TakeWindowMsgs(WINDOW_CHAT, PeerId(), m_chatQueue);
        m_chatBacklog = false;
    }
    if (m_chatQueue.isEmpty()) {
        // Sleeps until WakePoll starts the timer again.
        m_chatTimer.stop();
        return;
    }
    // A blocked peer's messages wait here until the block is lifted (the
    // poll keeps looking meanwhile, at its own pace).
    if (IsPeerBlocked()) {
        // The interval may still be 0 from a backlog; without this the poll would spin for as long
        // as the block lasts.
        if (m_chatTimer.interval() != m_timing.chatPollMs)
            m_chatTimer.start(m_timing.chatPollMs);
        return;
    }
    if (!m_chatBacklog) {
        // The batch that made the user open the window arrives silently.
        if (m_messagesShown)
            PlaySystemSound(kChatSound);
        m_messagesShown = true;
        m_chatBacklog = true;
        // Of a burst the view would keep only the newest anyway; the older
        // ones are in the history already and are not laid out at all.
        if (m_chatQueue.size() > kMaxShownMessages) {
            // With 30 messages more than the limit, the 30 oldest are removed from the front and
            // the newest stay.
            const int skipped = m_chatQueue.size() - kMaxShownMessages;
            m_chatQueue.erase(m_chatQueue.begin(), m_chatQueue.begin() + skipped);
            qInfo().noquote() << QStringLiteral("ChatDialog: %1 older messages of a burst are not shown; the "
                                                "history keeps them")
                                     .arg(skipped);
        }
    }
    // A few at a time: the poll takes the next batch on the next turn of the
    // event loop, so the window stays responsive while a burst is shown.
    const QList<QByteArray> batch = m_chatQueue.mid(0, kChatBatchSize);
    // The batch leaves the queue before it is handled, so a tick during the handling could not
    // show the same messages twice.
    m_chatQueue.erase(m_chatQueue.begin(), m_chatQueue.begin() + batch.size());
    const int next = m_chatQueue.isEmpty() ? m_timing.chatPollMs : 0;
    // Restarted only when the interval changes or the timer has stopped. The m_pollsOn test keeps
    // a window that is closing from polling again.
    if (m_pollsOn && (m_chatTimer.interval() != next || !m_chatTimer.isActive()))
        m_chatTimer.start(next);
    for (const QByteArray &buffer : batch) {
        ByteReader reader(buffer);
        // A short buffer costs only itself; the rest of the batch is still shown.
        if (!reader.Has(0, kHeadBytes)) {
            qWarning() << "ChatDialog: chat buffer shorter than its head dropped," << buffer.size()
                       << "bytes";
            continue;
        }
        const quint32 id = reader.U32(kMsgIdOffset);
        if (id == kMsgChatRecv)
            HandleChatBuffer(buffer);
        else
            qWarning() << "ChatDialog: message" << id << "is no chat text, dropped";
    }
    // Takes the focus only in the active window, so an arriving message does not pull the user out
    // of another one.
    if (isActiveWindow())
        m_input->FocusInput();
}

// Handles one file message per tick. The timer runs on until both the queue and the mailbox are
// empty, then waits for WakePoll.
void ChatDialog::HandleFiletransMsg()
{
    ASSERT_GUI_THREAD();
    WatchMailbox();
    if (m_fileQueue.isEmpty() && g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(WINDOW_CHAT_FILE_OFFER, PeerId(), m_fileQueue);
    if (m_fileQueue.isEmpty()) {
        m_fileTimer.stop();
        return;
    }
    const QByteArray buffer = m_fileQueue.takeFirst();
    ByteReader reader(buffer);
    if (!reader.Has(0, kHeadBytes)) {
        qWarning() << "ChatDialog: file buffer shorter than its head dropped," << buffer.size() << "bytes";
        return;
    }
    const quint32 id = reader.U32(kMsgIdOffset);
    // These four ids share one handler, which is also given the id. Others are logged and dropped.
    switch (id) {
    case 21:
    case 28:
    case 29:
    case 48:
        HandleFileOfferBuffer(id, buffer);
        FlashTaskbarWindow(isActiveWindow());
        break;
    default:
        qWarning() << "ChatDialog: file message" << id << "dropped";
    }
}

// ---- Window behaviour ---------------------------------------------------------------------

void ChatDialog::showDialogMin()
{
    // Set before minimising, because changeEvent uses it to restore opacity and focus when the
    // window comes back.
    m_minimizedByButton = true;
    dlgShowMin();
    emit dialogMin();
}

void ChatDialog::showDialogClose()
{
    onbtnCloseClicked();
}

// Maximising is done by hand: the window takes the screen's available area and remembers its old
// geometry, so m_maximized and not Qt's isMaximized() tells the state. On the way back the width
// follows the side panel: from 800 it becomes 963 if the panel was opened meanwhile, 637 if it was
// closed, and stays 800 otherwise.
void ChatDialog::showDialogMax()
{
    if (!m_maximized) {
        m_normalGeometry = geometry();
        m_panelShownAtMaximize = m_history && m_history->IsAnyPageShown();
        const QRect available = ScreenSource::Current().ScreenFor(frameGeometry()).available;
        move(available.topLeft());
        resize(available.size());
        m_maximized = true;
        m_btnMax->setStyleSheet(MaxButtonStyle("max.png", "maxh.png", "maxp.png"));
        return;
    }
    const bool panelNow = m_history && m_history->IsAnyPageShown();
    int width = m_normalGeometry.width();
    if (panelNow && !m_panelShownAtMaximize)
        width += kPanelWidening;
    else if (!panelNow && m_panelShownAtMaximize)
        width -= kPanelWidening;
    setGeometry(m_normalGeometry);
    move(m_normalGeometry.topLeft());
    resize(width, m_normalGeometry.height());
    m_maximized = false;
    m_btnMax->setStyleSheet(MaxButtonStyle("contract.png", "contracth.png", "contractp.png"));
}

void ChatDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_mousePressed = true;
        // Screen coordinates; mouseMoveEvent works out from them where a dragged maximised window
        // goes.
        m_pressPos = event->globalPos();
    }
    BaseDialog::mousePressEvent(event);
}

void ChatDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_mousePressed = false;
    BaseDialog::mouseReleaseEvent(event);
}

void ChatDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The title strip is the top 43 px, from x = 70 to the right edge. A double click there is
    // used up and does not reach the base class.
    if (event->button() == Qt::LeftButton &&
        QRect(kTitleAreaLeft, 0, width(), kTitleAreaHeight).contains(event->pos())) {
        showDialogMax();
        return;
    }
    BaseDialog::mouseDoubleClickEvent(event);
}

void ChatDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!(m_maximized && m_mousePressed)) {
        BaseDialog::mouseMoveEvent(event);
        return;
    }
    // Dragging a maximised window: it takes its normal size again under the cursor.
    const int normalWidth = m_normalGeometry.width();
    const int normalHeight = m_normalGeometry.height();
    // For a normal width of 800: a press at (1000, 10) gives left 1000 - 400 = 600 and top 0. A
    // press at (1000, 30) with the cursor now at x = 1020 gives left 620 and top 10. A press at x
    // = 300, in the left 400 px, gives left 0.
    const QPoint centre = m_pressPos.y() > 20 ? event->globalPos() : m_pressPos;
    const int top = m_pressPos.y() > 20 ? m_pressPos.y() - 20 : 0;
    const int left = m_pressPos.x() < normalWidth / 2 ? 0 : centre.x() - normalWidth / 2;
    // From here on, move events take the first branch again and go to the base class.
    m_maximized = false;
    setGeometry(left, top, normalWidth, normalHeight);
    m_btnMax->setStyleSheet(MaxButtonStyle("contract.png", "contracth.png", "contractp.png"));
}

void ChatDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#37a3ec")));
    painter.drawRoundedRect(QRect(QPoint(kShadowWidth, kShadowWidth), QPoint(width() - 7, height() - 7)), 4,
                            4);
}

void ChatDialog::resizeEvent(QResizeEvent *event)
{
    autoScroll();
    if (m_firstResize) {
        m_firstResize = false;
        // Runs at the first resize only, so that later ones do not undo the user's splitter
        // position. The font row starts at 0, the tool row at 37 and the input at 110; Qt fits the
        // sum to the real height.
        m_splitter->setSizes({height(), 0, 37, 110});
    }
    if (!(width() == kFormWidth && m_maximized))
        setUserNameShow(width() - 297);
    BaseDialog::resizeEvent(event);
    update();
}

void ChatDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (isMaximized() && !isMinimized()) {
            activateWindow();
            update();
        }
        if (!isMinimized() && m_minimizedByButton) {
            // Shown again after our own minimise: full opacity, the input ready.
            setWindowOpacity(1.0);
            m_input->FocusInput();
        }
    }
    BaseDialog::changeEvent(event);
}

void ChatDialog::inputMethodEvent(QInputMethodEvent *event)
{
    Q_UNUSED(event)
}

void ChatDialog::splitterHandleMove(int pos, int index)
{
    Q_UNUSED(pos)
    Q_UNUSED(index)
    autoScroll();
    // The least heights, 110 for the input and 50 for the view, apply from the first move of the
    // splitter on.
    m_splitter->widget(3)->setMinimumHeight(110);
    m_splitter->widget(0)->setMinimumHeight(50);
}

// Moves the cursor to the end and the scroll bar to its maximum, so the newest message is in
// sight. Moving the cursor also clears a selection in the view.
void ChatDialog::autoScroll()
{
    QTextCursor cursor = m_view->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_view->setTextCursor(cursor);
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

// Pattern 1 sends with Ctrl+Enter, other values with plain Enter, and a missing configuration
// counts as 0. The modifiers must match exactly, so Shift+Enter is not a send key and still makes
// a line break in the input.
bool ChatDialog::IsSendKey(const QKeyEvent *event) const
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
    // The keypad's Enter carries a modifier of its own; removing it makes both Enter keys equal.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (pattern == 1)
        return mods == Qt::ControlModifier;
    return mods == Qt::NoModifier;
}

// Handles keys that reach the window itself; those typed in the input field come through
// eventFilter first. Here only Ctrl+Enter sends, while plain Enter goes to the base class.
void ChatDialog::keyPressEvent(QKeyEvent *event)
{
    int closeKey = 0;
    quint32 closeMods = 0;
    if (g_LoginUserConfig)
        g_LoginUserConfig->GetHotKeyPair(&closeKey, &closeMods);
    // A key of 0 means that no close key is set. The stored modifiers are in Windows form, so Qt's
    // are converted before the comparison.
    if (closeKey != 0 && event->key() == closeKey &&
        MyGlobalShortCut::ToWinModifiers(int(event->modifiers())) == closeMods) {
        onbtnCloseClicked();
        return;
    }
    const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
    if (pattern == 1 && IsSendKey(event)) {
        // While the peer is blocked the send key is still used up, but nothing is sent.
        if (!m_blocked)
            SendChatMessage();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

// Watches three objects: the face panel, to hide it when it loses focus; the tool row, to hide the
// panel when the row moves; and the input, for the close and send keys. Only those keys are
// swallowed with true; other events go on as usual.
bool ChatDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The picker's own destruction still sends events; by then it is no FaceWidget any more.
    if (watched == m_facePanel && qobject_cast<FaceWidget *>(watched)) {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::WindowDeactivate) {
            m_facePanel->HidePreview(true);
            m_facePanel->hide();
        } else if (event->type() == QEvent::Leave && m_facePanel->IsPreviewVisible()) {
            m_facePanel->HidePreview(true);
        }
    } else if (watched == m_toolRow && event->type() == QEvent::Move && m_facePanel &&
               m_facePanel->isVisible()) {
        // The panel is a window of its own and does not move with the row, so it is hidden rather
        // than left behind.
        m_facePanel->HidePreview(true);
        m_facePanel->hide();
    } else if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        int closeKey = 0;
        quint32 closeMods = 0;
        if (g_LoginUserConfig)
            g_LoginUserConfig->GetHotKeyPair(&closeKey, &closeMods);
        if (closeKey != 0 && key->key() == closeKey &&
            MyGlobalShortCut::ToWinModifiers(int(key->modifiers())) == closeMods) {
            // Tested before the send key, so a close key that is also the send key closes the
            // window.
            onbtnCloseClicked();
            return true;
        }
        if (IsSendKey(key)) {
            if (!m_blocked)
                SendChatMessage();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void ChatDialog::PictureOpener::ShowPictrueDlg(const QString &path, const QStringList &pictures)
{
    if (m_owner->m_mainWindow)
        m_owner->m_mainWindow->ShowPictrueDlg(path, pictures);
    else
        qInfo() << "ChatDialog: no main window to show the picture" << path;
}

// ---- Closing --------------------------------------------------------------------------------

void ChatDialog::onbtnCloseClicked()
{
    ASSERT_GUI_THREAD();
    // A second click, or the window manager's close, is ignored while the question is open or the
    // closing has begun.
    if (m_closing || m_closeQuestion)
        return;
    if (m_facePanel)
        m_facePanel->hide();
    // Without the side panel there is no transfer list, and the window closes without a question.
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    if (transfers && transfers->getTransferCount() > 0) {
        // The answer comes back through CloseQuestionAnswered; the window
        // keeps polling meanwhile.
        AskCloseWithTransfers();
        return;
    }
    StartClose();
}

// Runs when the question ends. The question is put away for both answers, because a pointer left
// set would block later attempts to close.
void ChatDialog::CloseQuestionAnswered(bool close)
{
    if (m_closeQuestion) {
        disconnect(m_closeQuestion, nullptr, this, nullptr);
        // This runs inside the question's own finished signal, so it must not be deleted before
        // that signal has returned.
        m_closeQuestion->deleteLater();
        m_closeQuestion.clear();
    }
    if (!close) {
        qInfo() << "ChatDialog: the user keeps the window open for its file transfers";
        return;
    }
    if (m_closing)
        return;
    // The temporary byte array with the id lives until this call returns, so the pointer is good
    // for the call only.
    CBuildMessage::BuildFileTransRequest(11, PeerId().toUtf8().constData(), nullptr, nullptr, 0, 0, 0,
                                         nullptr, 0, 0, 0, nullptr, nullptr);
    qInfo() << "ChatDialog close,DeleteAll file msg to myUdp";
    if (FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr) {
        // Every row ends here: the process-wide count lets go of each.
        EndFileSends(transfers->getTransferCount());
        transfers->clearTransferFiles();
    }
    StartClose();
}

// Sets the flag first: it makes closeEvent let the close through and turns further close clicks
// away. The window vanishes at once, but its end is reported only after the delay.
void ChatDialog::StartClose()
{
    m_closing = true;
    StopPolls();
    hide();
    // A short pause before the window reports its end; bound to the window,
    // so a log-out that deletes it meanwhile cancels the report.
    QTimer::singleShot(m_timing.closeDelayMs, this, &ChatDialog::FinishClose);
}

void ChatDialog::FinishClose()
{
    // Passes closeEvent because m_closing is set; without the flag it would start the close
    // sequence again.
    close();
    // The receiver may delete this window later (deleteLater), never here.
    emit dialogClose(PeerId());
}

void ChatDialog::closeEvent(QCloseEvent *event)
{
    // The window manager's close runs the same sequence as the close button.
    if (!m_closing) {
        // Refuses this close for now; FinishClose closes the window once the question and the
        // delay are over.
        event->ignore();
        onbtnCloseClicked();
        return;
    }
    BaseDialog::closeEvent(event);
}

void ChatDialog::AskCloseWithTransfers()
{
    // Modal to this window only and without a nested event loop: the log-out
    // may delete the window (and the question with it) before the answer.
    auto *question = new NoticeDialog(9, 1, this);
    question->SetTitle(QStringLiteral("文件传输"));
    question->SetContent(QStringLiteral("当前文件传输未完成，是否确认关闭？"));
    // Stored before the question opens, so that a second close request finds it and asks nothing
    // more.
    m_closeQuestion = question;
    // Only result 1 means close; any other ending of the question keeps the window.
    connect(question, &QDialog::finished, this, [this](int result) { CloseQuestionAnswered(result == 1); });
    question->open();
}

// ---- Side panel and tools ---------------------------------------------------------------------

void ChatDialog::showFriendMessage()
{
    if (!m_mainWindow) {
        qInfo() << "showFriendMessage: no main window";
        return;
    }
    // Requests the peer's details first and then opens the dialog with the data at hand.
    CBuildMessage::BuildGetPersonalInfo(OwnId(), PeerId());
    UserBascInfo copy = m_peer;
    m_mainWindow->OpenUserInfoDlg(&copy, 1, 0, nullptr);
}

void ChatDialog::onbtnCalcNumClicked()
{
    ShowSystemNotice(QString::fromUtf8(kComingSoon));
}

void ChatDialog::onbtnhistoryOrderClicked()
{
    ShowSystemNotice(QString::fromUtf8(kComingSoon));
}

void ChatDialog::onbtnmoreInClicked()
{
    // data() gives null once the main window is gone, and the helper then only writes a log line.
    // The slot is named by a string, so a wrong spelling shows up in the log and not when
    // compiling. The next three tools work the same way.
    CallMainWindowSlot(m_mainWindow.data(), "on_btnmoreIn_clicked");
}

void ChatDialog::onbtnhistoryNumClicked()
{
    CallMainWindowSlot(m_mainWindow.data(), "on_btnhistoryNum_clicked");
}

void ChatDialog::onbtnkillNumClicked()
{
    CallMainWindowSlot(m_mainWindow.data(), "on_btnkillNum_clicked");
}

void ChatDialog::onbtnwinCheckClicked()
{
    CallMainWindowSlot(m_mainWindow.data(), "OnBtnWinCheck");
}

void ChatDialog::updateAdvertiseUrl(QUrl first, QUrl second)
{
    // The shorter overloads fill the missing addresses with empty QUrls and go through the version
    // with three, so the handling stays in one place.
    updateAdvertiseUrl(first, second, QUrl());
}

void ChatDialog::updateAdvertiseUrl(QUrl first)
{
    updateAdvertiseUrl(first, QUrl(), QUrl());
}

void ChatDialog::updateAdvertiseUrl()
{
    updateAdvertiseUrl(QUrl(), QUrl(), QUrl());
}

// ---- Seams of the file offers and the window's tools ----------------------------------------------

void ChatDialog::lookHisChatMsg() {}
