/*
 * Builds and runs a room's member-management window: a top bar, a tab strip and three stacked
 * pages for home, members and settings. InitRoomHomePage fills the form from a RoomManageParam,
 * then SetUserRole narrows it to how the user came in and starts the poll timer. On each tick
 * RecvMsgData takes the waiting buffers from g_IMChatSch and DispatchBuffer hands each body to the
 * handler for its message id. Edits go out through CBuildMessage or the main window. The role, the
 * stored settings and the m_settingsRead flag decide which controls are shown or enabled.
 */
#include "roommemmanage.h"

#include "creatroomdlg.h"

#include "roomchatdialog.h"
#include "roomformparts.h"
#include "roomtextlimit.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utf8text.h"
#include "BaseClass/utility.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/mypushbutton.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "mainwindow/headpicpixmap.h"
#include "mainwindow/mainwindow.h"
#include "search/addfriendandroomdialog.h"
#include "search/isearchmainwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The member page's item texts are sort keys only: each row's widget shows
// the member, so no item draws its text, a selected one included.
class SortKeyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call has to come first: it fills the text and the feature flags from the model,
        // so clearing them earlier would be undone.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
};

// Each buffer is a 28-byte head followed by the body. The id takes bytes 7 to 10 of the head, so
// one length check on the head also covers reading the id. Offsets in the handlers count from the
// start of the body, not of the buffer.
constexpr int kHeadBytes = 28;
constexpr int kMsgIdOffset = 7;

constexpr quint32 kMsgManagers = 4136;
constexpr quint32 kMsgMemberList = 4215;
constexpr quint32 kMsgSettings = 4220;
constexpr quint32 kMsgRoleAnswer = 4189;

// Smallest bodies the handlers read.
constexpr int kManagersFixedBytes = 24;
// The last field read from the settings body starts at 36 and takes 4 bytes, which gives 40.
// Reading a further field means raising this number too.
constexpr int kSettingsBytes = 40;

// Serves both as the height of a manager row and as the fixed height of the owner list, so that
// list shows exactly one row.
constexpr int kManagerRowHeight = 30;
constexpr int kPictureSize = 80;

// SetCurrentPage swaps these two sheets on the tab buttons. A sheet set on the button itself takes
// precedence over the dialog's own, so the current tab's look has to be complete here.
const char kTabCurrent[] = "QPushButton{font:14px \"微软雅黑\";color:#ffffff;background-color:#4b92c8;"
                           "border-image:url(:/images/roomMebManger/bottom.png);}";
const char kTabOther[] =
    "QPushButton{font:14px \"微软雅黑\";color:#ffffff;background:transparent;border:none;}"
    "QPushButton:hover{background-color:#4B92C8;}";

// Returns an empty string for a type outside 0 to 3, including RoomManageParam's default of 4.
// InitRoomHomePage then leaves the type label as it was.
QString RoomTypeText(int type)
{
    switch (type) {
    case 0:
        return QString::fromUtf8("彩票");
    case 1:
        return QString::fromUtf8("朋友 ● 同事");
    case 2:
        return QString::fromUtf8("游戏");
    case 3:
        return QString::fromUtf8("兴趣 ● 爱好");
    default:
        return QString();
    }
}

// Makes a radio button without text, fixed to the size of its indicator. The wording stands in a
// separate label beside it, so hiding the radio can leave the text visible.
QRadioButton *Radio(const char *name, QWidget *parent)
{
    auto *radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    radio->setFixedSize(14, 14);
    return radio;
}

using RoomForm::Button;
using RoomForm::Label;

// Rows can be selected one at a time and not edited in place.
QListWidget *List(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

} // namespace

// BuildForm must run before the connections, because they use the widget pointers it fills in. The
// fixed size adds the shadow margin on both sides of the form, and the contents margins keep the
// layout out of that border.
RoomMemManage::RoomMemManage(QWidget *parent) : BaseDialog(parent)
{
    BuildForm();
    setWindowTitle(QString::fromUtf8("成员管理"));
    setWindowFlags(windowFlags() | Qt::Window);
    SetDialogStyle(QStringLiteral(":/qss/groupManage.qss"));
    setFixedSize(kFormWidth + 2 * kShadowWidth, kFormHeight + 2 * kShadowWidth);
    setContentsMargins(kShadowWidth, kShadowWidth, kShadowWidth, kShadowWidth);

    connect(m_btnMenb, &QPushButton::clicked, this, &RoomMemManage::GoToMemPage);
    connect(m_btnSetting, &QPushButton::clicked, this, &RoomMemManage::GoToSettingPage);
    connect(m_btnIntro, &QPushButton::clicked, this, &RoomMemManage::GoToHomePage);
    connect(m_btnMin, &QPushButton::clicked, this, &RoomMemManage::ShowMinDlg);
    connect(m_btClose, &QPushButton::clicked, this, &RoomMemManage::on_btClose_clicked);
    connect(m_btAdd, &QPushButton::clicked, this, &RoomMemManage::on_btAdd_clicked);
    connect(m_listWidget, &QListWidget::itemClicked, this, &RoomMemManage::SetCurSelItem);
    connect(m_btnAlterCard, &QPushButton::clicked, this, &RoomMemManage::AlterSelfRoomCard);
    // The radios and the check box are connected through clicked, which only a user's action
    // emits. The settings handler can therefore call setChecked to show stored values without
    // sending them back to the server.
    for (QRadioButton *radio : m_policyRadios)
        connect(radio, &QRadioButton::clicked, this, &RoomMemManage::SetIdentityChecked);
    connect(m_cBAlterCard, &QCheckBox::clicked, this, &RoomMemManage::SetIsAgreeAlterCard);
    for (QRadioButton *radio : {m_raBtnAuto, m_raBtnRecv, m_raBtnNum, m_raBtnShiled})
        connect(radio, &QRadioButton::clicked, this, &RoomMemManage::SetRoomMsgRecvWay);
    connect(m_btnApply, &QPushButton::clicked, this, &RoomMemManage::SendApplyJionMsg);
    connect(m_lstMaster, &QListWidget::itemClicked, this, &RoomMemManage::ShowUserInfo);
    connect(m_lstAdmin, &QListWidget::itemClicked, this, &RoomMemManage::ShowUserInfo);
    connect(&m_pollTimer, &QTimer::timeout, this, &RoomMemManage::RecvMsgData);
}

