// The room tree's right-click menu, the room session menu and the commands
// behind them: member management, leaving, the owner's exit with
// dissolving and handing over, the remark name, the receive modes and the
// room-creation wizard.
//
// Dialogs run nested event loops in which the room list may change; the
// commands keep the room id across exec() and look the room up again.

#include "qtreewidgetown.h"

#include "mainwindow.h"

#include "BaseClass/bytereader.h"
#include "WidgetKit/mymenu.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/widgethelpers.h"
#include "chat/createnewgroup.h"
#include "chat/widgetplacement.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "rooms/cexitroom.h"
#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"
#include "rooms/roommanageparam.h"
#include "rooms/roommemmanage.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QIcon>
#include <QPointer>

namespace {

// The room actions, in the order they are made.
enum RoomActionIndex
{
    // These values are positions in m_roomActions and must keep the order of the entries table in
    // CreateRoomActions. The receive actions do not follow the order of their modes;
    // MarkRecvAction holds the mapping.
    ActManage = 0,
    ActExit,
    ActAddRoomGroup,
    ActMoveRoomGroup,
    ActDelRoomGroup,
    ActRename,
    ActRecvPrompt, // mode 0
    ActRecvPopUp,  // mode 2
    ActRecvCount,  // mode 1
    ActRecvShield, // mode 3
    ActSendMsg,
    ActOpenBrimle,
    ActRaiseBrimle
};

// The three roles a room record may carry, from 0 to 2. The menus refuse any other value.
constexpr int kRoleOwner = 0;
constexpr int kRoleManager = 1;
constexpr int kRoleMember = 2;
constexpr int kStatusOffline = 2;
constexpr int kGroupRowWidth = 45;
constexpr int kGroupRowHeight = 25;
const char *const kMarkPicture = ":/images/mainimage/xz.png";

} // namespace

// The windows may have been made without a parent, so they are deleted here. For one that has
// already gone, data() gives null and the delete does nothing.
QTreeWidgetOwn::RoomWindows::~RoomWindows()
{
    delete memManage.data();
    delete exitRoom.data();
    delete createRoom.data();
}

// Null while no member management window is open, so callers must test the result.
RoomMemManage *QTreeWidgetOwn::MemberManager() const
{
    return m_memManage.data();
}

// Null while the room wizard is closed.
CreatRoomDlg *QTreeWidgetOwn::RoomWizard() const
{
    return m_createRoomDlg.data();
}

// Makes the shared room actions once, with the tree as parent; the menus merely borrow them. An
// entry with a null slot is connected separately.
void QTreeWidgetOwn::CreateRoomActions()
{
    struct Entry
    {
        const char *text;
        void (QTreeWidgetOwn::*slot)();
    };
    const Entry entries[] = {{"成员管理", &QTreeWidgetOwn::ManagerRoom},
                             {"退出该群", &QTreeWidgetOwn::UserExitRoom},
                             {"添加群组", &QTreeWidgetOwn::addRoomGroup},
                             {"移动群组", &QTreeWidgetOwn::moveGroup},
                             {"删除群组", &QTreeWidgetOwn::delRoomGroup},
                             {"修改备注名称", &QTreeWidgetOwn::alterRoomName},
                             {"接收并提示消息", &QTreeWidgetOwn::normalRecive},
                             {"自动弹出消息", &QTreeWidgetOwn::reciveAndPrompt},
                             {"仅显示条数", &QTreeWidgetOwn::unTextAndShowNum},
                             {"屏蔽群消息提示", &QTreeWidgetOwn::shieldGroupMsg},
                             {"发送群消息", &QTreeWidgetOwn::SendRoomMsgByMenu},
                             {"打开Brimle", nullptr},
                             {"升级到...", &QTreeWidgetOwn::RaiseBrimle}};
    for (const Entry &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.text), this);
        if (entry.slot)
            connect(action, &QAction::triggered, this, entry.slot);
        m_roomActions << action;
    }
    // A starting icon for mode 0. MarkRecvAction later overwrites or clears it.
    m_roomActions.at(ActRecvPrompt)->setIcon(QIcon(QStringLiteral(":/images/chat/state/2z.png")));
    // A Brimle room opens through the main window, which starts the program for it.
    connect(m_roomActions.at(ActOpenBrimle), &QAction::triggered, this, [this]() {
        // The room is read when the action fires and not when it is connected, so the command
        // follows whichever room a menu last made current.
        if (m_owner)
            m_owner->showCurRoomChats(QString::number(m_currentRoomId), true);
    });
}

