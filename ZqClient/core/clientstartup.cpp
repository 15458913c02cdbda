/*
 * Carries the client process through its start and its end. LeadingInt serves SkipsUpdater, which
 * HandOverToUpdater asks before it looks for the updater program. OpenLoginDatabase uses the text
 * from LoginInfoCreateStatement twice, to check an existing file and to create the table.
 * EndProcess runs steps supplied by its caller in a fixed order.
 */
#include "clientstartup.h"

#include "BaseClass/platformname.h"
#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTranslator>

#include <limits>

namespace {

struct LoginInfoColumn
{
    const char *name;
    const char *type;
};

constexpr LoginInfoColumn kLoginInfoColumns[] = {
    {"userZqId", "TEXT NOT NULL"}, {"userPhone", "TEXT"},     {"userEmail", "TEXT"},
    {"userPwd", "TEXT"},           {"userRPwd", "INTEGER"},   {"userState", "INTEGER"},
    {"autLogin", "INTEGER"},       {"headPic", "INTEGER"},    {"remark", "TEXT"},
    {"loginTime", "TEXT"},         {"lastLoginName", "TEXT"}, {"userAliseName", "TEXT"},
};

bool IsCSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

} // namespace

// Reads a number as C's atoi does: "  -12ab" gives -12, and a text without leading digits gives 0.
qint64 ClientStartup::LeadingInt(const QString &text)
{
    int i = 0;
    while (i < text.size() && IsCSpace(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Below this limit, value * 10 + 9 still fits in 64 bits. Once value reaches it, further
    // digits are skipped, so long input cannot overflow.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 10 - 1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        if (value < kLimit)
            value = value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

bool ClientStartup::SkipsUpdater(const QStringList &arguments)
{
    return !arguments.isEmpty() && LeadingInt(arguments.first()) == 1;
}

void ClientStartup::PrepareProcess(QTranslator &translator)
{
    Utility::InitClientFolders();
    Utility::InitErrorTexts();
    const QString appDir = Utility::GetAppDirPath();
    // The translation file below is named without a folder and is looked up in the current
    // directory, so this must come first.
    QDir::setCurrent(appDir);
    QCoreApplication::addLibraryPath(appDir + QDir::separator() + QStringLiteral("plugins"));
    // Qt keeps only a pointer to an installed translator, so the caller's object must outlive its
    // use.
    if (translator.load(QStringLiteral("qt_zh_CN.qm")))
        QCoreApplication::installTranslator(&translator);
}

// True only when the updater was started; otherwise the client goes on itself.
bool ClientStartup::HandOverToUpdater(const QStringList &arguments, const QString &appDir)
{
    if (SkipsUpdater(arguments))
        return false;
    const QString updater = PlatformName::ProgramPath(appDir, QLatin1String(kUpdaterName));
    if (!QFileInfo(updater).isFile())
        return false;
    // Detached, so the updater outlives the client that is about to end.
    if (!QProcess::startDetached(updater, QStringList(), appDir)) {
        // Ending here would leave the user with neither updater nor client.
        qWarning() << "The updater could not be started, going on to the login:" << updater;
        return false;
    }
    return true;
}

QString ClientStartup::LoginDatabasePath()
{
    return Utility::GetAllUsersPath() + QStringLiteral("/data.db");
}

QString ClientStartup::LoginInfoCreateStatement()
{
    const QString indent(24, QLatin1Char(' '));
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (").arg(QLatin1String(kLoginInfoTable));
    // Every column ends in a comma because the key clause always follows.
    for (const LoginInfoColumn &column : kLoginInfoColumns)
        sql += indent +
               QStringLiteral("\"%1\"  %2,").arg(QLatin1String(column.name), QLatin1String(column.type));
    sql += indent + QStringLiteral("PRIMARY KEY (\"userZqId\" ASC)");
    sql += indent + QStringLiteral(");");
    return sql;
}

std::unique_ptr<SQLiteOper> ClientStartup::OpenLoginDatabase(const QString &path)
{
    // A damaged data.db would cost the remembered accounts and the automatic
    // login for good: it is set aside and made anew.
    SQLiteOper::Schema expected = SQLiteOper::SchemaOfStatements({LoginInfoCreateStatement()});
    // An older file lacks the alias column; the upgrade below adds it.
    expected[QLatin1String(kLoginInfoTable)].removeAll(QStringLiteral("userAliseName"));
    SQLiteOper::SetAsideIfBroken(path, expected);
    auto db = std::make_unique<SQLiteOper>(QStringLiteral("LoginInfo"));
    db->SqlConnect(path);
    // Creating leaves an existing table as it is, so an older file gets its alias column only from
    // the second statement.
    db->Sqlite_create(LoginInfoCreateStatement());
    db->Sqlite_create(QLatin1String(kLoginInfoAlter));
    db->SqlClose();
    return db;
}

// The lock is released and the databases are drained before the new process starts, so it does not
// meet either still in use. Steps left empty are skipped.
void ClientStartup::EndProcess(bool restart, const QString &program, const EndSteps &steps)
{
    if (steps.releaseLoginLock)
        steps.releaseLoginLock();
    if (steps.drainDatabases)
        steps.drainDatabases();
    if (restart && steps.startDetached && !steps.startDetached(program, QStringList()))
        qWarning() << "LogOutSystem: the program could not be started again";
}