// The timer is stopped before anything is torn down. m_addDlg is deleted by hand here, and the
// delete does nothing if it holds null.
RoomMemManage::~RoomMemManage()
{
    m_pollTimer.stop();
    delete m_addDlg.data();
}

// Creates all widgets once, with the object names that the style sheet and findChild look up.
// Parts that depend on the role or on an answer start hidden or disabled, and InitRoomHomePage,
// SetUserRole and the handlers reveal them later.
void RoomMemManage::BuildForm()
{
    setObjectName(QStringLiteral("RoomMemManage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Top: picture, name and number, type, member count, window buttons.
    m_widgetTop = new QWidget(this);
    m_widgetTop->setObjectName(QStringLiteral("widgetTop"));
    m_widgetTop->setFixedHeight(113);
    auto *top = new QHBoxLayout(m_widgetTop);
    top->setContentsMargins(0, 0, 10, 10);
    auto *picture = new QGridLayout;
    picture->setObjectName(QStringLiteral("gBtnLay"));
    m_headPic = new HeadPicLabel(kPictureSize, kPictureSize, m_widgetTop);
    m_headPic->setBorderColor(QColor(QStringLiteral("#ffffff")), 1);
    picture->addWidget(m_headPic, 0, 0, 4, 4);
    picture->setContentsMargins(20, 16, 10, 0);
    top->addLayout(picture);
    auto *info = new QVBoxLayout;
    info->setContentsMargins(0, 20, 0, 10);
    auto *nameRow = new QGridLayout;
    // InitRoomHomePage finds this grid by its object name to put the name button into cell (0, 0).
    // If the name changes here, it must change there as well, or the button is left outside the
    // layout.
    nameRow->setObjectName(QStringLiteral("gRoomNameLay"));
    nameRow->setHorizontalSpacing(0);
    m_roomNameLabel = Label("RoomName", QString(), m_widgetTop);
    // The label shares its grid cell with the name button, so only one of the two should be
    // visible at a time. IsEditedRoomName and SendAlterRoomName swap them.
    m_roomNameLabel->hide();
    m_labRoomNum = Label("labRoomNum", QString(), m_widgetTop);
    nameRow->addWidget(m_roomNameLabel, 0, 0);
    nameRow->addWidget(m_labRoomNum, 0, 1);
    info->addLayout(nameRow);
    m_roomType = Label("RoomType", QString(), m_widgetTop);
    m_roomType->setMinimumHeight(20);
    m_roomType->setMaximumHeight(24);
    info->addWidget(m_roomType);
    m_roomUserCount = Label("RoomUserCount", QString(), m_widgetTop);
    m_roomUserCount->setFixedHeight(20);
    info->addWidget(m_roomUserCount);
    top->addLayout(info, 1);
    auto *right = new QVBoxLayout;
    auto *windowButtons = new QHBoxLayout;
    windowButtons->addStretch();
    m_btnMin = Button("btnMin", QString::fromUtf8("—"), m_widgetTop);
    m_btClose = Button("btClose", QString::fromUtf8("×"), m_widgetTop);
    for (QPushButton *button : {m_btnMin, m_btClose}) {
        button->setFixedSize(24, 22);
        windowButtons->addWidget(button);
    }
    right->addLayout(windowButtons);
    right->addStretch();
    m_btnApply = Button("btnApply", QString::fromUtf8("申请加入"), m_widgetTop);
    m_btnApply->setFixedSize(96, 34);
    m_btnApply->hide();
    m_btnAlterInfo = Button("btnAlterInfo", QString::fromUtf8("编辑资料"), m_widgetTop);
    m_btnAlterInfo->setFixedSize(96, 34);
    m_btnAlterInfo->hide();
    right->addWidget(m_btnApply, 0, Qt::AlignRight);
    right->addWidget(m_btnAlterInfo, 0, Qt::AlignRight);
    top->addLayout(right);
    auto *setAdminProWid = new QWidget(m_widgetTop);
    setAdminProWid->setObjectName(QStringLiteral("setAdminProWid"));
    auto *btAddSeting = new QCheckBox(QString::fromUtf8("该群可设置3个管理员"), setAdminProWid);
    btAddSeting->setObjectName(QStringLiteral("btAddSeting"));
    btAddSeting->setEnabled(false);
    setAdminProWid->hide();
    outer->addWidget(m_widgetTop);

    // The tab strip.
    auto *widgetMid = new QWidget(this);
    widgetMid->setObjectName(QStringLiteral("widgetMid"));
    widgetMid->setFixedHeight(32);
    auto *tabs = new QHBoxLayout(widgetMid);
    tabs->setContentsMargins(0, 0, 10, 0);
    tabs->setSpacing(0);
    m_btnIntro = Button("btnIntro", QString::fromUtf8("首页"), widgetMid);
    m_btnMenb = Button("btnMenb", QString::fromUtf8("成员"), widgetMid);
    m_btnSetting = Button("btnSetting", QString::fromUtf8("设置"), widgetMid);
    for (QPushButton *button : {m_btnIntro, m_btnMenb, m_btnSetting}) {
        button->setFixedSize(81, 33);
        tabs->addWidget(button);
    }
    tabs->addStretch();
    m_btnAlterCard = Button("btnAlterCard", QString::fromUtf8("修改群名片"), widgetMid);
    m_btnAlterCard->setFixedSize(96, 27);
    m_btnAlterCard->hide();
    tabs->addWidget(m_btnAlterCard);
    outer->addWidget(widgetMid);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    outer->addWidget(m_stack, 1);

    // Home page: introduction on the left, master and managers on the right.
    auto *introPage = new QWidget;
    introPage->setObjectName(QStringLiteral("introPage"));
    auto *home = new QHBoxLayout(introPage);
    auto *left = new QVBoxLayout;
    left->addWidget(Label("labTab1", QString::fromUtf8("群介绍"), introPage));
    m_labIntro = new QPlainTextEdit(introPage);
    m_labIntro->setObjectName(QStringLiteral("labIntro"));
    m_labIntro->setContextMenuPolicy(Qt::NoContextMenu);
    m_labIntro->setFrameShape(QFrame::NoFrame);
    m_labIntro->setReadOnly(true);
    // The filter lets the dialog see the editor lose focus, which is the moment a changed
    // introduction is saved.
    m_labIntro->installEventFilter(this);
    left->addWidget(m_labIntro);
    home->addLayout(left, 1);
    auto *column = new QWidget(introPage);
    column->setFixedWidth(139);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(Label("labMaster", QString::fromUtf8("群主"), column));
    m_lstMaster = List("lstMaster", column);
    m_lstMaster->setFixedHeight(kManagerRowHeight);
    columnLayout->addWidget(m_lstMaster);
    m_adminWid = new QWidget(column);
    m_adminWid->setObjectName(QStringLiteral("adminWid"));
    auto *adminLayout = new QVBoxLayout(m_adminWid);
    adminLayout->setContentsMargins(0, 0, 0, 0);
    adminLayout->addWidget(Label("labAdmin", QString::fromUtf8("管理员"), m_adminWid));
    m_lstAdmin = List("lstAdmin", m_adminWid);
    adminLayout->addWidget(m_lstAdmin);
    m_adminWid->hide();
    columnLayout->addWidget(m_adminWid);
    columnLayout->addStretch();
    home->addWidget(column);
    // The order of the addWidget calls fixes the page numbers: home 0, members 1, settings 2.
    // SetCurrentPage, its tab array and RoomManageParam::page all rely on it. The stack also
    // becomes the parent of each page, which is why the pages are created without one.
    m_stack->addWidget(introPage);

    // Member page: its list and actions belong to the member list's own code.
    auto *showpage = new QWidget;
    showpage->setObjectName(QStringLiteral("showpage"));
    auto *members = new QVBoxLayout(showpage);
    auto *memberBar = new QWidget(showpage);
    memberBar->setObjectName(QStringLiteral("widgetBottom"));
    memberBar->setFixedHeight(35);
    auto *memberBarLay = new QHBoxLayout(memberBar);
    memberBarLay->setContentsMargins(0, 0, 0, 0);
    m_labelManager = Label("labelManager", QString::fromUtf8("管理员： 0/3"), memberBar);
    memberBarLay->addWidget(m_labelManager);
    memberBarLay->addStretch();
    m_btAdd = Button("btAdd", QString::fromUtf8("添加成员"), memberBar);
    m_btAdd->setFixedSize(77, 24);
    memberBarLay->addWidget(m_btAdd);
    members->addWidget(memberBar);
    auto *columns = new QWidget(showpage);
    columns->setObjectName(QStringLiteral("HLayoutRoomInfoWid"));
    columns->setFixedHeight(32);
    auto *columnsLay = new QHBoxLayout(columns);
    columnsLay->setContentsMargins(19, 0, 0, 0);
    columnsLay->setSpacing(0);
    const struct
    {
        const char *name;
        const char *text;
        int width;
    } columnButtons[] = {{"btnName", "成员", 119},
                         {"btnCard", "群名片", 85},
                         {"btnLever", "等级", 87},
                         {"btnSpeakTime", "最后发言", 101}};
    // The small arrow button and the four column buttons all lead to the same slot,
    // SortListWidItems.
    QPushButton *sortButton = Button("btnSort", QString(), columns);
    sortButton->setFixedSize(7, 4);
    sortButton->setIcon(QIcon(QStringLiteral(":/images/roomMebManger/down.png")));
    columnsLay->addWidget(sortButton);
    connect(sortButton, &QPushButton::clicked, this, &RoomMemManage::SortListWidItems);
    for (const auto &c : columnButtons) {
        QPushButton *button = Button(c.name, QString::fromUtf8(c.text), columns);
        button->setFixedSize(c.width, 33);
        columnsLay->addWidget(button);
        connect(button, &QPushButton::clicked, this, &RoomMemManage::SortListWidItems);
    }
    columnsLay->addWidget(Label("labEdit", QString(), columns), 1);
    members->addWidget(columns);
    m_listWidget = List("listWidget", showpage);
    m_listWidget->setMouseTracking(true);
    // The delegate keeps the sort keys from being painted behind the row widgets. The list is its
    // parent and deletes it, since setItemDelegate does not take ownership.
    m_listWidget->setItemDelegate(new SortKeyDelegate(m_listWidget));
    members->addWidget(m_listWidget);
    m_stack->addWidget(showpage);

    // Setting page.
    auto *setpage = new QWidget;
    setpage->setObjectName(QStringLiteral("setpage"));
    auto *settings = new QVBoxLayout(setpage);
    settings->setContentsMargins(30, 16, 30, 16);
    QFont heading(QString::fromUtf8("微软雅黑"), 11);
    heading.setBold(true);
    const QFont plain(QString::fromUtf8("微软雅黑"), 9);
    QLabel *labelP = Label("label_p", QString::fromUtf8("身份验证"), setpage);
    labelP->setFont(heading);
    settings->addWidget(labelP);
    // Radio buttons exclude each other by themselves only among siblings. Each policy radio sits
    // in its own row widget, so without this group several could be checked at once.
    auto *policyGroup = new QButtonGroup(this);
    const char *const rowNames[3] = {"CBWidI", "CBWidII", "CBWidIII"};
    const char *const radioNames[3] = {"raBtnAgree", "raBtnChecked", "raBtnDisagree"};
    const char *const labelNames[3] = {"label_5", "label_6", "label_7"};
    const char *const policyTexts[3] = {"允许任何人加入群", "需要验证身份才能加入群", "不允许任何人加入群"};
    for (int i = 0; i < 3; ++i) {
        m_policyRows[i] = new QWidget(setpage);
        m_policyRows[i]->setObjectName(QLatin1String(rowNames[i]));
        auto *row = new QHBoxLayout(m_policyRows[i]);
        row->setContentsMargins(10, 2, 0, 2);
        m_policyRadios[i] = Radio(radioNames[i], m_policyRows[i]);
        // Policy changes carry the stored card flag and receive way: not before the settings are read.
        m_policyRadios[i]->setEnabled(false);
        policyGroup->addButton(m_policyRadios[i]);
        QLabel *text = Label(labelNames[i], QString::fromUtf8(policyTexts[i]), m_policyRows[i]);
        text->setFont(plain);
        row->addWidget(m_policyRadios[i]);
        row->addWidget(text);
        row->addStretch();
        // The rows stay hidden until SettingChecked gets a policy from 0 to 2 and decides which of
        // them this role may see.
        m_policyRows[i]->hide();
        settings->addWidget(m_policyRows[i]);
    }
    m_policyRadios[0]->setChecked(true);
    QLabel *label2 = Label("label_2", QString::fromUtf8("群资料修改"), setpage);
    label2->setFont(heading);
    settings->addWidget(label2);
    auto *cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(10, 2, 0, 2);
    m_cBAlterCard = new QCheckBox(setpage);
    m_cBAlterCard->setObjectName(QStringLiteral("cBAlterCard"));
    // Disabled until HandleSettingPageData has run, because a change to the card flag is sent
    // together with the stored policy and receive way.
    m_cBAlterCard->setEnabled(false);
    cardRow->addWidget(m_cBAlterCard);
    QLabel *label4 = Label("label_4", QString::fromUtf8("不允许别人修改我的群名片"), setpage);
    label4->setFont(plain);
    cardRow->addWidget(label4);
    cardRow->addStretch();
    settings->addLayout(cardRow);
    QLabel *label3 = Label("label_3", QString::fromUtf8("群消息设置"), setpage);
    label3->setFont(heading);
    settings->addWidget(label3);
    // Keeps the four receive ways exclusive among themselves. Unlike the policy radios they start
    // enabled, since their changes go through the main window and not through SendRoomSetting.
    auto *receiveGroup = new QButtonGroup(this);
    const auto receive = [&](const char *name, const char *text) {
        auto *radio = new QRadioButton(QString::fromUtf8(text), setpage);
        radio->setObjectName(QLatin1String(name));
        radio->setFont(plain);
        receiveGroup->addButton(radio);
        settings->addWidget(radio);
        return radio;
    };
    m_raBtnAuto = receive("raBtnAuto", "自动弹出消息");
    m_raBtnRecv = receive("raBtnRecv", "接收并提示消息");
    m_raBtnNum = receive("raBtnNum", "仅显示条数");
    m_raBtnShiled = receive("raBtnShiled", "屏蔽群消息提示");
    m_raBtnRecv->setChecked(true);
    settings->addStretch();
    m_stack->addWidget(setpage);
    m_stack->setCurrentIndex(0);
    SetCurrentPage(0);
}

// ---- The openers' operations ------------------------------------------------------

void RoomMemManage::InitRoomHomePage(RoomManageParam *param, MainWindow *mainWindow)
{
    // Must come before SetUserRole, which reads m_role through SettingChecked and hides buttons
    // that this method may show. A null param keeps the values already in m_param. The method can
    // be called again: the name button is made once, and the connections below are not doubled.
    if (param)
        m_param = *param;
    m_mainWindow = mainWindow;
    m_roomId = m_param.roomId;
    // The key is the room id as decimal text. It names the mailbox that RecvMsgData polls and the
    // chat window that receives a new introduction; while it is empty, polling returns at once.
    m_key = QString::number(m_roomId);
    m_role = m_param.role;
    m_roomName = m_param.roomName;
    m_calls << QStringLiteral("InitRoomHomePage %1").arg(m_roomId);

    if (!m_nameButton) {
        m_nameButton = new MyPushButton(this);
        m_nameButton->setObjectName(QStringLiteral("btnlab"));
        connect(m_nameButton, &QPushButton::clicked, this, &RoomMemManage::IsEditedRoomName);
        if (auto *grid = m_widgetTop->findChild<QGridLayout *>(QStringLiteral("gRoomNameLay")))
            grid->addWidget(m_nameButton, 0, 0);
        m_nameButton->raise();
    }
    // The name is only displayed: no role may change it here.
    m_nameButton->setEnabled(false);
    // Holds the full name, not the shortened text on the button, so SendAlterRoomName can compare
    // it with m_roomName. Both are equal after this call, so a mouse press alone renames nothing.
    m_nameOnButton = m_roomName;
    // Qt tool tips render text that looks like markup as rich text, so the name passes through
    // LiteralText first. The tip carries the whole name, while the button may show a shortened
    // one.
    m_nameButton->setToolTip(WidgetKit::LiteralText(m_roomName));
    m_nameButton->setText(MainWindow::ElideTextToWidget(m_roomName, m_nameButton, 130));
    m_roomNameLabel->setToolTip(WidgetKit::LiteralText(m_roomName));
    m_roomNameLabel->setText(MainWindow::ElideTextToWidget(m_roomName, m_roomNameLabel, 150));
    m_roomNameLabel->hide();
    m_labRoomNum->setText(
        QStringLiteral("  %1").arg(m_param.roomNumber != 0 ? QString::number(m_param.roomNumber) : m_key));

    // Levels 0 and 6 select picture kind 3 and all others kind 5. For example, level 2 gives 5.
    m_pictureKind = (m_param.level == 0 || m_param.level == 6) ? 3 : 5;
    const QPixmap pixmap = GetPicPixmap(m_param.headPic, 0, kPictureSize, kPictureSize, m_pictureKind);
    m_headPic->setHeadPic(pixmap);
    setWindowIcon(QIcon(pixmap));
    m_labIntro->setReadOnly(true);

    if (m_role == 2) {
        m_btAdd->hide();
    } else {
        if (m_role == 0)
            m_btnAlterCard->show();
        // Only the owner and managers can reach the editing slots. UniqueConnection stops a second
        // call from connecting them twice, which would run each slot twice per click or text
        // change.
        connect(m_btnAlterInfo, &QPushButton::clicked, this, &RoomMemManage::AlterRoomIntroInfo,
                Qt::UniqueConnection);
        connect(m_labIntro, &QPlainTextEdit::textChanged, this, &RoomMemManage::JudgeInputTextLen,
                Qt::UniqueConnection);
        m_btnAlterInfo->show();
    }
    // Every role sees the room's type and opens on the page asked for.
    const QString type = RoomTypeText(m_param.roomType);
    if (!type.isEmpty())
        m_roomType->setText(type);
    // An opening page outside 0 to 2 is ignored and the current page stays.
    if (m_param.page >= 0 && m_param.page <= 2)
        SetCurrentPage(m_param.page);
}

// Mode 2 is the visitor's view: the member and settings tabs disappear and the apply button
// appears. Mode 1 hides the card button and the apply button, and other modes hide just the apply
// button. Call it after InitRoomHomePage, which shows the card button to an owner and would bring
// it back if it ran later.
void RoomMemManage::SetUserRole(int openMode, int joinPolicy)
{
    m_openMode = openMode;
    // Kept apart from m_joinPolicy, which a settings answer overwrites. SendApplyJionMsg decides
    // by this value.
    m_visitorPolicy = joinPolicy;
    m_calls << QStringLiteral("SetUserRole %1,%2").arg(openMode).arg(joinPolicy);
    if (openMode == 2) {
        m_btnAlterCard->hide();
        m_btAdd->hide();
        m_btnMenb->hide();
        m_btnSetting->hide();
        m_btnApply->show();
    } else if (openMode == 1) {
        m_btnAlterCard->hide();
        m_btnApply->hide();
    } else {
        m_btnApply->hide();
    }
    SettingChecked(joinPolicy);
    // Polling begins here and EmitClosedOnce ends it. Showing the window again does not restart
    // the timer, so a reopened window needs this call once more.
    m_pollTimer.start(kPollMs);
}

// The trimmed text is remembered because eventFilter compares it with the trimmed editor text; \"
// hi \" is stored as \"hi\", so leaving the editor unchanged sends nothing. An empty introduction
// leaves the editor's present text in place.
void RoomMemManage::SetRoomIntroduce(const QString &introduction)
{
    m_introduction = introduction.trimmed();
    if (!introduction.isEmpty())
        m_labIntro->setPlainText(m_introduction);
    m_calls << QStringLiteral("SetRoomIntroduce");
}

// A negative count or maximum is shown as 1, so (-1, 200) reads 1 / 200. Zero is shown as it is.
void RoomMemManage::SetMemberCount(int count, int max)
{
    const int shownCount = count < 0 ? 1 : count;
    m_maxMembers = max < 0 ? 1 : max;
    m_roomUserCount->setText(QString::fromUtf8("%1 / %2人").arg(shownCount).arg(m_maxMembers));
    m_calls << QStringLiteral("SetMemberCount %1,%2").arg(count).arg(max);
}

QString RoomMemManage::MemberCountText() const
{
    return m_roomUserCount->text();
}

// Keeps the room records that SendApplyJionMsg passes to the application dialog, so it has to be
// called before a visitor applies.
void RoomMemManage::SetRoomInfo(const _st_RoomInfo &room, const QMap<int, _st_RoomInfo> &rooms)
{
    m_room = room;
    m_rooms = rooms;
    m_calls << QStringLiteral("SetRoomInfo %1").arg(room.nRoomId);
}

int RoomMemManage::Exec()
{
    return exec();
}

QString RoomMemManage::GetRoomIdText() const
{
    return QStringLiteral("(%1)").arg(m_roomId);
}

QString RoomMemManage::OwnZqId() const
{
    return LoginUserConfig::CurrentAccountId();
}

// ---- Polling and the answers ------------------------------------------------------

bool RoomMemManage::RecvMsgData()
{
    // Returns true only if at least one buffer was taken. Without the message store or a room key
    // it returns false and takes nothing.
    if (!g_IMChatSch || m_key.isEmpty())
        return false;
    QList<QByteArray> buffers;
    g_IMChatSch->TakeWindowMsgs(WINDOW_ROOM_MEMBERS, m_key, buffers);
    if (buffers.isEmpty())
        return false;
    // Handling a buffer may end with this dialog destroyed. The guard is checked before each
    // further buffer, and the list is a local variable, so the loop can stop without touching a
    // member of a dead object.
    QPointer<RoomMemManage> self(this);
    for (const QByteArray &buffer : qAsConst(buffers)) {
        if (!self)
            break;
        DispatchBuffer(buffer);
    }
    return true;
}

// A buffer shorter than the head is logged and dropped before the id is read. An unknown id is
// logged as well, while the role answer is accepted without any action or warning.
void RoomMemManage::DispatchBuffer(const QByteArray &buffer)
{
    ByteReader head(buffer);
    if (!head.Has(0, kHeadBytes)) {
        qWarning().noquote()
            << QStringLiteral("GroupMemManage: buffer of %1 bytes has no message head").arg(buffer.size());
        return;
    }
    const quint32 id = head.U32(kMsgIdOffset);
    const QByteArray body = buffer.mid(kHeadBytes);
    switch (id) {
    case kMsgManagers:
        HandleHomePageData(body);
        break;
    case kMsgMemberList:
        HandleSaveRoomUsers(body);
        break;
    case kMsgSettings:
        HandleSettingPageData(body);
        break;
    case kMsgRoleAnswer:
        break;
    default:
        qWarning().noquote() << QStringLiteral("GroupMemManage RecvData MsgId[%1] Error").arg(id);
        break;
    }
}

// The body has 24 fixed bytes, with the result at 12 and the record count at 20, followed by the
// manager records. A short body or a non-zero result returns before anything is cleared, so the
// lists keep their previous rows.
void RoomMemManage::HandleHomePageData(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kManagersFixedBytes)) {
        qWarning().noquote()
            << QStringLiteral("HandleHomePageData: body of %1 bytes dropped").arg(body.size());
        return;
    }
    const quint32 result = reader.U32(12);
    if (result != 0) {
        qWarning().noquote() << QStringLiteral("HandleHomePageData: ") + Utility::GetErrorText(int(result));
        return;
    }
    qInfo().noquote() << QString::fromUtf8("成员设置首页数据获取成功！");
    const quint32 count = reader.U32(20);
    // The count comes from the message, so it is limited to the whole records that really follow.
    // With a count of 5 and bytes for 2 records, a warning is logged and 2 are read; trailing
    // bytes of a partial record are ignored.
    const int present = (body.size() - kManagersFixedBytes) / int(sizeof(_st_RoomManager));
    quint32 used = count;
    if (count > quint32(present)) {
        qWarning().noquote()
            << QStringLiteral("HandleHomePageData: count %1 but %2 records present").arg(count).arg(present);
        used = quint32(present);
    }
    m_managers.clear();
    for (quint32 i = 0; i < used; ++i) {
        _st_RoomManager record;
        if (!reader.Record(kManagersFixedBytes + int(i) * int(sizeof(record)), record))
            break;
        // The key is the text in the first 12 bytes of the record, read at the same offset as the
        // record itself.
        m_managers.insert(reader.Utf8Field(kManagersFixedBytes + int(i) * int(sizeof(record)), 12), record);
    }
    // Both lists are emptied before they are refilled, so a repeated answer replaces the rows
    // instead of adding to them.
    m_lstMaster->clear();
    m_lstAdmin->clear();
    for (const _st_RoomManager &record : qAsConst(m_managers)) {
        // Role 0 goes to the owner list and role 1 to the managers, whose section becomes visible
        // with its first row. A record with another role stays in m_managers but gets no row.
        if (record.nRole == 0) {
            AddManagerRow(m_lstMaster, record);
            if (QLayout *layout = m_lstMaster->parentWidget()->layout())
                layout->setContentsMargins(0, 0, 0, 15);
        } else if (record.nRole == 1) {
            AddManagerRow(m_lstAdmin, record);
            m_adminWid->show();
        }
    }
}