// ---- Menus --------------------------------------------------------------------

void QTreeWidgetOwn::RightRoomMenu(QPoint point)
{
    if (!m_rightPress)
        return;
    QTreeWidgetItem *item = itemAt(point);
    // Stored even when it is null or a group row, so that a later command cannot act on the row of
    // an earlier click. The current room id changes further down, for room rows alone.
    m_currentItem = item;
    if (!item || !item->parent())
        return;
    m_currentRoomId = item->data(0, RoleId).toInt();
    // A room the main window does not know gets the ordinary member's menu.
    _STROOMINFOOFUSER_RESP_ room;
    GetRoomInfo(m_currentRoomId, room);
    RightRoomShowMenu(e_RoomLevel(room.nRoomLevel), room.nRole);
}

// The level decides first: a room above the ordinary level offers nothing but opening Brimle. For
// an ordinary room the role then selects the entries. Works on m_currentRoomId, which the caller
// must have set.
void QTreeWidgetOwn::RightRoomShowMenu(e_RoomLevel level, int role)
{
    if (level == RoomLevelNone)
        return;
    MyMenu menu;
    MyMenu recvMenu(QString::fromUtf8("群消息设置"), this);
    if (level != RoomLevelOrdinary) {
        menu.addAction(RoomAction(ActOpenBrimle));
        menu.exec(QCursor::pos());
        return;
    }
    menu.addAction(RoomAction(ActSendMsg));
    // Owners and managers may both manage members and leave; a plain member may just leave.
    if (role == kRoleOwner || role == kRoleManager) {
        menu.addAction(RoomAction(ActManage));
        menu.addAction(RoomAction(ActExit));
    } else if (role == kRoleMember) {
        menu.addAction(RoomAction(ActExit));
    } else {
        // The return comes before exec(), so with an unknown role no menu appears, although one
        // entry has been added already.
        qWarning() << "RightMenu Role Is Error";
        return;
    }
    menu.addAction(RoomAction(ActRename));
    recvMenu.addAction(RoomAction(ActRecvPopUp));
    recvMenu.addAction(RoomAction(ActRecvPrompt));
    recvMenu.addAction(RoomAction(ActRecvCount));
    recvMenu.addAction(RoomAction(ActRecvShield));
    menu.addMenu(&recvMenu);
    // Upgrading a room is offered to its owner alone.
    if (role == kRoleOwner)
        menu.addAction(RoomAction(ActRaiseBrimle));
    // The receive actions are shared by all rooms, so their icons still show the mode of the room
    // looked at before. They must be marked anew before the menu opens.
    MarkRecvMode(m_currentRoomId);
    menu.exec(QCursor::pos());
}

