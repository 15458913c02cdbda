/*
 * Builds the room's main window, with a top bar for title and notices, three columns of panels and
 * a bottom bar with the system menu, and carries out the menu's commands. The menu actions are
 * created once and shared by the menus, which are built afresh for the user's role at each
 * opening. Notices collect in m_pubTalks, and a timer rotates them through text change, drop
 * animation and scrolling. Leaving the room goes through a request to the server, and the window
 * itself only emits CloseClient. The outer window does the actual closing.
 */
#include "mainwindow.h"

#include "caddroomusermanagerdlg.h"
#include "cchangeroompicdlg.h"
#include "cexitroomdlg.h"
#include "cflashwinvideowidget.h"
#include "cheadpiclabel.h"
#include "cmagicfacewidget.h"
#include "cmainbottomwidget.h"
#include "cmylabeltype.h"
#include "crecommendplainwidget.h"
#include "croomchatwidget.h"
#include "croominfowidget.h"
#include "croommanagerteamwidget.h"
#include "croomupgradedlg.h"
#include "croomuserslistwidget.h"
#include "csetroominfodlg.h"
#include "cshowtipsairdlg.h"
#include "ipromptrunner.h"
#include "literaltext.h"
#include "uipointers.h"

#include "core/brimlemsghandle.h"
#include "core/cbuildmsgtosever.h"
#include "core/chandledbchat.h"
#include "core/functionmoduleid.h"
#include "core/zqroombaseinfo.h"

#include "idesktopplatform.h"
#include "mymenu.h"
#include "mypushbutton.h"
#include "utility.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace ZqBrimle {

namespace {

// Compared with GetUserRole() and used to look up a role's permission word. The host's number also
// exists as CZqBrimle::kRoleHost, taken from the protocol enum, so a change to one concerns both.
constexpr int kRoleHost = 0;
constexpr int kRoleManager = 1;
constexpr int kRoleMember = 2;
constexpr int kRolePlanner = 3;
constexpr int kRolePromoter = 4;
// A word of 6 (binary 110) has the bit and allows bans; a word of 3 (binary 011) does not.
constexpr quint32 kBanMembersBit = 4; // bit 2 of a role's permission word
constexpr int kHelpX = 137;           // the bubble's left edge from the window's right edge
constexpr int kHelpY = 33;

const char *const kNoNotice = "群主很懒，什么都没留下！";
const char *const kMenuStyle = ":/qss/RightMenu.qss";

// Returns a rule to append to a menu's style sheet. Coming last, it wins over an earlier
// border-image rule for QMenu of the same specificity.
QString MenuBorder(const char *picture)
{
    return QStringLiteral("QMenu{border-image:url(:/image/MyMenuImage/%1);}").arg(QLatin1String(picture));
}

} // namespace

MainWindow::MainWindow(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent,
                       const MainWindowTimings &timings)
    : CBaseWidget(parent), m_info(info), m_prompts(prompts), m_timings(timings), m_pubTalk(this)
{
    setObjectName(QStringLiteral("MainWindow"));
    // The member data first: the panels read it as they are built.
    m_bll = new MainwindowBll(m_info, GetHandleDBChat(), BrimleMsgHandle::Instance(), m_timings.bll, this);
    connect(m_bll, &MainwindowBll::CloseWindow, this, &MainWindow::CloseBrimle);
    CreateWidgets();
    CreateActions();
    // Not started here: the rotation begins once the notice list holds more than one text.
    m_pubTalkTimer = new QTimer(this);
    connect(m_pubTalkTimer, &QTimer::timeout, this, &MainWindow::ShowPubTalk);

    LoadStyleSheet(QStringLiteral(":/qss/Brimle.qss"));
    setFixedSize(kWidth, kHeight);
    BuildLayout();
    const QString notice = m_info.GetNoticeText();
    // The first text goes straight to the label and not into m_pubTalks, so the rotation list
    // starts empty.
    m_pubTalk.SetPubTalkText(notice.isEmpty() ? QString::fromUtf8(kNoNotice) : notice);
    m_btnSysMenu->setFocusPolicy(Qt::NoFocus);
    // Has to follow setFixedSize, because the bubble is placed from the window's width. Without a
    // user folder the path is empty and no marker is found, so the hint shows at each start.
    if (!QFile::exists(HelpMarkerPath()))
        ShowHelpLabel();

    connect(m_btnClose, &QPushButton::clicked, this, &MainWindow::CloseClient);
    connect(m_btnMin, &QPushButton::clicked, this, &MainWindow::MinClient);
    connect(m_btnSysMenu, &QPushButton::clicked, this, &MainWindow::ShowSysMainMenu);
    connect(m_title, &CMyLabelType::LabClick, this, &MainWindow::LookAndAlterRoomInfo);
    connect(m_btnHelp, &QPushButton::clicked, this, &MainWindow::SetHelpLabIsShow);
    connect(m_helpLink, &CMyLabelType::LabClick, this, &MainWindow::HideLabHelp);
}

