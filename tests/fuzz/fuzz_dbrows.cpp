// The database row readers: each input is a database file, put in place as
// the chat database (DBChat.db), the lottery database (DBLottery.db) and the
// login database (data.db), each opened as the client opens it and read by
// every row reader of the core. A fresh folder per input.

#include "fuzzsupport.h"

#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"

#include "BaseClass/sqliteoper.h"

#include <QDir>
#include <QFile>

namespace {

// Never reset, so each input in one process gets a folder name not used before in that run.
int g_input = 0;

// Replaces what the file held. If the open fails nothing is written and the caller isn't told, so
// the readers still run. The file is closed on return, before a reader opens the path.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Joining the cells makes the text of every column in a row part of what is touched, not just the
// first.
void Read(const QList<QStringList> &rows)
{
    for (const QStringList &row : rows)
        fuzz::Touch(row.join(QLatin1Char('|')).toUtf8());
}

void ReadChatDatabase(const QString &path)
{
    DBSqliteLogin db;
    if (db.DBConnect(path)) {
        QList<QStringList> rows;
        db.SelectFriendGroups(rows);
        db.SelectFriends(rows);
        db.SelectAdvertise(1, rows);
        db.SelectNearestSessions(20, rows);
        db.SelectShieldPersons(rows);
        db.SelectHotKeys(rows);
        // The table names and ids are fixed; only the file's content varies between inputs.
        db.SelectLastChatTime(QStringLiteral("ChatHistory"), QStringLiteral("20002"), rows);
        db.SelectChatHistory(QStringLiteral("*"), QStringLiteral("ChatHistory"), QStringLiteral("20002"),
                             QString(), false, rows);
        db.SelectRoomHistory(QStringLiteral("*"), QStringLiteral("RoomHistory"), QStringLiteral("70123"),
                             QString(), false, rows);
        Read(rows);
        fuzz::Touch(QByteArray::number(db.CountFriends()));
        db.SelectShieldPerson(QStringLiteral("20002"));
    }
    // Outside the if, so it also runs when the connect failed, and before db is destroyed.
    db.StopAndWait();
}

void ReadLotteryDatabase(const QString &path)
{
    DBSqliteLottery db;
    if (db.DBConnect(path)) {
        QList<QStringList> rows;
        db.SelectLotteryGroups(rows);
        db.SelectLotteryClass(rows);
        db.SelectLotteryList(rows);
        Read(rows);
        // The sum lets one touch use both results.
        fuzz::Touch(QByteArray::number(db.GetLotterySound(1) + db.GetLotteryPop(1)));
    }
    db.StopAndWait();
}

void ReadLoginDatabase(const QString &path)
{
    // Runs on the file before the second open below, which alone decides whether the select is
    // made.
    ClientStartup::OpenLoginDatabase(path);
    SQLiteOper db(QStringLiteral("LoginInfo"));
    if (db.SqlConnect(path)) {
        QList<QStringList> rows;
        db.Sqlite_select(QStringLiteral("select * from LoginInfo order by loginTime desc;"), &rows);
        Read(rows);
    }
    db.SqlClose();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::Bytes(data, size);
    // The increment comes first: input one uses "/zqfuzz-db/1", input two "/zqfuzz-db/2".
    const QString dir = QDir::homePath() + QStringLiteral("/zqfuzz-db/") + QString::number(++g_input);
    QDir().mkpath(dir);
    Write(dir + QStringLiteral("/DBChat.db"), input);
    ReadChatDatabase(dir + QStringLiteral("/DBChat.db"));
    Write(dir + QStringLiteral("/DBLottery.db"), input);
    ReadLotteryDatabase(dir + QStringLiteral("/DBLottery.db"));
    Write(dir + QStringLiteral("/data.db"), input);
    ReadLoginDatabase(dir + QStringLiteral("/data.db"));
    // Must follow the three readers, each of which has stopped or closed its database by now;
    // Windows, for one, can refuse to delete a file still open.
    QDir(dir).removeRecursively();
    fuzz::Settle();
    return 0;
}