// The same kind of menu for an entry of the session list, where type 0 stands for a room. It goes
// by the role alone and has no Brimle entries. A room without a record, or without a row under a
// group, gets no menu.
void QTreeWidgetOwn::RoomSessionMenu(int type, QString roomIdText)
{
    if (type != 0 || !m_owner) {
        qWarning() << "Session iType is Error or MainwindowPointer is NULL";
        return;
    }
    // Text that is not a number becomes 0 and then has to pass the lookup like any other id.
    const int roomId = roomIdText.toInt();
    m_currentRoomId = roomId;
    _STROOMINFOOFUSER_RESP_ room;
    if (!GetRoomInfo(roomId, room)) {
        qWarning() << "RoomInfo Is No Exist";
        return;
    }
    // Cleared before the row is looked up: if none is found, the row commands see null and stop
    // instead of acting on the previous room's row.
    m_currentItem = nullptr;
    QTreeWidgetItem *row = GetRoomItem(roomId);
    if (!row || !row->parent()) {
        qWarning().noquote() << QStringLiteral("RoomTreeList Is NOEXIST ROOMID ") + roomIdText;
        return;
    }
    m_currentItem = row;
    // The role is checked in full here, which is why the exit entry below can be added without a
    // test.
    if (room.nRole < kRoleOwner || room.nRole > kRoleMember) {
        qWarning() << "RightMenu Role Is Error";
        return;
    }
    MyMenu menu;
    MyMenu recvMenu(QString::fromUtf8("群消息设置"), this);
    menu.addAction(RoomAction(ActSendMsg));
    if (room.nRole == kRoleOwner || room.nRole == kRoleManager)
        menu.addAction(RoomAction(ActManage));
    menu.addAction(RoomAction(ActExit));
    menu.addAction(RoomAction(ActRename));
    recvMenu.addAction(RoomAction(ActRecvPopUp));
    recvMenu.addAction(RoomAction(ActRecvPrompt));
    recvMenu.addAction(RoomAction(ActRecvCount));
    recvMenu.addAction(RoomAction(ActRecvShield));
    menu.addMenu(&recvMenu);
    MarkRecvMode(roomId);
    menu.exec(QCursor::pos());
}

// ---- Receive modes ------------------------------------------------------------

void QTreeWidgetOwn::MarkRecvMode(int roomId)
{
    // Without a main window the room is shown in mode 0, prompt on message.
    MarkRecvAction(m_owner ? m_owner->InitReciveMsgState(roomId) : 0);
}

// Puts the mark on the action of the given mode and takes it off the other three, so exactly one
// is marked. The array index is the mode: mode 1 leads to ActRecvCount and mode 2 to ActRecvPopUp,
// the reverse of their order in the enum.
void QTreeWidgetOwn::MarkRecvAction(int mode)
{
    const int byMode[] = {ActRecvPrompt, ActRecvCount, ActRecvPopUp, ActRecvShield};
    // A mode outside 0 to 3 leaves the marks as they are and keeps the array index in range.
    if (mode < 0 || mode > 3)
        return;
    for (int i = 0; i < 4; ++i) {
        if (QAction *action = RoomAction(byMode[i]))
            action->setIcon(i == mode ? QIcon(QLatin1String(kMarkPicture)) : QIcon());
    }
}

// Changes the mode of the current room: first the mark in the menu, then the room's chat, then the
// saved setting. When offline it returns before the mark moves, so the menu goes on showing the
// mode in force.
void QTreeWidgetOwn::SetRecvMode(int mode)
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再设置群消息提示类型！")))
        return;
    MarkRecvAction(mode);
    if (!m_owner)
        return;
    m_owner->SetRoomChatRecvMode(m_currentRoomId, mode);
    m_owner->SaveReciveMsgState(mode, m_currentRoomId);
}

// The triggered signal carries no mode, so this slot and the three after it each pass their own
// fixed number.
void QTreeWidgetOwn::normalRecive()
{
    SetRecvMode(0);
}

void QTreeWidgetOwn::unTextAndShowNum()
{
    SetRecvMode(1);
}

void QTreeWidgetOwn::reciveAndPrompt()
{
    SetRecvMode(2);
}

void QTreeWidgetOwn::shieldGroupMsg()
{
    SetRecvMode(3);
}

// ---- Chat window and member management ----------------------------------------

