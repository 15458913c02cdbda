/*
 * Runs the window of one chat room: it builds the widgets in code, polls a mailbox for the room's
 * message buffers and turns them into chat text, member data and paging state. The constructor's
 * steps depend on their order: actions and history panel first, then widgets, then model and
 * connections, then the values from m_room. A timer drives RecvMsgData, which hands buffers one by
 * one to DispatchBuffer, and that picks a handler by message id. m_room is the window's own copy
 * of the room record, and a new role, name or announcement is written back to it. Closing by
 * button, hot key or window system meets in onbtnCloseClicked, where m_closing blocks a second
 * run.
 */
#include "roomchatdialog.h"

#include "creatroomdlg.h"
#include "roommanageparam.h"
#include "roommemmanage.h"
#include "roomrecords.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utf8text.h"
#include "BaseClass/utility.h"
#include "WidgetKit/facewidget.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/labelcontent.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "platform/desktop/screensource.h"
#include "platform/desktop/windowlist.h"
#include "search/showsearchcontent.h"
#include "settings/myglobalshortcut.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitRoomChatResources()
{
    // Registers the resources by hand, because a linker may drop their automatic registration when
    // the code is linked from a static library.
    Q_INIT_RESOURCE(rooms);
}

namespace {

constexpr int kMsgRoomChat = 122;
constexpr int kMsgFileAnswer = 4147;
constexpr int kMsgUserList = 4177;
constexpr int kMsgOffline = 4200;
// The id is a 32-bit value in bytes 7 to 10 of the message head, so it may be read only after the
// whole head is known to be there.
constexpr int kMsgIdOffset = 7;
constexpr int kLeftTopHeight = 166;
constexpr int kMinHeight = 522;
// These two limits count UTF-8 bytes, not characters: a Chinese character mostly takes 3, so 32
// bytes hold at most 10 of them and 256 bytes at most 85. They are passed on in place of sizeof,
// so they must not exceed the fields they are used with.
constexpr int kCardBytes = 32;
constexpr int kIntroduceBytes = 256;
// Stands in for an empty introduction. The literal is UTF-8 and has to go through
// QString::fromUtf8.
const char *const kNoAnnouncement = "暂无群公告";

// The object name does two jobs: style sheets select the button by it, and initChatRoomSlots finds
// the button by it to connect the click. Renaming one here without changing that table leaves the
// button dead. NoFocus keeps a click from pulling the keyboard focus out of the text being typed.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &tip, int w, int h)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(w, h);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The same pictures serve the normal and the maximised state, so showDialogMax can apply this
// after either change.
QString MaxButtonStyle()
{
    return QStringLiteral("QPushButton#btnMax{border-image:url(:/images/public/max.png);}"
                          "QPushButton#btnMax:hover{border-image:url(:/images/public/maxh.png);}"
                          "QPushButton#btnMax:pressed{border-image:url(:/images/public/maxp.png);}");
}

QString OwnAccountId()
{
    return LoginUserConfig::CurrentAccountId();
}

} // namespace

// The set-up calls build on one another. initVariable makes the history panel that initRoomChatUI
// puts in a layout, and initChatRoomSlots looks up widgets that must exist by then.
// InitWindowFromRoom fills those widgets and so comes after them.
RoomChatDialog::RoomChatDialog(const _STROOMINFOOFUSER_RESP_ &room, MainWindow *mainWindow, QWidget *parent)
    : BaseDialog(parent), m_mainWindow(mainWindow), m_room(room)
{
    InitRoomChatResources();
    setObjectName(QStringLiteral("RoomChatDialog"));
    SetDialogStyle(QStringLiteral(":/qss/groupChatStyle.qss"));
    initVariable();
    initRoomChatUI();
    initNewApplySpace();
    initChatRoomSlots();
    InitWindowFromRoom();
    // Passes false because the mode already is the one in m_room: with true, SetRecvType would see
    // no change and return before marking the menu entry.
    SetRecvType(m_room.nRecvMode, false);

    connect(&m_pollTimer, &QTimer::timeout, this, &RoomChatDialog::RecvMsgData);
    // Started after the set-up calls, since the handlers behind the poll write to the labels and
    // the member data.
    m_pollTimer.start(kPollMs);

    // An empty name makes setRoomName take the name from m_room.
    setRoomName(QString(), kRoomNameWidth);
    // The filter sees the keys before the editor does, which is how Enter can send instead of
    // starting a new line.
    m_input->installEventFilter(this);
    // Roles 0 and 1 get the button for adding members; other roles do not see it.
    m_btnAddMeb->setVisible(m_room.nRole == 0 || m_room.nRole == 1);
    m_input->activateWindow();
    m_input->FocusInput();
    setFocusProxy(m_input);
}

// The member manager and the face panel are created without a parent, so Qt's deletion of children
// would not reach them. The manager may be gone already; its pointer is then null, and deleting
// null does nothing.
RoomChatDialog::~RoomChatDialog()
{
    m_pollTimer.stop();
    m_members.clear();
    delete m_inviteDlg.data();
    delete m_memManage.data();
    delete m_facePanel;
}

// ---- Set-up -------------------------------------------------------------------------

void RoomChatDialog::initVariable()
{
    // While this is false, RecvMsgData asks the mailbox with the other window code; the first user
    // list message turns it to true.
    m_membersReceived = false;
    m_canSend = true;
    m_ownId = OwnAccountId();
    m_sendPause.setSingleShot(true);
    connect(&m_sendPause, &QTimer::timeout, this, &RoomChatDialog::setMsgSpace);
    m_promptTimer.setSingleShot(true);
    // The label is created later, in initRoomChatUI, so this timer must not be started before that
    // has run.
    connect(&m_promptTimer, &QTimer::timeout, this, [this] { m_labMsgPrompt->hide(); });
    m_shakeTimer.setSingleShot(true);
    connect(&m_shakeTimer, &QTimer::timeout, this, &RoomChatDialog::ShakeStep);
    // Has to exist before initRoomChatUI, which adds it to the main row.
    m_history = new ChatsHistory(m_mainWindow.data(), this, this);
    m_history->hide();
    // One row for each menu action. The loop below sorts the actions into their lists by comparing
    // slots, and the order of the rows becomes the order inside those lists.
    const struct
    {
        const char *text;
        void (RoomChatDialog::*slot)();
    } actions[] = {{"查看群资料", &RoomChatDialog::SeeRoomInfo},
                   {"修改我的名片", &RoomChatDialog::ModSelfInfo},
                   {"管理成员", &RoomChatDialog::ManageUsers},
                   {"转让群", &RoomChatDialog::AssignmentRoom},
                   {"退出群", &RoomChatDialog::DismissRoom},
                   {"自动弹出消息", &RoomChatDialog::AutoMsgDlg},
                   {"接收并提示消息", &RoomChatDialog::RecvPromptMsg},
                   {"仅显示条数", &RoomChatDialog::OnlyShowNum},
                   {"屏蔽群消息提示", &RoomChatDialog::ShieldMsgPrompt},
                   {"按Enter键发送消息", &RoomChatDialog::SendMsgByEnter},
                   {"按Ctrl+Enter键发送消息", &RoomChatDialog::SendMsgByCtrlEnter}};
    for (const auto &a : actions) {
        auto *action = new QAction(QString::fromUtf8(a.text), this);
        connect(action, &QAction::triggered, this, a.slot);
        // The chain puts an action into one group: the room information action, the send key pair
        // or the four receive modes.
        if (a.slot == &RoomChatDialog::SeeRoomInfo)
            m_actSeeRoomInfo = action;
        else if (a.slot == &RoomChatDialog::SendMsgByEnter || a.slot == &RoomChatDialog::SendMsgByCtrlEnter)
            m_sendKeyActions << action;
        else if (a.slot == &RoomChatDialog::AutoMsgDlg || a.slot == &RoomChatDialog::RecvPromptMsg ||
                 a.slot == &RoomChatDialog::OnlyShowNum || a.slot == &RoomChatDialog::ShieldMsgPrompt)
            m_recvActions << action;
        // A separate test, not part of the chain above, because SeeRoomInfo belongs both to
        // m_actSeeRoomInfo and to the room actions.
        if (a.slot == &RoomChatDialog::SeeRoomInfo || a.slot == &RoomChatDialog::ModSelfInfo ||
            a.slot == &RoomChatDialog::ManageUsers || a.slot == &RoomChatDialog::AssignmentRoom ||
            a.slot == &RoomChatDialog::DismissRoom)
            m_roomActions << action;
    }
    m_recvMenu = new MyMenu(this);
    m_recvMenu->setTitle(QStringLiteral("群消息设置"));
    // The menu shows the modes in table order, which is not the order of their mode numbers;
    // SetRecvType therefore finds the marked one by its text.
    m_recvMenu->addActions(m_recvActions);
    // The first call of KeepDlgTopLevel turns this round, so a window starts on top when the option is on.
    m_keepOnTop = !(g_LoginUserConfig && g_LoginUserConfig->GetIsWindowFront());
}

