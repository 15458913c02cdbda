#include "caddroomusermanagerbll.h"

#include "cbuildmsgtosever.h"
#include "zqroombaseinfo.h"

#include "sqliteoper.h"

#include <QDebug>
#include <QFile>

CAddRoomUserManagerBll::CAddRoomUserManagerBll(const ZqRoomBaseInfo &info, void *owner,
                                               const QList<CModuleRouter *> &routers,
                                               const FunctionModuleTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_ADDROOMUSER, owner, routers, timings, parent), m_info(info)
{
    InitFriendsUserLstMap();
}

CAddRoomUserManagerBll::~CAddRoomUserManagerBll() = default;

QString CAddRoomUserManagerBll::FriendsDbPath(const ZqRoomBaseInfo &info)
{
    const QString folder = info.GetUserFilesPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/data/DBChat.db");
}

void CAddRoomUserManagerBll::InitFriendsUserLstMap()
{
    m_groups.clear();
    m_friends.clear();
    const QString path = FriendsDbPath(m_info);
    // Opening a missing file would create an empty database in ZqClient's folder.
    if (path.isEmpty() || !QFile::exists(path)) {
        qWarning() << "The Db Open Fail";
        return;
    }
    SQLiteOper db(QStringLiteral("InviteFriendsRead"));
    if (!db.SqlConnect(path,
                       QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs))) {
        qWarning() << "The Db Open Fail";
        return;
    }
    QList<QStringList> rows;
    db.Sqlite_select(QStringLiteral("SELECT GroupId, GroupName from friendGroup;"), &rows);
    AddGroupRows(rows, m_groups);
    rows.clear();
    db.Sqlite_select(QStringLiteral("SELECT zqid, nickname, groupid, headpic  FROM friendList;"), &rows);
    AddFriendRows(rows, m_friends);
    db.SqlClose();
    qInfo().noquote() << "Friends to invite read:" << m_groups.size() << "groups," << m_friends.size()
                      << "friends";
}

void CAddRoomUserManagerBll::AddGroupRows(const QList<QStringList> &rows, QHash<qint32, QString> &groups)
{
    for (const QStringList &row : rows) {
        if (row.size() < 2)
            continue;
        groups.insert(row.at(0).toInt(), row.at(1));
    }
}

void CAddRoomUserManagerBll::AddFriendRows(const QList<QStringList> &rows,
                                           QHash<QString, CFriendUserInfo> &friends)
{
    for (const QStringList &row : rows) {
        if (row.size() < 4)
            continue;
        const QString &id = row.at(0);
        // The invitation refuses a whole body for one id it cannot carry.
        if (!CBuildMsgToSever::FitsIdField(id)) {
            qWarning().noquote() << "Friend id does not fit an invitation, not listed, bytes:"
                                 << id.toUtf8().size();
            continue;
        }
        CFriendUserInfo user;
        user.zqid = id;
        user.nickname = row.at(1);
        user.groupid = row.at(2).toInt();
        user.headpic = row.at(3).toInt();
        friends.insert(id, user);
    }
}

void CAddRoomUserManagerBll::SendFriendsJionRoomMsg(const QStringList &ids)
{
    CBuildMsgToSever::BuildInviteFriendsJoinRoomReq(E_MODULE_MAINWINDOW, CBuildMsgToSever::kMsgInviteFriends,
                                                    m_info.GetUserZqId(), quint32(m_info.GetRoomId()),
                                                    m_info.GetRoomName(),
                                                    QString::fromUtf8(CBuildMsgToSever::kInviteText), ids);
}

bool CAddRoomUserManagerBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    Q_UNUSED(msgId)
    Q_UNUSED(message)
    // Nothing is sent under module 14, so nothing it receives is acted on.
    return true;
}