void QTreeWidgetOwn::SendRoomMsgByMenu()
{
    if (!m_currentItem || !m_owner) {
        qWarning() << "rightMenu SendMsg Error, Item is NULL";
        return;
    }
    // The room comes from the clicked row and not from m_currentRoomId. The id is passed as
    // decimal text, the form in which chat windows are looked up in this class.
    m_owner->showCurRoomChats(QString::number(m_currentItem->data(0, RoleId).toInt()), true);
}

// Opens the window in its ordinary mode. An offline user gets a titled notice and no window.
void QTreeWidgetOwn::ManagerRoom()
{
    if (!IsOnLineOrNotify(QString::fromUtf8("成员管理"),
                          QString::fromUtf8("您当前处于离线状态，不能打开管理界面！")))
        return;
    if (!m_owner)
        return;
    OpenRoomMemManage(false);
}

// Reached from the owner's exit window. The given id is merely compared and logged; the window
// opens for m_currentRoomId, which MasterExitRoom sets to the same room before it shows the
// dialog.
void QTreeWidgetOwn::AssignmentMyRoom(int roomId)
{
    if (!IsOnLineOrNotify(QString::fromUtf8("成员管理"),
                          QString::fromUtf8("您当前处于离线状态，无法操作转让群！")))
        return;
    if (!m_owner)
        return;
    if (roomId != m_currentRoomId)
        qWarning().noquote() << QStringLiteral("AssignmentMyRoom: room %1 asked, current room %2")
                                    .arg(roomId)
                                    .arg(m_currentRoomId);
    OpenRoomMemManage(true);
}

// At most one management window exists at a time, and one already open is restored and brought to
// the front. Otherwise the requests go out, the room's record is copied into the parameters and
// the window is made. handOver selects the mode for passing the room on.
void QTreeWidgetOwn::OpenRoomMemManage(bool handOver)
{
    if (m_memManage) {
        m_memManage->showNormal();
        m_memManage->setFocus();
        m_memManage->activateWindow();
        return;
    }
    _STROOMINFOOFUSER_RESP_ room;
    // The record must exist, since its fields fill the window; without it nothing is requested.
    if (!GetRoomInfo(m_currentRoomId, room)) {
        qWarning() << "RoomInfo Is No Exist";
        return;
    }
    const quint32 roomId = quint32(m_currentRoomId);
    // Sent straight in this order: the answers fill the window once it is open.
    CBuildMessage::BuildGetRoomUserList(LoginUserConfig::CurrentAccountId(), roomId, 0);
    CBuildMessage::BuildGetRoomSetting(LoginUserConfig::CurrentAccountId(), roomId);
    CBuildMessage::BuildGetRoomManager(LoginUserConfig::CurrentAccountId(), roomId);

    RoomManageParam param;
    param.roomId = m_currentRoomId;
    param.roomNumber = room.nRoomNum;
    param.headPic = room.nHeadPic;
    param.role = room.nRole;
    param.roomType = room.nRoomType;
    param.roomName = fixedfield::Utf8(room.szRoomName);
    param.page = 1;
    param.level = room.nRoomLevel;

    // In hand-over mode the tree is the parent and the window goes with it. Otherwise the window
    // stands alone, and RoomWindows deletes it if it is still open at the end.
    auto *manager = new RoomMemManage(handOver ? this : nullptr);
    m_memManage = manager;
    connect(manager, &RoomMemManage::CloseRoomMemManage, this, &QTreeWidgetOwn::OnCloseRoomUserManage);
    // Hand-over shows the window first and fills it afterwards. The ordinary mode fills it first
    // and then shows it and brings it to the front.
    if (handOver)
        manager->show();
    manager->InitRoomHomePage(&param, m_owner);
    // The first argument is 1 when the room is to be handed over and 0 for ordinary management.
    manager->SetUserRole(handOver ? 1 : 0, 0);
    manager->SetRoomIntroduce(fixedfield::Utf8(room.szIntroduce));
    if (!handOver) {
        manager->show();
        manager->setFocus();
        manager->activateWindow();
    }
}