MainWindow::~MainWindow()
{
    // Members are destroyed before QWidget deletes its children. The timer and the animation, both
    // children, would thus outlive m_pubTalk, which they act on, and are stopped while it still
    // exists.
    m_pubTalkTimer->stop();
    if (m_pubTalkAnimation) {
        m_pubTalkAnimation->stop();
        m_pubTalkAnimation->disconnect();
    }
    // The host exit dialog has no parent; it goes with the window.
    delete m_exitRoomDlg.data();
    // The three pointers belong together and are cleared only while this window is the registered
    // one, so a successor's entries stay intact.
    if (g_UiPointers.pMainWindow == this) {
        g_UiPointers.pMainWindow = nullptr;
        g_UiPointers.pRoomChatWidget = nullptr;
        g_UiPointers.pMagicFaceWidget = nullptr;
    }
}

void MainWindow::CreateWidgets()
{
    m_topWidget = new QWidget(this);
    m_topWidget->setObjectName(QStringLiteral("topWidget"));
    m_topWidget->setAttribute(Qt::WA_StyledBackground);
    m_topWidget->setFixedHeight(46);

    m_roomPicture = new CHeadPicLabel(this, 1);
    m_roomPicture->setObjectName(QStringLiteral("plabBrimmleIcon"));
    m_roomPicture->setFixedSize(36, 36);
    m_roomPicture->SetHandCursor(true);
    connect(m_roomPicture, &CHeadPicLabel::CLickLab, this, &MainWindow::LookAndAlterRoomInfo);

    // m_pubTalk is a member object that also has a Qt parent. As a member it is destroyed first
    // and removes itself from its parent's children, so it is not deleted a second time.
    m_pubTalk.setObjectName(QStringLiteral("BrimmlePubTalk"));
    m_title = new CMyLabelType(CMyLabelType::kHoverUnderline, this);
    m_title->setObjectName(QStringLiteral("labBrimmleTitle"));
    // Room names are free text; as plain text a name containing tags is shown literally.
    m_title->setTextFormat(Qt::PlainText);
    m_level = new QLabel(this);
    m_level->setObjectName(QStringLiteral("labBrimmleLevel"));
    m_level->setFixedWidth(17);
    m_pubTalkIcon = new QLabel(this);
    m_pubTalkIcon->setObjectName(QStringLiteral("labPubTalkIcon"));
    m_pubTalkIcon->setFixedSize(14, 14);
    m_btnMin = new QPushButton(this);
    m_btnMin->setObjectName(QStringLiteral("btnMin"));
    m_btnMin->setFixedSize(29, 45);
    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(29, 45);
    m_btnHelp = new MyPushButton(this);
    m_btnHelp->setObjectName(QStringLiteral("btnHelp"));
    m_btnHelp->setFixedSize(8, 14);
    m_btnHelp->setToolTip(QStringLiteral("帮助"));
    // Needs m_roomPicture from above; called earlier it would only log a warning.
    SetBrimmleIcon();
    m_title->setText(m_info.GetRoomName());

    m_labHelp = new QLabel(this);
    m_labHelp->setObjectName(QStringLiteral("labHelp"));
    m_labHelp->setFixedSize(138, 53);
    auto *helpLayout = new QVBoxLayout(m_labHelp);
    helpLayout->setContentsMargins(0, 8, 0, 8);
    helpLayout->setSpacing(0);
    auto *helpFirst = new QLabel(m_labHelp);
    helpFirst->setText(QStringLiteral("<html></head><body><p align=\"center\"><span style=\"font-size:12px; "
                                      "color:#464646;\">Brimle使用方法说明</span></p></body></html>"));
    helpLayout->addWidget(helpFirst);
    m_helpLink = new CMyLabelType(CMyLabelType::kClickable, m_labHelp);
    m_helpLink->setObjectName(QStringLiteral("labHelpLink"));
    m_helpLink->setText(
        QStringLiteral("<html></head><body><p align=\"center\"><span style=\" font-size:12px; "
                       "color:#1d92eb;\">点击查看</span></p></body></html>"));
    helpLayout->addWidget(m_helpLink);
    // The bubble is in no layout. It floats over the panels, and ShowHelpLabel gives it its
    // position.
    m_labHelp->hide();

    m_recommend = new CRecommendPlainWidget(m_info, m_prompts, this, m_timings.recommend);
    m_magicFace = new CMagicFaceWidget(m_info, m_prompts, this, this);
    m_flash = new CFlashWinVideoWidget(m_info, m_prompts, this, this);
    m_roomChat = new CRoomChatWidget(m_info, m_prompts, this, this);
    m_roomInfo = new CRoomInfoWidget(m_info, m_prompts, this, this);
    m_managerTeam = new CRoomManagerTeamWidget(m_info, m_prompts, this, this);
    m_usersList = new CRoomUsersListWidget(m_info, m_prompts, this, this);
    m_bottom = new CMainBottomWidget(this);
    m_bottom->SetMainWindow(this);

    m_btnSysMenu = new QPushButton(this);
    m_btnSysMenu->setObjectName(QStringLiteral("btnSysMenu"));
    m_btnSysMenu->setFixedSize(52, 46);

    m_midWidget = new QWidget(this);
    m_midWidget->setObjectName(QStringLiteral("pMidVWidget"));
    m_midWidget->setAutoFillBackground(true);
    m_midWidget->setAttribute(Qt::WA_StyledBackground);
    m_bottomWidget = new QWidget(this);
    m_bottomWidget->setObjectName(QStringLiteral("BottomWid"));
    m_bottomWidget->setAttribute(Qt::WA_StyledBackground);
    m_bottomWidget->setFixedHeight(46);
    m_titleBox = new QWidget(this);
    m_titleBox->setFixedWidth(235);
    m_hLine = new QLabel(this);
    m_hLine->setObjectName(QStringLiteral("hLine"));
    m_hLine->setFixedSize(216, 1);
}

