// The room chat window's commands: the room menu and its actions, inviting
// friends, the receive mode, the lottery tool buttons, the screen shot and
// the downloaded pictures.

#include "roomchatdialog.h"

#include "creatroomdlg.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/headpiclabel.h"
#include "WidgetKit/literaltext.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/screenshot.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/widgethelpers.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QUrl>

namespace {

constexpr int kRoleMaster = 0;
constexpr int kRoleManager = 1;
constexpr int kRoleMember = 2;
// The name field runs from byte 24 to byte 279, so a body needs at least 280 bytes to hold it
// whole.
constexpr int kPictureNameAt = 24;
constexpr int kPictureNameBytes = 256;
const char kComingSoon[] = "该功能即将上线，敬请期待！";

} // namespace

// ---- Room menu ----------------------------------------------------------------------------

QList<QAction *> RoomChatDialog::RoomMenuActions()
{
    // The menu is built afresh from the current role, which can change while the window is open.
    // m_roomActions is read by position, so its order matters: a master gets 0, 1, the receive
    // submenu, 2, 3 and 4, a manager the same without 3, a plain member neither 2 nor 3.
    const int role = m_room.nRole;
    // An unknown role gives an empty list, which RoomSet takes as the sign to show no menu.
    if (role < kRoleMaster || role > kRoleMember)
        return {};
    // The actions must exist by now: value(0) would give null on an empty list.
    QAction *info = m_roomActions.value(0);
    info->setText(role == kRoleMember ? QStringLiteral("查看群资料") : QStringLiteral("查看/修改群资料"));
    QList<QAction *> actions{info, m_roomActions.value(1), m_recvMenu->menuAction()};
    if (role != kRoleMember)
        actions << m_roomActions.value(2);
    if (role == kRoleMaster)
        actions << m_roomActions.value(3);
    actions << m_roomActions.value(4);
    return actions;
}

void RoomChatDialog::RoomSet()
{
    const QList<QAction *> actions = RoomMenuActions();
    if (actions.isEmpty()) {
        qWarning() << "iRole is Error";
        return;
    }
    auto *button = findChild<QPushButton *>(QStringLiteral("btnTopRecvSet"));
    RunMenu(actions, button->mapToGlobal(QPoint(0, button->height() + 2)));
}

void RoomChatDialog::SeeRoomInfo()
{
    if (IsOnLineOrNotify(QStringLiteral("查看群资料"),
                         QStringLiteral("您当前处于离线状态，请上线后进行查看群资料操作！")))
        OpenRoomMemManage(0, 0);
}

void RoomChatDialog::ModSelfInfo()
{
    if (IsOnLineOrNotify(QStringLiteral("修改名片"),
                         QStringLiteral("您当前处于离线状态，请上线后进行修改名片操作！")))
        OpenRoomMemManage(0, 1);
}

// The role is tested when the command runs, not just when the menu is built, as it may have
// changed in between. The offline notice comes first, whatever the role.
void RoomChatDialog::ManageUsers()
{
    if (!IsOnLineOrNotify(QStringLiteral("管理成员"),
                          QStringLiteral("您当前处于离线状态，请上线后进行管理成员操作！")))
        return;
    if ((m_room.nRole == kRoleMaster || m_room.nRole == kRoleManager) && m_mainWindow)
        OpenRoomMemManage(0, 1);
    else
        qWarning() << "Role is Error";
}

// Stricter than ManageUsers: a manager is turned away too, with a log line and no notice.
void RoomChatDialog::AssignmentRoom()
{
    if (!IsOnLineOrNotify(QString(), QStringLiteral("您当前处于离线状态，请上线后进行转让群操作！")))
        return;
    if (m_room.nRole == kRoleMaster)
        OpenRoomMemManage(1, 1);
    else
        qWarning() << "Role is Error";
}

void RoomChatDialog::DismissRoom()
{
    if (!IsOnLineOrNotify(QStringLiteral("退出群"), QStringLiteral("您当前处于离线状态，不能进行退出群操作")))
        return;
    if (m_mainWindow)
        m_mainWindow->ExitRoomByUser(m_room.nRoomId);
}

void RoomChatDialog::CheckRoomInformation()
{
    if (m_headLabel)
        m_headLabel->clearFocus();
    if (IsOnLineOrNotify(QString(), QStringLiteral("您当前处于离线状态，请上线后查看群资料！")))
        OpenRoomMemManage(0, 0);
}

// ---- Inviting friends ---------------------------------------------------------------------