void QTreeWidgetOwn::OnCloseRoomUserManage()
{
    // Called from the window's own close: it goes once that has returned.
    if (RoomMemManage *manager = m_memManage.data())
        manager->deleteLater();
    // Forgotten at once, although the window itself lives until the event loop runs again. The
    // command can thus open a new window straight away instead of raising the one that is closing.
    m_memManage = nullptr;
}

// ---- Leaving and dissolving ---------------------------------------------------

void QTreeWidgetOwn::UserExitRoom()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再退出群！")))
        return;
    if (!m_owner)
        return;
    // A role of -1 means that no role is known for this room, so there is nothing to leave.
    if (GetRoomRole(m_currentRoomId) == -1) {
        qWarning() << "UserRole is Error to Exit Room";
        return;
    }
    ExitRoomByUser(m_currentRoomId);
}

// Takes an explicit room id, so it does not need a menu to have been opened. It makes that room
// current and then splits by role: the owner goes to MasterExitRoom, anyone else confirms and
// leaves.
void QTreeWidgetOwn::ExitRoomByUser(int roomId)
{
    if (!m_owner)
        return;
    const int role = GetRoomRole(roomId);
    if (role == -1) {
        qWarning() << "UserRole is Error to Exit Room";
        return;
    }
    QTreeWidgetItem *row = GetRoomItem(roomId);
    if (!row) {
        qWarning() << "It is Error Item is NULL";
        return;
    }
    m_currentItem = row;
    m_currentRoomId = roomId;
    // An owner has to dissolve the room or hand it over, so the plain leave request below is not
    // used for this role.
    if (role == kRoleOwner) {
        MasterExitRoom(roomId);
        return;
    }
    QPointer<QTreeWidgetOwn> self(this);
    {
        NoticeDialog confirm(7, 0);
        confirm.SetContent(QString::fromUtf8("您真的要退出该群吗？"));
        confirm.SetTitle(QString::fromUtf8("退出群"));
        if (confirm.exec() != QDialog::Accepted || !self)
            return;
    }
    // The room may have gone while the question was open. The test comes before the request, so
    // nothing is sent for a room that is no longer known.
    if (!m_owner->IsRoomExist(roomId)) {
        qWarning().noquote() << QStringLiteral("ExitRoomByUser: room %1 went meanwhile").arg(roomId);
        return;
    }
    CBuildMessage::BuildApplyLeaveChatRoom(LoginUserConfig::CurrentAccountId(), quint32(roomId), 0);
    TakeRoomRow(roomId);
}

// Removes a room from the client after leaving or dissolving: row, record, chat window, database
// entry and recent session. It does not wait for the server's answer. m_owner must not be null;
// both callers have checked it.
void QTreeWidgetOwn::TakeRoomRow(int roomId)
{
    const QString key = QString::number(roomId);
    // The main window drops the row with its flash entry and group count, then the record.
    m_owner->RemoveRoomById(roomId);
    // Looked up after RemoveRoomById and not before, because that call may already have deleted
    // the row. A pointer taken earlier could then be stale.
    if (QTreeWidgetItem *row = m_roomRows.value(roomId))
        DeleteRow(row);
    m_rooms.remove(roomId);
    m_owner->CloseRoomChatDlg(key);
    // The leading 0 removes the record; alterRoomName passes 3 to change the name.
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateRoomRecord(0, roomId, QString());
    m_owner->RemoveNearestSession(0, key);
}