void RoomMemManage::AddManagerRow(QListWidget *list, const _st_RoomManager &record)
{
    const QString id = fixedfield::Utf8(record.szZqId);
    const QString name = fixedfield::Utf8(record.szName);
    // Constructing the item with the list also inserts it, which setItemWidget needs. The list
    // then owns both the item and the row widget.
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(list->width(), kManagerRowHeight));
    // Roles 257 to 259 lie just above Qt::UserRole (256), clear of Qt's own roles. They hold the
    // id, the picture number and the name, in that order.
    item->setData(257, id);
    item->setData(258, int(record.nPicture));
    item->setData(259, name);
    list->setItemWidget(item, new MyListViewItem(int(record.nPicture), name));
}

// Reads the policy at 28, the card flag at 32 and the receive way at 36. A short body or a
// non-zero result leaves m_settingsRead unchanged, so before the first good answer the policy
// radios and the card box stay disabled.
void RoomMemManage::HandleSettingPageData(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kSettingsBytes)) {
        qWarning().noquote()
            << QStringLiteral("HandleSettingPageData: body of %1 bytes dropped").arg(body.size());
        return;
    }
    // The chat-room link's settings record carries its result first.
    const quint32 result = reader.U32(0);
    if (result != 0) {
        qWarning().noquote() << QStringLiteral("HandleSettingPageData: ") +
                                    Utility::GetErrorText(int(result));
        return;
    }
    qInfo().noquote() << QString::fromUtf8("获取成员管理界面设置页数据成功！");
    const int policy = reader.I32(28);
    const int card = reader.I32(32);
    const int way = reader.I32(36);
    // Must be set before SettingChecked runs, because that method enables the checked radio
    // according to this flag.
    m_settingsRead = true;
    if (m_role != 2)
        for (QRadioButton *radio : m_policyRadios)
            radio->setEnabled(true);
    m_cBAlterCard->setEnabled(true);
    // SettingChecked ignores a policy outside 0 to 2, so the first radio is checked beforehand as
    // the fallback display.
    m_policyRadios[0]->setChecked(true);
    SettingChecked(policy);
    m_cBAlterCard->setChecked(card == 0);
    // These numbers mirror the ones SetRoomMsgRecvWay assigns: 0 prompt, 1 count only, 3 muted.
    // The pop-up choice is 2 there and also stands for any other value here. A change to one
    // mapping needs the same change in the other.
    switch (way) {
    case 0:
        m_raBtnRecv->setChecked(true);
        break;
    case 1:
        m_raBtnNum->setChecked(true);
        break;
    case 3:
        m_raBtnShiled->setChecked(true);
        break;
    default:
        m_raBtnAuto->setChecked(true);
        break;
    }
    // All three values are stored as received, since SendRoomSetting later sends the whole set
    // even when the user changes just one.
    m_joinPolicy = policy;
    m_cardFlag = card;
    m_receiveWay = way;
}