void MainWindow::CreateActions()
{
    struct Entry
    {
        const char *text;
        void (MainWindow::*slot)();
    };
    // Row i becomes m_actions[i], which other code reads by MenuEntry value. Rows and enumerators
    // must therefore keep the same order, and a new entry needs both as well as a larger
    // kMenuEntries. A row moved alone would put the wrong text and slot behind an entry.
    static const Entry entries[kMenuEntries] = {
        {"查看/修改群资料", &MainWindow::LookAndAlterRoomInfo},
        {"修改自己的群名片", &MainWindow::AlterOwnRoomCard},
        {"修改群图标", &MainWindow::ChangeRoomIcon},
        {"邀请好友加群", &MainWindow::InviteUserJionRoom},
        {"成员管理", &MainWindow::RoomManager},
        {"升级该群", &MainWindow::UpgradeRoom},
        {"转让该群", &MainWindow::TranRoom},
        {"推广该群", &MainWindow::ExtendRoom},
        {"退出该群", &MainWindow::ExitRoom},
        {"禁言所有人", &MainWindow::ProhibitAllUser},
        {"禁言群员", &MainWindow::ProhibitRoomMen},
        {"禁言计划员", &MainWindow::ProhibitPlaner},
        {"禁言推广员", &MainWindow::ProhibitExtener},
        {"禁言管理员", &MainWindow::ProhibitAdminer},
        {"自动弹出消息", &MainWindow::AutoRecv},
        {"接受并提示", &MainWindow::RecvAndPro},
        {"仅显示条数", &MainWindow::OnlyShowNum},
        {"屏蔽群消息", &MainWindow::ShileRoomMsg},
    };
    for (int i = 0; i < kMenuEntries; ++i) {
        // Owned by the window, so the actions survive the short-lived menus that show them.
        m_actions[i] = new QAction(QString::fromUtf8(entries[i].text), this);
        connect(m_actions[i], &QAction::triggered, this, entries[i].slot);
    }
    m_actions[kUpgradeRoom]->setVisible(false); // no menu shows it
}