// Runs the owner's exit window, from which the room is dissolved or handed over. The choice comes
// back through DissMyRoom and AssignmentMyRoom while exec() is still running.
void QTreeWidgetOwn::MasterExitRoom(int roomId)
{
    if (!m_owner)
        return;
    CBuildMessage::BuildGetCreatTime(LoginUserConfig::CurrentAccountId(), quint32(roomId), 0);
    _STROOMINFOOFUSER_RESP_ room;
    if (!GetRoomInfo(roomId, room)) {
        qWarning() << "RoomInfo Is No Exist";
        return;
    }
    // A second call can arrive from within the running dialog's event loop. The pointer is set
    // before exec(), so such a call ends here and no second window opens.
    if (m_exitRoom)
        return;
    // The window's dissolve and hand-over act on the current room: it is this one.
    m_currentRoomId = roomId;
    if (QTreeWidgetItem *row = GetRoomItem(roomId))
        m_currentItem = row;
    // The member count is known from an open chat window; without one the dialog starts with 0.
    const RoomChatDialog *chat = m_owner->GetRoomChatDlg(QString::number(roomId));
    auto *dialog = new CExitRoom(room, QString(), chat ? chat->MemberCount() : 0);
    m_exitRoom = dialog;
    CBuildMessage::BuildGetRoomMembers(LoginUserConfig::CurrentAccountId(), quint32(roomId), 0);
    connect(dialog, &CExitRoom::DissMyRoom, this, &QTreeWidgetOwn::DissMyRoom);
    connect(dialog, &CExitRoom::AssignmentMyRoom, this, &QTreeWidgetOwn::AssignmentMyRoom);
    QPointer<QTreeWidgetOwn> self(this);
    dialog->exec();
    // If the tree was destroyed during the dialog, its members must not be touched any more, not
    // even to clear the pointer.
    if (!self)
        return;
    // data() is null when the dialog has gone on its own, and deleting null does nothing.
    delete m_exitRoom.data();
    m_exitRoom = nullptr;
}

// Follows the exit window's signal and makes its room current, because DismissRoom takes no
// argument and reads m_currentRoomId.
void QTreeWidgetOwn::DissMyRoom(int roomId)
{
    m_currentRoomId = roomId;
    DismissRoom();
}

void QTreeWidgetOwn::DismissRoom()
{
    if (!m_currentItem || !m_owner)
        return;
    // Copied into a local, since m_currentRoomId may change while the confirmation is open.
    // Question, request and removal thus refer to the same room.
    const int roomId = m_currentRoomId;
    _STROOMINFOOFUSER_RESP_ room;
    if (!GetRoomInfo(roomId, room)) {
        qWarning() << "RoomInfo Is No Exist";
        return;
    }
    const QString content = QString::fromUtf8("您确定要解散 ") + QLatin1Char('"') +
                            fixedfield::Utf8(room.szRoomName) + QLatin1Char('\n') +
                            QString::fromUtf8("（%1）").arg(roomId) + QLatin1Char('"') +
                            QString::fromUtf8("？");
    QPointer<QTreeWidgetOwn> self(this);
    {
        NoticeDialog confirm(7, 0);
        confirm.SetContent(content);
        confirm.SetTitle(QString::fromUtf8("解散群"));
        if (confirm.exec() != QDialog::Accepted || !self)
            return;
    }
    // Asked again after the confirmation, as in ExitRoomByUser: a room that went meanwhile gets no
    // dissolve request.
    if (!m_owner->IsRoomExist(roomId)) {
        qWarning().noquote() << QStringLiteral("DismissRoom: room %1 went meanwhile").arg(roomId);
        return;
    }
    CBuildMessage::BuildDisMissRoom(LoginUserConfig::CurrentAccountId(), quint32(roomId), 0);
    TakeRoomRow(roomId);
}

// ---- Remark name --------------------------------------------------------------