// Builds the widget tree from the top down: header, tool strip, chat splitter, member column and
// main row. Object names set here are used by the style sheet and by findChild in later set-up
// steps. No click is connected yet, so the widgets can be given their start values freely.
void RoomChatDialog::initRoomChatUI()
{
    setContentsMargins(0, 0, 0, 0);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    // The margin leaves free the border that paintEvent does not fill, so both must use
    // kShadowWidth.
    outer->setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);

    // Header: head picture, name column, window buttons with the advertisement under them.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch();
    m_btnSet = MakeButton(this, "btnSet", QStringLiteral("设置"), 24, 22);
    auto *btnMin = MakeButton(this, "btnMin", QStringLiteral("最小化"), 24, 22);
    m_btnMax = MakeButton(this, "btnMax", QStringLiteral("最大化"), 24, 22);
    auto *btnExit = MakeButton(this, "btnExit", QStringLiteral("关闭窗口"), 24, 22);
    buttons->addWidget(m_btnSet);
    buttons->addWidget(btnMin);
    buttons->addWidget(m_btnMax);
    buttons->addWidget(btnExit);
    auto *advertRow = new QHBoxLayout;
    advertRow->addStretch();
    m_topAdvertise = new QWidget(this);
    m_topAdvertise->setObjectName(QStringLiteral("topAdvertise"));
    m_topAdvertise->setFixedSize(197, 48);
    m_topAdvertise->setAttribute(Qt::WA_TranslucentBackground);
    advertRow->addWidget(m_topAdvertise);
    auto *rightColumn = new QVBoxLayout;
    rightColumn->addLayout(buttons);
    rightColumn->addLayout(advertRow);

    auto *headGrid = new QGridLayout;
    headGrid->setContentsMargins(11, 5, 0, 0);
    m_headBackground = new QWidget(this);
    m_headBackground->setObjectName(QStringLiteral("HeadPicBackground"));
    m_headBackground->setFixedSize(60, 60);
    m_headLabel = new HeadPicLabel(60, 60, this);
    m_headLabel->setOption(true);
    m_headLabel->setHeadPic(GetPicPixmap(m_room.nHeadPic, 3, 60, 60, 0));
    auto *headRow = new QHBoxLayout;
    headRow->addWidget(m_headLabel);
    headGrid->addWidget(m_headBackground, 0, 0, 4, 4);
    // Shares the grid cells of the background widget, so the picture lies over it. The label was
    // created later and is therefore drawn on top.
    headGrid->addLayout(headRow, 0, 0, 4, 4);

    auto *nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(8, 17, 0, 16);
    nameColumn->setSpacing(10);
    m_lbFriendName = new LabelContent(3, QString(), QString(), this);
    m_lbFriendName->setObjectName(QStringLiteral("lbFriendName"));
    // Plain text shows a room name that contains angle brackets as it was typed, instead of
    // reading it as markup.
    m_lbFriendName->setTextFormat(Qt::PlainText);
    m_lbFriendName->setFixedHeight(20);
    m_lbFriendName->setMaximumWidth(kRoomNameWidth);
    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(2, 0, 0, 0);
    nameRow->addWidget(m_lbFriendName);
    nameRow->addStretch();
    m_labPubTalk = new QLabel(this);
    m_labPubTalk->setObjectName(QStringLiteral("labPubTalk"));
    m_labPubTalk->setTextFormat(Qt::PlainText);
    m_labPubTalk->setFixedSize(kAnnouncementWidth, 15);
    auto *talkRow = new QHBoxLayout;
    talkRow->setContentsMargins(2, 0, 0, 0);
    talkRow->addWidget(m_labPubTalk);
    talkRow->addStretch();
    nameColumn->addLayout(nameRow);
    nameColumn->addLayout(talkRow);

    auto *header = new QHBoxLayout;
    header->setSpacing(5);
    header->setContentsMargins(0, 0, 0, 0);
    header->addLayout(headGrid);
    header->addLayout(nameColumn);
    header->addStretch();
    header->addLayout(rightColumn);

    // Room tool strip.
    m_widgetTopTool = new QWidget(this);
    m_widgetTopTool->setObjectName(QStringLiteral("widgetTopTool"));
    m_widgetTopTool->setFixedHeight(37);
    auto *toolRow = new QHBoxLayout(m_widgetTopTool);
    toolRow->setSpacing(7);
    toolRow->setContentsMargins(8, 0, 23, 0);
    auto *btnwinCheck = MakeButton(m_widgetTopTool, "btnwinCheck", QStringLiteral("走势图"), 28, 28);
    auto *btnCalcNum = MakeButton(m_widgetTopTool, "btnCalcNum", QStringLiteral("算号"), 28, 28);
    auto *btnmoreIn = MakeButton(m_widgetTopTool, "btnmoreIn", QStringLiteral("倍投"), 28, 28);
    auto *btnhistoryNum = MakeButton(m_widgetTopTool, "btnhistoryNum", QStringLiteral("历史奖号"), 28, 28);
    auto *btnkillNum = MakeButton(m_widgetTopTool, "btnkillNum", QStringLiteral("杀号"), 28, 28);
    auto *btnhistoryOrder =
        MakeButton(m_widgetTopTool, "btnhistoryOrder", QStringLiteral("历史账单"), 28, 28);
    auto *btnFileTrans = MakeButton(m_widgetTopTool, "btnFileTrans", QString(), 28, 28);
    for (QPushButton *b : {btnwinCheck, btnCalcNum, btnmoreIn, btnhistoryNum, btnkillNum, btnhistoryOrder})
        toolRow->addWidget(b);
    toolRow->addStretch();
    auto *addBox = new QHBoxLayout;
    addBox->setSpacing(0);
    addBox->setContentsMargins(0, 0, 0, 0);
    addBox->addSpacing(11);
    m_btnAddMeb = MakeButton(m_widgetTopTool, "btnAddMeb", QStringLiteral("添加成员"), 17, 17);
    addBox->addWidget(m_btnAddMeb);
    addBox->addSpacing(7);
    addBox->addWidget(MakeButton(m_widgetTopTool, "btnTopRecvSet", QStringLiteral("群设置"), 42, 24));
    toolRow->addLayout(addBox);
    btnCalcNum->hide();
    btnhistoryOrder->hide();
    btnFileTrans->hide();

    // Chat column: the splitter of chat view, font bar, tool bar and input pane.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splitterChat"));
    m_splitter->setFrameShape(QFrame::NoFrame);
    m_splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle:vertical{height: 1px; background-color: #ffffff;}"));

    m_showMsgWid = new QWidget(m_splitter);
    m_showMsgWid->setObjectName(QStringLiteral("showMsgWid"));
    auto *gMsgLay = new QGridLayout(m_showMsgWid);
    gMsgLay->setObjectName(QStringLiteral("gMsgLay"));
    gMsgLay->setContentsMargins(0, 0, 0, 0);
    m_chatView = new TextGif(m_showMsgWid);
    m_chatView->setObjectName(QStringLiteral("teChatContent"));
    m_chatView->SetBrowserType(TextGif::KindChatDisplay);
    m_chatView->setReadOnly(true);
    m_chatView->setAcceptRichText(true);
    m_chatView->setOpenExternalLinks(true);
    // With this off, a click on a link neither loads it into the view nor opens it outside; the
    // browser just emits anchorClicked. It takes precedence over the external links setting above.
    m_chatView->setOpenLinks(false);
    m_chatView->setFrameShape(QFrame::NoFrame);
    m_chatView->setAttribute(Qt::WA_MouseTracking);
    auto *moreRow = new QHBoxLayout;
    moreRow->addStretch();
    m_showMsgLabel = new QLabel(QStringLiteral("显示更多消息"), m_showMsgWid);
    m_showMsgLabel->hide();
    m_btShowMsg = new QPushButton(QStringLiteral("显示更多消息"), m_showMsgWid);
    m_btShowMsg->setObjectName(QStringLiteral("btShowMsg"));
    m_btShowMsg->setFixedHeight(15);
    m_btShowMsg->setStyleSheet(QStringLiteral("#btShowMsg{background-color:transparent;color:grey;}"));
    m_btShowMsg->hide();
    moreRow->addWidget(m_showMsgLabel);
    moreRow->addWidget(m_btShowMsg);
    moreRow->addStretch();
    // Starts hidden; m_promptTimer hides it again after it has been shown.
    m_labMsgPrompt = new QLabel(QStringLiteral("发送内容不能为空！"), m_showMsgWid);
    m_labMsgPrompt->setObjectName(QStringLiteral("labMsgPrompt"));
    m_labMsgPrompt->setFixedHeight(18);
    m_labMsgPrompt->setContentsMargins(5, 0, 0, 0);
    m_labMsgPrompt->hide();
    // The view covers the whole 8 by 8 grid, and the next two entries are laid over its first and
    // last row. They are created after the view, so they stay visible on top of it, and showing or
    // hiding them does not move the text.
    gMsgLay->addWidget(m_chatView, 0, 0, 8, 8);
    gMsgLay->addLayout(moreRow, 0, 0, 1, 8, Qt::AlignTop);
    gMsgLay->addWidget(m_labMsgPrompt, 7, 0, 1, 8);

    m_wbFont = new QWidget(m_splitter);
    m_wbFont->setObjectName(QStringLiteral("wbFont"));
    m_wbFont->setMinimumHeight(30);
    m_wbFont->setMaximumHeight(34);
    auto *fontRow = new QHBoxLayout(m_wbFont);
    fontRow->setSpacing(10);
    fontRow->setContentsMargins(10, 2, 0, 0);
    m_fontStyles = new QComboBox(m_wbFont);
    m_fontStyles->setObjectName(QStringLiteral("cbbFontStyles"));
    m_fontStyles->setFixedSize(100, 22);
    m_fontStyles->setFocusPolicy(Qt::NoFocus);
    // The default delegate of a combo box ignores parts of a style sheet for the popup items, such
    // as their height; a styled delegate follows them.
    m_fontStyles->setItemDelegate(new QStyledItemDelegate(m_fontStyles));
    // The combo holds the installed families, so a stored family missing on this machine cannot be
    // selected in it.
    m_fontStyles->addItems(QFontDatabase().families());
    m_fontSizes = new QComboBox(m_wbFont);
    m_fontSizes->setObjectName(QStringLiteral("cbbFontSizes"));
    m_fontSizes->setFixedSize(50, 22);
    m_fontSizes->setFocusPolicy(Qt::NoFocus);
    m_fontSizes->setItemDelegate(new QStyledItemDelegate(m_fontSizes));
    for (int size : QFontDatabase::standardSizes())
        m_fontSizes->addItem(QString::number(size));
    m_btnBold = MakeButton(m_wbFont, "btnBoldFont", QString(), 15, 15);
    m_btnItalic = MakeButton(m_wbFont, "btnItalicFont", QString(), 15, 15);
    m_btnUnderLine = MakeButton(m_wbFont, "btnUnderLineFont", QString(), 15, 15);
    auto *btnFontColor = MakeButton(m_wbFont, "btnFontColor", QString(), 15, 15);
    fontRow->addWidget(m_fontStyles);
    fontRow->addWidget(m_fontSizes);
    for (QPushButton *b : {m_btnBold, m_btnItalic, m_btnUnderLine, btnFontColor})
        fontRow->addWidget(b);
    fontRow->addStretch();

    m_wbMiddle = new QWidget(m_splitter);
    m_wbMiddle->setObjectName(QStringLiteral("wbMiddle"));
    m_wbMiddle->setMinimumHeight(30);
    m_wbMiddle->setMaximumHeight(34);
    m_wbMiddle->installEventFilter(this);
    auto *middleRow = new QHBoxLayout(m_wbMiddle);
    middleRow->setSpacing(14);
    middleRow->setContentsMargins(10, 0, 10, 0);
    m_btnFont = MakeButton(m_wbMiddle, "btnFont", QStringLiteral("字体"), 22, 22);
    middleRow->addWidget(m_btnFont);
    middleRow->addWidget(MakeButton(m_wbMiddle, "btnFace", QStringLiteral("表情"), 22, 22));
    middleRow->addWidget(MakeButton(m_wbMiddle, "btnIamge", QStringLiteral("图片"), 22, 22));
    auto *btnShake = MakeButton(m_wbMiddle, "btnShake", QStringLiteral("抖动"), 22, 22);
    btnShake->hide();
    middleRow->addWidget(MakeButton(m_wbMiddle, "btnScreenShot", QStringLiteral("截图"), 22, 22));
    middleRow->addWidget(MakeButton(m_wbMiddle, "btnMidSet", QStringLiteral("消息接收设置"), 22, 22));
    middleRow->addStretch();
    auto *btnChatHistory = MakeButton(m_wbMiddle, "btnChatHistory", QStringLiteral("消息记录"), 78, 22);
    btnChatHistory->setText(QStringLiteral("消息记录"));
    middleRow->addWidget(btnChatHistory);

    m_widRightBottom = new QWidget(m_splitter);
    m_widRightBottom->setObjectName(QStringLiteral("widRightBottom"));
    auto *vBottomLay = new QVBoxLayout(m_widRightBottom);
    vBottomLay->setObjectName(QStringLiteral("vBottomLay"));
    vBottomLay->setContentsMargins(0, 0, 7, 0);
    m_input = new TextGif(m_widRightBottom);
    m_input->setObjectName(QStringLiteral("teSelfContent"));
    m_input->SetBrowserType(TextGif::KindRoomInput);
    m_input->setReadOnly(false);
    m_input->setAcceptRichText(true);
    m_input->setAutoFormatting(QTextEdit::AutoNone);
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setStyleSheet(QStringLiteral("background-color:white; "));
    m_input->setAttribute(Qt::WA_MouseTracking);
    QTextCharFormat colour;
    colour.setForeground(QBrush(m_textColour));
    // Runs before currentCharFormatChanged is connected, so setting the start colour does not call
    // changeCharFormat.
    m_input->mergeCurrentCharFormat(colour);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(4);
    buttonRow->setContentsMargins(0, 0, 0, 8);
    buttonRow->addStretch();
    auto *btnClose = MakeButton(m_widRightBottom, "btnClose", QString(), 70, 27);
    btnClose->setText(QStringLiteral("关 闭"));
    buttonRow->addWidget(btnClose, 1);
    auto *sendBox = new QHBoxLayout;
    sendBox->setSpacing(0);
    auto *btnSend = MakeButton(m_widRightBottom, "btnSendMessage", QString(), 70, 27);
    btnSend->setText(QStringLiteral("发 送"));
    m_btnMenu = MakeButton(m_widRightBottom, "btnMenu", QString(), 24, 27);
    sendBox->addWidget(btnSend);
    sendBox->addWidget(m_btnMenu);
    buttonRow->addLayout(sendBox, 1);
    vBottomLay->addWidget(m_input);
    vBottomLay->addLayout(buttonRow);

    // Adding the panes explicitly fixes their order, whatever order their creation gave them.
    m_splitter->addWidget(m_showMsgWid);
    m_splitter->addWidget(m_wbFont);
    m_splitter->addWidget(m_wbMiddle);
    m_splitter->addWidget(m_widRightBottom);
    m_showMsgWid->setMinimumHeight(188);
    m_widRightBottom->setMinimumHeight(107);
    // Extra height goes to the chat view, as the sole pane with a stretch factor.
    m_splitter->setStretchFactor(0, 1);
    for (int i = 0; i < m_splitter->count(); ++i)
        m_splitter->setCollapsible(i, false);
    // The font bar starts closed and is opened from btnFont, which is connected to
    // showFontToolBar.
    m_wbFont->hide();
    // Handle i lies above pane i. This one sits between the chat view and the font bar and cannot
    // be dragged.
    m_splitter->handle(1)->setEnabled(false);
    // Starts at 1 because handle 0 has no pane above it and is always hidden by Qt.
    for (int i = 1; i <= 3; ++i)
        m_splitter->handle(i)->setCursor(Qt::SizeVerCursor);

    // Member column: announcement, counter, search, member table.
    m_leftWid = new QWidget(this);
    m_leftWid->setObjectName(QStringLiteral("leftWid"));
    m_leftWid->setFixedWidth(kMemberColumnWidth);
    auto *verticalLayout = new QVBoxLayout(m_leftWid);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_widLeftTop = new QWidget(m_leftWid);
    m_widLeftTop->setObjectName(QStringLiteral("widLeftTop"));
    m_widLeftTop->setFixedHeight(kLeftTopHeight);
    auto *gAnnouncementLay = new QGridLayout(m_widLeftTop);
    gAnnouncementLay->setObjectName(QStringLiteral("gAnnouncementLay"));
    gAnnouncementLay->setContentsMargins(0, 0, 0, 0);
    m_widAnnouncement = new QWidget(m_widLeftTop);
    m_widAnnouncement->setObjectName(QStringLiteral("widAnnouncement"));
    gAnnouncementLay->addWidget(m_widAnnouncement, 1, 0, 4, 1);
    auto *gAnntLay = new QGridLayout(m_widAnnouncement);
    gAnntLay->setObjectName(QStringLiteral("gAnntLay"));
    gAnntLay->setContentsMargins(0, 0, 0, 0);
    m_announcementEdit = new TextGif(m_widAnnouncement);
    m_announcementEdit->setObjectName(QStringLiteral("textAnnouncement"));
    m_announcementEdit->SetBrowserType(TextGif::KindAnnouncement);
    // Read-only is also the state that CancelPubTalkFocus, judgeEditText and the focus filter
    // test: an editor in this state is neither limited nor saved.
    m_announcementEdit->setReadOnly(true);
    m_announcementEdit->setFixedHeight(kLeftTopHeight);
    m_announcementEdit->setAlignment(Qt::AlignVCenter);
    m_announcementEdit->setFrameShape(QFrame::NoFrame);
    m_announcementEdit->setContextMenuPolicy(Qt::NoContextMenu);
    auto *anntRow = new QHBoxLayout;
    anntRow->setContentsMargins(8, 8, 0, 0);
    m_labAnnouncement = new QLabel(m_widAnnouncement);
    m_labAnnouncement->setObjectName(QStringLiteral("labAnnouncement"));
    m_labAnnouncement->setFixedSize(21, 21);
    anntRow->addWidget(m_labAnnouncement);
    anntRow->addStretch();
    gAnntLay->addWidget(m_announcementEdit, 0, 0, 8, 8);
    gAnntLay->addLayout(anntRow, 0, 0, 1, 8, Qt::AlignTop);
    // The icon shares the grid with the editor and has to stay above it.
    m_labAnnouncement->raise();

    m_findWid = new QWidget(m_leftWid);
    m_findWid->setObjectName(QStringLiteral("findwid"));
    m_findWid->setFixedHeight(29);
    auto *findRow = new QHBoxLayout(m_findWid);
    findRow->setContentsMargins(7, 0, 5, 0);
    m_labGroupNum = new QLabel(m_findWid);
    m_labGroupNum->setObjectName(QStringLiteral("label_GroupNum"));
    m_labGroupNum->setFixedHeight(27);
    // Placeholder count until a user list has arrived.
    m_labGroupNum->setText(QStringLiteral("群成员(0/0)"));
    auto *btSearch = MakeButton(m_findWid, "btSearch", QString(), 14, 14);
    findRow->addWidget(m_labGroupNum);
    findRow->addStretch();
    findRow->addWidget(btSearch);

    m_searchWid = new QWidget(m_leftWid);
    m_searchWid->setObjectName(QStringLiteral("SearchWid"));
    m_searchWid->setMinimumHeight(25);
    auto *searchRow = new QHBoxLayout(m_searchWid);
    searchRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    searchRow->setSpacing(0);
    searchRow->setContentsMargins(2, 1, 0, 1);
    auto *lineEdit = new QLineEdit(m_searchWid);
    lineEdit->setObjectName(QStringLiteral("lineEdit_search"));
    lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    auto *btnText =
        new QPushButton(QStringLiteral("搜索群成员") + QString(15, QLatin1Char(' ')), m_searchWid);
    btnText->setObjectName(QStringLiteral("btnText"));
    auto *btnClear = MakeButton(m_searchWid, "btnClear", QString(), 16, 16);
    auto *btnSearchWid = new QWidget(m_searchWid);
    btnSearchWid->setObjectName(QStringLiteral("btnSearchWid"));
    btnSearchWid->setFixedSize(20, 19);
    auto *searchButtons = new QHBoxLayout(btnSearchWid);
    searchButtons->setContentsMargins(0, 0, 0, 0);
    searchButtons->addWidget(MakeButton(btnSearchWid, "btnSearch", QString(), 14, 14));
    searchButtons->addWidget(MakeButton(btnSearchWid, "btnChat", QString(), 16, 16));
    searchRow->addWidget(lineEdit);
    searchRow->addWidget(btnText);
    searchRow->addWidget(btnClear);
    searchRow->addStretch();
    searchRow->addWidget(btnSearchWid);

    auto *memberHost = new QWidget(m_leftWid);
    auto *gMemLay = new QGridLayout(memberHost);
    gMemLay->setObjectName(QStringLiteral("gMemLay"));
    gMemLay->setContentsMargins(0, 0, 0, 0);
    m_memberList = new QTableView(memberHost);
    m_memberList->setObjectName(QStringLiteral("MemberList"));
    m_memberList->verticalHeader()->setHighlightSections(false);
    m_memberList->verticalHeader()->setMinimumSectionSize(10);
    gMemLay->addWidget(m_memberList, 0, 0);

    verticalLayout->addWidget(m_widLeftTop);
    verticalLayout->addWidget(m_findWid);
    verticalLayout->addWidget(m_searchWid);
    verticalLayout->addWidget(memberHost, 1);

    // Main row: chat column, member column, history panel.
    auto *chatColumn = new QVBoxLayout;
    chatColumn->setSpacing(0);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    chatColumn->addWidget(m_widgetTopTool);
    chatColumn->addWidget(m_splitter, 1);
    auto *chatHost = new QWidget(this);
    chatHost->setMinimumWidth(300);
    chatHost->setLayout(chatColumn);
    auto *mainRow = new QHBoxLayout;
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->addWidget(chatHost, 1);
    mainRow->addWidget(m_leftWid);
    // The panel is hidden at the start, and a hidden widget takes no room in the row until it is
    // shown.
    mainRow->addWidget(m_history);

    outer->addLayout(header);
    outer->addLayout(mainRow, 1);

    // Without a parent the panel is a window of its own. It holds a pointer to the member
    // m_faceTarget, so it must not outlive this dialog; the destructor deletes it.
    m_facePanel = new FaceWidget(&m_faceTarget, nullptr);
    m_facePanel->installEventFilter(this);
    m_facePanel->hide();
    m_input->setFocus(Qt::OtherFocusReason);
}

