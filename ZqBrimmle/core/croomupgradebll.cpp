/*
 * Turns the stored level table into display rows for the levels above the room's own.
 * ShowRoolLevelDate checks the room's level and ShowRoomLevelItem formats each row for the view.
 * Showing rows also switches RoomLevelText from the room's level to the level passed in.
 */
#include "croomupgradebll.h"

#include "zqroombaseinfo.h"

#include <QDebug>

CRoomUpgradeBll::CRoomUpgradeBll(IRoomUpgradeView *view, const ZqRoomBaseInfo &info,
                                 const QString &programFolder)
    : m_view(view), m_info(info), m_table(programFolder)
{
}

void CRoomUpgradeBll::InitDBRoomData()
{
    m_table.InitDBRoomData();
}

QString CRoomUpgradeBll::LevelText(int level)
{
    static const char *const texts[] = {"普通", "青铜", "白银", "黄金", "白金", "钻石"};
    if (level < 0 || level > 5) {
        qWarning().noquote() << "RoomLevelType is fail =" << level;
        return QString();
    }
    return QString::fromUtf8(texts[level]);
}

QString CRoomUpgradeBll::RoomLevelText(int level) const
{
    return LevelText(m_useRoomLevel ? m_info.GetRoomLevel() : level);
}

QString CRoomUpgradeBll::PerDayText(const QString &column)
{
    // A text that is no number counts as 0.
    return column.trimmed().toInt() < 0 ? QStringLiteral("  无限") : QStringLiteral("每天%1条").arg(column);
}

void CRoomUpgradeBll::ShowRoolLevelDate()
{
    const int level = m_info.GetRoomLevel();
    if (level < 0 || level > 5) {
        qWarning().noquote() << "RoomLevelType is fail =" << level;
        return;
    }
    // Row i holds level i + 1, so the room's level is also the index of the first row above it:
    // level 2 shows rows 2 to 4 (levels 3 to 5), and level 5 shows none.
    ShowRoomLevelItem(level);
}

void CRoomUpgradeBll::ShowRoomLevelItem(int first)
{
    // Must be cleared before the loop, or every row would carry the room's own level text.
    m_useRoomLevel = false;
    for (int i = first; i < kLevelCount; ++i) {
        const QStringList row = LoadDBTableInfoFile(i);
        if (row.size() < kMinColumns)
            continue;
        if (m_view)
            m_view->InsertLevelItem(RoomLevelText(row.at(0).trimmed().toInt()),
                                    QStringLiteral("%1人").arg(row.at(1)), PerDayText(row.at(2)),
                                    PerDayText(row.at(3)), QStringLiteral("%1元").arg(row.at(4)));
    }
}

QStringList CRoomUpgradeBll::LoadDBTableInfoFile(int index) const
{
    return m_table.GetUpgradeRow(index);
}
