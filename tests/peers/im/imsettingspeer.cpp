// The IM peer's settings: per account a friend-verification mode, read with
// the account's block list by server command 39 (answer 4135) and set by 40;
// problem reports (37) recorded as they came. Written field by field from
// the protocol tables; on request a 4135 that fails, is cut short or lies
// about its count.
#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDebug>

#include <utility>

namespace {

constexpr int kIdSize = 12;
constexpr int kModeRequestSize = 16;             // own id, u32 mode
constexpr int kReportSize = kIdSize + 32 + 1024; // own id, title, content

QString Text(const QByteArray &body, int offset, int width)
{
    return QString::fromUtf8(LeReader(body, offset).text(width));
}

} // namespace

bool ImLoginPeer::HandleSettings(int client, const Message &m)
{
    const QByteArray &b = m.plainBody;
    switch (m.command) {
    case 39: {
        if (b.size() < kIdSize) {
            qWarning() << "ImLoginPeer: settings request of" << b.size() << "bytes";
            return true;
        }
        const QByteArray own = LeReader(b).bytes(kIdSize);
        const QString ownId = Text(b, 0, kIdSize);
        // An account whose list was never set gets one sample entry, as the catalogue always answered.
        const QList<BlockedUser> users =
            m_blockLists.contains(ownId)
                ? m_blockLists.value(ownId)
                : QList<BlockedUser>{{QStringLiteral("7"), QStringLiteral("7"), 7, 7}};
        const SettingsFault fault = std::exchange(m_settingsFault, SettingsFault::None);
        quint32 result = 0;
        qint32 count = qint32(users.size());
        if (fault == SettingsFault::ShortBody) {
            SendAnswer(client, 4135, LeWriter().bytes(own).u32(0).data(), m.sequence);
            return true;
        }
        if (fault == SettingsFault::NonZeroResult)
            result = 5;
        else if (fault == SettingsFault::CountBeyondRecords)
            count += 3;
        else if (fault == SettingsFault::NegativeCount)
            count = -1;
        LeWriter w;
        w.bytes(own)                         // 0 own id
            .u32(result)                     // 12 result
            .u32(m_verifyModes.value(ownId)) // 16 verification mode
            .i32(count);                     // 20 number of entries
        for (const BlockedUser &user : users)
            w.bytes(BlockedUserEntry(user)); // 24 entries of 52 bytes
        SendAnswer(client, 4135, w.data(), m.sequence);
        return true;
    }
    case 40:
        // The mode is stored; the catalogue's plain answer still goes out.
        if (b.size() >= kModeRequestSize)
            m_verifyModes[Text(b, 0, kIdSize)] = LeReader(b, kIdSize).u32();
        return false;
    case 37:
        if (b.size() < kReportSize) {
            qWarning() << "ImLoginPeer: problem report of" << b.size() << "bytes";
            return true;
        }
        m_reports.append({Text(b, 0, kIdSize), Text(b, kIdSize, 32), Text(b, kIdSize + 32, 1024)});
        return true; // no answer
    default:
        return false;
    }
}
