// The main window's mailbox: the poll of window code 8, the checked
// dispatch of one buffer per tick to the handlers of the message ids, and
// the prompt step for unread rooms and chat partners.

#include "mainwindow.h"

#include "contacttreeflash.h"
#include "mailboxrules.h"
#include "qtreewidgetown.h"

#include "BaseClass/bytereader.h"
#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"

#include <QDebug>
#include <QThread>

namespace {

// Message ids the main window's mailbox dispatches.
constexpr quint32 kMsgCommonNotify = 21;
constexpr quint32 kMsgFileRecv = 28;
constexpr quint32 kMsgFileSend = 29;
constexpr quint32 kMsgShake = 48;
constexpr quint32 kMsgWebSeverNotify = 114;
constexpr quint32 kMsgRoomSeverNotify = 117;
constexpr quint32 kMsgErrorCode = 118;
constexpr quint32 kMsgOnLineFriend = 4101;
constexpr quint32 kMsgOwnState = 4103;
constexpr quint32 kMsgRoomPictureUpload = 4146;
constexpr quint32 kMsgRoomPictureDownload = 4147;
constexpr quint32 kMsgAddRoomAnswer = 4185;
constexpr quint32 kMsgConnectReply = 4202;
constexpr quint32 kMsgRoomPicture = 4452;

constexpr int kRoomSound = 2;
constexpr int kFriendSound = 3;
const char *const kRoomKeyPrefix = "ROOM";

} // namespace

void MainWindow::UIMsgSch()
{
    Q_ASSERT(QThread::currentThread() == thread());
    // A handler that opens a modal notice runs a nested event loop in which
    // this timer keeps firing; those ticks must not re-enter the dispatch.
    // The backlog waits, in order.
    if (m_inDispatch || !g_IMChatSch)
        return;
    QList<QByteArray> taken;
    g_IMChatSch->TakeWindowMsgs(kWindowCode, LoginUserConfig::CurrentAccountId(), taken);
    m_backlog.append(taken);
    taken.clear();
    g_IMChatSch->TakeWindowMsgs(kWindowCode, QString(), taken);
    m_backlog.append(taken);
    m_inDispatch = true;
    if (!m_backlog.isEmpty())
        DispatchMessage(m_backlog.takeFirst());
    PromptUnreadMessages();
    m_inDispatch = false;
    // Nothing left to hand out or to blink: the poll sleeps until the
    // scheduler reports a new message (FriendMsgCom's watcher).
    if (m_backlog.isEmpty() && m_pendingPrompts.isEmpty() && m_roomBacklog.isEmpty())
        m_mailboxTimer->stop();
}

void MainWindow::DispatchMessage(const QByteArray &buffer)
{
    const MailboxBuffer checked = CheckMailboxBuffer(buffer);
    if (!checked.ok)
        return;
    const QByteArray &body = checked.body;
    switch (checked.msgId) {
    case kMsgCommonNotify:
        HandleCommonNotify(checked.whole);
        break;
    case kMsgFileRecv:
        HanleFileRecvMsg(body);
        break;
    case kMsgFileSend:
        HanleFileSendMsg(body);
        break;
    case kMsgShake:
        HandleShakeMessage(checked.whole);
        break;
    case kMsgWebSeverNotify:
        HandleWebSeverNotify(body);
        break;
    case kMsgRoomSeverNotify:
        HandleRoomSeverNotify(body);
        break;
    case kMsgErrorCode:
        if (const quint32 code = ByteReader(body).U32(0))
            m_hooks.errorNotice(static_cast<int>(code));
        break;
    case kMsgOnLineFriend:
        HandleTheOnLineStateFriend(body, false);
        break;
    case kMsgOwnState:
        HandleOwnStateMessage(body);
        break;
    case kMsgRoomPictureUpload:
        RelayRoomPictureUpload(body);
        break;
    case kMsgRoomPictureDownload:
        RelayRoomPictureDownload(body);
        break;
    case kMsgAddRoomAnswer:
        HandleRespOfAddTheRoom(body);
        break;
    case kMsgConnectReply:
        HandleConnectReply(body);
        break;
    case kMsgRoomPicture:
        RequestRoomPicture(body);
        break;
    default:
        qWarning().noquote() << QStringLiteral("default. msgId Error: %1 ").arg(checked.msgId);
        break;
    }
}

// ---- Prompt step ----------------------------------------------------------------

void MainWindow::PromptUnreadMessages()
{
    // Stage 1, rooms with unread messages.
    if (m_roomBacklog.isEmpty())
        g_IMChatSch->TakeUnreadRooms(m_roomBacklog);
    for (const QString &key : qAsConst(m_roomBacklog)) {
        if (CheckRoomMsgPrompt(key) && !m_pendingPrompts.contains(key)) {
            m_pendingPrompts.append(key);
            StartRoomFlash(key.mid(4).toInt());
        }
    }
    m_roomBacklog.clear();

    // Stage 2, friends and strangers: none with an open chat window, none
    // already pending, no blocked sender.
    m_senderBacklog.clear();
    g_IMChatSch->TakeUnreadFriends(m_senderBacklog);
    for (const QString &sender : qAsConst(m_senderBacklog)) {
        if (sender.isEmpty() || GetChatDlg(sender) || m_pendingPrompts.contains(sender) ||
            IsShieldPerson(sender))
            continue;
        PlaySystemSound(kFriendSound);
        m_pendingPrompts.append(sender);
        StartFriendFlash(sender);
    }

    // Stage 3, one tray flash step for the oldest key that still needs attention.
    while (!m_pendingPrompts.isEmpty()) {
        if (HandleTheId(m_pendingPrompts.first()))
            return;
        m_pendingPrompts.removeFirst();
    }
    UpdateTrayIcon();
}

bool MainWindow::CheckRoomMsgPrompt(const QString &key)
{
    bool ok = false;
    const int roomId = key.startsWith(QLatin1String(kRoomKeyPrefix)) ? key.mid(4).toInt(&ok) : 0;
    if (!ok || roomId <= 0) {
        qWarning().noquote() << QStringLiteral("CheckRoomMsgPrompt: room key [%1] dropped").arg(key.left(40));
        return false;
    }
    if (!m_rooms.contains(roomId))
        return true;
    const bool windowOpen = IsRoomChatDlgOpen(QString::number(roomId));
    switch (m_rooms.value(roomId).nRecvMode) {
    case 0:
        PlaySystemSound(kRoomSound);
        if (!windowOpen && m_roomTree)
            m_roomTree->SetRoomMsgCount(roomId, false);
        return true;
    case 1:
        if (!windowOpen && m_roomTree)
            m_roomTree->SetRoomMsgCount(roomId, false);
        return false;
    case 2:
        showCurRoomChats(QString::number(roomId), true);
        return false;
    default:
        return false;
    }
}