void MainWindow::BuildLayout()
{
    auto *topLayout = new QHBoxLayout(m_topWidget);
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addSpacing(5);
    topLayout->addWidget(m_roomPicture);
    topLayout->addSpacing(6);
    auto *titleLayout = new QHBoxLayout(m_titleBox);
    titleLayout->setSpacing(0);
    // The title box has a fixed width of 235, which keeps the notice beside it in place whatever
    // the length of the room name.
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_title);
    titleLayout->addSpacing(6);
    titleLayout->addWidget(m_level);
    titleLayout->addStretch();
    topLayout->addWidget(m_titleBox);
    topLayout->addWidget(m_pubTalkIcon);
    topLayout->addSpacing(11);
    topLayout->addWidget(&m_pubTalk);
    topLayout->addStretch();
    topLayout->addWidget(m_btnHelp);
    topLayout->addSpacing(7);
    topLayout->addWidget(m_btnMin);
    topLayout->addWidget(m_btnClose);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(m_recommend);
    left->addWidget(m_magicFace);

    auto *midLayout = new QVBoxLayout(m_midWidget);
    midLayout->setSpacing(0);
    midLayout->setContentsMargins(2, 0, 0, 0);
    midLayout->addWidget(m_flash);
    midLayout->addSpacing(6);
    midLayout->addWidget(m_roomChat);
    auto *centre = new QVBoxLayout;
    centre->setSpacing(0);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_midWidget);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->setContentsMargins(0, 0, 0, 20);
    right->addWidget(m_roomInfo);
    right->addWidget(m_managerTeam);
    auto *lineLayout = new QHBoxLayout;
    lineLayout->setSpacing(0);
    lineLayout->setContentsMargins(0, 10, 0, 5);
    lineLayout->addWidget(m_hLine);
    right->addLayout(lineLayout);
    // The stretch gives the member list the spare height of the column, below the room information
    // and the manager team.
    right->addWidget(m_usersList, 1);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->setContentsMargins(1, 0, 1, 0);
    middle->addLayout(left);
    // Spare width goes to the centre column with the video and the chat.
    middle->addLayout(centre, 1);
    middle->addLayout(right);

    auto *bottomLayout = new QHBoxLayout(m_bottomWidget);
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_btnSysMenu);
    bottomLayout->addSpacing(0);
    bottomLayout->addWidget(m_bottom);

    auto *main = new QVBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_topWidget);
    main->addLayout(middle, 1);
    main->addWidget(m_bottomWidget);
}

void MainWindow::SetBrimmleIcon()
{
    if (!m_roomPicture) {
        qWarning() << "RoomIconPrt is null";
        return;
    }
    m_roomPicture->SetRoomHeadPic(m_info.GetRoomHeadPic(), 36, 36, QColor(QStringLiteral("#b0b5b8")), 1);
    // Draws the new picture at once instead of waiting for the next pass of the event loop.
    m_roomPicture->repaint();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QPixmap(QStringLiteral(":/image/PublicImage/background.png"))));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(rect(), 2, 2, Qt::AbsoluteSize);
    painter.restore();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // Calls QWidget's handler directly, past CBaseWidget. QWidget ignores mouse events by default,
    // so they travel on to the outer window, which keeps the drag state. The release and move
    // handlers work the same way.
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

// ---- system menu ---------------------------------------------------------

