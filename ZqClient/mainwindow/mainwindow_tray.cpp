// The tray's pending items: opening the oldest one on a double click, and
// the hand-over of contact flashing to the flash animation when a contact
// leaves its group.

#include "mainwindow.h"

#include "qtreewidgetown.h"

#include "WidgetKit/literaltext.h"
#include "chat/chatdialog.h"
#include "core/friend.h"
#include "core/loginuserconfig.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

namespace {

// Friend-request kinds of the pending keys.
constexpr int kAddTypeCheckRequest = 1;
constexpr int kAddTypeAddedNotice = 4;
constexpr int kAddTypeNoCheck = 5;

int OwnState()
{
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    return user ? user->GetStatus() : MainWindow::StateOffline;
}

QString OwnNick()
{
    UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    return user ? user->GetNickName() : QString();
}

} // namespace

void MainWindow::AppendPendingPrompt(const QString &key)
{
    // The flash step reads the list on the GUI thread; so do the handlers that append.
    Q_ASSERT(QThread::currentThread() == thread());
    if (key.isEmpty())
        return;
    {
        QMutexLocker lock(&m_pendingMutex);
        if (m_pendingPrompts.contains(key))
            return;
        m_pendingPrompts.append(key);
    }
    // The flash step runs on the mailbox tick, which sleeps while idle.
    if (m_mailboxOn && !m_mailboxTimer->isActive())
        m_mailboxTimer->start(m_timing.mailboxMs);
}

bool MainWindow::OpenPendingItem()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_pendingPrompts.isEmpty()) {
        SetTrayIconByState(OwnState() != StateOffline);
        return false;
    }
    const QString key = m_pendingPrompts.first();
    if (key.startsWith(QLatin1String("ROOM"))) {
        m_pendingPrompts.removeFirst();
        SetTrayIconByState(OwnState() != StateOffline);
        const QString roomId = key.mid(4);
        if (m_roomTree)
            m_roomTree->SetRoomMsgCount(roomId.toInt(), true);
        showCurRoomChats(roomId, true);
        return true;
    }
    if (key.startsWith(QLatin1String("ZqEN")) || key.startsWith(QLatin1String("ZqMS"))) {
        m_pendingPrompts.removeFirst();
        UpdateTrayIcon();
        addOtherAsFriend(key.mid(4),
                         key.startsWith(QLatin1String("ZqEN")) ? kAddTypeNoCheck : kAddTypeAddedNotice);
        return true;
    }
    if (key.startsWith(QLatin1String("Zq"))) {
        m_pendingPrompts.removeFirst();
        UpdateTrayIcon();
        addOtherAsFriend(key.mid(2), kAddTypeCheckRequest);
        return true;
    }
    // A person's messages: a friend, or a stranger made for the purpose.
    Friend *buddy = m_friends.value(key);
    if (!buddy && (!AddStranger(key, buddy) || !buddy))
        return false;
    if (!GetChatDlg(key)) {
        CreateChatDlg(buddy, 0);
        if (!m_pendingPrompts.isEmpty() && m_pendingPrompts.first() == key)
            m_pendingPrompts.removeFirst();
    }
    MarkFriendOnline(key);
    if (m_trayIcon) {
        UpdateTrayIcon();
        m_trayIcon->setToolTip(WidgetKit::LiteralText(QStringLiteral("Hello! %1").arg(OwnNick())));
    }
    return true;
}

void MainWindow::UpdateFriendFlash(qint16 groupId, const QString &accountId)
{
    m_falshAnimation.UpdateFriendFlash(groupId, accountId);
}

void MainWindow::UpdateRoomFlash(int roomGroupId, int roomId)
{
    m_falshAnimation.UpdateRoomFlash(roomGroupId, QString::number(roomId));
}
