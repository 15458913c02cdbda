#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

/**
 * @brief The AREAS table of the program folder's "data.db": one read-only
 * connection per thread, shared by every window that lists or names areas,
 * so that one window closing never takes another's connection along. The
 * file is never created; a missing one is logged and yields no rows. Names
 * by id are read once and kept.
 */
class AreaDatabase
{
public:
    /** @brief The calling thread's connection, made on first use. */
    static AreaDatabase &ThisThread();

    ~AreaDatabase();

    /** @brief The name of @p id into @p name; false when the table has no such row. */
    bool Lookup(int id, QString &name);
    /** @brief The rows of @p sql with @p values bound in order; none when the file is missing. */
    QList<QStringList> Rows(const QString &sql, const QVariantList &values = {});
    /** @brief Queries run against the file so far (cached names run none). */
    int Queries() const { return m_queries; }

private:
    AreaDatabase() = default;
    void Follow(const QString &path);
    void Close();

    QString m_path;
    QString m_connection;
    bool m_open = false;
    QHash<int, QString> m_names; // a null name: no row
    int m_queries = 0;
};