void QTreeWidgetOwn::alterRoomName()
{
    if (!CheckOnlineOrNotice(QString::fromUtf8("请上线后再修改群备注名！")))
        return;
    if (!m_currentItem)
        return;
    // Id and old name are read from the row before the dialog runs. The row is looked up again by
    // id afterwards, because the list may have been rebuilt.
    const int roomId = m_currentItem->data(0, RoleId).toInt();
    const QString current = m_currentItem->data(0, RoleName).toString();
    QPointer<QTreeWidgetOwn> self(this);
    QString name;
    {
        CreateNewGroup dialog(1, QString::number(roomId), 0, current, 4);
        if (dialog.exec() != QDialog::Accepted || !self)
            return;
        name = dialog.GetName();
    }
    if (name == current)
        return;
    // Blanks alone count as empty here. A name with other characters is stored as typed, including
    // blanks at its ends.
    if (name.trimmed().isEmpty()) {
        qWarning() << "alterRoomName: an empty name changes nothing";
        return;
    }
    QTreeWidgetItem *row = GetRoomItem(roomId);
    if (!row || !m_owner || !m_owner->IsRoomExist(roomId)) {
        qWarning().noquote() << QStringLiteral("alterRoomName: room %1 went meanwhile").arg(roomId);
        return;
    }
    // The record and the row change first, then the request is sent and the recent session and the
    // database follow, so the new name shows without waiting for an answer.
    SetRoomName(roomId, name);
    row->setData(0, RoleName, name);
    CBuildMessage::BuildModChatRoomAlias(LoginUserConfig::CurrentAccountId(), quint32(roomId), name, 0);
    m_owner->RenameNearestSession(0, QString::number(roomId), name);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateRoomRecord(3, roomId, name);
}

// ---- The room-creation wizard and the room groups ------------------------------

void QTreeWidgetOwn::CreateRoomMenage()
{
    // A missing user record counts as offline, so the wizard never opens without a known user.
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    if (!user || user->GetStatus() == kStatusOffline) {
        ShowSystemNotice(QString::fromUtf8("您处于离线状态，暂时不能创建群"), QString::fromUtf8("系统提示"));
        return;
    }
    if (!m_owner)
        return;
    // One wizard at a time: an open one gets the focus, otherwise a new one is made and its close
    // signal connected. Either way it is then activated and shown.
    if (m_createRoomDlg) {
        m_createRoomDlg->setFocus();
    } else {
        auto *wizard = new CreatRoomDlg(m_owner, nullptr);
        m_createRoomDlg = wizard;
        connect(wizard, &CreatRoomDlg::SignalCloseCreatRoomDlg, this, &QTreeWidgetOwn::SlotCloseCreateRoom);
    }
    m_createRoomDlg->activateWindow();
    m_createRoomDlg->show();
}

void QTreeWidgetOwn::SlotCloseCreateRoom()
{
    // The signal comes from the wizard itself, so deletion waits until control is back in the
    // event loop. The pointer is cleared at once, and the next call makes a new wizard.
    if (CreatRoomDlg *wizard = m_createRoomDlg.data())
        wizard->deleteLater();
    m_createRoomDlg = nullptr;
}

// The new group is added to the tree alone: no request is sent and nothing is written to the
// database here.
void QTreeWidgetOwn::addRoomGroup()
{
    if (!m_owner)
        return;
    QPointer<QTreeWidgetOwn> self(this);
    CreateNewGroup dialog(0, QString(), QString(), 3);
    const QRect rect = OwnerRect();
    MoveWidgetToRectCenter(&dialog, rect);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    // An empty name is replaced by a default one instead of ending the command, unlike in
    // rightMenuAddGroup.
    QString name = dialog.GetName();
    if (name.isEmpty())
        name = QString::fromUtf8("未命名");
    const int groupId = dialog.GetGroupId();
    // An id that already has a row is refused, so one id never stands for two group rows.
    if (m_roomGroupRows.contains(groupId)) {
        qWarning().noquote() << QString::fromUtf8("添加分组异常因为新组ID已经存在");
        return;
    }
    AddGroupItem(name, QLatin1String(kArrowFolded), groupId, kGroupRowWidth, kGroupRowHeight);
}

void QTreeWidgetOwn::delRoomGroup()
{
    if (!m_currentItem || !m_currentItem->parent())
        return;
    DeleteRow(m_currentItem);
    viewport()->update();
}

void QTreeWidgetOwn::moveGroup() {}
