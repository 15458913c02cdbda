// The IM peer's block lists: per account the users it has blocked, changed
// by server command 41 and listed by 42 (answer 4138), written field by
// field from the protocol tables; on request a 4138 that lies about its
// count or reports a failure.
#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDebug>

#include <utility>

namespace {

constexpr int kIdSize = 12;
constexpr int kScreenRequestSize = 28; // own id, u32 operation, other id

QString IdText(const QByteArray &body, int offset)
{
    return QString::fromUtf8(LeReader(body, offset).text(kIdSize));
}

} // namespace

QByteArray ImLoginPeer::BlockedUserEntry(const BlockedUser &user)
{
    return LeWriter()
        .u32(user.headPic)                                                  // 0 head picture
        .u32(user.sex)                                                      // 4 sex
        .bytes(user.id.toUtf8().left(kIdSize).leftJustified(kIdSize, '\0')) // 8 account id
        .text(user.nick, 32)                                                // 20 nick name
        .data();
}

bool ImLoginPeer::HandleBlockList(int client, const Message &m)
{
    const QByteArray &b = m.plainBody;
    if (m.command == 41) {
        if (b.size() < kScreenRequestSize) {
            qWarning() << "ImLoginPeer: command 41 body of" << b.size() << "bytes, expected"
                       << kScreenRequestSize;
            return true;
        }
        const QString own = IdText(b, 0);
        const quint32 operation = LeReader(b, 12).u32();
        const QString other = IdText(b, 16);
        QList<BlockedUser> &list = m_blockLists[own];
        for (int i = list.size() - 1; i >= 0; --i)
            if (list.at(i).id == other)
                list.removeAt(i);
        if (operation == 0) {
            BlockedUser user{other, other, 0, 2};
            if (m_profiles.contains(other)) {
                user = m_profiles.value(other);
            } else if (m_accounts.contains(other)) {
                user.nick = m_accounts.value(other).nick;
                user.headPic = m_accounts.value(other).picture;
            } else {
                for (const SearchPerson &p : SearchPeople())
                    if (p.id == other)
                        user = {other, p.nick, quint32(p.headPic), quint32(p.sex)};
            }
            list.append(user);
        }
        qInfo().noquote() << QStringLiteral("ImLoginPeer: %1 %2 %3; %4 blocked")
                                 .arg(own,
                                      operation == 0 ? QStringLiteral("blocks") : QStringLiteral("unblocks"),
                                      other)
                                 .arg(list.size());
        // The server's answer (4137) is an ordinary reply the client does not deliver.
        SendAnswer(client, 4137, LeWriter().text(own, kIdSize).u16(0).data(), m.sequence);
        return true;
    }
    if (m.command != 42)
        return false;
    if (b.size() < kIdSize) {
        qWarning() << "ImLoginPeer: command 42 body of" << b.size() << "bytes, expected" << kIdSize;
        return true;
    }
    const QString own = IdText(b, 0);
    const QList<BlockedUser> list = m_blockLists.value(own);
    const BlockListFault fault = std::exchange(m_blockFault, BlockListFault::None);
    qint32 count = qint32(list.size());
    if (fault == BlockListFault::CountBeyondRecords)
        count += 3;
    else if (fault == BlockListFault::NegativeCount)
        count = -1;
    LeWriter w;
    w.bytes(b.left(kIdSize))                                   // 0 own id
        .u32(fault == BlockListFault::NonZeroResult ? 7u : 0u) // 12 result
        .i32(count);                                           // 16 number of entries
    for (const BlockedUser &user : list)
        w.bytes(BlockedUserEntry(user)); // 20 entries of 52 bytes
    SendAnswer(client, 4138, w.data(), m.sequence);
    return true;
}
