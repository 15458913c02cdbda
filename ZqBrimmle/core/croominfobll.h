#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/**
 * @brief The room levels of the room card: the rows of the "BrimmleUpgrade"
 * table that ZqClient keeps in "data.db" of the program folder, read once.
 *
 * The file is opened read-only and only when it exists, so a missing file is
 * never created empty beside the program; the connection is closed after the
 * one select. Row n - 1 holds level n; its second column is the level's
 * member limit.
 */
class CRoomInfoBll
{
public:
    static constexpr int kMaxRows = 64;       ///< rows kept of the level table
    static constexpr int kMaxCellBytes = 256; ///< a longer column text is cut

    /** @param programFolder the folder holding "data.db" (empty: the program's own folder) */
    explicit CRoomInfoBll(const QString &programFolder = QString());

    /** @brief Reads the level table (again); a missing or unreadable file leaves no rows and a log line. */
    void InitDBRoomData();
    /** @brief The member limit of @p level: the second column of row level - 1, or 0. */
    int GetLevelMemberLimit(int level) const;
    /** @brief Row @p index, or an empty row when out of range. */
    QStringList GetUpgradeRow(int index) const;
    int RowCount() const { return m_rows.size(); }
    QString DatabasePath() const { return m_path; }

private:
    QString m_path;
    QList<QStringList> m_rows;
};
