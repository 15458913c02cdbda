#include "sqliteoper.h"

#include "dbqueuedwriter.h"
#include "sqllogmask.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>

namespace {

std::atomic<quint64> g_connectionSerial{0};

// The statement's first word tells which kind failed without showing values.
QString LeadingKeyword(const QString &sql)
{
    static const QRegularExpression keyword(QStringLiteral("^\\s*([A-Za-z]+)"));
    return keyword.match(sql).captured(1);
}

void LogFailure(const char *what, const QSqlError &error, const QString &sql = QString())
{
    qDebug() << what << LeadingKeyword(sql) << MaskSqlLiterals(error.text());
    qDebug() << what << "type:" << int(error.type()) << "code:" << error.nativeErrorCode();
}

} // namespace

SQLiteOper::SQLiteOper(const QString &connectName) : m_connectName(connectName) {}

SQLiteOper::~SQLiteOper()
{
    SqlDisconnect();
}

void SQLiteOper::SetConnectName(const QString &connectName)
{
    m_connectName = connectName;
}

bool SQLiteOper::SqlConnect(const QString &path, const QString &options)
{
    SqlDisconnect();
    m_owner = std::this_thread::get_id();
    m_registeredName = QStringLiteral("%1@%2#%3")
                           .arg(m_connectName)
                           .arg(quintptr(QThread::currentThreadId()), 0, 16)
                           .arg(++g_connectionSerial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_registeredName);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(options);
    m_dbPath = path;
    m_isOpen = m_db.open();
    if (!m_isOpen)
        LogFailure("SqlConnect Error:", m_db.lastError());
    return m_isOpen;
}

bool SQLiteOper::OpenBaseDb()
{
    if (!m_db.isValid() || !UsableHere(QString()))
        return m_isOpen = false;
    if (m_db.isOpen())
        return m_isOpen = true;
    m_isOpen = m_db.open();
    if (!m_isOpen)
        LogFailure("OpenBaseDb Error:", m_db.lastError());
    return m_isOpen;
}

void SQLiteOper::SqlDisconnect()
{
    if (m_registeredName.isEmpty())
        return;
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase(); // the handle must go before the registration
    QSqlDatabase::removeDatabase(m_registeredName);
    m_registeredName.clear();
    m_isOpen = false;
}

bool SQLiteOper::UsableHere(const QString &sql) const
{
    if (m_registeredName.isEmpty()) {
        if (!sql.isEmpty())
            qDebug() << "Exec Error: no connection" << m_connectName;
        return false;
    }
    if (m_owner != std::this_thread::get_id()) {
        qDebug() << "Exec Error: connection" << m_registeredName << "used from a thread that did not open it";
        return false;
    }
    return true;
}

bool SQLiteOper::Run(const QString &sql, const QVariantList *values, QList<QStringList> *rows)
{
    if (sql.isEmpty() || !UsableHere(sql))
        return false;
    QSqlQuery query(m_db);
    bool ok;
    if (values) {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant &value : *values)
                query.addBindValue(value);
            ok = query.exec();
        }
    } else {
        ok = query.exec(sql);
    }
    if (!ok) {
        LogFailure("Exec Error:", query.lastError(), sql);
        return false;
    }
    if (rows) {
        while (query.next()) {
            const int columns = query.record().count();
            QStringList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << query.value(i).toString();
            rows->append(row);
        }
    }
    return true;
}

bool SQLiteOper::Sqlite_exec(const QString &sql)
{
    return Run(sql, nullptr, nullptr);
}

bool SQLiteOper::Sqlite_select(const QString &sql, QList<QStringList> *rows)
{
    if (!rows)
        return false;
    return Run(sql, nullptr, rows);
}

bool SQLiteOper::Sqlite_execBind(const QString &sql, const QVariantList &values)
{
    return Run(sql, &values, nullptr);
}

bool SQLiteOper::Sqlite_selectBind(const QString &sql, const QVariantList &values, QList<QStringList> *rows)
{
    if (!rows)
        return false;
    return Run(sql, &values, rows);
}

// ---- Checking a file before it is used ---------------------------------------

namespace {

QStringList ColumnsOf(SQLiteOper &db, const QString &table, bool *ok)
{
    QList<QStringList> rows;
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    *ok = db.Sqlite_select(QStringLiteral("PRAGMA table_info(\"%1\");").arg(quoted), &rows);
    QStringList columns;
    for (const QStringList &row : qAsConst(rows))
        if (row.size() > 1)
            columns << row.at(1);
    return columns;
}

// Why the file cannot be used as it is; empty when it can.
QString BrokenReason(const QString &path, const SQLiteOper::Schema &expected)
{
    SQLiteOper db(QStringLiteral("SchemaCheck"));
    if (!db.SqlConnect(path))
        return QStringLiteral("does not open");
    QList<QStringList> rows;
    if (!db.Sqlite_select(QStringLiteral("PRAGMA quick_check;"), &rows))
        return QStringLiteral("is not a readable database");
    if (rows.isEmpty() || rows.first().value(0) != QLatin1String("ok"))
        return QStringLiteral("fails the integrity check");
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        bool ok = false;
        const QStringList columns = ColumnsOf(db, it.key(), &ok);
        if (!ok)
            return QStringLiteral("cannot be read");
        if (columns.isEmpty())
            return QStringLiteral("lacks table %1").arg(it.key());
        for (const QString &column : it.value())
            if (!columns.contains(column, Qt::CaseInsensitive))
                return QStringLiteral("lacks column %1 of table %2").arg(column, it.key());
    }
    return QString();
}

} // namespace

SQLiteOper::Schema SQLiteOper::SchemaOfStatements(const QStringList &statements)
{
    Schema schema;
    SQLiteOper db(QStringLiteral("SchemaModel"));
    if (!db.SqlConnect(QStringLiteral(":memory:")))
        return schema;
    for (const QString &statement : statements)
        if (!statement.trimmed().isEmpty())
            db.Sqlite_exec(statement);
    QList<QStringList> tables;
    db.Sqlite_select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite_%';"),
                     &tables);
    for (const QStringList &row : qAsConst(tables)) {
        bool ok = false;
        schema.insert(row.value(0), ColumnsOf(db, row.value(0), &ok));
    }
    return schema;
}

SQLiteOper::Schema SQLiteOper::SchemaOfScript(const QString &scriptPath)
{
    return SchemaOfStatements(DBQueuedWriter::ReadSchemaStatements(scriptPath));
}

// A damaged or foreign file would otherwise fail every statement for good:
// it is kept for the user under a dated name and a fresh database takes its
// place at the opening that follows.
QString SQLiteOper::SetAsideIfBroken(const QString &path, const Schema &expected)
{
    if (path.isEmpty() || path == QLatin1String(":memory:") || !QFileInfo(path).isFile())
        return QString();
    const QString reason = BrokenReason(path, expected);
    if (reason.isEmpty())
        return QString();
    QString backup = path + QStringLiteral(".broken-") +
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = backup.section(QLatin1Char('~'), 0, 0) + QStringLiteral("~%1").arg(n);
    if (!QFile::rename(path, backup)) {
        qWarning().noquote()
            << QStringLiteral("Database %1 %2, but it could not be moved aside").arg(path, reason);
        return QString();
    }
    // A journal left beside the old file must not be played into the new one.
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::rename(side, backup + QLatin1String(suffix));
    }
    qWarning().noquote()
        << QStringLiteral("Database %1 %2; kept as %3 and made anew").arg(path, reason, backup);
    return backup;
}
