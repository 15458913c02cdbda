// The main window's chat-window registry: making or raising the chat and room
// chat windows, their cascade, erasing them when they report their close,
// the operations that reach open windows, the flashing of contacts with
// unread items, and the list of recent sessions.

#include "mainwindow.h"

#include "contacttreeflash.h"
#include "qtreewidgetown.h"
#include "tabpagewidget.h"

#include "WidgetKit/literaltext.h"
#include "WidgetKit/showpictruedialog.h"
#include "chat/chatdialog.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"
#include "platform/desktop/screensource.h"
#include "rooms/roomchatdialog.h"
#include "sessions/cnearestdlg.h"

#include <QDebug>
#include <QThread>
#include <QUrl>

#include <climits>

namespace {

constexpr int kCascadeSteps = 10;
constexpr int kCascadeStepPx = 10;
constexpr int kSessionRowTexts = 8;
constexpr int kSessionTypeFriend = 1;
constexpr int kSessionStateText = 7;
constexpr int kSessionListMax = 30;
// Chat window modes: opened from the contacts, or as a temporary chat.
constexpr int kChatModeFriend = 0;
constexpr int kChatModeTemporary = 2;
// Purpose of the search dialog's look-up of one person (a chat started in ZqBrimle).
constexpr int kSearchForChatPeer = 6;

QString OwnNickName()
{
    UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    return user ? user->GetNickName() : QString();
}

void BringToFront(QWidget *window)
{
    window->showNormal();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

} // namespace

// The maps are the GUI thread's alone; a call from another thread is a fault.
#define ASSERT_GUI_THREAD() Q_ASSERT(QThread::currentThread() == thread())

void MainWindow::InitChatRegistry()
{
    if (m_friendTree)
        connect(m_friendTree, &QTreeWidgetOwn::QTreeDbCliek, this, &MainWindow::ShowChatDialog);
    if (m_roomTree)
        connect(m_roomTree, &QTreeWidgetOwn::QTreeDbCliek, this, &MainWindow::ShowGroupChats);
}

// ---- Lookups and filing ---------------------------------------------------------

ChatDialog *MainWindow::GetChatDlg(const QString &accountId) const
{
    ASSERT_GUI_THREAD();
    // A window on its way out is no longer the peer's window: opening the
    // peer again makes a new one.
    ChatDialog *window = m_chatDialogs.value(accountId).data();
    return window && !window->IsClosing() ? window : nullptr;
}

RoomChatDialog *MainWindow::GetRoomChatDlg(const QString &roomId) const
{
    ASSERT_GUI_THREAD();
    return m_roomChatDialogs.value(roomId).data();
}

void MainWindow::RegisterChatDlg(const QString &accountId, ChatDialog *window)
{
    ASSERT_GUI_THREAD();
    QPointer<ChatDialog> previous = m_chatDialogs.take(accountId);
    if (previous && previous != window)
        RetireWindow(previous);
    if (!window)
        return;
    connect(window, &ChatDialog::dialogClose, this, &MainWindow::EraserChatDlgByZqID, Qt::UniqueConnection);
    m_chatDialogs.insert(accountId, window);
}

void MainWindow::RegisterRoomChatDlg(const QString &roomId, RoomChatDialog *window)
{
    ASSERT_GUI_THREAD();
    QPointer<RoomChatDialog> previous = m_roomChatDialogs.take(roomId);
    if (previous && previous != window)
        RetireWindow(previous);
    if (!window)
        return;
    connect(window, &RoomChatDialog::dialogClose, this, &MainWindow::EraserChatRoomDlgByRoomId,
            Qt::UniqueConnection);
    m_roomChatDialogs.insert(roomId, window);
}

void MainWindow::RetireWindow(QWidget *window)
{
    if (!window)
        return;
    // The window may be inside its own signal (its close): it goes once
    // control is back in the event loop, not here.
    disconnect(window, nullptr, this, nullptr);
    window->hide();
    window->deleteLater();
    m_retiredWindows.removeAll(QPointer<QWidget>());
    m_retiredWindows.append(window);
}

void MainWindow::DestroyChatWindows()
{
    const QList<QPointer<ChatDialog>> chats = m_chatDialogs.values();
    const QList<QPointer<RoomChatDialog>> rooms = m_roomChatDialogs.values();
    m_chatDialogs.clear();
    m_roomChatDialogs.clear();
    for (const QPointer<ChatDialog> &window : chats)
        delete window.data();
    for (const QPointer<RoomChatDialog> &window : rooms)
        delete window.data();
    for (const QPointer<QWidget> &window : qAsConst(m_retiredWindows))
        delete window.data();
    m_retiredWindows.clear();
    delete m_picDialog.data();
}

// ---- One-to-one chat windows ------------------------------------------------------

void MainWindow::CreateChatDlg(Friend *buddy, int mode)
{
    ASSERT_GUI_THREAD();
    if (!buddy) {
        qWarning() << "ChatDlg FriendInfo Error";
        return;
    }
    if (m_trayIcon)
        m_trayIcon->setToolTip(WidgetKit::LiteralText(QStringLiteral("Hello! %1").arg(OwnNickName())));
    UserBascInfo *info = buddy->getBascInfo();
    const QString id = info->GetZqId();
    const int headPic = info->GetHeadPic().toInt();
    if (ChatDialog *open = GetChatDlg(id)) {
        open->SetHeadPic(headPic, buddy->isStranger() ? 0 : info->GetStatus());
        BringToFront(open);
        return;
    }
    m_falshAnimation.UpdateFriendFlash(buddy->getGroupId(), id);
    auto *window = new ChatDialog(buddy, this, mode);
    RegisterChatDlg(id, window);
    CascadeWindow(window);
    if (buddy->isStranger())
        window->SetHeadPic(headPic, 0);
    BringToFront(window);
}

void MainWindow::CascadeWindow(QWidget *window)
{
    if (!window)
        return;
    const QRect available = ScreenSource::Current().Screens().value(0).available;
    const int step = kCascadeStepPx * m_cascadeCounter;
    const int left = (m_cascadeCounter < kCascadeSteps / 2 ? available.width() / 3 : available.width() / 5);
    window->move(left + step, available.height() / 4 + step);
    window->show();
    m_cascadeCounter = (m_cascadeCounter + 1) % kCascadeSteps;
}

void MainWindow::ShowChatDialog(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    qInfo() << "ShowChatDialog: Enter";
    if (!item || !item->parent())
        return;
    const QString id = item->data(0, QTreeWidgetOwn::RoleId).toString();
    Friend *buddy = m_friends.value(id);
    if (!buddy) {
        qWarning().noquote() << QStringLiteral("该好友不存在列表中,私聊对话框");
        return;
    }
    CreateChatDlg(buddy, kChatModeFriend);
    qInfo() << "ShowChatDialog: Out";
}

void MainWindow::EraserChatDlgByZqID(const QString &accountId)
{
    ASSERT_GUI_THREAD();
    qInfo() << "Enter eraserZqID";
    if (QPointer<ChatDialog> window = m_chatDialogs.take(accountId)) {
        RetireWindow(window);
        DropPictureViewerIfNoChats();
    }
    qInfo().noquote() << QStringLiteral("delete chatDialog It`s ZqID  = %1").arg(accountId);
}

void MainWindow::DropPictureViewerIfNoChats()
{
    // A chat window on its way out no longer needs the viewer.
    for (const QPointer<ChatDialog> &chat : qAsConst(m_chatDialogs))
        if (chat && !chat->IsClosing())
            return;
    if (!m_roomChatDialogs.isEmpty() || !m_picDialog)
        return;
    ShowPictrueDialog *viewer = m_picDialog.data();
    m_picDialog.clear();
    disconnect(viewer, nullptr, this, nullptr);
    viewer->hide();
    viewer->deleteLater();
    m_retiredWindows.append(viewer);
}

// ---- Room chat windows ------------------------------------------------------------

void MainWindow::showCurRoomChats(const QString &roomId, bool plain)
{
    ASSERT_GUI_THREAD();
    if (!m_roomTree)
        return;
    QString text = roomId;
    if (!plain) {
        if (!text.contains(QLatin1String("ROOM")))
            return;
        text = text.mid(4);
    }
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok || number < 1 || number > INT_MAX) {
        qWarning().noquote() << QStringLiteral("RoomId is Error");
        return;
    }
    const int id = static_cast<int>(number);
    _STROOMINFOOFUSER_RESP_ room;
    if (!GetRoomInfoById(id, room)) {
        qWarning().noquote() << QStringLiteral("RoomInfo is Empty");
        return;
    }
    m_roomTree->SetRoomMsgCount(id, true);
    if (room.nRoomLevel == RoomLevelNone) {
        qWarning().noquote() << QStringLiteral("Room leavel is Empty");
        return;
    }
    if (room.nRoomLevel != RoomLevelOrdinary) {
        m_roomTree->ManagerRoom(id);
        OpenBrimle(id);
        return;
    }
    const QString key = QString::number(id);
    if (RoomChatDialog *open = GetRoomChatDlg(key)) {
        BringToFront(open);
        return;
    }
    m_falshAnimation.UpdateRoomFlash(room.nState, key);
    CBuildMessage::BuildAskForRoomUsers(LoginUserConfig::CurrentAccountId(), static_cast<quint32>(id), 0);
    auto *window = new RoomChatDialog(room, this);
    RegisterRoomChatDlg(key, window);
    CascadeWindow(window);
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ShowGroupChats(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item || !item->parent())
        return;
    const QString text = item->data(0, QTreeWidgetOwn::RoleId).toString();
    const int id = text.toInt();
    if (id <= 0 || !m_rooms.contains(id))
        return;
    if (m_roomTree)
        m_roomTree->SetRoomMsgCount(id, true);
    showCurRoomChats(text, true);
}