// Gives the member table its model, creates the actions for its context menu and for the settings
// menu, and applies the keep-on-top option at the end. It needs the widgets from initRoomChatUI.
void RoomChatDialog::initNewApplySpace()
{
    // An existing model is kept, so what it holds is not lost.
    if (!m_memberModel)
        m_memberModel = new QStandardItemModel(0, 6, this);
    m_memberList->setModel(m_memberModel);
    const struct
    {
        const char *text;
        void (RoomChatDialog::*slot)();
    } actions[] = {{"发送消息", &RoomChatDialog::sendMsg},
                   {"加为好友", &RoomChatDialog::addFriend},
                   {"获取群名片", &RoomChatDialog::searchMsg},
                   {"从群中删除", &RoomChatDialog::delMember},
                   {"成员管理", &RoomChatDialog::RoomMemManager}};
    for (const auto &a : actions) {
        auto *action = new QAction(QString::fromUtf8(a.text), this);
        connect(action, &QAction::triggered, this, a.slot);
        m_memberActions << action;
    }
    setTableView();
    m_actKeepTop = new QAction(QStringLiteral("保持窗口最前"), this);
    connect(m_actKeepTop, &QAction::triggered, this, &RoomChatDialog::KeepDlgTopLevel);
    m_actMoreSet = new QAction(QStringLiteral("更多设置"), this);
    connect(m_actMoreSet, &QAction::triggered, this, &RoomChatDialog::DlgMoreSet);
    // textEdited reports typing alone. Text set or cleared by code does not start a member search.
    if (auto *lineEdit = findChild<QLineEdit *>(QStringLiteral("lineEdit_search")))
        connect(lineEdit, &QLineEdit::textEdited, this, &RoomChatDialog::retrievalMemberList);
    // Must come after m_actKeepTop is created, since the method returns at once without it. With
    // the option on, initVariable has set m_keepOnTop to false, and this call turns it to true and
    // raises the window.
    KeepDlgTopLevel();
}