// ---- The setting page ---------------------------------------------------------------

void RoomMemManage::SettingChecked(int policy)
{
    // For role 2 only the row of the current policy is shown, without its radio, as plain
    // information. Other roles see all three rows. With policy 1 a member sees just the second
    // text, while a manager sees every row with the second checked. A policy outside 0 to 2
    // changes nothing.
    if (policy < 0 || policy > 2)
        return;
    QRadioButton *checked = m_policyRadios[policy];
    checked->setChecked(true);
    m_policyRows[policy]->show();
    if (m_role != 2) {
        // Before the settings are read the radio shows the policy but cannot be used, because a
        // change would be sent with card and receive values not yet known.
        checked->setEnabled(m_settingsRead);
        checked->show();
        for (QWidget *row : m_policyRows)
            row->show();
    } else {
        checked->setEnabled(false);
        checked->hide();
        // Hiding the other rows matters when this runs again with a different policy; otherwise
        // the row shown earlier would stay beside the new one.
        for (int i = 0; i < 3; ++i)
            if (i != policy)
                m_policyRows[i]->hide();
    }
}

// Works only as a slot of the policy radios, since it finds the choice through sender(). In a
// direct call sender() is null and the expression falls through to 2.
void RoomMemManage::SetIdentityChecked()
{
    const QObject *radio = sender();
    m_joinPolicy = radio == m_policyRadios[0] ? 0 : radio == m_policyRadios[1] ? 1 : 2;
    SendRoomSetting();
}