void MainWindow::EraserChatRoomDlgByRoomId(const QString &roomId)
{
    ASSERT_GUI_THREAD();
    qInfo() << "Enter eraserGroupZqID";
    if (QPointer<RoomChatDialog> window = m_roomChatDialogs.take(roomId)) {
        RetireWindow(window);
        DropPictureViewerIfNoChats();
    }
    qInfo().noquote() << QStringLiteral("delete groupchatDialog It`s ZqID  = %1").arg(roomId);
}

void MainWindow::CloseRoomChatDlg(const QString &roomId)
{
    ASSERT_GUI_THREAD();
    if (QPointer<RoomChatDialog> window = m_roomChatDialogs.take(roomId))
        RetireWindow(window);
}

// ---- Reaching open windows ---------------------------------------------------------

void MainWindow::memToRoomSendDelZqDI(const QString &roomId, const QString &memberId)
{
    if (RoomChatDialog *window = GetRoomChatDlg(roomId))
        window->RemoveMemberRow(memberId);
}

void MainWindow::SetRoomChatRecvMode(int roomId, int mode)
{
    if (RoomChatDialog *window = GetRoomChatDlg(QString::number(roomId)))
        window->SetRecvType(mode, true);
}

void MainWindow::RefreshRoomMemberCounts()
{
    ASSERT_GUI_THREAD();
    for (const QPointer<RoomChatDialog> &window : qAsConst(m_roomChatDialogs))
        if (window)
            window->UpdateMemberCount();
}