void RoomChatDialog::AddMember()
{
    if (!IsOnLineOrNotify(QStringLiteral("邀请好友"),
                          QStringLiteral("您当前处于离线状态，不能邀请好友加群！")))
        return;
    if (m_room.nRole != kRoleMaster && m_room.nRole != kRoleManager) {
        qWarning() << "Not Admin and Not Master";
        return;
    }
    if (!m_mainWindow)
        return;
    // One wizard at a time: while m_inviteDlg points to one, it is brought back, also from a
    // minimised state, instead of being built again.
    if (m_inviteDlg) {
        m_inviteDlg->showNormal();
    } else {
        auto *wizard = new CreatRoomDlg(m_mainWindow.data(), this, nullptr);
        m_inviteDlg = wizard;
        connect(wizard, &CreatRoomDlg::SignalCloseCreatRoomDlg, this,
                &RoomChatDialog::OnBtnCloseInviteFriends);
        connect(wizard, &CreatRoomDlg::SignalInviteFriendsMsg, this, &RoomChatDialog::SlotInviteFriendsMsg);
        // The page, the room id and the name are set before show(), so the wizard appears with
        // them in place.
        wizard->ShowInvitePage();
        wizard->SetInviteRoomId(m_room.nRoomId);
        wizard->SetInviteRoomName(fixedfield::Utf8(m_room.szRoomName));
        wizard->show();
    }
    m_inviteDlg->activateWindow();
    m_inviteDlg->setFocus(Qt::ActiveWindowFocusReason);
}

CreatRoomDlg *RoomChatDialog::InviteWizard() const
{
    return m_inviteDlg.data();
}

void RoomChatDialog::OnBtnCloseInviteFriends()
{
    // Reached from the wizard's own close: it goes once control is back in the event loop.
    if (CreatRoomDlg *wizard = m_inviteDlg.data()) {
        // Cleared before the deletion takes effect: an AddMember in the meantime makes a new
        // wizard instead of showing one that is about to go.
        m_inviteDlg.clear();
        wizard->deleteLater();
    }
}

void RoomChatDialog::SlotInviteFriendsMsg()
{
    if (!m_chatView)
        return;
    m_chatView->append(setChatHeadText(QStringLiteral(" \n您的好友请求已经发送成功，请等候好友验证！"),
                                       QString(), QStringLiteral("#c5c5c5"), QStringLiteral("#000000"),
                                       QStringLiteral("微软雅黑"), 10, 10));
}

void RoomChatDialog::DlgMoreSet()
{
    // Missing login data counts as offline, and testing it first keeps the status call off a null
    // pointer.
    const bool offline = !g_LoginUserConfig ||
                         g_LoginUserConfig->GetUserBascInfo()->GetStatus() == UserBascInfo::kStatusOffline;
    if (offline)
        ShowSystemNotice(QStringLiteral("请上线后再进行更多设置！"));
    else if (m_mainWindow)
        m_mainWindow->ShowSysSettingDlg();
}

// ---- Receive mode -------------------------------------------------------------------------

QString RoomChatDialog::MidSetStyle(int mode)
{
    // The names stand for the normal, hover and pressed look. These are the defaults, used for
    // modes 1 and 2 and for other values except 0 and 3.
    QStringList names{QStringLiteral("recvtype.png"), QStringLiteral("recvtypeh.png"),
                      QStringLiteral("recvtypep.png")};
    if (mode == 0)
        names = QStringList{QStringLiteral("normal.png"), QStringLiteral("normalh.png"),
                            QStringLiteral("normalp.png")};
    else if (mode == 3)
        names = QStringList{QStringLiteral("Shidld.png"), QStringLiteral("Shieldpich.png"),
                            QStringLiteral("Shieldpicp.png")};
    const QString rule = QStringLiteral("#btnMidSet%1{border-image: url(:/images/chatimages/%2)}");
    // Mode 0 gives #btnMidSet{border-image: url(:/images/chatimages/normal.png)} first, then the
    // ::hover rule with normalh.png and the ::pressed rule with normalp.png. The spaces between
    // the rules have no meaning in a style sheet.
    return rule.arg(QString(), names.at(0)) + QString(49, QLatin1Char(' ')) +
           rule.arg(QStringLiteral("::hover"), names.at(1)) + QString(49, QLatin1Char(' ')) +
           rule.arg(QStringLiteral("::pressed"), names.at(2));
}

void RoomChatDialog::PicState(int mode)
{
    if (auto *button = findChild<QPushButton *>(QStringLiteral("btnMidSet")))
        button->setStyleSheet(MidSetStyle(mode));
}

void RoomChatDialog::ChooseRecvMode(int mode)
{
    // Choosing the current mode again stops here, so nothing is set or saved twice. Otherwise this
    // window takes the mode first, then the main window saves it under the room's id.
    if (m_room.nRecvMode == mode)
        return;
    SetRecvType(mode, true);
    if (m_mainWindow)
        m_mainWindow->SaveReciveMsgState(mode, m_room.nRoomId);
}

// The four commands from here to ShieldMsgPrompt differ in the mode number alone: 2 here, then 0,
// 1 and 3.
void RoomChatDialog::AutoMsgDlg()
{
    ChooseRecvMode(2);
}

void RoomChatDialog::RecvPromptMsg()
{
    ChooseRecvMode(0);
}

void RoomChatDialog::OnlyShowNum()
{
    ChooseRecvMode(1);
}