// A ticked box is stored as 0 and a cleared one as 2, matching the settings handler, which ticks
// the box when the flag is 0.
void RoomMemManage::SetIsAgreeAlterCard()
{
    m_cardFlag = m_cBAlterCard->isChecked() ? 0 : 2;
    SendRoomSetting();
}

// The message carries policy, card flag and receive way together. After an answer of 1, 2, 0,
// ticking the card box sends 1, 0, 0. Until the settings are read the other two values are not the
// room's own, so nothing is sent.
void RoomMemManage::SendRoomSetting()
{
    if (!m_settingsRead) {
        qWarning() << "GroupMemManage: room settings not read yet, nothing sent";
        return;
    }
    CBuildMessage::BuildSetRoomSetting(OwnZqId(), quint32(m_roomId), quint32(m_joinPolicy),
                                       quint32(m_cardFlag), quint32(m_receiveWay));
}

// Also depends on sender(); called directly it would pick 3. The new way goes to the main window
// to be saved and applied to the room's chat, and choosing the current way again does nothing.
// m_receiveWay is updated too, so a later SendRoomSetting carries the new value.
void RoomMemManage::SetRoomMsgRecvWay()
{
    if (!m_mainWindow)
        return;
    const QObject *radio = sender();
    const int way = radio == m_raBtnAuto ? 2 : radio == m_raBtnRecv ? 0 : radio == m_raBtnNum ? 1 : 3;
    if (way == m_receiveWay)
        return;
    m_receiveWay = way;
    m_mainWindow->SaveReciveMsgState(way, m_roomId);
    m_mainWindow->SetRoomChatRecvMode(m_roomId, way);
}

