/*
 * Loads the level table into memory at construction, so the getters do not touch the database. A
 * reload clears the rows first, which means each early return leaves an empty table. Row count and
 * cell length are cut before the rows are stored.
 */
#include "croominfobll.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utf8text.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

CRoomInfoBll::CRoomInfoBll(const QString &programFolder)
    : m_path((programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder) +
             QStringLiteral("/data.db"))
{
    InitDBRoomData();
}

void CRoomInfoBll::InitDBRoomData()
{
    m_rows.clear();
    // Opening a missing file would leave an empty database in the program folder.
    if (!QFileInfo(m_path).isFile()) {
        qWarning().noquote() << "The Db Open Fail:" << m_path << "does not exist";
        return;
    }
    SQLiteOper db(QStringLiteral("UPGRADE"));
    if (!db.SqlConnect(m_path, QStringLiteral("QSQLITE_OPEN_READONLY"))) {
        qWarning().noquote() << "The Db Open Fail";
        return;
    }
    QList<QStringList> rows;
    if (!db.Sqlite_select(QStringLiteral("SELECT * FROM BrimmleUpgrade;"), &rows))
        qWarning().noquote() << "The Db Open Fail: no level table";
    // Reached after a failed select too, so the connection is closed either way.
    db.SqlDisconnect();
    if (rows.size() > kMaxRows) {
        qWarning().noquote() << "BrimmleUpgrade holds" << rows.size() << "rows, the first" << kMaxRows
                             << "kept";
        rows.erase(rows.begin() + kMaxRows, rows.end());
    }
    for (QStringList &row : rows)
        for (QString &cell : row)
            if (cell.size() > kMaxCellBytes)
                cell = QString::fromUtf8(Utf8Text::Prefix(cell, kMaxCellBytes));
    m_rows = rows;
}

// Level 1 reads row 0, so level 0 asks for row -1 and gets the empty row. A cell "50" gives 50; a
// text that is no number, or "-5", gives 0.
int CRoomInfoBll::GetLevelMemberLimit(int level) const
{
    const QStringList row = GetUpgradeRow(level - 1);
    if (row.size() < 2)
        return 0;
    bool ok = false;
    const int limit = row.at(1).toInt(&ok);
    return ok && limit > 0 ? limit : 0;
}

QStringList CRoomInfoBll::GetUpgradeRow(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : QStringList();
}