void RoomChatDialog::ShieldMsgPrompt()
{
    ChooseRecvMode(3);
}

void RoomChatDialog::OnBtnMidSet()
{
    auto *button = findChild<QPushButton *>(QStringLiteral("btnMidSet"));
    // The point is relative to the button, but its height comes from m_wbMiddle: the menu opens at
    // the button's left edge, 13 pixels less than that widget's height down.
    RunMenu(m_recvActions, button->mapToGlobal(QPoint(0, m_wbMiddle->height() - 13)));
}

// ---- Lottery tool buttons -----------------------------------------------------------------

void RoomChatDialog::onbtnwinCheckClicked()
{
    if (m_mainWindow)
        m_mainWindow->OnBtnWinCheck();
}

void RoomChatDialog::onbtnmoreInClicked()
{
    if (m_mainWindow)
        m_mainWindow->on_btnmoreIn_clicked();
}

void RoomChatDialog::onbtnhistoryNumClicked()
{
    if (m_mainWindow)
        m_mainWindow->on_btnhistoryNum_clicked();
}

void RoomChatDialog::onbtnkillNumClicked()
{
    if (m_mainWindow)
        m_mainWindow->on_btnkillNum_clicked();
}

void RoomChatDialog::onbtnCalcNumClicked()
{
    ShowSystemNotice(QString::fromUtf8(kComingSoon));
}

void RoomChatDialog::onbtnhistoryOrderClicked()
{
    ShowSystemNotice(QString::fromUtf8(kComingSoon));
}

void RoomChatDialog::onbtnFileTransClicked() {}

void RoomChatDialog::onbtnVipRuleWbClicked() {}

// ---- Screen shot and pictures -------------------------------------------------------------

bool RoomChatDialog::RunScreenShot()
{
    // exec() runs a nested event loop, in which this window may be deleted and take the shot, its
    // child, with it. The QPointer is then null, and deleting null does nothing. No member is
    // touched after exec(), so the result can still be returned.
    QPointer<ScreenShot> shot(new ScreenShot(this));
    const int result = shot->exec();
    delete shot.data();
    return result == QDialog::Accepted;
}

void RoomChatDialog::onbtnScreenShortClicked()
{
    // This window may be gone when RunScreenShot returns, so self is tested before a member is
    // used.
    QPointer<RoomChatDialog> self(this);
    const bool taken = RunScreenShot();
    if (!self || !taken)
        return;
    const QImage image = QApplication::clipboard()->image();
    if (!image.isNull())
        textBorsewrPastImage(image);
}

void RoomChatDialog::InsertDownloadedPicture(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(kPictureNameAt, kPictureNameBytes)) {
        qWarning().noquote()
            << QStringLiteral("InsertDownloadedPicture: body of %1 bytes dropped").arg(body.size());
        return;
    }
    const QString name = reader.Utf8Field(kPictureNameAt, kPictureNameBytes);
    // Stays empty when the name is refused, no picture folder is set or the file is not on disk;
    // the image tag at the end then has an empty source.
    QString path;
    // Only a plain file name counts: the folder is always the user's own picture folder.
    const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                       !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
    if (!plain)
        qWarning().noquote()
            << QStringLiteral("InsertDownloadedPicture: \"%1\" is no plain file name").arg(name);
    else if (g_LoginUserConfig && !g_LoginUserConfig->GetClientImagePath().isEmpty())
        path = QDir(g_LoginUserConfig->GetClientImagePath()).filePath(name);
    if (!path.isEmpty() && !QFileInfo::exists(path))
        path.clear();
    // Four characters can hold ".gif" only as the whole ending, so this tests how the path ends:
    // a.GIF counts, a.gif.png does not.
    if (path.right(4).contains(QLatin1String(".gif"), Qt::CaseInsensitive))
        m_input->addAnimation(QUrl(path), path);
    // In double quotes, where the reader decodes entities: a quote in a file
    // name stays in the source instead of ending it and adding attributes.
    m_input->append(QStringLiteral("<img src= \"%1\"/>").arg(WidgetKit::EscapeHtml(path)));
}

// ---- Resizing -----------------------------------------------------------------------------

void RoomChatDialog::resizeEvent(QResizeEvent *event)
{
    // Keeps the newest messages in view when a new size changes the height or the line wrapping.
    if (m_chatView)
        m_chatView->verticalScrollBar()->setValue(m_chatView->verticalScrollBar()->maximum());
    // The flag falls only once there is a splitter, so earlier resizes do not use up the one-time
    // layout. Later ones do not set the pane sizes here again.
    if (m_firstResize && m_splitter) {
        // Every pane at its least height: the room's messages take the rest.
        m_splitter->setSizes({0});
        m_firstResize = false;
    }
    if (m_history)
        m_history->initDialog(this, kMinWidth, kMemberColumnWidth);
    setRoomName(QString(), kRoomNameWidth);
    BaseDialog::resizeEvent(event);
}
