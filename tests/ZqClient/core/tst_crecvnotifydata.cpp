// The notification receiver against messages filed under window code 9 as the
// links file them. Bodies are written here field by field from the link
// tables with a little-endian writer of the test's own.

#include "capturedlog.h"
#include "core/crecvnotifydata.h"

#include "core/clientstartup.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/friend.h"
#include "core/ilinkfactory.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"
#include "recordinglink.h"

#include <thread>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <new>

namespace {

// The account the fixture logs in as, and the default id in ListBody and PackBody. It has five
// characters, so a 12-byte id field holds it followed by seven zero bytes; handlers that compare
// ids must stop at the first zero.
const QString kOwnId = QStringLiteral("10001");

// ---- Little-endian writer ------------------------------------------------------

class Le
{
public:
    // Shifts out the lowest byte first, so 0x01020304 is stored as 04 03 02 01 whatever the byte
    // order of the machine that runs the test.
    Le &u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // The cast wraps modulo 2^32, so -1 is stored as four FF bytes, the same bytes a signed
    // little-endian field would hold.
    Le &i32(qint32 v) { return u32(quint32(v)); }
    Le &u16(quint16 v)
    {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
        return *this;
    }
    Le &u8(quint8 v)
    {
        b.append(char(v));
        return *this;
    }
    // The width counts UTF-8 bytes, not characters: a name of two Chinese characters takes 6 bytes
    // and gets 26 zeros in a 32-byte field. A text that fills or exceeds the width is stored
    // without a terminator, which several tests use on purpose to check that readers stop at the
    // field's end.
    Le &text(const QString &t, int width)
    {
        QByteArray f = t.toUtf8().left(width);
        f.append(QByteArray(width - f.size(), '\0'));
        b.append(f);
        return *this;
    }
    Le &bytes(const QByteArray &raw)
    {
        b.append(raw);
        return *this;
    }
    Le &zeros(int n)
    {
        b.append(QByteArray(n, '\0'));
        return *this;
    }
    // The builders read this at the end of a chained expression, while the temporary writer is
    // still alive, and return a copy of it.
    QByteArray b;
};

// The defaults give a head the receiver accepts as long as the body is not empty. Tests change one
// field at a time to see it refused: enterprise 0xAB, result 1 or a body length of 0.
struct HeadOptions
{
    quint8 enterprise = 0xAA;
    quint32 result = 0;
    // Signed and wider than the field on the wire, so that -1 cannot be mistaken for a length and
    // a test can still force 0 or a length larger than the body.
    qint64 bodyLength = -1; // -1: the real body length
};

// Head: u32 sequence, u8 0xAA, u8 encrypt, u8 business, u32 id, u8 version,
// u32 result, u32, u32, u32 body length; the body follows at 28.
QByteArray Message(quint32 id, const QByteArray &body, HeadOptions o = {})
{
    Le m;
    // The first four fields take 4+1+1+1 bytes, which puts the id at offset 7, where SentIds reads
    // it back from outgoing frames. One more or one less byte before it would break both.
    m.u32(0).u8(o.enterprise).u8(0).u8(1).u32(id).u8(1).u32(o.result).u32(0).u32(0);
    m.u32(o.bodyLength < 0 ? quint32(body.size()) : quint32(o.bodyLength));
    return m.bytes(body).b;
}

// u32 result, id, u32 count, entries: 4242, 4245, 4247, 4248.
QByteArray ListBody(quint32 result, quint32 count, const QByteArray &entries, const QString &id = kOwnId)
{
    // The fixed part is 4+12+4 = 20 bytes, which is why 19 bytes count as too short for 4242, 4245
    // and 4247. The count is passed separately from the entries so that a test can announce more
    // entries than it supplies.
    return Le().u32(result).text(id, 12).u32(count).bytes(entries).b;
}

QByteArray GroupEntry(quint32 id, const QString &name)
{
    // An entry is 24 bytes long with no padding; the receiver has to find the next one by that
    // stride.
    return Le().u32(id).text(name, 20).b;
}

QByteArray FriendEntry(quint32 group, quint32 headPic, quint32 status, const QString &id, const QString &nick,
                       const QString &remark, const QString &signature)
{
    // The widths add up to 232 bytes. The group goes in as 32 bits although the client keeps it in
    // 16, so a test can send a value that does not fit.
    return Le()
        .u32(group)
        .u32(headPic)
        .zeros(12)
        .u32(status)
        .zeros(4)
        .text(id, 12)
        .text(nick, 32)
        .text(remark, 32)
        .text(signature, 128)
        .b;
}

// u32 result, id, u32 pack position, u32 count, entries: 4243 and 4244.
QByteArray PackBody(quint32 result, quint32 position, quint32 count, const QByteArray &entries,
                    const QString &id = kOwnId)
{
    // Four bytes longer than ListBody because of the pack position, so the fixed part is 24 bytes
    // and 23 is the too-short size for 4243 and 4244.
    return Le().u32(result).text(id, 12).u32(position).u32(count).bytes(entries).b;
}

QByteArray RoomEntry(qint32 roomId, qint32 level = 0, const QString &name = QStringLiteral("room"))
{
    // Ten integers, then 32, 16 and 256 bytes of text, make 344 bytes. Several fields are derived
    // from the room id, so that entries of one list differ: room 5 gets 1005 as its second integer
    // and 9005 as its fifth.
    Le e;
    e.i32(roomId).i32(roomId + 1000).i32(7).i32(1).i32(9000 + roomId).i32(level).i32(2).i32(3).i32(5).i32(44);
    return e.text(name, 32)
        .text(QStringLiteral("10.0.0.%1").arg(roomId), 16)
        .text(QStringLiteral("intro"), 256)
        .b;
}

QByteArray SeverEntry(quint32 type, const QString &address, quint16 port)
{
    // The entry is 22 bytes, 4+16+2, packed without padding. A reader that stepped by the size of
    // an aligned structure would land in the wrong place from the second entry on.
    return Le().u32(type).text(address, 16).u16(port).b;
}

// ---- Doubles ---------------------------------------------------------------------

class FakeMainWindow : public INotifyMainWindow
{
public:
    // The receiver hands over the items behind these two maps, so the window double has to delete
    // them. The room maps hold values and need nothing.
    ~FakeMainWindow() override
    {
        qDeleteAll(groups);
        qDeleteAll(friends);
    }

    void HandleTheOnLineStateFriend(const QByteArray &body, bool afterLogin) override
    {
        // The flag is formatted as a number, so a true value appears as a final 1, as in
        // "online:20:1" for a 20-byte body.
        calls << QStringLiteral("online:%1:%2").arg(body.size()).arg(afterLogin);
    }
    int ChangeRoomUserRole(const QByteArray &body) override
    {
        calls << QStringLiteral("role:%1").arg(body.size());
        return 0;
    }
    void UpdateBrimleInfo(int roomId, const QString &address, int port, int level) override
    {
        calls << QStringLiteral("upgrade:%1:%2:%3:%4").arg(roomId).arg(address).arg(port).arg(level);
    }
    void HandleBrimleMidNotify(unsigned kind, int roomId, const QString &t1, const QString &t2,
                               const QString &t3) override
    {
        // The three texts are put in by a single call, so a percent sign inside one of them cannot
        // be taken for the place of the next.
        calls << QStringLiteral("mid:%1:%2:%3:%4:%5").arg(kind).arg(roomId).arg(t1, t2, t3);
    }
    void OnCmdLoginAnswer(const QByteArray &body) override
    {
        calls << QStringLiteral("login:%1").arg(body.size());
    }
    void StartKeepAliveTimer() override { calls << QStringLiteral("keepalive"); }
    void ForceOffline() override { calls << QStringLiteral("offline"); }
    void LogOutSystem() override
    {
        calls << QStringLiteral("logout");
        // Runs after the call has been recorded. A test may delete the receiver here, while the
        // receiver's own handler is still waiting for this method to return.
        if (onLogOut)
            onLogOut();
    }
    void LoadContactCache() override { calls << QStringLiteral("cache"); }
    void HandleSaveGroupListMap(QMap<qint16, UserGroupItem *> &map) override
    {
        // The size is recorded before the items are taken over, and it counts distinct group ids:
        // three entries of which two share an id give "groups:2".
        calls << QStringLiteral("groups:%1").arg(map.size());
        for (auto it = map.begin(); it != map.end(); ++it) {
            // The older item under the same id goes first, as the insert below would overwrite the
            // last pointer to it. For a new id the lookup gives null, and deleting null does
            // nothing.
            delete groups.value(it.key(), nullptr);
            groups.insert(it.key(), it.value());
        }
    }
    void HandleSaveFriendListMap(QMap<QString, Friend *> &map, int pack) override
    {
        // Records how many friends arrived and the pack position, so a middle packet with two
        // usable entries reads "friends:2:2".
        calls << QStringLiteral("friends:%1:%2").arg(map.size()).arg(pack);
        for (auto it = map.begin(); it != map.end(); ++it) {
            // The same taking over as for groups: the friend already held under this id is deleted
            // before its pointer is replaced.
            delete friends.value(it.key(), nullptr);
            friends.insert(it.key(), it.value());
        }
    }
    void HandleSaveTarnelMap(QMap<int, _STROOMINFOOFUSER_RESP_> &map) override
    {
        calls << QStringLiteral("rooms:%1").arg(map.size());
        // Replaces the whole map instead of merging, so what stays here is what the last call
        // delivered.
        rooms = map;
    }
    void SetRecommendRooms(QMap<int, _st_RoomInfo> map) override
    {
        calls << QStringLiteral("hobby:%1").arg(map.size());
        hobby = map;
    }
    void UpdateAdvertiseUrls(const QString &text) override { calls << QStringLiteral("advert:") + text; }