// Connects the buttons through a table of object names and slots, then the remaining widgets one
// by one. Names differing by a letter are different buttons: btSearch belongs to the counter row,
// btnSearch to the search row.
void RoomChatDialog::initChatRoomSlots()
{
    const auto button = [this](const char *name) { return findChild<QPushButton *>(QLatin1String(name)); };
    const struct
    {
        const char *name;
        void (RoomChatDialog::*slot)();
    } clicks[] = {{"btnSet", &RoomChatDialog::DlgSet},
                  {"btnMin", &RoomChatDialog::showDialogMin},
                  {"btnExit", &RoomChatDialog::showDialogClose},
                  {"btnMax", &RoomChatDialog::showDialogMax},
                  {"btnFileTrans", &RoomChatDialog::onbtnFileTransClicked},
                  {"btnCalcNum", &RoomChatDialog::onbtnCalcNumClicked},
                  {"btnmoreIn", &RoomChatDialog::onbtnmoreInClicked},
                  {"btnhistoryNum", &RoomChatDialog::onbtnhistoryNumClicked},
                  {"btnhistoryOrder", &RoomChatDialog::onbtnhistoryOrderClicked},
                  {"btnkillNum", &RoomChatDialog::onbtnkillNumClicked},
                  {"btnwinCheck", &RoomChatDialog::onbtnwinCheckClicked},
                  {"btnFont", &RoomChatDialog::showFontToolBar},
                  {"btnFace", &RoomChatDialog::onbtnFaceClicked},
                  {"btnIamge", &RoomChatDialog::onbtnIamgeClicked},
                  {"btnShake", &RoomChatDialog::onbtnShakeClicked},
                  {"btnScreenShot", &RoomChatDialog::onbtnScreenShortClicked},
                  {"btnChatHistory", &RoomChatDialog::onbtnChatHistoryClicked},
                  {"btnBoldFont", &RoomChatDialog::onbtnBoldFontClicked},
                  {"btnItalicFont", &RoomChatDialog::onbtnItalicFontClicked},
                  {"btnUnderLineFont", &RoomChatDialog::onbtnUnderLineFontClicked},
                  {"btnFontColor", &RoomChatDialog::onbtnFontColorClicked},
                  {"btnClose", &RoomChatDialog::onbtnCloseClicked},
                  {"btnSendMessage", &RoomChatDialog::onbtnSendMessageClicked},
                  {"btnAddMeb", &RoomChatDialog::AddMember},
                  {"btnTopRecvSet", &RoomChatDialog::RoomSet},
                  {"btnMidSet", &RoomChatDialog::OnBtnMidSet},
                  {"btnMenu", &RoomChatDialog::SetMsgSendPattern},
                  {"btnClear", &RoomChatDialog::ClearSearchText},
                  {"btnChat", &RoomChatDialog::OpenSearchUserChatDlg},
                  {"btnText", &RoomChatDialog::ActivateInputLineEdit},
                  {"btnSearch", &RoomChatDialog::ActivateInputLineEdit},
                  {"btShowMsg", &RoomChatDialog::lookHisChatMsg},
                  {"btSearch", &RoomChatDialog::on_btSearch_clicked}};
    // A name without a matching button is passed over without a message, so a typing error in the
    // table shows up as a button that does nothing.
    for (const auto &c : clicks)
        if (QPushButton *b = button(c.name))
            connect(b, &QPushButton::clicked, this, c.slot);
    // Closing the panel from inside goes through the same toggle as the history button, so the
    // member column comes back either way.
    connect(m_history, &ChatsHistory::CloseHisDlg, this, &RoomChatDialog::onbtnChatHistoryClicked);
    connect(m_announcementEdit, &QTextEdit::textChanged, this, &RoomChatDialog::judgeEditText);
    // The signal is overloaded for index and text, so the text form has to be picked explicitly.
    connect(m_fontStyles, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &RoomChatDialog::changeFontStyles);
    connect(m_fontSizes, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &RoomChatDialog::changeFontSizes);
    connect(m_input, &QTextEdit::currentCharFormatChanged, this, &RoomChatDialog::changeCharFormat);
    connect(m_input, &TextGif::insertData, this, &RoomChatDialog::textBorsewrInsertData);
    connect(m_splitter, &QSplitter::splitterMoved, this, &RoomChatDialog::splitterHandleMove);
    // This signal needs the custom context menu policy, which InitWindowFromRoom sets on the
    // table.
    connect(m_memberList, &QWidget::customContextMenuRequested, this, &RoomChatDialog::TablistRightMenu);
    connect(m_memberList, &QAbstractItemView::doubleClicked, this, &RoomChatDialog::showPrivateChat);
    connect(m_memberList, &QAbstractItemView::clicked, this, &RoomChatDialog::CancelPubTalkFocus);
    // Follows the text: an inserted message scrolls the view to its end.
    connect(m_chatView, &QTextEdit::textChanged, this, &RoomChatDialog::autoScroll);
    connect(m_headLabel, &HeadPicLabel::CLickLab, this, &RoomChatDialog::CheckRoomInformation);
    connect(m_lbFriendName, &LabelContent::LabClick, this, &RoomChatDialog::CheckRoomInformation);
    m_btnFont->setCheckable(false);
    for (QPushButton *b : {m_btnBold, m_btnItalic, m_btnUnderLine})
        b->setCheckable(true);
}

