#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

/**
 * @brief Reads a database file through a connection of the test's own,
 * independent of the object under test. A failing statement is logged and
 * gives no rows.
 */
QList<QVariantList> QueryFile(const QString &path, const QString &sql);

/** @brief Rows of @p table, or -1 when it cannot be counted. */
qint64 CountRows(const QString &path, const QString &table);

/**
 * @brief The columns of @p table as "name type notnull pk unique" (the last
 * three 0 or 1), in their defined order.
 */
QStringList ColumnDescriptions(const QString &path, const QString &table);