    // One string for each callback, in order of arrival. Comparing the whole list therefore checks
    // the order, the arguments and that nothing else was called.
    QStringList calls;
    std::function<void()> onLogOut;
    QMap<qint16, UserGroupItem *> groups;
    QMap<QString, Friend *> friends;
    QMap<int, _STROOMINFOOFUSER_RESP_> rooms;
    QMap<int, _st_RoomInfo> hobby;
};

class Factory : public ILinkFactory
{
public:
    // The six creators differ only in the name they leave in the created list, from which a test
    // reads which links were made and in what order.
    QObject *CreateAuthLink() override { return Make(QStringLiteral("auth")); }
    QObject *CreateCmdLink() override { return Make(QStringLiteral("cmd")); }
    QObject *CreateFileLink() override { return Make(QStringLiteral("file")); }
    QObject *CreateChatRoomLink() override { return Make(QStringLiteral("room")); }
    QObject *CreateLotteryLink() override { return Make(QStringLiteral("lottery")); }
    QObject *CreateAdvertLink() override { return Make(QStringLiteral("advert")); }
    void SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback) override
    {
        // The unchecked cast holds because the links this factory hands out come from Make, which
        // builds nothing but RecordingLink objects. A creator returning another type would make it
        // undefined behaviour.
        static_cast<RecordingLink *>(link)->SetCallBack(context, callback);
    }
    void SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback) override
    {
        static_cast<RecordingLink *>(link)->SetRoomCallBack(context, callback);
    }
    // Connecting does nothing, so link set-up goes through its steps without a network.
    void ConnectTcp(QObject *) override {}
    void InitFileLink(QObject *, const QString &) override {}
    void GetServerUDTAddrAndPort(QObject *, quint32 &address, quint16 &port) override
    {
        // Both outputs are reference parameters, so they are set even though there is no server; a
        // caller would otherwise read indeterminate values.
        address = 0;
        port = 0;
    }
    void SetP2PSeverIPAndPort(QObject *, const QString &, int) override {}
    QString GetLocalIp(QObject *) override { return QString(); }

    QObject *Make(const QString &name)
    {
        created << name;
        // The new link has no parent; the pointer goes to the caller.
        return new RecordingLink;
    }
    QStringList created;
};

// Lines logged from any thread (the database writer logs too): the shared capture is thread-safe.
bool Logged(const QString &part)
{
    // Searches the entire text captured since init cleared it. A match shows that the line was
    // logged at some point in this test, not that the last message caused it.
    return CapturedLog::Text().contains(part);
}

QList<QStringList> Rows(const QString &path, const QString &sql)
{
    // Reads through a connection of its own, so a test sees what has reached the file and not what
    // the client holds in memory. A database that does not open or a query that fails gives an
    // empty list.
    QList<QStringList> rows;
    {
        // The handle and the query live in an inner block because both must be destroyed before
        // removeDatabase; Qt otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-reader"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) {
                QStringList row;
                // Values become strings, so the integer 5 and the text "5" look alike and NULL
                // looks like an empty text. Where the stored type matters, a test has to ask for
                // typeof in its SQL.
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                rows << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-reader"));
    return rows;
}

// The user notices the receiver asks for, handed to a function.
class FunctionNotice : public IUserNotice
{
public:
    std::function<void(const QString &, const QString &, bool)> notice;
    void ShowSystemNotice(const QString &text, const QString &title, bool modal) override
    {
        // An empty function is skipped, since calling one would throw.
        if (notice)
            notice(text, title, modal);
    }
    void ShowErrorCodeNotice(int) override {}
    void ShowTrayMessage(const QString &, const QString &) override {}
};

// Ticks are driven by hand; a budget of 0 handles one message a tick.
constexpr CRecvNotifyData::Timing kHandDriven{3600 * 1000, 0, 20000};

} // namespace