MyMenu *MainWindow::BuildSysMainMenu()
{
    // The returned menu has no parent and belongs to the caller. The ban menu is its child and
    // goes with it, while the actions stay with the window.
    const QString style = QString::fromLatin1(kMenuStyle);
    auto *menu = new MyMenu(QString(), style, nullptr);
    menu->setObjectName(QStringLiteral("SyMenu"));
    auto *ban = new MyMenu(QStringLiteral("禁言"), style, menu);
    ban->setObjectName(QStringLiteral("ProhibitMenu"));
    ban->setFixedWidth(140);
    ban->setStyleSheet(ban->styleSheet() + MenuBorder("Prohibit.png"));
    for (MenuEntry e : {kBanAll, kBanMembers, kBanPlanners, kBanPromoters, kBanManagers})
        ban->addAction(m_actions[e]);
    // Shared actions keep their state from one menu to the next, so this one is switched off for
    // each new menu and on again only in the host's branch.
    m_actions[kBanAll]->setEnabled(false);

    const int role = m_info.GetUserRole();
    if (role == kRoleMember) {
        // Plain members get neither the ban menu nor the member management; the ban menu built
        // above stays an unused child.
        for (MenuEntry e : {kLookRoomInfo, kAlterOwnCard, kInviteFriends, kExitRoom})
            menu->addAction(m_actions[e]);
        // Each variant has a fixed size that goes with its border picture, so adding or removing
        // an entry means adapting the size too.
        menu->setFixedSize(160, 140);
        menu->setContentsMargins(0, 10, 0, 0);
        menu->setStyleSheet(menu->styleSheet() + MenuBorder("member.png"));
        return menu;
    }
    for (MenuEntry e : {kLookRoomInfo, kAlterOwnCard, kChangeIcon, kInviteFriends})
        menu->addAction(m_actions[e]);
    menu->addMenu(ban);
    menu->addAction(m_actions[kRoomManager]);
    // The host may ban everyone, so no permission word is looked up in this branch.
    if (role == kRoleHost) {
        menu->addAction(m_actions[kTranRoom]);
        menu->addAction(m_actions[kExitRoom]);
        menu->setFixedSize(160, 261);
        menu->setContentsMargins(0, 10, 0, 0);
        menu->setStyleSheet(menu->styleSheet() + MenuBorder("master.png"));
        m_actions[kBanAll]->setEnabled(true);
        // Upgrading is not offered, also not to a room of the top level.
        m_actions[kUpgradeRoom]->setEnabled(m_info.GetRoomLevel() != 5);
        m_actions[kUpgradeRoom]->setVisible(false);
        return menu;
    }
    menu->addAction(m_actions[kExitRoom]);
    menu->setFixedSize(160, 230);
    menu->setContentsMargins(0, 9, 0, 0);
    menu->setStyleSheet(menu->styleSheet() + MenuBorder("admin.png"));
    const auto canBan = [this](int r) { return (m_info.GetRoleTypeLimits(r).limits & kBanMembersBit) != 0; };
    // Without the ban bit in the user's own role the whole submenu is off, and the settings of the
    // single entries below have no effect.
    ban->setEnabled(canBan(role));
    // A role cannot ban its own kind, nor a role listed above it that holds the ban right itself.
    // Example: for a promoter (4), with a manager word of 4 and a planner word of 0, banning
    // managers is off, banning planners is on and banning promoters is off.
    switch (role) {
    case kRoleManager:
        m_actions[kBanManagers]->setEnabled(false);
        break;
    case kRolePlanner:
        m_actions[kBanManagers]->setEnabled(!canBan(kRoleManager));
        m_actions[kBanPlanners]->setEnabled(false);
        break;
    case kRolePromoter:
        m_actions[kBanManagers]->setEnabled(!canBan(kRoleManager));
        m_actions[kBanPlanners]->setEnabled(!canBan(kRolePlanner));
        m_actions[kBanPromoters]->setEnabled(false);
        break;
    default:
        break;
    }
    return menu;
}

void MainWindow::ShowSysMainMenu()
{
    // Owned here: RunMenu waits for the choice, and the menu is deleted on return.
    std::unique_ptr<MyMenu> menu(BuildSysMainMenu());
    // Right above the button, left-aligned with it.
    const QPoint at = m_btnSysMenu->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->height());
    // The chosen entry can be ignored, since its triggered signal is connected to the matching
    // slot. The fixed menu height makes the position exact: with the button's top at y 700, the
    // host's menu of 261 opens at y 439.
    m_prompts.RunMenu(*menu, at);
}

// ---- dialogs -------------------------------------------------------------

void MainWindow::RunRoomInfoDlg(int mode, int entry)
{
    // A guarded pointer, because the dialog may be deleted by other code while its modal loop
    // runs; a raw pointer would then dangle below.
    QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(mode, nullptr);
    InsertOpenDlg(kDlgRoomInfo, dialog);
    // The page is chosen before RunDialog, which does not return until the dialog is closed.
    // kNoEntry matches no branch and leaves the dialog as constructed.
    if (entry == CSetRoomInfoDlg::kEntryHome)
        dialog->GotoHomePage();
    else if (entry == CSetRoomInfoDlg::kEntryMembers)
        dialog->ShowMemberPage();
    else if (entry == CSetRoomInfoDlg::kEntryOwnCard)
        dialog->AlterOwnRoomCard();
    else if (entry == CSetRoomInfoDlg::kEntryLoadMembers)
        dialog->LoadMembersIfEmpty();
    m_prompts.RunDialog(*dialog);
    // Null means the dialog was deleted while it ran, so there is nothing left to delete.
    if (!dialog)
        return;
    // The entry is removed only if it still names this dialog; a later one registered under the
    // same key stays.
    if (OpenDlg(kDlgRoomInfo) == dialog)
        RemoveOpenDlg(kDlgRoomInfo);
    delete dialog.data();
}