void MainWindow::UpdateChatPeerInfo(Friend *buddy)
{
    if (!buddy)
        return;
    if (ChatDialog *window = GetChatDlg(buddy->getBascInfo()->GetZqId()))
        window->UpdateFriendInfo(buddy);
}

void MainWindow::NotifyFriendRequestSent(const QString &accountId)
{
    if (ChatDialog *window = GetChatDlg(accountId))
        window->ShowFriendRequestNotice();
}

void MainWindow::OpenChatFromBrimle(const QString &ownId, const QString &peerId)
{
    Q_UNUSED(ownId)
    ASSERT_GUI_THREAD();
    if (peerId.isEmpty()) {
        qWarning() << "OpenChatFromBrimle: no peer id";
        return;
    }
    if (Friend *buddy = m_friends.value(peerId)) {
        CreateChatDlg(buddy, kChatModeTemporary);
        return;
    }
    // The window keeps a copy of the record, so a temporary one will do;
    // the search answer completes it through UpdateChatPeerInfo.
    Friend temporary;
    temporary.getBascInfo()->SetZqId(peerId);
    CreateChatDlg(&temporary, kChatModeTemporary);
    ShowSearchDlg(false, peerId, kSearchForChatPeer, 0, QString());
}

void MainWindow::UpdateAdvertiseUrls(const QString &text)
{
    ASSERT_GUI_THREAD();
    const QStringList parts = text.split(QLatin1Char('*'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 3)
        return;
    const QUrl first(parts.at(0));
    const QUrl second(parts.at(1));
    const QUrl third(parts.at(2));
    for (const QPointer<RoomChatDialog> &window : qAsConst(m_roomChatDialogs))
        if (window)
            window->updateAdvertiseUrl(first, second, third);
    for (const QPointer<ChatDialog> &window : qAsConst(m_chatDialogs))
        if (window)
            window->updateAdvertiseUrl(first, second, third);
}

void MainWindow::OpenChatFromSearch(const QString &id, int kind)
{
    ASSERT_GUI_THREAD();
    ExitSearchMode();
    const int page = m_tabPages ? m_tabPages->CurrentPage() : TabPageWidget::PageFriends;
    const bool room = page == TabPageWidget::PageRooms || (page == TabPageWidget::PageSessions && kind == 0);
    if (!room) {
        if (ChatDialog *open = GetChatDlg(id)) {
            BringToFront(open);
            return;
        }
        if (Friend *buddy = m_friends.value(id))
            CreateChatDlg(buddy, kChatModeFriend);
        return;
    }
    if (m_roomTree)
        m_roomTree->SetRoomMsgCount(id.toInt(), true);
    showCurRoomChats(id, true);
}

// ---- The picture viewer ------------------------------------------------------------

void MainWindow::ShowPictrueDlg(QString current, QStringList pictures)
{
    if (!m_picDialog)
        m_picDialog = new ShowPictrueDialog(nullptr);
    m_picDialog->SetPictrue(current, pictures);
    connect(m_picDialog.data(), &ShowPictrueDialog::ClosePictrueDialog, this, &MainWindow::ClosePictrueDialog,
            Qt::UniqueConnection);
    m_picDialog->show();
    m_picDialog->activateWindow();
    m_picDialog->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ClosePictrueDialog()
{
    // Reached from the viewer's own close: it goes after that signal.
    if (!m_picDialog)
        return;
    RetireWindow(m_picDialog.data());
    m_picDialog.clear();
}

// ---- Flashing contacts with unread items --------------------------------------------

void MainWindow::StartFriendFlash(const QString &accountId)
{
    ASSERT_GUI_THREAD();
    if (!m_friendTree || !m_contactFlash || GetChatDlg(accountId))
        return;
    const Friend *buddy = GetFriendById(accountId);
    if (!buddy || !m_friendGroups.contains(buddy->getGroupId()))
        return;
    m_contactFlash->FlashFriend(accountId, buddy->getGroupId());
}

void MainWindow::StartRoomFlash(int roomId)
{
    ASSERT_GUI_THREAD();
    if (!m_roomTree || !m_contactFlash || IsRoomChatDlgOpen(QString::number(roomId)))
        return;
    _STROOMINFOOFUSER_RESP_ room;
    if (!GetRoomInfoById(roomId, room) || room.nState < 0)
        return;
    m_contactFlash->FlashRoom(roomId, room.nState);
}

// ---- Recent sessions ------------------------------------------------------------------

bool MainWindow::IsSessionPageShown() const
{
    return m_tabPages && m_tabPages->CurrentPage() == TabPageWidget::PageSessions;
}

void MainWindow::UpdateNearestSession(QStringList &row)
{
    ASSERT_GUI_THREAD();
    if (row.size() < kSessionRowTexts)
        return;
    const QString id = row.at(1);
    for (int i = m_nearestSessions.size() - 1; i >= 0; --i)
        if (m_nearestSessions.at(i).value(1) == id)
            m_nearestSessions.removeAt(i);
    m_nearestSessions.prepend(row);
    while (m_nearestSessions.size() > kSessionListMax)
        m_nearestSessions.removeLast();
    if (IsSessionPageShown())
        RefreshNearestSessionPage();
}

void MainWindow::SetNearestSessionList(QList<QStringList> &rows)
{
    ASSERT_GUI_THREAD();
    if (rows.isEmpty() || !m_nearestSessions.isEmpty())
        return;
    m_nearestSessions = rows.mid(0, kSessionListMax);
    // A stored row carries the state of when it was written; the page reads
    // the list back at once, so it shows the states of now.
    ApplyOnlineStatesToSessions();
}

bool MainWindow::ApplyOnlineStatesToSessions()
{
    if (m_onLineFriends.isEmpty())
        return false;
    bool changed = false;
    for (QStringList &row : m_nearestSessions) {
        if (row.size() < kSessionRowTexts || row.at(0).toInt() != kSessionTypeFriend)
            continue;
        const auto online = m_onLineFriends.constFind(row.at(1));
        const QString state = online == m_onLineFriends.cend() ? QString::number(StateOffline)
                                                               : QString::number(online->status);
        if (row.at(kSessionStateText) != state) {
            row[kSessionStateText] = state;
            changed = true;
        }
    }
    return changed;
}

void MainWindow::UpdateSessionStates()
{
    ASSERT_GUI_THREAD();
    if (ApplyOnlineStatesToSessions() && IsSessionPageShown())
        RefreshNearestSessionPage();
}

void MainWindow::RemoveNearestSession(int type, const QString &id)
{
    ASSERT_GUI_THREAD();
    for (int i = 0; i < m_nearestSessions.size(); ++i) {
        const QStringList &row = m_nearestSessions.at(i);
        if (row.value(0).toInt() == type && row.value(1) == id) {
            m_nearestSessions.removeAt(i);
            break;
        }
    }
    // The stored row goes whether or not the list held it.
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->DeleteNearestSession(type, id);
    if (IsSessionPageShown())
        RefreshNearestSessionPage();
}

void MainWindow::RenameNearestSession(int type, const QString &id, const QString &name)
{
    ASSERT_GUI_THREAD();
    for (QStringList &row : m_nearestSessions) {
        if (row.size() < 3 || row.at(0).toInt() != type || row.at(1) != id)
            continue;
        if (row.at(2) == name)
            return;
        row[2] = name;
        if (DBSqliteLogin *db = GetDBSqliteLogin())
            db->UpdateNearestSessionAlias(type, id, name);
        if (IsSessionPageShown())
            RefreshNearestSessionPage();
        return;
    }
}

// ---- Operations of windows still to come ------------------------------------------------

void MainWindow::RefreshNearestSessionPage()
{
    if (auto *page = qobject_cast<CNearestDlg *>(
            m_tabPages ? m_tabPages->PageWidget(TabPageWidget::PageSessions) : nullptr))
        page->RefreshNearestSession();
}
