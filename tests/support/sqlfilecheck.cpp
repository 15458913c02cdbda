/*
 * Runs SQL on a database file through a short-lived, separately named connection and returns plain
 * values, on which the row count and the column listing are built. Each query opens and removes
 * its own connection. A file that cannot be opened gives no rows.
 */
#include "sqlfilecheck.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

QList<QVariantList> QueryFile(const QString &path, const QString &sql)
{
    static int serial = 0;
    const QString name = QStringLiteral("tst-check-%1").arg(++serial);
    QList<QVariantList> rows;
    {
        // The inner block destroys the query and the handle before removeDatabase(), which Qt
        // requires to be called with no object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i)
                        row << query.value(i);
                    rows << row;
                }
            } else {
                qWarning() << "check query failed" << sql;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

qint64 CountRows(const QString &path, const QString &table)
{
    const auto rows = QueryFile(path, QStringLiteral("SELECT count(*) FROM %1").arg(table));
    // count(*) yields one row even for an empty table, so no rows at all means that the query
    // failed.
    return rows.isEmpty() ? -1 : rows.first().first().toLongLong();
}

QStringList ColumnDescriptions(const QString &path, const QString &table)
{
    QStringList uniqueColumns;
    for (const auto &index : QueryFile(path, QStringLiteral("PRAGMA index_list(%1)").arg(table))) {
        // In index_list, column 1 is the index name and column 2 its unique flag. Every column of
        // a unique index is collected, also when the index spans several.
        if (index.at(2).toInt() != 1)
            continue;
        for (const auto &col :
             QueryFile(path, QStringLiteral("PRAGMA index_info('%1')").arg(index.at(1).toString())))
            uniqueColumns << col.at(2).toString();
    }
    QStringList columns;
    // A column "name TEXT NOT NULL UNIQUE" becomes "name TEXT 1 0 1". An INTEGER PRIMARY KEY has
    // no index of its own in SQLite, so its last field is 0 unless another unique index covers it.
    for (const auto &col : QueryFile(path, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        columns << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(col.at(1).toString(), col.at(2).toString())
                       .arg(col.at(3).toInt())
                       .arg(col.at(5).toInt())
                       .arg(uniqueColumns.contains(col.at(1).toString()) ? 1 : 0);
    return columns;
}