void RoomChatDialog::InitWindowFromRoom()
{
    setMinimumSize(kMinWidth, kMinHeight);
    setWindowIcon(QIcon(GetPicPixmap(m_room.nHeadPic, 3, 46, 46, 0)));
    const QString introduction = fixedfield::Utf8(m_room.szIntroduce);
    // The placeholder is kept in m_announcement too, so SaveAnnouncement takes it for unchanged
    // text and does not send it as an announcement. The field in m_room stays empty.
    m_announcement = introduction.isEmpty() ? QString::fromUtf8(kNoAnnouncement) : introduction;
    ShowAnnouncement(m_announcement);
    const QString name = fixedfield::Utf8(m_room.szRoomName);
    // A room without a name is titled with its number, e.g. room 1024 gets "1024". RoomNameText
    // reads the title back, so nothing else may be added to it.
    setWindowTitle(name.isEmpty() ? QString::number(m_room.nRoomId) : name);
    // The room number as decimal text is the key for the mailbox and for the stored history.
    m_roomKey = QString::number(m_room.nRoomId);
    InitInputFont();
    // With drops off in the editor, a drag over it goes to the window instead, whose
    // dragEnterEvent accepts nothing.
    m_input->setAcceptDrops(false);
    setAcceptDrops(true);
    m_memberList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_memberList->installEventFilter(this);
    m_announcementEdit->installEventFilter(this);
    // Everyone but role 2 may edit the announcement. The editor stays read-only at this point; the
    // tooltip tells the user how to start.
    if (m_room.nRole != 2) {
        m_announcementEdit->SetEditable(true);
        m_announcementEdit->setToolTip(QStringLiteral("双击鼠标左键，修改群公告"));
    }
    // The search row starts out hidden, so the member column shows the counter row with its search
    // button.
    for (const char *name :
         {"SearchWid", "btnText", "btnSearchWid", "btnChat", "btnClear", "lineEdit_search"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->hide();
}

// Takes over the stored font settings for the input. An empty family or colour and a size of 0
// count as not set and keep what the editor already has. Without a configuration nothing is
// changed.
void RoomChatDialog::InitInputFont()
{
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->ReadConfig();
    QFont font = m_input->font();
    const QString family = g_LoginUserConfig->GetFontStyle();
    if (!family.isEmpty())
        font.setFamily(family);
    const QString colour = g_LoginUserConfig->GetFontColor();
    if (!colour.isEmpty())
        m_textColour = QColor(colour);
    const int size = g_LoginUserConfig->GetFontSize();
    if (size != 0)
        font.setPointSize(size);
    // 75 is QFont::Bold on the weight scale from 0 to 99.
    if (g_LoginUserConfig->GetFontBold())
        font.setWeight(75);
    if (g_LoginUserConfig->GetFontItalic())
        font.setItalic(true);
    if (g_LoginUserConfig->GetFontUnderLine())
        font.setUnderline(true);
    for (QPushButton *b : {m_btnBold, m_btnItalic, m_btnUnderLine})
        b->setCheckable(false);
    // Keeps the two selections below from reaching changeFontStyles and changeFontSizes as if the
    // user had made them. The blockers work until the method ends.
    const QSignalBlocker styles(m_fontStyles);
    const QSignalBlocker sizes(m_fontSizes);
    m_fontStyles->setCurrentText(font.family());
    // A combo that is not editable keeps its selection when no item matches the text, as with a
    // stored size of 0.
    m_fontSizes->setCurrentText(QString::number(size));
    m_input->setFont(font);
}

// ---- Mailbox poll -------------------------------------------------------------------

bool RoomChatDialog::RecvMsgData()
{
    // Called by m_pollTimer. The window code depends on whether a user list has arrived, so the
    // switch in DispatchBuffer changes where the next poll looks. The result is true when buffers
    // were taken, even if closing cut the loop short.
    const unsigned code = m_membersReceived ? WINDOW_ROOM_CHAT : WINDOW_ROOM_CHAT_CLEAR;
    if (!g_IMChatSch)
        return false;
    m_pollBuffers.clear();
    g_IMChatSch->TakeWindowMsgs(code, m_roomKey, m_pollBuffers);
    if (m_pollBuffers.isEmpty())
        return false;
    // The batch moves to a local list because a handler can lead back into the event loop and so
    // into another poll, which refills m_pollBuffers. The loop here must not walk a list that
    // changes under it.
    const QList<QByteArray> buffers = std::move(m_pollBuffers);
    m_pollBuffers.clear();
    for (const QByteArray &buffer : buffers) {
        // A handler may have closed the window, which also empties the member data; the rest of
        // the batch is then dropped.
        if (m_closing)
            break;
        DispatchBuffer(buffer);
    }
    return true;
}

// Works in two steps: the first switch finds the least body size for the message id, the second
// calls the handler. A new message with a fixed part needs an entry in both, or its handler can be
// given a body that is too short.
void RoomChatDialog::DispatchBuffer(const QByteArray &buffer)
{
    ByteReader head(buffer);
    // A buffer too short for the head is logged and dropped, before the id is read from it.
    if (!head.Has(0, RoomRecords::kMessageHeadBytes)) {
        qWarning().noquote()
            << QStringLiteral("RoomChatDialog: buffer of %1 bytes has no message head").arg(buffer.size());
        return;
    }
    const quint32 id = head.U32(kMsgIdOffset);
    const QByteArray body = buffer.mid(RoomRecords::kMessageHeadBytes);
    // Stays 0 for ids without a fixed part, so a body of any length, even an empty one, passes the
    // check.
    int needed = 0;
    switch (id) {
    case kMsgRoomChat:
        needed = RoomRecords::kRoomChatFixedBytes;
        break;
    case kMsgFileAnswer:
        needed = RoomRecords::kFileAnswerBytes;
        break;
    case kMsgUserList:
        needed = RoomRecords::kUserListFixedBytes;
        break;
    case kMsgOffline:
        needed = RoomRecords::kOfflineSummaryBytes;
        break;
    default:
        break;
    }
    // Guards the fixed offsets read later. Bodies with a variable part may be longer, and that
    // part is left for the reader to check.
    if (body.size() < needed) {
        qWarning().noquote() << QStringLiteral("RoomChatDialog: message %1 of %2 bytes is shorter than %3")
                                    .arg(id)
                                    .arg(body.size())
                                    .arg(needed);
        return;
    }
    switch (id) {
    case kMsgRoomChat:
        HandleRoomChatMsg(body);
        ::FlashTaskbarWindow(this, false);
        break;
    case kMsgFileAnswer: {
        // Type 12 brings a picture for the chat, type 13 is accepted without any action, and other
        // types are logged.
        const qint32 type = ByteReader(body).I32(RoomRecords::kFileAnswerTypeOffset);
        if (type == 12)
            InsertDownloadedPicture(body);
        else if (type != 13)
            qWarning().noquote() << QStringLiteral("this type[%1] is NotExist").arg(type);
        break;
    }
    case kMsgUserList:
        SaveRoomUsers(body);
        // Set even when the list reported an error, so the poll moves on to the normal window code
        // in either case.
        m_membersReceived = true;
        break;
    case kMsgOffline:
        HandleOffineMsgResp(body);
        break;
    // Known ids that need no work here; listing them keeps them out of the warning below.
    case 115:
    case 4146:
    case 4195:
        break;
    default:
        qWarning().noquote() << QStringLiteral("消息类型不存在 MsgID=%1").arg(id);
        break;
    }
}

// ---- Members ------------------------------------------------------------------------

void RoomChatDialog::SaveRoomUsers(const QByteArray &body)
{
    // A list replaces the members as a whole. The old ones go before the new list is checked, so
    // after an unreadable or failed answer the map is empty rather than out of date.
    m_members.clear();
    const RoomRecords::RoomUserList list = RoomRecords::ReadRoomUserList(body);
    if (!list.ok)
        return;
    if (list.result != 0) {
        const QString error = Utility::GetErrorText(list.result);
        qWarning().noquote() << error;
        // Not a count of nobody: the user sees that the list did not load.
        m_memberListFailed = true;
        m_labGroupNum->setText(MemberCountText());
        m_labGroupNum->setToolTip(QStringLiteral("群成员列表未能加载：%1").arg(error));
        return;
    }
    qInfo().noquote() << QStringLiteral("用户拿到群列表成功！");
    m_memberListFailed = false;
    m_labGroupNum->setToolTip(QString());
    // The user id is the key: if a list names a user twice, the later entry wins.
    for (const _st_RoomUser &user : list.users)
        m_members.insert(user.UserId(), user);
    // The list is newer than the room record the window was opened with, so the user's own role is
    // taken from it. Later steps, such as opening the member manager, read the role from m_room.
    if (m_members.contains(m_ownId))
        m_room.nRole = m_members.value(m_ownId).nRole;
    RefreshMemberList();
}

// Adds or updates a member. An unknown id gives a default entry that is then filled in, while a
// known member keeps the remaining fields, such as the card. The table is not redrawn here, unlike
// in UpdateMemberCard.
void RoomChatDialog::SetMember(const QString &memberId, int status, int role)
{
    _st_RoomUser user = m_members.value(memberId);
    Utf8Text::PutField(user.szUserId, sizeof(user.szUserId), memberId);
    user.nOnlineStatus = status;
    user.nRole = role;
    m_members.insert(memberId, user);
}

// Changes the entry in place and redraws the table. An id that is not in the map is ignored, so a
// card cannot create a member.
void RoomChatDialog::UpdateMemberCard(const QString &memberId, const QString &card)
{
    auto it = m_members.find(memberId);
    if (it == m_members.end())
        return;
    Utf8Text::PutField(it->szRoomCard, kCardBytes, card);
    RefreshMemberList();
}

// With store the mode is a new choice and goes into m_room; without it the menu marks and the
// picture alone are set. Choosing the current mode again does nothing.
void RoomChatDialog::SetRecvType(int mode, bool store)
{
    if (store && mode == m_room.nRecvMode)
        return;
    if (store)
        m_room.nRecvMode = mode;
    // The position in this list is the mode number, and the texts must equal those of the actions
    // in initVariable. Mode 2 marks "自动弹出消息"; a number outside 0 to 3, such as 7, marks the first
    // entry.
    const QStringList order{QStringLiteral("接收并提示消息"), QStringLiteral("仅显示条数"),
                            QStringLiteral("自动弹出消息"), QStringLiteral("屏蔽群消息提示")};
    const QString marked = order.value(mode, order.first());
    for (QAction *action : qAsConst(m_recvActions))
        action->setIcon(marked == action->text() ? QIcon(QStringLiteral(":/images/mainimage/xz.png"))
                                                 : QIcon());
    // Gets the mode as it came in, not the entry that a number out of range falls back to.
    PicState(mode);
}

// Changes the room's name in the record, the window title and the header label. The similarly
// spelled setRoomName changes the label alone.
void RoomChatDialog::SetRoomName(const QString &name)
{
    Utf8Text::PutField(m_room.szRoomName, sizeof(m_room.szRoomName), name);
    setWindowTitle(name.isEmpty() ? QString::number(m_room.nRoomId) : name);
    setRoomName(name, kRoomNameWidth);
}

QString RoomChatDialog::RoomNameText() const
{
    // The title doubles as the store for the shown name, including the room number used when there
    // is no name.
    return windowTitle();
}

// Draws the name in the header, shortened to the given width, with the full name in the tooltip.
// An empty argument means the name held in m_room.
void RoomChatDialog::setRoomName(QString name, int width)
{
    if (!m_lbFriendName)
        return;
    const QString shown = name.isEmpty() ? fixedfield::Utf8(m_room.szRoomName) : name;
    // Tooltips guess whether a text is rich text, so the name is first turned into a literal form.
    m_lbFriendName->setToolTip(WidgetKit::LiteralText(shown));
    m_lbFriendName->setText(ElideTextToWidget(shown, m_lbFriendName, width));
    m_lbFriendName->adjustSize();
}

// A type without a name is logged, and the caller gets the empty text.
QString RoomChatDialog::GetRoomTypedescribe() const
{
    const QString name = RoomRecords::RoomTypeName(m_room.nRoomType);
    if (name.isEmpty())
        qWarning() << "ROOM Type is Empty";
    return name;
}

void RoomChatDialog::updateAdvertiseUrl(QUrl first, QUrl second, QUrl third)
{
    m_advertiseUrls = {first, second, third};
}

// Setting the wrap width to its present value looks idle, but it makes Qt lay the whole document
// out again. The cursor then goes to the end, which brings the last message into view.
void RoomChatDialog::RefreshChatView()
{
    m_chatView->setLineWrapColumnOrWidth(m_chatView->lineWrapColumnOrWidth());
    QTextCursor cursor = m_chatView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_chatView->setTextCursor(cursor);
}

// ---- Offline pages ------------------------------------------------------------------

void RoomChatDialog::HandleOffineMsgResp(const QByteArray &body)
{
    // Decides whether older messages can still be asked for. A page with fewer than
    // kOfflinePageSize messages is the last one, so the cursor is reset and the button hidden. If
    // the total is an exact multiple of the page size, one more request is needed, and its short
    // answer ends the paging.
    const RoomRecords::OfflineSummary summary = RoomRecords::ReadOfflineSummary(body);
    if (!summary.ok)
        return;
    m_cursorTextA.clear();
    m_cursorTextB.clear();
    if (summary.count < RoomRecords::kOfflinePageSize) {
        m_cursorValue = 0;
        m_btShowMsg->hide();
        return;
    }
    // A full page: another may follow, and this cursor asks for it.
    m_cursorTextA = summary.textA;
    m_cursorTextB = summary.textB;
    m_cursorValue = summary.value;
    m_btShowMsg->show();
}

void RoomChatDialog::lookHisChatMsg()
{
    // Asks for the page after the one whose summary was stored last, using the cursor from
    // HandleOffineMsgResp.
    CBuildMessage::BuildGetRoomOffLineMsg(m_ownId, 0, m_cursorValue, QString(), m_cursorTextA,
                                          quint32(m_room.nRoomId), 0);
    // Hidden until the next summary arrives, so a second click cannot ask for the same page again.
    m_btShowMsg->hide();
}

// ---- Announcement -------------------------------------------------------------------

void RoomChatDialog::setRoomAnnouncement(QString text)
{
    // The room's announcement is now this text, wherever it was changed: the
    // window's record and its saving compare with it from here on.
    KeepAnnouncement(text);
    // Refills the editor as well, so whatever it held before is replaced by the new text.
    ShowAnnouncement(text);
}

// Keeps two copies in step: m_announcement with the full text for comparisons, and the
// byte-limited field in m_room, which is what the member manager and the main window receive.
void RoomChatDialog::KeepAnnouncement(const QString &text)
{
    m_announcement = text;
    Utf8Text::PutField(m_room.szIntroduce, kIntroduceBytes, text);
}

// The label gets the whole text to shorten for itself, while the editor gets just the first
// kAnnouncementShownChars characters. That beginning is remembered in m_announcementShown so that
// SaveAnnouncement can tell an untouched editor from a changed one.
void RoomChatDialog::ShowAnnouncement(const QString &text)
{
    SetAnnouncementLabel(text, kAnnouncementWidth);
    m_announcementEdit->clear();
    m_announcementShown = text.left(kAnnouncementShownChars);
    m_announcementEdit->setPlainText(m_announcementShown);
    // The indent belongs to the paragraphs, and setPlainText builds those anew, so it has to be
    // applied after the text is set.
    QTextCursor cursor(m_announcementEdit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format = cursor.blockFormat();
    format.setTextIndent(25);
    cursor.mergeBlockFormat(format);
}

void RoomChatDialog::SetAnnouncementLabel(const QString &text, int width)
{
    m_labPubTalk->setTextFormat(Qt::PlainText);
    // The tooltip carries the full text, because the label shows a shortened one.
    m_labPubTalk->setToolTip(WidgetKit::LiteralText(text));
    m_labPubTalk->setText(ElideTextToWidget(text, m_labPubTalk, width));
}

// Runs on every text change and removes characters before the cursor, where the user has just
// typed, until the text is below the limit. The limit counts UTF-8 bytes, so a Chinese character
// mostly uses up 3. A deletion signals a change itself and runs this again; that inner call finds
// a shorter text, so it comes to an end.
void RoomChatDialog::judgeEditText()
{
    // Only the user's own typing is limited; a received text was cut to its characters already.
    if (m_announcementEdit->isReadOnly())
        return;
    while (m_announcementEdit->toPlainText().toUtf8().size() >= kAnnouncementTypedBytes) {
        QTextCursor cursor = m_announcementEdit->textCursor();
        // At the start there is nothing to delete before the cursor, and the loop would not end;
        // it goes on from the end of the text instead.
        if (cursor.atStart())
            cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
        m_announcementEdit->setTextCursor(cursor);
    }
}

// The order matters: saving comes first, while the editor still counts as editable. Read-only is
// set before the focus goes, so the focus filter does not save a second time.
void RoomChatDialog::CancelPubTalkFocus()
{
    if (!m_announcementEdit->isReadOnly())
        SaveAnnouncement();
    m_announcementEdit->setReadOnly(true);
    m_announcementEdit->clearFocus();
}

void RoomChatDialog::SaveAnnouncement()
{
    const QString text = m_announcementEdit->toPlainText().trimmed();
    // The editor holds only the start of a long announcement: what the user
    // did not change is never saved, so the rest of it is never cut.
    if (text == m_announcementShown.trimmed() || text == m_announcement.trimmed())
        return;
    // The window's own copies change before the request is sent and without waiting for an answer.
    // Together with m_announcementShown below, this makes a second call with the same text return
    // early.
    KeepAnnouncement(text);
    m_announcementShown = m_announcementEdit->toPlainText();
    if (m_mainWindow) {
        _STROOMINFOOFUSER_RESP_ stored;
        // Fetches the main window's present record and replaces just the announcement in it.
        // Writing back m_room instead would also overwrite the other fields with this window's
        // values.
        if (m_mainWindow->GetRoomInfoById(m_room.nRoomId, stored)) {
            std::memcpy(stored.szIntroduce, m_room.szIntroduce, sizeof(stored.szIntroduce));
            m_mainWindow->SetRoomInfoById(m_room.nRoomId, stored);
        }
    }
    // Sends the full text; the limit of kIntroduceBytes applies to the copy in the record.
    CBuildMessage::BuildModRoomPubTalk(m_ownId, quint32(m_room.nRoomId), text, 0);
    SetAnnouncementLabel(text, kAnnouncementWidth);
    // An open member manager shows the announcement too and is told directly.
    if (m_memManage)
        m_memManage->SetRoomIntroduce(text);
}

// ---- Member manager -----------------------------------------------------------------

void RoomChatDialog::RoomMemManager()
{
    if (IsOnLineOrNotify(QStringLiteral("成员管理"),
                         QStringLiteral("您当前处于离线状态，请上线后进行成员管理操作！")))
        OpenRoomMemManage(0, 1);
}

// Opens the member manager, or brings the open one to the front; in that case mode and page have
// no effect. Mode 2 leaves out the requests for the user list and the room settings.
void RoomChatDialog::OpenRoomMemManage(int mode, int page)
{
    if (m_memManage) {
        m_memManage->showNormal();
        m_memManage->setFocus(Qt::OtherFocusReason);
        m_memManage->activateWindow();
        return;
    }
    const quint32 roomId = quint32(m_room.nRoomId);
    // Sent straight in this order; the answers fill the manager once it is open.
    if (mode != 2) {
        CBuildMessage::BuildGetRoomUserList(m_ownId, roomId, 0);
        CBuildMessage::BuildGetRoomSetting(m_ownId, roomId);
    }
    CBuildMessage::BuildGetRoomManager(m_ownId, roomId);
    // Lives until the end of this method, so the pointer handed to InitRoomHomePage must not be
    // kept.
    RoomManageParam param = RoomManageParam::FromRoom(m_room, page);
    // A window without a parent, so this dialog has to dispose of it: in OnCloseRoomUserManage, or
    // in the destructor if it is still open by then.
    auto *manager = new RoomMemManage(nullptr);
    m_memManage = manager;
    manager->InitRoomHomePage(&param, m_mainWindow.data());
    manager->SetRoomIntroduce(fixedfield::Utf8(m_room.szIntroduce));
    manager->SetUserRole(mode, 0);
    connect(manager, &RoomMemManage::CloseRoomMemManage, this, &RoomChatDialog::OnCloseRoomUserManage);
    manager->show();
}

void RoomChatDialog::OnCloseRoomUserManage()
{
    // Called from the manager's own close: it goes once control is back in the event loop.
    if (RoomMemManage *manager = m_memManage.data()) {
        // Cleared before the deferred deletion, so that a call to OpenRoomMemManage in between
        // builds a new manager instead of showing the one that is going away.
        m_memManage.clear();
        manager->deleteLater();
    }
}

// ---- Settings menu and keep-on-top --------------------------------------------------

void RoomChatDialog::DlgSet()
{
    // The menu lasts for this call, but its actions belong to the window and are used again next
    // time.
    MyMenu menu(this);
    menu.addAction(m_actKeepTop);
    menu.addAction(m_actMoreSet);
    menu.exec(m_btnSet->mapToGlobal(QPoint(3, 34)));
}

// Turns the state round rather than setting it, so a call too many changes the result. The new
// state goes to the window, the menu text and the stored settings, where the next chat window
// picks it up.
void RoomChatDialog::KeepDlgTopLevel()
{
    if (!m_actKeepTop)
        return;
    m_keepOnTop = !m_keepOnTop;
    SetWindowTopMost(this, m_keepOnTop);
    // The text names what the next click will do, not the present state.
    m_actKeepTop->setText(m_keepOnTop ? QStringLiteral("取消窗口最前端") : QStringLiteral("保持窗口最前端"));
    if (g_LoginUserConfig) {
        g_LoginUserConfig->SetIsWindowFront(m_keepOnTop);
        g_LoginUserConfig->WriteKey(QStringLiteral("IsWindowFront"), m_keepOnTop);
    }
}

// ---- Window buttons and mouse -------------------------------------------------------

void RoomChatDialog::showDialogMin()
{
    qInfo() << "GroupChatsDialog::showDialogMin -- Enter";
    // Taken back in changeEvent when the window is no longer minimised.
    m_minimized = true;
    dlgShowMin();
    qInfo() << "GroupChatsDialog::showDialogMin == Out";
}

// Maximises by setting the geometry itself, not through Qt's window state, so m_maximized is what
// tells the two states apart and isMaximized() is not. The normal geometry is stored on the way up
// and used on the way back.
void RoomChatDialog::showDialogMax()
{
    qInfo() << "GroupChatsDialog::showDialogMax == Enter";
    const bool panelNow = m_history && m_history->IsAnyPageShown();
    if (m_maximized) {
        // The history panel may have been opened or closed while the window was maximised. With a
        // normal width of 800 and a panel opened since, the window returns with 800 plus
        // kPanelWidening; with one closed since, it returns with 800 less kPanelNarrowing.
        int width = m_normalGeometry.width();
        if (panelNow && !m_panelOpenAtMaximize)
            width += kPanelWidening;
        else if (!panelNow && m_panelOpenAtMaximize)
            width -= kPanelNarrowing;
        setGeometry(m_normalGeometry);
        move(m_normalGeometry.topLeft());
        resize(width, m_normalGeometry.height());
        m_maximized = false;
    } else {
        m_panelOpenAtMaximize = panelNow;
        // Has to be read before the move and resize below overwrite it.
        m_normalGeometry = geometry();
        // Uses the screen the window is on now, and the part of it that is available to windows.
        const QRect available = ScreenSource::Current().ScreenFor(frameGeometry()).available;
        move(available.topLeft());
        resize(available.size());
        m_maximized = true;
    }
    m_btnMax->setStyleSheet(MaxButtonStyle());
    qInfo() << "GroupChatsDialog::showDialogMax == Out";
}

void RoomChatDialog::showDialogClose()
{
    qInfo() << "showDialogClose Enter";
    onbtnCloseClicked();
    qInfo() << "showDialogClose Out";
}

void RoomChatDialog::mousePressEvent(QMouseEvent *event)
{
    m_mousePressed = true;
    // Kept in screen coordinates, while the title band test below uses window coordinates.
    // mouseMoveEvent needs the press position on the screen.
    m_pressPos = event->globalPos();
    if (m_facePanel)
        m_facePanel->hide();
    HideSearchList();
    // A click in the title band ends the editing of the announcement, which saves a changed text.
    if (event->button() == Qt::LeftButton && event->pos().y() < kTitleBandHeight)
        CancelPubTalkFocus();
    BaseDialog::mousePressEvent(event);
}

void RoomChatDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_mousePressed = false;
    BaseDialog::mouseReleaseEvent(event);
}

void RoomChatDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click in the title band acts like the maximise button and is not passed on to the
    // base class.
    if (event->button() == Qt::LeftButton && event->pos().y() < kTitleBandHeight) {
        showDialogMax();
        return;
    }
    BaseDialog::mouseDoubleClickEvent(event);
}

void RoomChatDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Ordinary moves are left to the base class; the code below is for a drag that starts on a
    // maximised window.
    if (!m_maximized || !m_mousePressed) {
        BaseDialog::mouseMoveEvent(event);
        return;
    }
    // Dragging a maximised window: it takes its normal size again under the cursor.
    const int normalWidth = m_normalGeometry.width();
    // Example with a normal width of 800: pressed at (1000, 300) with the cursor now at x 1010,
    // the window goes to left 1010 - 400 = 610 and top 300 - 20 = 280. Pressed at (1000, 10), it
    // uses the press position and goes to left 600 and top 0.
    const int x = m_pressPos.y() > 20 ? event->globalPos().x() : m_pressPos.x();
    const int top = m_pressPos.y() > 20 ? m_pressPos.y() - 20 : 0;
    // A press in the left part, closer than half the normal width, puts the window at the left
    // edge: with 800 that means an x below 400.
    const int left = m_pressPos.x() < normalWidth / 2 ? 0 : x - normalWidth / 2;
    // From the next move on, the first test above is true and the base class carries on with the
    // drag.
    m_maximized = false;
    setGeometry(left, top, normalWidth, m_normalGeometry.height());
}