void MainWindow::LookAndAlterRoomInfo()
{
    RunRoomInfoDlg(2, CSetRoomInfoDlg::kEntryHome);
}

void MainWindow::AlterOwnRoomCard()
{
    RunRoomInfoDlg(2, CSetRoomInfoDlg::kEntryOwnCard);
}

void MainWindow::RoomManager()
{
    RunRoomInfoDlg(2, CSetRoomInfoDlg::kNoEntry);
}

void MainWindow::HostAssignmentTheRoom(int roomId)
{
    // The parameter is there to fit the signal of the exit dialog; the id is not used.
    Q_UNUSED(roomId)
    RunRoomInfoDlg(1, CSetRoomInfoDlg::kEntryMembers);
}

void MainWindow::TranRoom()
{
    // Any number would do here, as the id is ignored.
    HostAssignmentTheRoom(0);
}

void MainWindow::ChangeRoomIcon()
{
    // Same lifetime handling as in RunRoomInfoDlg: guarded pointer, registration, modal run, then
    // removal and deletion only if the dialog still exists.
    QPointer<CChangeRoomPicDlg> dialog = new CChangeRoomPicDlg(m_info, nullptr);
    InsertOpenDlg(kDlgChangeRoomPic, dialog);
    m_prompts.RunDialog(*dialog);
    if (!dialog)
        return;
    if (OpenDlg(kDlgChangeRoomPic) == dialog)
        RemoveOpenDlg(kDlgChangeRoomPic);
    delete dialog.data();
}

void MainWindow::InviteUserJionRoom()
{
    // Not registered with InsertOpenDlg, so a stack object that ends with this call is enough.
    CAddRoomUserManagerDlg dialog(m_info, nullptr);
    m_prompts.RunDialog(dialog);
}

void MainWindow::UpgradeRoom()
{
    CRoomUpgradeDlg dialog;
    m_prompts.RunDialog(dialog);
}

void MainWindow::RunPrompt(const QString &title, const QString &text)
{
    m_prompts.ShowPrompt(title, text, 0);
}

void MainWindow::ExtendRoom()
{
    RunPrompt(QStringLiteral("推广该群"), QStringLiteral("此功能暂未实现"));
}

void MainWindow::AutoRecv()
{
    RunPrompt(QStringLiteral("自动弹出消息"), QStringLiteral("此功能暂未实现"));
}

void MainWindow::RecvAndPro()
{
    RunPrompt(QStringLiteral("接受并提示"), QStringLiteral("此功能暂未实现"));
}

void MainWindow::OnlyShowNum()
{
    RunPrompt(QStringLiteral("仅显示条数"), QStringLiteral("此功能暂未实现"));
}

void MainWindow::ShileRoomMsg()
{
    RunPrompt(QStringLiteral("屏蔽群消息"), QStringLiteral("此功能暂未实现"));
}

// ---- leaving the room ----------------------------------------------------

void MainWindow::ExitRoom()
{
    if (!m_bll)
        return;
    const bool host = m_info.GetUserRole() == kRoleHost;
    const QString text = host ? QStringLiteral("您当前无法退出群，如需退出，请转让当前群,然后退出本群！")
                              : QStringLiteral("您确定退出当前群！");
    // Only 1 means OK; any other result, such as closing the prompt, leaves everything as it was.
    if (m_prompts.ShowPrompt(QStringLiteral("提示"), text, 0) != 1)
        return;
    // A host cannot simply leave. For the host, OK opens a dialog that offers to dissolve the room
    // or hand it over.
    if (!host) {
        m_bll->SendExitRoomReq(); // its answer ends the program
        return;
    }
    // An exit dialog that is already open is restored and brought to the front, so there is at
    // most one.
    if (m_exitRoomDlg) {
        m_exitRoomDlg->showNormal();
        m_exitRoomDlg->raise();
        return;
    }
    m_exitRoomDlg = new CExitRoomDlg(nullptr);
    connect(m_exitRoomDlg, &CExitRoomDlg::DissMyRoom, this, &MainWindow::HostDissTheRoom);
    connect(m_exitRoomDlg, &CExitRoomDlg::AssignmentMyRoom, this, &MainWindow::HostAssignmentTheRoom);
    connect(m_exitRoomDlg, &CExitRoomDlg::CloseDlg, this, &MainWindow::HostCloseUI);
    // Shown without a modal loop, so this method returns while the dialog is open. The dialog has
    // no parent and is released by HostCloseUI or by the destructor.
    m_exitRoomDlg->show();
}

