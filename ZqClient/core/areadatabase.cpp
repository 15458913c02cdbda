/*
 * Answers area queries from the SQLite file beside the program. Lookup and Rows both call Follow
 * first, which opens the file when its path differs from the one last tried, and then run their
 * query over the connection named in m_connection. Lookup goes through the m_names cache, while
 * Rows asks the file on every call.
 */
#include "areadatabase.h"

#include "BaseClass/utility.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <memory>

namespace {

// Qt lets a connection be used only in the thread that opened it, so each thread owns its own
// object, destroyed when the thread ends.
thread_local std::unique_ptr<AreaDatabase> t_areas;

// The GUI thread's connection goes with the application, before the driver does.
void DropAreas()
{
    t_areas.reset();
}

} // namespace

AreaDatabase &AreaDatabase::ThisThread()
{
    if (!t_areas) {
        t_areas.reset(new AreaDatabase);
        if (QCoreApplication::instance() &&
            QCoreApplication::instance()->thread() == QThread::currentThread())
            qAddPostRoutine(DropAreas);
    }
    return *t_areas;
}

AreaDatabase::~AreaDatabase()
{
    Close();
}

bool AreaDatabase::Lookup(int id, QString &name)
{
    Follow(Utility::GetAppDirPath() + QStringLiteral("/data.db"));
    const auto cached = m_names.constFind(id);
    if (cached != m_names.cend()) {
        name = cached.value();
        // A cached null name is a remembered miss, so an unknown id is answered without a second
        // query.
        return !name.isNull();
    }
    QString found; // stays null without a row
    if (m_open) {
        ++m_queries;
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("select AREAS.Name from AREAS WHERE AREAS.Id = ?"));
        query.addBindValue(id);
        // A NULL name column becomes an empty but non-null string, because null is reserved for
        // "no row".
        if (!query.exec())
            qWarning() << "area names: the query failed:" << query.lastError().text();
        else if (query.next())
            found = query.value(0).isNull() ? QString::fromLatin1("") : query.value(0).toString();
    }
    m_names.insert(id, found);
    name = found;
    return !found.isNull();
}

QList<QStringList> AreaDatabase::Rows(const QString &sql, const QVariantList &values)
{
    Follow(Utility::GetAppDirPath() + QStringLiteral("/data.db"));
    QList<QStringList> rows;
    if (!m_open)
        return rows;
    ++m_queries;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "areas: the query failed:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        QStringList row;
        const int columns = query.record().count();
        for (int i = 0; i < columns; ++i)
            row << (query.value(i).isNull() ? QString() : query.value(i).toString());
        rows << row;
    }
    return rows;
}

void AreaDatabase::Follow(const QString &path)
{
    // A path that failed to open is remembered too, so it is not tried or logged again on each
    // call.
    if (path == m_path)
        return;
    Close();
    m_path = path;
    m_names.clear();
    if (!QFileInfo::exists(path)) {
        qWarning() << "sqlite of single Info connect is err!" << path;
        return;
    }
    // Connection names are shared by the whole process, so a fresh UUID keeps two threads from
    // replacing each other's connection.
    m_connection = QStringLiteral("areas-%1").arg(QUuid::createUuid().toString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_open = db.open();
    if (!m_open)
        qWarning() << "sqlite of single Info connect is err!" << path;
}

void AreaDatabase::Close()
{
    if (m_connection.isEmpty())
        return;
    {
        // The handle must go out of scope before removeDatabase, which warns while a connection is
        // still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_open = false;
}
