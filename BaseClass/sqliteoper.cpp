#include "sqliteoper.h"

#include "sqllogmask.h"

#include <QDebug>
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

bool SQLiteOper::SqlConnect(const QString &path)
{
    SqlDisconnect();
    m_owner = std::this_thread::get_id();
    m_registeredName = QStringLiteral("%1@%2#%3")
                           .arg(m_connectName)
                           .arg(quintptr(QThread::currentThreadId()), 0, 16)
                           .arg(++g_connectionSerial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_registeredName);
    m_db.setDatabaseName(path);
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