// Runs the receiver against a real scheduler and real databases, with doubles for the main window,
// the links, the notices and program starts. File puts a message in the mailbox, a tick of
// RecvNotifyData takes it out, and the outcome is read from the recorded calls, the sent frames,
// the notices, the log and the database files. The parts find one another through global pointers,
// so init sets these up before the receiver is built and cleanup takes everything down again.
class TestCRecvNotifyData : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files outlast a single test; init removes those that
    // could carry rows or programs over to the next one.
    QTemporaryDir m_dir;
    std::unique_ptr<LoginUserConfig> m_user;
    // Rows reach the file through a writer that runs apart from the test, so tests call Flush
    // before they read the file with Rows.
    std::unique_ptr<DBSqliteLogin> m_chatDb;
    std::unique_ptr<DBSqliteLottery> m_lotteryDb;
    std::unique_ptr<Factory> m_factory;
    std::unique_ptr<IMChatSch> m_sch;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<CRecvNotifyData> m_recv;
    // Handed to the receiver by address. It is a member of the fixture, and cleanup destroys the
    // receiver first, so the pointer holds for the receiver's whole life.
    FunctionNotice m_userNotice;
    // The link's number and the whole frame, head included; tests look at the body from offset 28
    // on.
    QList<QPair<unsigned, QByteArray>> m_sent;
    QStringList m_notices;
    // One entry per requested program start, with program and arguments joined by a bar. Nothing
    // is really started.
    QStringList m_started;
    QString m_programDir;

    // Files a message as a link would, from the link's side of the scheduler.
    void File(const QByteArray &message) { IMChatSch::RecvMsgCallBack(m_sch.get(), 9, QString(), message); }
    // Expects an empty queue. With a budget of 0 the tick handles a single message, so one left
    // from before could be handled in place of the one just filed.
    void Handle(const QByteArray &message)
    {
        File(message);
        m_recv->RecvNotifyData();
    }
    // Gives the ids in sending order. The four bytes are copied because offset 7 is not aligned
    // for a 32-bit read, and a frame must hold at least 11 bytes.
    QList<quint32> SentIds() const
    {
        QList<quint32> ids;
        for (const auto &sent : m_sent) {
            quint32 id = 0;
            std::memcpy(&id, sent.second.constData() + 7, 4);
            ids << id;
        }
        return ids;
    }
    QString ChatDbPath() const { return m_dir.filePath(QStringLiteral("DBChat.db")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Installed once for the whole run; init then only empties the captured text.
        CapturedLog::Install();
    }

    void init()
    {
        CapturedLog::Clear();
        m_sent.clear();
        m_notices.clear();
        m_started.clear();
        m_user = std::make_unique<LoginUserConfig>();
        m_user->GetUserBascInfo()->SetZqId(kOwnId);
        // This status comes back in the login request, where serverListCreatesLinksAndLogsIn
        // expects a 32-bit 1 right after the account field.
        m_user->GetUserBascInfo()->SetStatus(1);
        QVERIFY(m_user->MakeIniPath());
        g_LoginUserConfig = m_user.get();
        // Must come before DBConnect: the path is the same for every test, and rows left by the
        // one before would spoil the comparisons of whole tables.
        QFile::remove(ChatDbPath());
        m_chatDb = std::make_unique<DBSqliteLogin>();
        QVERIFY(m_chatDb->DBConnect(ChatDbPath()));
        SetDBSqliteLogin(m_chatDb.get());
        QFile::remove(m_dir.filePath(QStringLiteral("DBLottery.db")));
        m_lotteryDb = std::make_unique<DBSqliteLottery>();
        QVERIFY(m_lotteryDb->DBConnect(m_dir.filePath(QStringLiteral("DBLottery.db"))));
        SetDBSqliteLottery(m_lotteryDb.get());
        m_factory = std::make_unique<Factory>();
        // The scheduler gets a bare pointer to the factory, so the factory is created before it
        // and released after it in cleanup.
        m_sch = std::make_unique<IMChatSch>(m_factory.get());
        g_IMChatSch = m_sch.get();
        // Outgoing frames end up in a list here, so requests can be checked by id, link and bytes
        // without a connection.
        m_sch->SetSendSink(
            [this](unsigned link, const QByteArray &bytes) { m_sent << qMakePair(link, bytes); });
        m_programDir = m_dir.filePath(QStringLiteral("program"));
        // Two tests depend on an empty program folder: one expects that data.db is not created,
        // the other that a pop-up starts nothing while the Glimmet file is absent.
        QDir(m_programDir).removeRecursively();
        QVERIFY(QDir().mkpath(m_programDir));
        m_main = std::make_unique<FakeMainWindow>();
        // Built last, since it takes the window double and its handlers work through the globals
        // set above.
        m_recv = std::make_unique<CRecvNotifyData>(m_main.get(), nullptr, kHandDriven);
        m_recv->SetProgramFolder(m_programDir);
        m_userNotice.notice = [this](const QString &text, const QString &title, bool modal) {
            m_notices << QStringLiteral("%1|%2|%3").arg(text, title).arg(modal);
        };
        m_recv->SetUserNotice(&m_userNotice);
        // Reports success without starting a process, so the receiver goes on as if the program
        // were running.
        m_recv->SetStartFunction([this](const QString &program, const QStringList &arguments) {
            m_started << (QStringList{program} + arguments).join(QLatin1Char('|'));
            return true;
        });
    }

    void cleanup()
    {
        // The receiver goes first because it holds a pointer to the window double and reaches the
        // scheduler, the user and the databases through the globals that are cleared below.
        m_recv.reset();
        m_main.reset();
        // Cleared before the scheduler is destroyed, so code that runs during the destruction
        // finds null instead of a dying object.
        g_IMChatSch = nullptr;
        m_sch.reset();
        m_factory.reset();
        // The order is the same for both databases: withdraw the global pointer, let the writer
        // finish, then destroy the object. Destroying it earlier would pull it away from under a
        // running writer.
        SetDBSqliteLottery(nullptr);
        m_lotteryDb->StopAndWait();
        m_lotteryDb.reset();
        SetDBSqliteLogin(nullptr);
        m_chatDb->StopAndWait();
        m_chatDb.reset();
        g_LoginUserConfig = nullptr;
        m_user.reset();
    }

    // ---- Polling -----------------------------------------------------------------

    void pollsOnlyWithAMainWindow()
    {
        QVERIFY(m_recv->IsPolling());
        // Without a main window there is nobody to report to, so the constructor logs a line and
        // leaves polling off; the object itself can still be created and destroyed.
        CRecvNotifyData orphan(nullptr);
        QVERIFY(!orphan.IsPolling());
        QVERIFY(Logged(QStringLiteral("Main Pointer is NULL, return")));
    }

    void timerTakesTheMailbox()
    {
        // A 5 ms period lets the real timer do the work in this test, in contrast to the
        // hand-driven receiver of the fixture.
        CRecvNotifyData fast(m_main.get(), nullptr, CRecvNotifyData::Timing{5});
        File(Message(4101, Le().zeros(12).u32(0).u32(0).b));
        // The QTRY macros run the event loop while they wait, which is what lets the timer fire.
        // The body is 12+4+4 = 20 bytes, hence the 20 in the call.
        QTRY_COMPARE(m_main->calls, QStringList{QStringLiteral("online:20:1")});
        // Nothing left: the timer sleeps; a message from a link thread wakes it.
        QTRY_VERIFY(!fast.IsAwake());
        QVERIFY(fast.IsPolling());
        // The message is filed from another thread, as a real link does, so the wake-up has to
        // cross to the receiver's thread before a timer there can be started. The join makes sure
        // the message is in the mailbox before the waiting begins.
        std::thread link([this] { File(Message(4101, Le().zeros(12).u32(0).u32(0).b)); });
        link.join();
        QTRY_COMPARE(m_main->calls.size(), 2);
        QTRY_VERIFY(!fast.IsAwake());
    }

    // The first buffer is dropped with a log line, the second handled, the
    // third waits for the next tick.
    void oneMessagePerTick()
    {
        const QByteArray online = Message(4101, Le().zeros(12).u32(0).u32(0).b);
        HeadOptions wrong;
        wrong.enterprise = 0xAB;
        File(Message(4101, Le().zeros(12).u32(0).u32(0).b, wrong));
        File(online);
        File(online);
        // Three messages, one tick, a budget of 0: dropping the bad head does not use up the turn,
        // so the next message is still handled and exactly one stays pending.
        m_recv->RecvNotifyData();
        QVERIFY(Logged(QStringLiteral("MsgHead Check  Fail, MsgId=4101")));
        QCOMPARE(m_main->calls.size(), 1);
        QCOMPARE(m_recv->PendingCount(), 1);
        m_recv->RecvNotifyData();
        QCOMPARE(m_main->calls.size(), 2);
        QCOMPARE(m_recv->PendingCount(), 0);
    }

    // A flood of friend-group answers ahead of the server list: in the
    // mailbox each newer list takes the place of the waiting one, with a log
    // line; the tick handles the server list first and logs in, and the
    // list kept is the newest.
    void floodAheadOfTheServerListIsDrainedInOneTick()
    {
        CRecvNotifyData::Timing timing = kHandDriven;
        // An hour of budget means that the tick ends because the queue is empty, not because time
        // ran out.
        timing.budgetMs = 3600 * 1000;
        CRecvNotifyData recv(m_main.get(), nullptr, timing);
        constexpr int kFlood = 2000;
        const QByteArray group = Message(4242, ListBody(0, 1, GroupEntry(1, QStringLiteral("g"))));
        // Files 1999 lists, and the one named "newest" is the 2000th. The first waits and the
        // other 1999 each replace a waiting one, so the running count passes both 1 and 1000, the
        // two figures looked for in the log.
        for (int i = 0; i + 1 < kFlood; ++i)
            File(group);
        File(Message(4242, ListBody(0, 1, GroupEntry(1, QStringLiteral("newest")))));
        File(Message(4245, ListBody(0, 1, SeverEntry(2, QStringLiteral("10.0.0.2"), 8000))));
        // What remains is one group list and the server list, since a newer list replaces only a
        // waiting list of its own kind.
        QCOMPARE(m_sch->WaitingCount(9, QString()), 2);
        QVERIFY(
            Logged(QStringLiteral("Mailbox 009: a newer list took the place of a waiting one (1 so far)")));
        QVERIFY(Logged(QStringLiteral("(1000 so far)")));
        recv.RecvNotifyData();
        QVERIFY(recv.SeverListReceived());
        QCOMPARE(recv.PendingCount(), 0);
        // The cache call comes from the server list, which was filed last. Seeing it ahead of the
        // groups call shows that answers needed for the login overtake the rest.
        QCOMPARE(m_main->calls, (QStringList{QStringLiteral("cache"), QStringLiteral("groups:1")}));
        QCOMPARE(m_main->groups.value(1)->groupName, QStringLiteral("newest"));
        QVERIFY(SentIds().contains(2));
    }

    // The receiver's own queue under its bound: a flood of pushes taken in
    // one go loses its oldest pushes, never an answer the login needs, and
    // those answers are handled before the pushes that came ahead of them.
    void queueBoundSparesTheLoginAnswers()
    {
        CRecvNotifyData::Timing timing = kHandDriven;
        // With 500 pushes and 2 answers there are 502 messages for 100 places, so 402 must go.
        // They are taken from the pushes alone, which leaves 98 pushes and both answers.
        timing.maxPending = 100;
        CRecvNotifyData recv(m_main.get(), nullptr, timing);
        constexpr int kPushes = 500;
        const QByteArray online = Message(4101, Le().zeros(12).u32(0).u32(0).b);
        for (int i = 0; i < kPushes / 2; ++i)
            File(online);
        // Filed between the two halves of the flood, so 250 pushes lie ahead of it. Dropping
        // purely by age would remove this answer as well.
        File(Message(4354, Le().text(kOwnId, 12).u16(0).u32(1700000000).u32(0).b));
        for (int i = 0; i < kPushes / 2; ++i)
            File(online);
        File(Message(4245, ListBody(0, 1, SeverEntry(2, QStringLiteral("10.0.0.2"), 8000))));
        recv.RecvNotifyData();
        QVERIFY(
            Logged(QStringLiteral("Notification queue holds 100 messages: 402 oldest dropped (402 so far)")));
        // The login server's answer first, then the server list, then the newest pushes.
        QCOMPARE(m_main->calls.mid(0, 2),
                 (QStringList{QStringLiteral("login:22"), QStringLiteral("keepalive")}));
        // The first tick took the login answer and this one takes the server list, with a budget
        // of 0 each time. The 98 surviving pushes are then still waiting.
        recv.RecvNotifyData();
        QVERIFY(recv.SeverListReceived());
        QCOMPARE(recv.PendingCount(), 98);
    }

    // With a budget, a backlog left by one tick is taken up again at once,
    // not a poll period later.
    void backlogGoesOnRightAfterTheTick()
    {
        // The budget is 1 ms and the poll period an hour. If the rest of the backlog waited for
        // the next poll, the 60 second limit below would run out. No tick is called by hand
        // either: filing the messages has to wake the receiver.
        CRecvNotifyData::Timing timing{3600 * 1000, 1, 20000};
        CRecvNotifyData recv(m_main.get(), nullptr, timing);
        // More than a 1 ms tick is expected to get through, yet far below the bound of 20000, so
        // none may be dropped and the final count must match exactly.
        constexpr int kPushes = 3000;
        const QByteArray online = Message(4101, Le().zeros(12).u32(0).u32(0).b);
        for (int i = 0; i < kPushes; ++i)
            File(online);
        QTRY_COMPARE_WITH_TIMEOUT(m_main->calls.size(), kPushes, 60000);
        QTRY_VERIFY(!recv.IsAwake());
    }

    // With a budget a tick keeps handling; the one-at-a-time order holds.
    void budgetDrainsSeveralMessagesInOrder()
    {
        CRecvNotifyData::Timing timing = kHandDriven;
        timing.budgetMs = 3600 * 1000;
        CRecvNotifyData recv(m_main.get(), nullptr, timing);
        HeadOptions wrong;
        wrong.enterprise = 0xAB;
        File(Message(4101, Le().zeros(12).u32(0).u32(0).b));
        // A refused head sits between two good messages to show that it neither ends the tick nor
        // disturbs the order of its neighbours.
        File(Message(4101, Le().zeros(12).u32(0).u32(0).b, wrong));
        File(Message(4242, ListBody(0, 1, GroupEntry(1, QStringLiteral("g")))));
        recv.RecvNotifyData();
        QCOMPARE(m_main->calls, (QStringList{QStringLiteral("online:20:1"), QStringLiteral("groups:1")}));
        QVERIFY(Logged(QStringLiteral("MsgHead Check  Fail, MsgId=4101")));
        QCOMPARE(recv.PendingCount(), 0);
    }

    void invalidHeadsAreNeverDispatched_data()
    {
        QTest::addColumn<QByteArray>("message");
        const QByteArray failure = ListBody(1, 0, QByteArray()); // a 4248 failure would show a notice
        HeadOptions result1;
        result1.result = 1;
        HeadOptions noLength;
        noLength.bodyLength = 0;
        QTest::newRow("result 1") << Message(4248, failure, result1);
        QTest::newRow("body length 0") << Message(4248, failure, noLength);
        // One byte less than the 28-byte head. The id at offset 7 is still there, so the length
        // has to be checked before the fields are believed.
        QTest::newRow("shorter than a head") << Message(4248, failure).left(27);
        // The length is given explicitly and the array holds just two bytes, so a receiver that
        // read the id would run past its end.
        QTest::newRow("a few bytes") << QByteArray("\xAA\x01", 2);
    }

    void invalidHeadsAreNeverDispatched()
    {
        QFETCH(QByteArray, message);
        Handle(message);
        // The text is matched without an id, because the two-byte message has none to report.
        QVERIFY(Logged(QStringLiteral("MsgHead Check  Fail")));
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(m_recv->PendingCount(), 0);
    }

    void unknownIdIsLogged()
    {
        // The eight zero bytes give the head a body length above 0. With an empty body the message
        // would be refused at the head and never reach the lookup by id.
        Handle(Message(4999, QByteArray(8, '\0')));
        QVERIFY(Logged(QStringLiteral("MsgId from OtherNotify is ERROR : 4999")));
        QVERIFY(m_main->calls.isEmpty());
    }

    // A head may claim more body than arrived; the handlers read only what is there.
    void shortBodiesAreDropped_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("size");
        // The sizes stop one byte before a field of the layouts used in this file ends. Message 13
        // has a 12-byte id and a 32-bit kind, 16 bytes together, so 15 is tried; 34 is an id
        // alone, so 11; for 4248 three bytes cannot hold even the result.
        const QList<QPair<quint32, int>> cases = {{13, 15},   {34, 11},   {4101, 15}, {4135, 19}, {4138, 19},
                                                  {4154, 23}, {4155, 31}, {4189, 39}, {4221, 39}, {4242, 19},
                                                  {4243, 23}, {4244, 23}, {4245, 19}, {4247, 19}, {4248, 3},
                                                  {4304, 19}, {4354, 17}, {4563, 23}};
        for (const auto &c : cases)
            QTest::addRow("%u", c.first) << c.first << c.second;
    }

    void shortBodiesAreDropped()
    {
        QFETCH(quint32, id);
        QFETCH(int, size);
        HeadOptions lying;
        // The head claims 400 bytes, so a handler that took its length from there would read
        // beyond the buffer. The log line has to name the size that really arrived.
        lying.bodyLength = 400;
        Handle(Message(id, QByteArray(size, '\0'), lying));
        QVERIFY(Logged(QStringLiteral("body too short: %1 bytes").arg(size)));
        QVERIFY(m_main->calls.isEmpty());
        QVERIFY(m_sent.isEmpty());
        QVERIFY(m_notices.isEmpty());
    }

    // ---- Authentication phase ------------------------------------------------------

    // The link closes after the last of the four lists, in any order; a group
    // answer that failed still counts.
    void authLinkClosesAfterTheLastList_data()
    {
        QTest::addColumn<QList<quint32>>("order");
        QTest::newRow("server order") << QList<quint32>{4242, 4243, 4244, 4245};
        QTest::newRow("reversed") << QList<quint32>{4245, 4244, 4243, 4242};
        QTest::newRow("groups last") << QList<quint32>{4244, 4243, 4245, 4242};
    }

    void authLinkClosesAfterTheLastList()
    {
        QFETCH(QList<quint32>, order);
        m_sch->InitAuthSever();
        QVERIFY(m_sch->AuthLink());
        // The group answer has result 1 and the other three succeed with no entries. Position 4
        // marks a packet that is a complete list, so a single message settles friends and rooms.
        const QMap<quint32, QByteArray> bodies = {
            {4242, ListBody(1, 0, QByteArray())},
            {4243, PackBody(0, 4, 0, QByteArray())},
            {4244, PackBody(0, 4, 0, QByteArray())},
            {4245, ListBody(0, 0, QByteArray())},
        };
        for (int i = 0; i < order.size(); ++i) {
            // Checked before each message, the last one included, so a link that closed after one,
            // two or three lists would be caught here.
            QVERIFY2(m_sch->AuthLink(), "closed before the last list");
            Handle(Message(order.at(i), bodies.value(order.at(i))));
        }
        // It closes at the next tick, after the login's paced requests left.
        QVERIFY(m_sch->AuthLink());
        m_recv->RecvNotifyData();
        QVERIFY(!m_sch->AuthLink());
        QVERIFY(Logged(QStringLiteral("DrovekSever is Close by ZqClient")));
    }

    void authLinkClosesWithoutRequestedContacts()
    {
        // Both contact lists count as received before the first message arrives, so only the rooms
        // and the server list are still awaited, and the link may close after two answers instead
        // of four.
        m_user->SetFriendGroupsReceived(true);
        m_user->SetFriendListReceived(true);
        m_sch->InitAuthSever();
        Handle(Message(4244, PackBody(0, 4, 0, QByteArray())));
        QVERIFY(m_sch->AuthLink());
        Handle(Message(4245, ListBody(0, 0, QByteArray())));
        m_recv->RecvNotifyData();
        QVERIFY(!m_sch->AuthLink());
    }

    void serverListCreatesLinksAndLogsIn()
    {
        // The types come as 2, 7, 4, and the links are created in that same order: command,
        // advertising, lottery.
        const QByteArray entries = SeverEntry(2, QStringLiteral("10.0.0.2"), 8000) +
                                   SeverEntry(7, QStringLiteral("10.0.0.7"), 8007) +
                                   SeverEntry(4, QStringLiteral("10.0.0.4"), 8004);
        Handle(Message(4245, ListBody(0, 3, entries)));
        QVERIFY(m_recv->SeverListReceived());
        QCOMPARE(m_factory->created, (QStringList{"cmd", "advert", "lottery"}));
        auto *cmd = static_cast<RecordingLink *>(m_sch->CmdLink());
        // Turns each recorded call into "name:text:number", so set-up calls can be looked for
        // without fixing their order. Calls without a number carry 0.
        QStringList seen;
        for (const auto &call : cmd->Calls())
            seen << call.name + QLatin1Char(':') + call.text + QLatin1Char(':') +
                        QString::number(call.number);
        QVERIFY(seen.contains(QStringLiteral("SetSeverIPAndPort:10.0.0.2:8000")));
        QVERIFY(seen.contains(QStringLiteral("ISetLoginUserId:10001:0")));
        QVERIFY(seen.contains(QStringLiteral("ISetLoginUserPath:%1:0").arg(m_user->GetUserDir())));
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("cache")});
        // Login request on the IM link, then advertising and lottery connects.
        QCOMPARE(SentIds(), (QList<quint32>{2, 208, 160}));
        // The first of each pair is the link a frame went out on: 2 for the login request, 10 for
        // the advertising connect and 8 for the lottery connect.
        QCOMPARE(m_sent.at(0).first, 2u);
        QCOMPARE(m_sent.at(1).first, 10u);
        QCOMPARE(m_sent.at(2).first, 8u);
        // Message 2: account id in a 128-byte field, then the online state
        // (the frame's uncounted trailing zero byte left aside).
        const QByteArray login = m_sent.at(0).second.mid(28, 132);
        QCOMPARE(login, Le().text(kOwnId, 128).u32(1).b);
    }

    void serverListOutOfBounds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("log");
        QByteArray seventeen;
        // Seventeen genuine entries are supplied, so the refusal comes from the count itself and
        // not from a lack of bytes.
        for (int i = 0; i < 17; ++i)
            seventeen += SeverEntry(2, QStringLiteral("10.0.0.2"), 8000);
        QTest::newRow("17 entries") << ListBody(0, 17, seventeen) << QStringList() << "Serev count is More";
        // Three entries are announced and 22 bytes, one entry, are there. The one that is present
        // is still used, which is why the lottery link is expected.
        QTest::newRow("count beyond the bytes")
            << ListBody(0, 3, SeverEntry(4, QStringLiteral("10.0.0.4"), 8004)) << QStringList{"lottery"}
            << "count 3 exceeds the 1 entries present";
    }

    void serverListOutOfBounds()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, links);
        QFETCH(QString, log);
        Handle(Message(4245, body));
        // Even a refused or shortened list counts as received; the login would otherwise go on
        // waiting for it.
        QVERIFY(m_recv->SeverListReceived());
        QCOMPARE(m_factory->created, links);
        QVERIFY(Logged(log));
        QVERIFY(m_notices.isEmpty());
    }

    void serverFailureShowsANotice_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::newRow("server list") << 4245u;
        QTest::newRow("appointed server") << 4248u;
    }

    void serverFailureShowsANotice()
    {
        QFETCH(quint32, id);
        // Result 3 stands for an ordinary refusal, and both message ids lead to the same notice
        // and log line.
        Handle(Message(id, ListBody(3, 0, QByteArray())));
        // The recorded form is text, title and modal flag: the title is empty here and the 1 says
        // that the notice is modal.
        QCOMPARE(m_notices, QStringList{QStringLiteral("服务器连接失败||1")});
        QVERIFY(Logged(QStringLiteral("GetAllSeverIP Fail")));
        QVERIFY(m_factory->created.isEmpty());
    }

    void friendGroupsGoToTheMainWindowAndTheCache()
    {
        // Group 1 appears twice. The later entry wins, so three entries yield two groups and group
        // 1 ends up named "friends". The quote in the second name would break a statement
        // assembled by pasting texts together.
        const QByteArray entries = GroupEntry(1, QStringLiteral("同学")) +
                                   GroupEntry(2, QStringLiteral("O'Brien")) +
                                   GroupEntry(1, QStringLiteral("friends"));
        Handle(Message(4242, ListBody(0, 3, entries)));
        QVERIFY(m_user->GetFriendGroupsReceived());
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("groups:2")});
        QCOMPARE(m_main->groups.value(1)->groupName, QStringLiteral("friends"));
        QCOMPARE(m_main->groups.value(2)->groupName, QStringLiteral("O'Brien"));
        QVERIFY(m_chatDb->Flush());
        const auto rows =
            Rows(ChatDbPath(), QStringLiteral("SELECT GroupId, GroupName FROM friendGroup ORDER BY GroupId"));
        QCOMPARE(rows.size(), 2);
        // Sorting by id makes the second row group 2, whose name must come back from the file with
        // its quote intact.
        QCOMPARE(rows.at(1), (QStringList{"2", "O'Brien"}));
    }

    void friendGroupCountChecks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("log");
        QTest::newRow("count 0") << ListBody(0, 0, QByteArray()) << ""
                                 << "GetFriendGroup Fail iCount <= 0";
        // Read as a signed number the four FF bytes are -1, so the value falls under the same
        // check as 0 instead of being taken for about four billion entries.
        QTest::newRow("negative count") << ListBody(0, 0xFFFFFFFF, GroupEntry(1, "a")) << ""
                                        << "GetFriendGroup Fail iCount <= 0";
        // The entries take 24+10 = 34 bytes, which holds one whole entry. The 10 bytes left over
        // are ignored and the announced 1000 is cut to 1.
        QTest::newRow("count beyond the bytes")
            << ListBody(0, 1000, GroupEntry(1, "a") + QByteArray(10, 'x')) << "groups:1"
            << "count 1000 exceeds the 1 entries present";
    }

    void friendGroupCountChecks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, calls);
        QFETCH(QString, log);
        Handle(Message(4242, body));
        // Joining an empty list gives an empty string, so a blank expectation means that the
        // window was not called at all.
        QCOMPARE(m_main->calls.join(QLatin1Char(',')), calls);
        QVERIFY(Logged(log));
    }

    void friendsGoToTheMainWindowAndTheCache()
    {
        // Group 0xFFFF becomes -1 in 16 bits and marks a stranger. Group 0x00010003 would turn
        // into 3 if it were simply cut to 16 bits, and 10003 would then appear among the friends
        // of group 3.
        const QByteArray entries =
            FriendEntry(0x0003, 12, 0, QStringLiteral("10002"), QStringLiteral("小王"),
                        QStringLiteral("Wang"), QStringLiteral("sign")) +
            FriendEntry(0xFFFF, 5, 2, QStringLiteral("123456789012"), QStringLiteral("n"), QString(),
                        QString()) +
            // A group id that does not fit 16 bits names no group: the entry is dropped.
            FriendEntry(0x00010003, 12, 0, QStringLiteral("10003"), QStringLiteral("小李"), QString(),
                        QString());
        Handle(Message(4243, PackBody(0, 2, 3, entries)));
        // A middle packet: the list is not complete yet.
        QVERIFY(!m_user->GetFriendListReceived());
        // The logged count is the announced one, taken before the third entry is dropped; the
        // window is handed two friends.
        QVERIFY(Logged(QStringLiteral("Friends Count = 3")));
        QVERIFY(Logged(QStringLiteral("outside 16 bits dropped")));
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("friends:2:2")});
        QVERIFY(!m_main->friends.contains(QStringLiteral("10003")));
        const Friend *wang = m_main->friends.value(QStringLiteral("10002"));
        QVERIFY(wang);
        QCOMPARE(wang->getGroupId(), qint16(3));
        QCOMPARE(wang->getBascInfo()->GetRemark(), QStringLiteral("Wang"));
        QCOMPARE(wang->getBascInfo()->GetHeadPic(), QStringLiteral("12"));
        const Friend *stranger = m_main->friends.value(QStringLiteral("123456789012")); // a full id field
        QVERIFY(stranger);
        QVERIFY(stranger->isStranger());
        QCOMPARE(stranger->getBascInfo()->GetStatus(), 2);
        QVERIFY(m_chatDb->Flush());
        // The dropped entry must not reach the cache either, or it would come back from the
        // database at a later start.
        QCOMPARE(Rows(ChatDbPath(), QStringLiteral("SELECT zqid FROM friendList ORDER BY zqid")).size(), 2);
    }

    // ---- Rooms of the user ----------------------------------------------------------

    void roomListPacks_data()
    {
        // The position tells how a packet fits into the list. Packets 1, 2 and 3 gather in the map
        // and the window hears once, after the third; a 4 is a full list and replaces the map each
        // time; a 2 alone fills the map without telling the window. Result 24 is handled like
        // success, while result 1 and an answer for another account leave the map empty.
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QList<int>>("rooms");
        QTest::newRow("1,2,3") << QList<QByteArray>{PackBody(0, 1, 1, RoomEntry(1)),
                                                    PackBody(0, 2, 1, RoomEntry(2)),
                                                    PackBody(0, 3, 1, RoomEntry(3))}
                               << QStringList{"rooms:3"} << QList<int>{1, 2, 3};
        QTest::newRow("4 replaces") << QList<QByteArray>{PackBody(0, 4, 1, RoomEntry(1)),
                                                         PackBody(0, 4, 1, RoomEntry(2))}
                                    << QStringList{"rooms:1", "rooms:1"} << QList<int>{2};
        QTest::newRow("2 alone") << QList<QByteArray>{PackBody(0, 2, 2, RoomEntry(5) + RoomEntry(6))}
                                 << QStringList() << QList<int>{5, 6};
        QTest::newRow("result 24") << QList<QByteArray>{PackBody(24, 4, 1, RoomEntry(7))}
                                   << QStringList{"rooms:1"} << QList<int>{7};
        QTest::newRow("result 1") << QList<QByteArray>{PackBody(1, 4, 1, RoomEntry(7))} << QStringList()
                                  << QList<int>();
        QTest::newRow("foreign id") << QList<QByteArray>{PackBody(0, 4, 1, RoomEntry(7),
                                                                  QStringLiteral("10002"))}
                                    << QStringList() << QList<int>();
        QTest::newRow("count beyond the bytes")
            << QList<QByteArray>{PackBody(0, 4, 9, RoomEntry(8))} << QStringList{"rooms:1"} << QList<int>{8};
    }

    void roomListPacks()
    {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QStringList, calls);
        QFETCH(QList<int>, rooms);
        for (const QByteArray &answer : answers)
            Handle(Message(4244, answer));
        // Holds for every row, so a failed answer or one for another account also ends the waiting
        // for rooms.
        QVERIFY(m_recv->RoomsReceived());
        QCOMPARE(m_main->calls, calls);
        // QMap returns its keys in ascending order, so the expected ids are listed that way.
        QCOMPARE(m_recv->RoomMap().keys(), rooms);
    }

    // Entry offsets from the room-list table, record offsets from the room record table.
    void roomEntryConversion_data()
    {
        // The entry carries type 3 and picture 44 in both rows and only the level differs: level 2
        // keeps the picture 44, level 0 puts the type 3 in its place.
        QTest::addColumn<qint32>("level");
        QTest::addColumn<qint32>("headPic");
        QTest::newRow("Brimle room: picture") << 2 << 44;
        QTest::newRow("ordinary room: type") << 0 << 3;
    }

    void roomEntryConversion()
    {
        QFETCH(qint32, level);
        QFETCH(qint32, headPic);
        Le e;
        e.i32(77).i32(1077).i32(1).i32(0).i32(9001).i32(level).i32(2).i32(3).i32(5).i32(44);
        e.text(QStringLiteral("群名"), 32)
            .text(QStringLiteral("192.168.100.200"), 16)
            .bytes(QByteArray(256, 'i'));
        _STROOMINFOOFUSER_RESP_ room;
        // A full entry is 344 bytes. At 343 the conversion must report failure instead of reading
        // one byte past the end.
        QVERIFY(!CRecvNotifyData::RoomItemToRoomInfo(e.b.constData(), 343, room));
        QVERIFY(CRecvNotifyData::RoomItemToRoomInfo(e.b.constData(), e.b.size(), room));
        // Looks at the record as raw bytes, so the checks below pin each field to its offset.
        // Moving or resizing a member breaks them even where code using member names would still
        // compile.
        const QByteArray r(reinterpret_cast<const char *>(&room), sizeof(room));
        auto at = [&](int offset) { return r.mid(offset, 4); };
        QCOMPARE(at(0), Le().i32(77).b);
        QCOMPARE(at(352), Le().i32(1077).b);
        QCOMPARE(at(20), Le().i32(1).b);
        QCOMPARE(at(324), Le().i32(0).b);
        QCOMPARE(at(24), Le().i32(9001).b);
        QCOMPARE(at(348), Le().i32(level).b);
        QCOMPARE(at(60), Le().i32(2).b);
        QCOMPARE(at(340), Le().i32(3).b);
        QCOMPARE(at(344), Le().i32(5).b);
        QCOMPARE(at(64), Le().i32(headPic).b);
        QCOMPARE(r.mid(28, 32), Le().text(QStringLiteral("群名"), 32).b);
        QCOMPARE(r.mid(4, 16), Le().text(QStringLiteral("192.168.100.200"), 16).b);
        // All 256 bytes are text, so whoever reads this field must limit the length and not search
        // for a zero.
        QCOMPARE(r.mid(68, 256), QByteArray(256, 'i')); // a full field, no terminator
        // The 12 bytes between the fields at 324 and 340 come from no entry field and must be
        // zero, not leftover memory.
        QCOMPARE(r.mid(328, 12), QByteArray(12, '\0'));
    }

    // The address field keeps its terminator even for a long text.
    void roomRecordSetValue()
    {
        _STROOMINFOOFUSER_RESP_ room;
        // Set beforehand to show that SetValue puts back defaults for the fields it has no
        // argument for.
        room.nRoomNum = 99;
        room.SetValue(5, QStringLiteral("1234567890123456789"), 7000, QStringLiteral("n"), 2, 17, 1, 3,
                      QStringLiteral("i"), 0);
        const QByteArray r(reinterpret_cast<const char *>(&room), sizeof(room));
        // The 19 characters are cut to 15, which leaves the last of the 16 bytes for the
        // terminator.
        QCOMPARE(r.mid(4, 16), QByteArray("123456789012345") + QByteArray(1, '\0'));
        QCOMPARE(r.mid(64, 4), Le().i32(3).b);  // level 0: the type stands for the picture
        QCOMPARE(r.mid(324, 4), Le().i32(2).b); // role keeps its default
        QCOMPARE(r.mid(352, 4), Le().i32(0).b); // room number back to its default
        QCOMPARE(r.mid(20, 4), Le().i32(1).b);
        // Type 3 and picture 17 as before, but level 2 instead of 0, so this time the picture
        // itself is kept.
        room.SetValue(5, QString(), 0, QString(), 0, 17, -1, 3, QString(), 2);
        QCOMPARE(room.nHeadPic, 17);
    }

    void roomInfoStartsZeroed()
    {
        alignas(_st_RoomInfo) char storage[sizeof(_st_RoomInfo)];
        // Fills the memory with a visible pattern first. The object is then created without
        // parentheses, so zeros can only come from the type's own initialisation and not from
        // memory that happened to be empty.
        std::memset(storage, 0x5A, sizeof(storage));
        auto *info = new (storage) _st_RoomInfo;
        QCOMPARE(QByteArray(storage, sizeof(storage)), QByteArray(384, '\0'));
        // An object placed in existing storage is ended by calling its destructor directly; delete
        // would try to free the array on the stack.
        info->~_st_RoomInfo();
    }

    // ---- Login answer and notices ---------------------------------------------------

    void loginAnswer_data()
    {
        QTest::addColumn<qint16>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QList<quint32>>("sent");
        QTest::newRow("accepted") << qint16(0) << QStringList{"login:22", "keepalive"} << QList<quint32>{5};
        // The result is signed: -3 travels as FD FF and has to be read back as negative, not as
        // 65533.
        QTest::newRow("refused") << qint16(-3) << QStringList() << QList<quint32>();
    }

    void loginAnswer()
    {
        QFETCH(qint16, result);
        QFETCH(QStringList, calls);
        QFETCH(QList<quint32>, sent);
        // Creates the command link first, so there is one for the follow-up request to leave on.
        m_sch->InitCmdChatSever(QStringLiteral("10.0.0.2"), 8000);
        Handle(Message(4354, Le().text(kOwnId, 12).u16(quint16(result)).u32(1700000000).u32(0).b));
        QCOMPARE(m_main->calls, calls);
        QCOMPARE(SentIds(), sent);
        // The time from the answer is taken over only on success; after a refusal the fresh user
        // object still has 0.
        QCOMPARE(m_user->GetServerTime(), result == 0 ? 1700000000u : 0u);
        if (result != 0)
            QVERIFY(Logged(QStringLiteral("CMD Sever Connect Fail")));
    }

    void onlineFriends_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("0") << 0u << QStringList{"online:24:1"};
        QTest::newRow("error") << 9u << QStringList();
    }

    void onlineFriends()
    {
        QFETCH(quint32, result);
        QFETCH(QStringList, calls);
        Handle(Message(4101, Le().text(kOwnId, 12).u32(result).u32(1).u32(0).b));
        QCOMPARE(m_main->calls, calls);
    }

    void loggedInElsewhere_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint32>("kind");
        QTest::addColumn<bool>("applies");
        QTest::newRow("own id, kind 21") << kOwnId << 21u << true;
        QTest::newRow("other id") << QStringLiteral("10002") << 21u << false;
        QTest::newRow("other kind") << kOwnId << 20u << false;
        // The own account is set to "a1" for this row. A comparison that ignored case would log
        // the user out because of someone else's message.
        QTest::newRow("id differs in case") << QStringLiteral("A1") << 21u << false;
    }

    void loggedInElsewhere()
    {
        QFETCH(QString, id);
        QFETCH(quint32, kind);
        QFETCH(bool, applies);
        // The handler opens this database by its own path, so the test has to prepare the file
        // there and not in the temporary folder.
        const QString loginDb = ClientStartup::LoginDatabasePath();
        QVERIFY(QDir().mkpath(QFileInfo(loginDb).path()));
        QFile::remove(loginDb);
        {
            // The block closes and releases the connection before the message is handled, so the
            // handler does not share the file with it.
            auto db = ClientStartup::OpenLoginDatabase(loginDb);
            // A second account with the same flags shows whether the change is limited to the own
            // row or hits the whole table.
            QVERIFY(db->Sqlite_exec(QStringLiteral("INSERT INTO LoginInfo(userZqId, userRPwd, autLogin) "
                                                   "VALUES('10001', 1, 1), ('10002', 1, 1);")));
            db->SqlDisconnect();
        }
        m_user->SetAutoLogin(true);
        m_user->SetRememberPwd(true);
        m_sch->InitCmdChatSever(QStringLiteral("10.0.0.2"), 8000);
        if (id == QStringLiteral("A1"))
            m_user->GetUserBascInfo()->SetZqId(QStringLiteral("a1"));
        // The receiver keeps a copy of the own id, so changing the user object alone would leave
        // it comparing with the old one.
        m_recv->DisAuthsSeverConnect(); // refreshes the own id

        Handle(Message(13, Le().text(id, 12).u32(kind).b));

        const auto rows = Rows(
            loginDb, QStringLiteral("SELECT userZqId, userRPwd, autLogin FROM LoginInfo ORDER BY userZqId"));
        if (!applies) {
            QVERIFY(m_main->calls.isEmpty());
            QVERIFY(m_sch->CmdLink());
            QVERIFY(m_user->GetAutoLogin());
            QCOMPARE(rows.at(0), (QStringList{"10001", "1", "1"}));
            return;
        }
        // The order matters: the client is taken offline before the logout, which may tear down
        // the objects involved.
        QCOMPARE(m_main->calls, (QStringList{"offline", "logout"}));
        QVERIFY(!m_sch->CmdLink());
        QCOMPARE(m_notices, QStringList{QStringLiteral("该账号在异地登录！|系统提示|0")});
        QVERIFY(!m_user->GetAutoLogin());
        QVERIFY(!m_user->GetRememberPwd());
        // Remembered password and automatic login are cleared for 10001 alone; otherwise the next
        // start would log straight in again and push the other place out.
        QCOMPARE(rows, (QList<QStringList>{{"10001", "0", "0"}, {"10002", "1", "1"}}));
    }

    // While a notice waits for the user the poll timer keeps firing; no tick
    // may handle a message before the handler that opened the notice is done.
    void noticeDoesNotReenterTheHandlers()
    {
        QStringList callsDuringNotice;
        // Plays the part of a modal notice, whose own event loop lets the poll timer fire: it
        // files a message and runs a tick while the handler that opened the notice has not
        // returned yet.
        m_userNotice.notice = [&](const QString &, const QString &, bool) {
            File(Message(4101, Le().zeros(12).u32(0).u32(0).b));
            m_recv->RecvNotifyData();
            callsDuringNotice = m_main->calls;
        };
        Handle(Message(4248, ListBody(3, 0, QByteArray())));
        QVERIFY(callsDuringNotice.isEmpty());
        // The message held back during the notice is not lost; the first tick after the handler
        // has finished delivers it.
        m_recv->RecvNotifyData();
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("online:20:1")});
    }

    void passwordChanged()
    {
        // A message for another account comes first and must have no effect, so the notice and the
        // logout below can only come from the second one.
        Handle(Message(34, Le().text(QStringLiteral("10002"), 12).b));
        QVERIFY(m_main->calls.isEmpty());
        Handle(Message(34, Le().text(kOwnId, 12).b));
        QCOMPARE(m_notices, QStringList{QStringLiteral("由于密码变更,需要重新登录！||1")});
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("logout")});
    }

    // The main window may delete the receiver while it logs out.
    void receiverDeletedByTheLogOut()
    {
        // Deletes the receiver while its RecvNotifyData is still on the call stack. Once the
        // window's logout returns, neither the handler nor the tick may touch a member again.
        m_main->onLogOut = [this] { m_recv.reset(); };
        Handle(Message(34, Le().text(kOwnId, 12).b));
        QVERIFY(!m_recv);
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("logout")});
        m_recv = std::make_unique<CRecvNotifyData>(m_main.get(), nullptr, kHandDriven);
    }

    // ---- Room notices -------------------------------------------------------------

    void roomNotices_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("log");
        // The body is 4+12+4+16+4 = 40 bytes, with the level after the 12 unused ones. Level 3
        // reaches the window, whereas 0 and 6 stop at the range check with a log line.
        const auto upgrade = [](qint32 level) {
            return Le().i32(31).zeros(12).i32(level).text(QStringLiteral("10.1.1.1"), 16).i32(7000).b;
        };
        QTest::newRow("upgrade") << 4221u << upgrade(3) << "upgrade:31:10.1.1.1:7000:3"
                                 << "NewRoomLevel=3";
        QTest::newRow("upgrade level 0") << 4221u << upgrade(0) << ""
                                         << "HandleBrimleUpGreadeNotify But RoomLever Is Error, RoomLever=0";
        QTest::newRow("upgrade level 6") << 4221u << upgrade(6) << ""
                                         << "RoomLever=6";
        // Fixed fields of 32 bytes are followed by a text that runs to the end of the body. Kind 0
        // is refused, kind 2 is passed on.
        const auto mid = [](qint32 kind) {
            return Le().i32(kind).i32(55).text("a", 12).text("b", 12).text(QStringLiteral("通知"), 40).b;
        };
        QTest::newRow("mid notice") << 4155u << mid(2) << "mid:2:55:a:b:通知"
                                    << "";
        QTest::newRow("mid notice kind 0") << 4155u << mid(0) << ""
                                           << "Msg BrimleMidNotify";
        // The window gets the whole 40-byte body, the result included, so it reads its fields from
        // the same offsets as the receiver.
        QTest::newRow("role") << 4189u << Le().u32(0).zeros(36).b << "role:40"
                              << "";
        QTest::newRow("role failed") << 4189u << Le().u32(8).zeros(36).b << ""
                                     << "HandleChangeRoomUserRole Fail, ErrId=8";
    }

    void roomNotices()
    {
        QFETCH(quint32, id);
        QFETCH(QByteArray, body);
        QFETCH(QString, call);
        QFETCH(QString, log);
        Handle(Message(id, body));
        QCOMPARE(m_main->calls.join(QLatin1Char(',')), call);
        if (!log.isEmpty())
            QVERIFY(Logged(log));
    }

    void recommendedRooms()
    {
        // Builds the 384-byte record with the picture at offset 56, the type at 88 and the level
        // at 380; the size check below guards the sum.
        auto room = [](qint32 id, qint32 picture, qint32 type, qint32 level) {
            return Le().i32(id).zeros(52).i32(picture).zeros(28).i32(type).zeros(288).i32(level).b;
        };
        QCOMPARE(room(1, 0, 0, 0).size(), 384);
        const QByteArray entries = room(11, 9, 2, 0) + room(12, 9, 2, 3);
        Handle(Message(4135, Le().zeros(12).u32(0).u32(3).bytes(entries).b));
        QCOMPARE(m_main->calls, QStringList{QStringLiteral("hobby:2")});
        // Both rooms arrive with picture 9 and type 2. Room 11 has level 0 and gets the type as
        // its picture; room 12 has level 3 and keeps the 9.
        QCOMPARE(m_main->hobby.value(11).nPicture, 2); // ordinary room: picture = type
        QCOMPARE(m_main->hobby.value(12).nPicture, 9);
        QVERIFY(Logged(QStringLiteral("count 3 exceeds the 2 entries present")));
        m_main->calls.clear();
        // A list without entries is logged and not passed on, so the window keeps the
        // recommendations it already shows.
        Handle(Message(4135, Le().zeros(12).u32(0).u32(0).b));
        QVERIFY(m_main->calls.isEmpty());
        QVERIFY(Logged(QStringLiteral("HobbyRoom Count is 0")));
    }

    // The level table goes to the held list and to data.db of the program
    // folder; a name with a quote is stored like any other.
    void roomLevels()
    {
        const QString dataDb = m_programDir + QStringLiteral("/data.db");
        {
            // The test creates the table itself, since the receiver writes only to an existing
            // data.db. The block closes the connection before the message is handled.
            SQLiteOper db(QStringLiteral("make-data-db"));
            QVERIFY(db.SqlConnect(dataDb));
            QVERIFY(db.Sqlite_exec(QStringLiteral(
                "CREATE TABLE BrimmleUpgrade(RoomLevel INTEGER UNIQUE, NumberOfPeoele INTEGER, TipsAirNum "
                "INTEGER, "
                "PersonalMsgNum INTEGER, UpdateMoney INTEGER, LevelName TEXT, Flag1 INTEGER, Flag2 TEXT);")));
            // An older row for level 1 that has to disappear; RoomLevel is unique, so a plain
            // insert of the new level 1 would fail beside it.
            QVERIFY(db.Sqlite_exec(
                QStringLiteral("INSERT INTO BrimmleUpgrade VALUES(1, 1, 1, 1, 1, 'old', 0, '0');")));
            db.SqlDisconnect();
        }
        // The order on the wire differs from the order in the table. Level 2 sends 200, 20, 2, 4
        // after its name and is stored as 2, 20, 2, 4, 200, name, which catches swapped columns.
        auto level = [](qint32 n, const QString &name) {
            return Le().i32(n).text(name, 32).i32(100 * n).i32(10 * n).i32(n).i32(2 * n).b;
        };
        const QByteArray entries = level(1, QStringLiteral("铜牌")) + level(2, QStringLiteral("King's"));
        Handle(Message(4154, Le().u32(0).zeros(16).u32(2).bytes(entries).b));
        const QList<QStringList> expected{{"1", "10", "1", "2", "100", "铜牌", "0", "0"},
                                          {"2", "20", "2", "4", "200", "King's", "0", "0"}};
        QCOMPARE(Utility::GetRoomLevelList(), expected);
        QCOMPARE(Rows(dataDb, QStringLiteral("SELECT * FROM BrimmleUpgrade ORDER BY RoomLevel;")), expected);
        // Rows turns everything into text, so the types are asked for in SQL: the level must be
        // stored as a number and the last flag as text.
        QCOMPARE(Rows(dataDb,
                      QStringLiteral("SELECT typeof(RoomLevel), typeof(Flag2) FROM BrimmleUpgrade LIMIT 1;")),
                 (QList<QStringList>{{"integer", "text"}}));
    }

    void levelStatementNeedsEightValues()
    {
        QVariantList values;
        // The statement has eight places. With fewer values the result is an empty statement and
        // the list of values stays empty, so nothing half-filled can be run.
        QVERIFY(CRecvNotifyData::MakeBrimleLevelSql({"1", "2"}, values).isEmpty());
        QVERIFY(values.isEmpty());
        QVERIFY(
            !CRecvNotifyData::MakeBrimleLevelSql({"1", "2", "3", "4", "5", "n", "0", "0"}, values).isEmpty());
        QCOMPARE(values.size(), 8);
    }

    void missingDataDbIsNotCreated()
    {
        Handle(Message(4154, Le().u32(0).zeros(16).u32(1).i32(1).text("a", 32).zeros(16).b));
        // Opening an absent SQLite file normally creates it. The file's existence therefore has to
        // be checked first, or an empty database without the table would be left behind.
        QVERIFY(!QFile::exists(m_programDir + QStringLiteral("/data.db")));
        // The list in memory is filled all the same, so the levels are known for this session even
        // though they could not be stored.
        QCOMPARE(Utility::GetRoomLevelList().size(), 1);
    }

    // ---- Stored lists -----------------------------------------------------------

    void blockedUsersAndWebAddresses()
    {
        // Two entries are announced and one of 52 bytes is supplied, so a single row is expected.
        // Its name goes into both the name and the alias column.
        const QByteArray blocked =
            Le().u32(4).u32(1).text(QStringLiteral("10009"), 12).text(QStringLiteral("Bob"), 32).b;
        Handle(Message(4247, ListBody(0, 2, blocked)));
        QVERIFY(m_chatDb->Flush());
        QCOMPARE(Rows(ChatDbPath(),
                      QStringLiteral(
                          "SELECT username, userid, useralias, userheadpic, usersex FROM ShieldPerson")),
                 (QList<QStringList>{{"Bob", "10009", "Bob", "4", "1"}}));

        // The version is not part of the message; the handler adds it from the user object to each
        // stored address.
        m_user->SetClientVersion(QStringLiteral("2.1.0"));
        const QByteArray urls = Le().u32(6).text(QStringLiteral("http://a/?q='x'"), 256).b;
        Handle(Message(4138, Le().zeros(12).u32(0).u32(1).bytes(urls).b));
        // Web addresses go to the lottery database, so it is this writer that has to be flushed,
        // not the chat one.
        QVERIFY(m_lotteryDb->Flush());
        QCOMPARE(
            Rows(m_dir.filePath(QStringLiteral("DBLottery.db")),
                 QStringLiteral("SELECT UrlId, UrlValue, UrlVersions, UrlFlag, UrlRemark FROM ClientUrls")),
            (QList<QStringList>{{"6", "http://a/?q='x'", "2.1.0", "0", ""}}));
    }

    // ---- Adverts ---------------------------------------------------------------------

    // Kind 5 stops the walk: the entry after it is never looked at.
    void advertVersions()
    {
        m_user->SetAdPopVer(3);
        m_user->SetAdRoolVer(1);
        m_user->WriteConfig();
        m_sch->InitAdvertiseSever(QStringLiteral("10.0.0.7"), 8007);
        // Pairs of kind and version. The pop-up has 3 and is held at 3, so nothing is asked for;
        // the roll has 2 against the held 1 and is requested; kind 5 ends the walk, so the 9
        // offered for kind 2 leads to no request.
        const QByteArray entries = Le().u32(0).u32(3).u32(1).u32(2).u32(5).u32(1).u32(2).u32(9).b;
        Handle(Message(4304, Le().u32(0).zeros(12).u32(4).bytes(entries).b));
        QCOMPARE(SentIds(), QList<quint32>{210});
        const QByteArray request = m_sent.at(0).second.mid(28);
        // The request consists of the account and the kind, here 1 for the roll, in 16 bytes.
        QCOMPARE(request, Le().text(kOwnId, 12).u32(1).b);
        QVERIFY(Logged(QStringLiteral("Advertise Type is noExists")));
    }

    void advertShown_data()
    {
        // The window receives three places separated by stars, for title bar, roll and broadside
        // in that order. A single advert fills its own place and leaves the other two empty, which
        // gives a trailing, surrounding or leading pair of stars.
        QTest::addColumn<quint32>("kind");
        QTest::addColumn<bool>("glimmet");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("started");
        QTest::newRow("title bar") << 3u << false << "advert:http://ad/x**" << false;
        QTest::newRow("roll") << 1u << false << "advert:*http://ad/x*" << false;
        QTest::newRow("broadside") << 2u << false << "advert:**http://ad/x" << false;
        QTest::newRow("pop-up without Glimmet") << 0u << false << "" << false;
        QTest::newRow("pop-up with Glimmet") << 0u << true << "" << true;
        QTest::newRow("unknown kind") << 9u << false << "" << false;
    }

    void advertShown()
    {
        QFETCH(quint32, kind);
        QFETCH(bool, glimmet);
        QFETCH(QString, call);
        QFETCH(bool, started);
        // An empty file is enough: its presence decides whether the pop-up is started, and the
        // start itself is only recorded.
        const QString program = m_programDir + QStringLiteral("/Glimmet");
        if (glimmet) {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Handle(
            Message(4563, Le().u32(0).zeros(12).u32(8).u32(kind).text(QStringLiteral("http://ad/x"), 256).b));
        QCOMPARE(m_main->calls.join(QLatin1Char(',')), call);
        QCOMPARE(m_started,
                 started ? QStringList{program + QStringLiteral("|http://ad/x|252|172")} : QStringList());
        QVERIFY(m_chatDb->Flush());
        // The advert is stored whatever its kind, so the row is expected even for kind 9, which is
        // shown nowhere.
        QCOMPARE(Rows(ChatDbPath(),
                      QStringLiteral("SELECT adtype, adver, adcontent, adstate, adflag FROM Advertise")),
                 (QList<QStringList>{{QString::number(kind), "8", "http://ad/x", "1", "1"}}));
        if (kind <= 3) {
            // A second user object reads the settings back from disk, which shows that the new
            // version was saved and not merely kept in memory.
            LoginUserConfig reread;
            reread.GetUserBascInfo()->SetZqId(kOwnId);
            reread.ReadConfig();
            // The order follows the kind numbers, pop-up 0, roll 1, broadside 2 and title bar 3,
            // so the kind serves as the index.
            const int versions[] = {reread.GetAdPopVer(), reread.GetAdRoolVer(), reread.GetAdBroadVer(),
                                    reread.GetAdTitleVer()};
            QCOMPARE(versions[kind], 8);
        } else {
            QVERIFY(Logged(QStringLiteral("this AdType is unKnow")));
        }
    }
};

// Runs with a QCoreApplication and no graphical display. The event loop it provides is what the
// timer tests need.
QTEST_GUILESS_MAIN(TestCRecvNotifyData)
#include "tst_crecvnotifydata.moc"
