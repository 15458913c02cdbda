#pragma once

#include "croominfobll.h"

#include <QString>
#include <QStringList>

class ZqRoomBaseInfo;

/** @brief What the upgrade logic shows: one row per level above the room's. */
class IRoomUpgradeView
{
public:
    virtual ~IRoomUpgradeView() = default;
    virtual void InsertLevelItem(const QString &level, const QString &members, const QString &tips,
                                 const QString &privateMessages, const QString &price) = 0;
};

/**
 * @brief The logic of the room upgrade dialog: the level table ZqClient keeps
 * in "data.db" of the program folder (read once, read-only, through the room
 * card's reader) and the rows of the levels above the room's, formatted for
 * the dialog. Nothing is sent and nothing is written.
 */
class CRoomUpgradeBll
{
public:
    static constexpr int kLevelCount = 5; ///< rows 0 to 4 hold the levels 1 to 5
    static constexpr int kMinColumns = 6; ///< a row with fewer columns is skipped

    /** @param view the dialog (not owned; may be null) @param programFolder empty: the program's own */
    CRoomUpgradeBll(IRoomUpgradeView *view, const ZqRoomBaseInfo &info,
                    const QString &programFolder = QString());

    void InitDBRoomData();
    /** @brief The text of @p level; until the rows are shown, of the room's own level. */
    QString RoomLevelText(int level) const;
    /** @brief Shows the rows above the room's level (none for a level outside 0 to 5). */
    void ShowRoolLevelDate();
    /** @brief Shows the rows from @p first up to the fifth. */
    void ShowRoomLevelItem(int first);
    /** @brief Row @p index, or an empty row when out of range. */
    QStringList LoadDBTableInfoFile(int index) const;

    /** @brief "普通" to "钻石" for 0 to 5; empty and logged for any other number. */
    static QString LevelText(int level);
    /** @brief A per-day count: "  无限" when negative, else "每天%1条" with the column as it is. */
    static QString PerDayText(const QString &column);

private:
    IRoomUpgradeView *m_view;
    const ZqRoomBaseInfo &m_info;
    CRoomInfoBll m_table;
    bool m_useRoomLevel = true;
};
