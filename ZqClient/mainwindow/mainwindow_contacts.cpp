// The main window's side of the notification receiver and the window-message
// endpoint: what the frame keeps itself (contact and room maps, recommended
// rooms), and a log line for what the contact tree, the rooms and the chat
// windows will do once they are part of the window.

#include "mainwindow.h"

#include "qtreewidgetown.h"

#include "core/dbsqlitelogin.h"
#include "core/friend.h"

#include <QDebug>

namespace {

void NotHandledYet(const char *operation)
{
    qInfo().noquote() << QStringLiteral("%1: not handled by the frame").arg(QLatin1String(operation));
}

} // namespace

void MainWindow::LoadContactCache()
{
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (!db) {
        qWarning() << "LoadContactCache: no chat database";
        return;
    }
    // Maps that already hold entries came from the server and stay.
    if (m_friendGroups.isEmpty()) {
        QList<QStringList> rows;
        db->SelectFriendGroups(rows);
        for (const QStringList &row : rows) {
            // id, GroupId, GroupName
            bool ok = false;
            qint16 groupId = 0;
            if (row.size() < 3 || !GroupIdFromWire(row.value(1).toLongLong(&ok), groupId) || !ok ||
                m_friendGroups.contains(groupId)) {
                qWarning() << "LoadContactCache: friend-group row dropped";
                continue;
            }
            auto *group = new UserGroupItem;
            group->SetGroupInfo(groupId, row.at(2));
            m_friendGroups.insert(groupId, group);
        }
    }
    if (m_friends.isEmpty()) {
        QList<QStringList> rows;
        db->SelectFriends(rows);
        for (const QStringList &row : rows) {
            // id, zqid, alias, signature, groupid, headpic, nickname
            bool groupOk = false;
            qint16 groupId = 0;
            groupOk = GroupIdFromWire(row.value(4).toLongLong(&groupOk), groupId) && groupOk;
            const QString zqId = row.value(1);
            if (row.size() < 7 || zqId.isEmpty() || !groupOk || m_friends.contains(zqId)) {
                qWarning() << "LoadContactCache: friend row dropped";
                continue;
            }
            auto *entry = new Friend;
            UserBascInfo *info = entry->getBascInfo();
            info->SetZqId(zqId);
            info->SetRemark(row.at(2));
            info->SetSignature(row.at(3));
            info->SetHeadPic(row.at(5).toInt());
            info->SetNickName(row.at(6));
            entry->setGroupId(groupId);
            m_friends.insert(zqId, entry);
        }
    }
    RefreshFriendTree();
}

void MainWindow::RefreshFriendTree()
{
    if (!m_friendTree)
        return;
    // The group rows are built again from the records; the friend rows follow.
    m_friendTree->InitGroupRows(m_friendGroups);
    m_friendTree->InitFriendRows(m_friends, m_friendGroups);
}

bool MainWindow::GetRoomInfoById(int roomId, _STROOMINFOOFUSER_RESP_ &room) const
{
    const auto it = m_rooms.constFind(roomId);
    if (it == m_rooms.cend())
        return false;
    room = it.value();
    return true;
}

bool MainWindow::SetRoomInfoById(int roomId, const _STROOMINFOOFUSER_RESP_ &room)
{
    if (!m_rooms.contains(roomId))
        return false;
    m_rooms.insert(roomId, room);
    return true;
}

void MainWindow::HandleSaveGroupListMap(QMap<qint16, UserGroupItem *> &groups)
{
    if (groups.isEmpty()) {
        qWarning() << "FriendGroup is Empty";
        return;
    }
    // The group rows go before the records they count.
    if (m_friendTree)
        m_friendTree->InitGroupRows({});
    qDeleteAll(m_friendGroups);
    m_friendGroups = groups;
    groups.clear();
    RefreshFriendTree();
}