// ---- The introduction and the name ----------------------------------------------------

void RoomMemManage::AlterRoomIntroInfo()
{
    // Opens the editor with the cursor at the end of the text. Editing ends in mousePressEvent,
    // whose clearFocus makes eventFilter save the text.
    m_labIntro->setReadOnly(false);
    m_labIntro->setFocus();
    m_labIntro->moveCursor(QTextCursor::End);
    GoToHomePage();
}

// Runs on every text change once InitRoomHomePage has connected it, which includes the text that
// SetRoomIntroduce puts in.
void RoomMemManage::JudgeInputTextLen()
{
    RoomTextLimit::CutPlainText(m_labIntro, kIntroTypedBytes, kIntroPastedBytes);
}

bool RoomMemManage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labIntro && event->type() == QEvent::FocusOut) {
        const QString text = m_labIntro->toPlainText().trimmed();
        // Nothing is sent for an empty text, for one equal to the last known introduction, or
        // without a main window.
        if (text.isEmpty() || text == m_introduction || !m_mainWindow)
            return true;
        // Remembered before sending, so losing focus again with the same text does not send it
        // twice.
        m_introduction = text;
        CBuildMessage::BuildModRoomPubTalk(OwnZqId(), quint32(m_roomId), text, 0);
        _STROOMINFOOFUSER_RESP_ room;
        // The room record is fetched, changed in one field and stored back whole, so its other
        // fields keep their values. If the main window has no record of this room, the step is
        // skipped, though the message has already gone out. The text limit is one byte less than
        // the field's size.
        if (m_mainWindow->GetRoomInfoById(m_roomId, room)) {
            Utf8Text::PutField(room.szIntroduce, int(sizeof(room.szIntroduce)), text,
                               int(sizeof(room.szIntroduce)) - 1);
            m_mainWindow->SetRoomInfoById(m_roomId, room);
        }
        if (RoomChatDialog *chat = m_mainWindow->GetRoomChatDlg(m_key))
            chat->setRoomAnnouncement(text);
    }
    return BaseDialog::eventFilter(watched, event);
}