CExitRoomDlg *MainWindow::ExitRoomDlg() const
{
    return m_exitRoomDlg.data();
}

void MainWindow::HostDissTheRoom(int roomId)
{
    // Only sends the request, with the id the dialog reported; nothing in this window changes yet.
    CBuildMsgToSever::BuildDissolveBrimleReq(E_MODULE_BRIMLE, quint32(roomId), m_info.GetUserZqId());
}

void MainWindow::HostCloseUI()
{
    // Called from the dialog's own signal: it goes once control has left it.
    if (m_exitRoomDlg)
        m_exitRoomDlg->deleteLater();
    // Cleared now and not when the deferred deletion happens, so that a new ExitRoom in between
    // creates a fresh dialog instead of raising the dying one.
    m_exitRoomDlg = nullptr;
}

void MainWindow::CloseBrimle()
{
    // Reached from MainwindowBll's CloseWindow and from the outer window's CloseBrimle. The window
    // does not close itself, because going offline and ending the event loop belong to the outer
    // window.
    emit CloseClient();
}

// ---- bans ----------------------------------------------------------------

void MainWindow::ProhibitAllUser()
{
    // As in the four bans below, the member list does the work, so the system menu and the list
    // share one way of banning.
    if (m_usersList)
        m_usersList->RightMenuBanAllUser();
}

void MainWindow::ProhibitRoomMen()
{
    if (m_usersList)
        m_usersList->RightMenuBanMember();
}

void MainWindow::ProhibitPlaner()
{
    if (m_usersList)
        m_usersList->RightMenuBanPlaner();
}

void MainWindow::ProhibitExtener()
{
    if (m_usersList)
        m_usersList->RightMenuBanExtender();
}

void MainWindow::ProhibitAdminer()
{
    if (m_usersList)
        m_usersList->RightMenuBanAdminer();
}

// ---- title ---------------------------------------------------------------

void MainWindow::SetTitleText(bool elide)
{
    const QString name = m_info.GetRoomName();
    const QFontMetrics metrics(m_title->font());
    m_title->setTextFormat(Qt::PlainText);
    // A name exactly kTitleWidth pixels wide still fits and stays uncut. With elide false the full
    // name is set whatever its width.
    if (elide && metrics.horizontalAdvance(name) > kTitleWidth) {
        // The tool tip carries the full name only when the label is cut. It has no text format
        // setting like the label's, so the name has to be made literal by hand.
        m_title->setToolTip(WidgetKit::LiteralText(name));
        m_title->setText(metrics.elidedText(name, Qt::ElideRight, kTitleWidth));
    } else {
        m_title->setToolTip(QString());
        m_title->setText(name);
    }
}

// ---- public notices ------------------------------------------------------

void MainWindow::ShowNextPubTalk()
{
    // An empty list ends the rotation; the label keeps its last text.
    if (m_pubTalks.isEmpty()) {
        m_pubTalkTimer->stop();
        return;
    }
    // The list may have shrunk under the index: the rotation starts over rather than stopping.
    if (m_pubTalkIndex < 0 || m_pubTalkIndex >= m_pubTalks.size())
        m_pubTalkIndex = 0;
    const QString text = m_pubTalks.at(m_pubTalkIndex);
    m_pubTalk.SetPubTalkText(text);
    m_pubTalk.setToolTip(WidgetKit::LiteralText(text));
    // The index already points to the next text when this returns: with three notices it runs 0,
    // 1, 2, 0.
    if (++m_pubTalkIndex >= m_pubTalks.size())
        m_pubTalkIndex = 0;
}