void MainWindow::HandleSaveFriendListMap(QMap<QString, Friend *> &friends, int pack)
{
    if (friends.isEmpty() || pack < 1 || pack > 4) {
        qWarning() << "FriendList is Empty or FriendList Pack is Error";
        qDeleteAll(friends);
        friends.clear();
        return;
    }
    // The first (or only) pack replaces the cached list; later packs add to it.
    // A deleted record takes its row along first.
    if (pack == 1 || pack == 4) {
        if (m_friendTree)
            m_friendTree->RemoveAllFriendRows();
        qDeleteAll(m_friends);
        m_friends.clear();
    }
    for (auto it = friends.begin(); it != friends.end(); ++it) {
        if (m_friendTree)
            m_friendTree->RemoveFriendRow(it.key());
        delete m_friends.value(it.key());
        m_friends.insert(it.key(), it.value());
    }
    friends.clear();
    // Packs 3 and 4 end a list; the first and middle packs only restart the wait.
    if (pack == 3 || pack == 4) {
        m_friendTreeRefresh.stop();
        RefreshFriendTree();
    } else {
        m_friendTreeRefresh.start();
    }
}

void MainWindow::SetRecommendRooms(QMap<int, _st_RoomInfo> rooms)
{
    if (!rooms.isEmpty())
        m_recommendRooms = rooms;
}

void MainWindow::UpdateBrimleInfo(int roomId, const QString &address, int port, int level)
{
    Q_UNUSED(address)
    Q_UNUSED(port)
    Q_UNUSED(level)
    if (!m_rooms.contains(roomId)) {
        qWarning().noquote() << QStringLiteral("RoomId Is Not Exist, RoomId=%1").arg(roomId);
        return;
    }
    NotHandledYet("UpdateBrimleInfo");
}

void MainWindow::HandleBrimleMidNotify(unsigned kind, int roomId, const QString &, const QString &,
                                       const QString &)
{
    Q_UNUSED(kind)
    Q_UNUSED(roomId)
    NotHandledYet("HandleBrimleMidNotify");
}

// ---- Window messages of ZqBrimle ------------------------------------------------

void MainWindow::ShowBrimleFriendInfo(const QString &, const QString &, const QString &)
{
    NotHandledYet("ShowBrimleFriendInfo");
}

void MainWindow::ApplyRoomFromBrimle(const QByteArray &)
{
    NotHandledYet("ApplyRoomFromBrimle");
}

void MainWindow::BrimleUpdateIcon(const QString &, const QString &)
{
    NotHandledYet("BrimleUpdateIcon");
}

void MainWindow::BrimleExit(const QString &, const QString &)
{
    NotHandledYet("BrimleExit");
}

void MainWindow::BrimleExit(const QString &, const QString &, int)
{
    NotHandledYet("BrimleExit");
}

void MainWindow::SendRoomNotify(const QString &, quint32, const QString &, quint32, quint32, const QString &,
                                const QList<QString> &, quint32)
{
    NotHandledYet("SendRoomNotify");
}

void MainWindow::SendChatFromBrimle(const QString &, const QString &)
{
    NotHandledYet("SendChatFromBrimle");
}

void MainWindow::BrimleUpdateName(const QString &, const QString &)
{
    NotHandledYet("BrimleUpdateName");
}

void MainWindow::UploadRoomPicture(quint32, const QString &, const QString &, quint32, quint32)
{
    NotHandledYet("UploadRoomPicture");
}

void MainWindow::DownloadRoomPicture(quint32, const QString &, const QString &, const QString &)
{
    NotHandledYet("DownloadRoomPicture");
}

void MainWindow::HandleBrimleRoomApply(int, const QString &, const QString &, const QString &)
{
    NotHandledYet("HandleBrimleRoomApply");
}

void MainWindow::UpdateRoomPubTalk(int, const QString &)
{
    NotHandledYet("UpdateRoomPubTalk");
}

void MainWindow::HandleBrimleKickOut(int, const QString &)
{
    NotHandledYet("HandleBrimleKickOut");
}

void MainWindow::UpdateBrimleRole(int, int)
{
    NotHandledYet("UpdateBrimleRole");
}