// A press outside the introduction ends its editing. clearFocus comes first and delivers the
// focus-out event that saves the text; then the editor becomes read-only again. mapFrom turns the
// dialog's coordinates into the child's own before the test against rect().
void RoomMemManage::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    if (!m_labIntro->rect().contains(m_labIntro->mapFrom(this, at))) {
        m_labIntro->clearFocus();
        m_labIntro->setReadOnly(true);
    }
    // The label is normally hidden, so nearly every press that reaches the dialog calls
    // SendAlterRoomName. That is harmless for an unchanged name, because the method compares the
    // names before it sends.
    if (!m_roomNameLabel->isVisible() ||
        !m_roomNameLabel->rect().contains(m_roomNameLabel->mapFrom(this, at)))
        SendAlterRoomName();
    BaseDialog::mousePressEvent(event);
}

// Swaps the button for the label in their shared grid cell. InitRoomHomePage keeps the button
// disabled, so a click on it does not get here.
void RoomMemManage::IsEditedRoomName(bool checked)
{
    if (checked || !m_nameButton)
        return;
    m_nameButton->hide();
    m_roomNameLabel->show();
    m_roomNameLabel->setFocus();
}

// Puts the button back in place of the label first, whether or not the name differs. Only a
// differing name is passed on, with outer whitespace removed and inner runs reduced to one space:
// \" a   b \" becomes \"a b\".
void RoomMemManage::SendAlterRoomName()
{
    if (!m_nameButton)
        return;
    m_roomNameLabel->clearFocus();
    m_roomNameLabel->hide();
    m_nameButton->show();
    // The label holds the room's name, the button the name last shown.
    if (m_roomName == m_nameOnButton)
        return;
    const QString simplified = m_roomName.simplified();
    m_nameOnButton = simplified;
    m_nameButton->setToolTip(WidgetKit::LiteralText(simplified));
    m_nameButton->setText(MainWindow::ElideTextToWidget(simplified, m_nameButton, 130));
    if (m_mainWindow)
        m_mainWindow->UpdateRoomName(m_roomId, simplified);
}