void RoomChatDialog::changeEvent(QEvent *event)
{
    // Covers the return from the minimised state, also when the taskbar caused it and not a button
    // of this window.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        m_minimized = false;
        if (m_maximized)
            activateWindow();
        update();
    }
    BaseDialog::changeEvent(event);
}

void RoomChatDialog::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a visible pen the filled shape has no outline of its own.
    painter.setPen(QPen(Qt::transparent, 1));
    painter.setBrush(QColor(QStringLiteral("#37a3ec")));
    // Fills the area inside the shadow border, matching the margins of the outer layout; the base
    // class has painted before, so this lies over it.
    painter.drawRoundedRect(rect().adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth), 4, 4);
}

// ---- Close sequence and keys --------------------------------------------------------

void RoomChatDialog::onbtnCloseClicked()
{
    // Further calls do nothing, so dialogClose goes out once for a close even if the button and
    // the hot key both ask for it.
    if (m_closing)
        return;
    qInfo() << "onbtnCloseClicked Enter";
    // Set before close(), because closeEvent turns a close away while this is false. It also ends
    // a running loop in RecvMsgData.
    m_closing = true;
    if (m_facePanel)
        m_facePanel->hide();
    // No message may be handled from here on, since the member data goes next.
    m_pollTimer.stop();
    m_members.clear();
    close();
    // The receiver deletes this window later (deleteLater), never here.
    emit dialogClose(RoomKey());
    qInfo() << "onbtnCloseClicked Out";
}