void MainWindow::PubTalkdAnimation()
{
    // Scrolling has to stop first, or it would run against the drop of the label. It starts again
    // in SetPubTalkSollAnimation once the drop has finished.
    m_pubTalk.StopPubTalkSoll();
    // Created on first use and then kept, so the finished signal is connected only once.
    if (!m_pubTalkAnimation) {
        m_pubTalkAnimation = new QPropertyAnimation(&m_pubTalk, "geometry", this);
        m_pubTalkAnimation->setDuration(m_timings.pubTalkDropMs);
        connect(m_pubTalkAnimation, &QPropertyAnimation::finished, this,
                &MainWindow::SetPubTalkSollAnimation);
    }
    // If the previous drop is still running, it is cut off and the new one begins from the top.
    m_pubTalkAnimation->stop();
    const int x = m_pubTalk.x();
    // The label keeps its column and falls from y -20, above the edge of the top bar, to y 12. The
    // x is read anew on each run, so a shift made by the layout is respected.
    m_pubTalkAnimation->setStartValue(QRect(x, -20, 0, 0));
    m_pubTalkAnimation->setEndValue(QRect(x, 12, 0, 0));
    m_pubTalkAnimation->start();
}

void MainWindow::ShowPubTalk()
{
    // The text changes before the label drops in. The call also stops the timer when the list is
    // empty, in which case nothing is animated.
    ShowNextPubTalk();
    if (!m_pubTalks.isEmpty())
        PubTalkdAnimation();
}

void MainWindow::SetPubTalkSollAnimation()
{
    m_pubTalk.StartPubTalkSollIfLong();
}

void MainWindow::SaveSendPubTalkList()
{
    // Takes the text from the room record, so the new notice must be stored there before this is
    // called.
    m_pubTalks.append(m_info.GetNoticeText());
    // Keeps at most three: A, B, C plus D becomes B, C, D. The index is then 2, so the next tick
    // shows the text just added.
    if (m_pubTalks.size() > 3)
        m_pubTalks.removeFirst();
    if (m_pubTalks.size() > 1)
        m_pubTalkTimer->start(m_timings.pubTalkRotateMs);
    m_pubTalkIndex = m_pubTalks.size() - 1;
}

void MainWindow::PubTalkSaveMsg(const QStringList &talks)
{
    // An empty answer leaves the present notices and their timer alone.
    if (talks.isEmpty())
        return;
    // The newest three; the first is the current notice.
    m_pubTalks = talks.mid(0, 3);
    // A single notice needs no rotation. Starting a running timer again restarts its interval, so
    // the text set below gets its full time.
    if (m_pubTalks.size() == 1)
        m_pubTalkTimer->stop();
    else
        m_pubTalkTimer->start(m_timings.pubTalkRotateMs);
    m_info.SetNoticeText(talks.first());
    // Shown at once, without the drop animation that the timer's ticks use.
    ShowNextPubTalk();
}

// ---- help hint -----------------------------------------------------------

QString MainWindow::HelpMarkerPath() const
{
    const QString folder = m_info.GetUserFilesPath();
    // An empty path stands for a missing user folder; HideLabHelp tests for it before writing.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/RoomHelp.txt");
}

QString MainWindow::HelpUrl()
{
    return QLatin1String(Utility::kMakerWebSite) + QStringLiteral("/NewsDetails/Index?i=24");
}

void MainWindow::ShowHelpLabel()
{
    m_labHelp->move(width() - kHelpX, kHelpY);
    m_labHelp->show();
    // The panels are siblings of the bubble, so it has to be raised to lie above them.
    m_labHelp->raise();
}

void MainWindow::SetHelpLabIsShow()
{
    // The help button is a toggle. Unlike HideLabHelp, hiding the bubble here writes no marker, so
    // the hint comes back at the next start.
    if (m_labHelp->isVisible())
        m_labHelp->hide();
    else
        ShowHelpLabel();
}

void MainWindow::HideLabHelp()
{
    m_labHelp->hide();
    const QString path = HelpMarkerPath();
    // The existence of the file is what the constructor checks; its text is for a reader who opens
    // it. An existing marker is left untouched.
    if (!path.isEmpty() && !QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        QTextStream stream(&file);
        // Has to be set before the first write, because the text is Chinese and the locale's codec
        // may not be able to encode it.
        stream.setCodec("UTF-8");
        stream << QStringLiteral("有关使用Brimle技巧，请访问：") << HelpUrl();
    }
    DesktopPlatform::Current().OpenUrl(QUrl(HelpUrl()));
}

} // namespace ZqBrimle