// ---- The visitor's application -------------------------------------------------------

void RoomMemManage::SendApplyJionMsg()
{
    if (!m_mainWindow)
        return;
    // Policy 2 admits nobody, so the visitor gets a notice and no dialog is opened.
    if (m_visitorPolicy == 2) {
        ShowSystemNotice(QString::fromUtf8("本群不允许您加入!"), QString::fromUtf8("系统提示"));
        return;
    }
    auto *dialog =
        new AddFriendAndRoomDialog(m_room, dynamic_cast<ISearchMainWindow *>(m_mainWindow), nullptr);
    dialog->SetRecommendRoomMap(m_rooms);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog might already be gone when exec returns. The guard is then null and the delete
    // does nothing; otherwise the dialog is deleted here.
    QPointer<AddFriendAndRoomDialog> guard(dialog);
    ExecApplyDialog(dialog);
    delete guard.data();
}

// Blocks until the dialog is finished. The nested event loop keeps the poll timer firing, so
// answers for this window are still handled meanwhile.
void RoomMemManage::ExecApplyDialog(AddFriendAndRoomDialog *dialog)
{
    dialog->exec();
}

// ---- Pages, window buttons, painting ---------------------------------------------------

void RoomMemManage::GoToHomePage()
{
    SetCurrentPage(0);
}

void RoomMemManage::GoToMemPage()
{
    SetCurrentPage(1);
}

void RoomMemManage::GoToSettingPage()
{
    SetCurrentPage(2);
}

// Switches the page and restyles all three tabs, so the highlight follows every change that goes
// through here. Setting the stack's index directly would leave the old tab highlighted. The index
// must be 0 to 2.
void RoomMemManage::SetCurrentPage(int index)
{
    m_stack->setCurrentIndex(index);
    QPushButton *const tabs[3] = {m_btnIntro, m_btnMenb, m_btnSetting};
    for (int i = 0; i < 3; ++i)
        tabs[i]->setStyleSheet(QString::fromUtf8(i == index ? kTabCurrent : kTabOther));
}

void RoomMemManage::ShowMinDlg()
{
    dlgShowMin();
}

// Signals the close itself instead of relying on a close event to do it. Should a close event
// arrive as well, EmitClosedOnce still emits just once.
void RoomMemManage::on_btClose_clicked()
{
    accept();
    EmitClosedOnce();
}

// The base class decides first whether the close is accepted. If it is refused, the window stays
// open, polling goes on and no signal is sent.
void RoomMemManage::closeEvent(QCloseEvent *event)
{
    BaseDialog::closeEvent(event);
    if (event->isAccepted())
        EmitClosedOnce();
}

// Clears the flag so that a window shown again can signal its next close.
void RoomMemManage::showEvent(QShowEvent *event)
{
    m_closeSignalled = false;
    BaseDialog::showEvent(event);
}

// Ends polling even when the signal has already been sent. The flag is set before the emit, so a
// slot that closes the window again cannot cause a second signal. Nothing follows the emit, as a
// connected slot may dispose of the dialog.
void RoomMemManage::EmitClosedOnce()
{
    m_pollTimer.stop();
    if (m_closeSignalled)
        return;
    m_closeSignalled = true;
    emit CloseRoomMemManage();
}

// Paints the rounded grey panel over what the base class drew, starting inside the shadow border.
// The pen is transparent, so the panel has no outline. Child widgets are painted afterwards and
// lie on top.
void RoomMemManage::paintEvent(QPaintEvent *event)
{
    BaseDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::transparent, 1, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(QColor(QStringLiteral("#f4f4f4")));
    painter.drawRoundedRect(QRect(kShadowWidth, kShadowWidth, width() - 7, height() - 7), 4, 4);
}