// A close that did not start in onbtnCloseClicked, such as one from the window system, is refused
// and handed to that method. This way the poll is stopped and dialogClose is sent for it as well.
void RoomChatDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        event->ignore();
        onbtnCloseClicked();
        return;
    }
    BaseDialog::closeEvent(event);
}

// Compares an event with the hot key from the settings. Key 0 means that none is set, which is
// also the result without a configuration. The modifiers are converted to the Windows form and
// must match exactly, so a further pressed modifier makes it a different key.
bool RoomChatDialog::IsHotKey(const QKeyEvent *event) const
{
    int key = 0;
    quint32 modifiers = 0;
    if (g_LoginUserConfig)
        g_LoginUserConfig->GetHotKeyPair(&key, &modifiers);
    return key != 0 && event->key() == key &&
           MyGlobalShortCut::ToWinModifiers(int(event->modifiers())) == modifiers;
}

void RoomChatDialog::keyPressEvent(QKeyEvent *event)
{
    if (IsHotKey(event)) {
        onbtnCloseClicked();
        return;
    }
    const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
    // Covers Ctrl+Enter while the focus is outside the input; inside it, eventFilter handles the
    // key first.
    if (pattern == 1 && event->key() == Qt::Key_Return && event->modifiers() == Qt::ControlModifier) {
        OnSendMessage();
        return;
    }
    // Keys the search field passes on move through the member search's
    // results; without a search list the window takes no other key.
    if (!m_searchList)
        return;
    if (m_searchList->isVisible())
        m_searchList->HandleKeyPress(event);
    BaseDialog::keyPressEvent(event);
}

// Watches several widgets at once. The face panel closes when it loses the focus, the announcement
// is saved when its editor does, and the input has its send and hot keys taken out before the
// editor sees them. Other events go on to the base class.
bool RoomChatDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_facePanel && m_facePanel) {
        if (event->type() == QEvent::FocusOut) {
            m_facePanel->HidePreview(true);
            m_facePanel->hide();
        } else if (event->type() == QEvent::Leave && m_facePanel->IsPreviewVisible()) {
            // Leaving the panel closes just the preview; the panel stays open while it has the
            // focus.
            m_facePanel->HidePreview(true);
        }
    } else if (watched == m_announcementEdit && event->type() == QEvent::FocusOut) {
        // Only an editor made editable (master or manager, by double click) saves a changed text.
        if (!m_announcementEdit->isReadOnly())
            SaveAnnouncement();
    } else if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (IsHotKey(key)) {
            onbtnCloseClicked();
            // Returning true here and after sending keeps the key from the editor, which would
            // otherwise insert a line break.
            return true;
        }
        const int pattern = g_LoginUserConfig ? g_LoginUserConfig->GetSendMsgPattern() : 0;
        // Enter on the number pad carries the keypad modifier; without removing it, that key would
        // match neither pattern.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Pattern 0 sends with plain Enter and pattern 1 with Ctrl+Enter. Other combinations, such
        // as Shift+Enter or plain Enter under pattern 1, pass on to the editor as usual.
        if (isReturn &&
            ((pattern == 0 && mods == Qt::NoModifier) || (pattern == 1 && mods == Qt::ControlModifier))) {
            OnSendMessage();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void RoomChatDialog::moveEvent(QMoveEvent *event)
{
    // The face panel is a window of its own and does not move along, so it is closed rather than
    // left behind.
    if (m_facePanel && m_facePanel->isVisible()) {
        m_facePanel->HidePreview(true);
        m_facePanel->hide();
    }
    BaseDialog::moveEvent(event);
}

void RoomChatDialog::inputMethodEvent(QInputMethodEvent *event)
{
    Q_UNUSED(event)
}

// Leaves the drag unaccepted, so Qt offers no drop on this window.
void RoomChatDialog::dragEnterEvent(QDragEnterEvent *event)
{
    Q_UNUSED(event)
}

void RoomChatDialog::dropEvent(QDropEvent *event)
{
    Q_UNUSED(event)
}

// ---- History panel and scrolling ----------------------------------------------------

void RoomChatDialog::onbtnChatHistoryClicked()
{
    if (!m_history)
        return;
    // True means that the history page is now open. It then takes the place of the member column,
    // and its dates are loaded anew on every opening.
    if (m_history->ToggleHistoryPage()) {
        m_leftWid->hide();
        m_history->LoadHistoryDates(m_roomKey, QStringLiteral("RoomHistory"));
        m_history->SetHistoryTarget(QStringLiteral("RoomHistory"), m_roomKey, QString(), QString());
    } else {
        m_leftWid->show();
    }
    // Comes after the column has been shown or hidden, and is told whether the window is
    // maximised.
    m_history->AdjustRoomOwnerWidth(this, m_maximized);
}

void RoomChatDialog::autoScroll()
{
    // Puts the cursor one position before the end, which makes the view scroll there. Moving the
    // cursor does not change the text, so this does not trigger itself through textChanged.
    QTextCursor cursor = m_chatView->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left);
    m_chatView->setTextCursor(cursor);
}

void RoomChatDialog::splitterHandleMove(int pos, int index)
{
    Q_UNUSED(pos)
    Q_UNUSED(index)
    m_chatView->verticalScrollBar()->setValue(m_chatView->verticalScrollBar()->maximum());
    // The chat view starts with a minimum height of 188; once the user drags a handle, it may
    // shrink to 100.
    m_splitter->widget(0)->setMinimumHeight(100);
}

RoomMemManage *RoomChatDialog::MemberManager() const
{
    // Null while no member manager is open, so callers have to test the result.
    return m_memManage.data();
}
