/*
 * Drives the message scheduler IMChatSch through its public calls and static callbacks, with
 * recording link doubles in place of network links for the bulk of the tests, and checks what
 * reaches the mailboxes, the unread lists, the chat history, the links and the log. Byte builders
 * make the records; a double either delivers a record through the callback the scheduler gave it
 * or notes the requests and configuration calls it receives. Each test gets a new config,
 * database, factory and scheduler from init(), and cleanup() takes them down again, also after a
 * failed check. A few tests use the real link factory, two of them against a peer on the loopback
 * address. Several tests fix the thread a step runs on, because some work is handed to the thread
 * that runs the event loop.
 */
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/linkfactory.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"

#include "advertpeer.h"
#include "capturedlog.h"
#include "clientrequest.h"
#include "recordinglink.h"

#include "enum.pro.pb.h"

#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// ---- Bytes built field by field ------------------------------------------------

void PutU32(QByteArray &bytes, quint32 value)
{
    // Lowest byte first, whatever the byte order of the host: 0x04030201 is appended as 01 02 03
    // 04.
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A fixed-width text field: the text, then zeros up to the width.
void PutText(QByteArray &bytes, const QByteArray &text, int width)
{
    // A text longer than the field is cut to the width and then has no closing zero, so a reader
    // of the field has to go by its width. The cut also keeps the padding count below from going
    // negative.
    QByteArray field = text.left(width);
    // For "10001" in a field of 12 this adds seven zeros. The sized QByteArray matters: appending
    // a plain C string of zeros would add nothing, since it would end at its first byte.
    field.append(QByteArray(width - field.size(), '\0'));
    bytes.append(field);
}

// A message as a link files it: the 28-byte client head, then the body.
QByteArray Message(quint32 msgId, const QByteArray &body, quint32 sequence = 1)
{
    // The threads test reads the sequence back from the first four bytes of the head, and the
    // loopback test reads the message id from byte 7, so those two places are part of what the
    // tests rely on.
    return ClientRequest(msgId, body, 0, 1, sequence);
}

// A login request to the login server (2): account[128], then the state.
QByteArray LoginRequest(quint32 state)
{
    QByteArray body;
    PutText(body, "20002", 128);
    // The state lies at body offset 128, right after the account field. loginRequestByItsState
    // shows that its value decides whether later requests wait.
    PutU32(body, state);
    return Message(2, body);
}

// Received one-to-one chat: receiver id[12], sender id[12], time[20], text
// length u32, text.
QByteArray ChatBody(const QByteArray &dest, const QByteArray &src, const QByteArray &time,
                    const QByteArray &text)
{
    // The fixed part is 12 + 12 + 20 + 4 = 48 bytes. The receiver comes before the sender here,
    // while a history row starts with the sender, so the expected rows list the two ids the other
    // way round.
    QByteArray body;
    PutText(body, dest, 12);
    PutText(body, src, 12);
    PutText(body, time, 20);
    // The length counts bytes, not characters: 你好 in UTF-8 gives 6.
    PutU32(body, quint32(text.size()));
    return body + text;
}

// Room chat: room id u32, a value u32, sender id[12], time[20], text length
// u32, text.
QByteArray RoomBody(quint32 roomId, const QByteArray &src, const QByteArray &time, const QByteArray &text)
{
    // The fixed part is 4 + 4 + 12 + 20 + 4 = 44 bytes, four fewer than in one-to-one chat, so the
    // cut points in the tests for short records differ between the two kinds.
    QByteArray body;
    PutU32(body, roomId);
    PutU32(body, 0);
    PutText(body, src, 12);
    PutText(body, time, 20);
    PutU32(body, quint32(text.size()));
    return body + text;
}

// A 630-byte file-link progress record: type byte, id[12] at 1... the file
// key (file name text) at 25, the rest filled with @p fill.
QByteArray FileRecord(const QByteArray &fileKey, char fill, int size = 630)
{
    // The key field takes bytes 25 to 280, and the fill runs on from 281. An empty key leaves 256
    // zeros there, which is how the tests make a record without a key. The distinct fill
    // characters show which record the surviving bytes came from.
    QByteArray record(25, fill);
    PutText(record, fileKey, 256);
    record.append(QByteArray(size - record.size(), fill));
    // A size under 281 would cut into the key field. The sizes used here are 629, 630 and 640, so
    // the key is whole in each of them.
    return record.left(size);
}

// A file offer (28 or 29): 12 bytes, then the peer's id at body 12.
QByteArray FileOffer(quint32 id, const QByteArray &peer)
{
    // With the 28-byte head in front, the peer's id occupies message bytes 40 to 51. A message has
    // to be at least 52 bytes long for the id to be read in full, which is why mainWindowRefusals
    // cuts one at 51.
    QByteArray body(12, 'x');
    PutText(body, peer, 12);
    body.append(QByteArray(595 - body.size(), '\0'));
    return Message(id, body);
}

// ---- Link doubles --------------------------------------------------------------

QMutex g_deletedMutex;
// Names of destroyed links in the order of their destruction. It has to live outside the links,
// since they are gone by the time a test looks, and init() empties it because the cleanup of the
// preceding test adds names too.
QStringList g_deleted;

// A recording link that also keeps the order of every configuration call.
class TestLink : public RecordingLink
{
public:
    explicit TestLink(const QString &name) : m_name(name) {}
    ~TestLink() override
    {
        QMutexLocker lock(&g_deletedMutex);
        g_deleted << m_name;
    }

    void ISetParentObj(IMChatSch *parent) override
    {
        Log(QStringLiteral("owner"));
        RecordingLink::ISetParentObj(parent);
    }
    void ISetLoginUserId(const QString &userId) override
    {
        Log(QStringLiteral("id:") + userId);
        RecordingLink::ISetLoginUserId(userId);
    }
    void ISetLoginUserPath(const QString &userPath) override
    {
        Log(QStringLiteral("path:") + userPath);
        RecordingLink::ISetLoginUserPath(userPath);
    }
    void SetSeverIPAndPort(const QString &address, int port) override
    {
        Log(QStringLiteral("address:%1:%2").arg(address).arg(port));
        RecordingLink::SetSeverIPAndPort(address, port);
    }

    // Public because TestFactory logs here as well: callback registration, connecting and
    // file-link set-up go through the factory and not through the link's own setters, yet they
    // have to appear in the same sequence.
    void Log(const QString &event)
    {
        QMutexLocker lock(&m_eventMutex);
        m_events << event;
    }
    QStringList Events() const
    {
        // The list is returned as a copy made under the lock, so a test can keep it and compare it
        // with a later state, as badAddressLeavesAnExistingLinkAlone does.
        QMutexLocker lock(&m_eventMutex);
        return m_events;
    }
    QString Name() const { return m_name; }

private:
    const QString m_name;
    mutable QMutex m_eventMutex;
    QStringList m_events;
};

// Gives null for a null object and for one that is not a TestLink. GetLocalIp depends on the null
// result, while the other factory calls use the pointer at once and so need a real link.
TestLink *AsTest(QObject *object)
{
    return dynamic_cast<TestLink *>(object);
}

// Stands in for the network side: it hands out TestLinks and turns connecting into a log entry, so
// no socket is opened. The scheduler keeps a plain pointer to it, which is why the fixture has to
// keep the factory alive for longer than the scheduler.
class TestFactory : public ILinkFactory
{
public:
    QObject *CreateAuthLink() override { return Make(QStringLiteral("auth")); }
    QObject *CreateCmdLink() override { return Make(QStringLiteral("cmd")); }
    QObject *CreateFileLink() override { return Make(QStringLiteral("file")); }
    QObject *CreateChatRoomLink() override { return Make(QStringLiteral("room")); }
    QObject *CreateLotteryLink() override { return Make(QStringLiteral("lottery")); }
    QObject *CreateAdvertLink() override { return Make(QStringLiteral("advert")); }

    void SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback) override
    {
        AsTest(link)->Log(QStringLiteral("callback"));
        AsTest(link)->SetCallBack(context, callback);
    }
    void SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback) override
    {
        AsTest(link)->Log(QStringLiteral("roomcallback"));
        AsTest(link)->SetRoomCallBack(context, callback);
    }
    void ConnectTcp(QObject *link) override { AsTest(link)->Log(QStringLiteral("connect")); }
    void InitFileLink(QObject *link, const QString &path) override
    {
        AsTest(link)->Log(QStringLiteral("init:") + path);
    }
    void GetServerUDTAddrAndPort(QObject *link, quint32 &address, quint16 &port) override
    {
        AsTest(link)->Log(QStringLiteral("udtaddress"));
        address = udtAddress;
        port = udtPort;
    }
    void SetP2PSeverIPAndPort(QObject *link, const QString &ip, int port) override
    {
        AsTest(link)->Log(QStringLiteral("p2p:%1:%2").arg(ip).arg(port));
    }
    QString GetLocalIp(QObject *link) override
    {
        return AsTest(link) ? QStringLiteral("10.1.2.3") : QString();
    }

    QObject *Make(const QString &name)
    {
        // A name in this list makes creation fail with null and leaves no trace in the created
        // list, so that list counts links that really exist. Names must be put in before the
        // scheduler asks for the link.
        if (unavailable.contains(name))
            return nullptr;
        // The factory keeps no pointer to the link. The scheduler that asked for it deletes it,
        // which the tear-down tests observe through the destructor.
        auto *link = new TestLink(name);
        created << name;
        return link;
    }

    QStringList created;
    QStringList unavailable;
    quint32 udtAddress = 0x04030201;
    quint16 udtPort = 4000;
};

int Count(const QStringList &list, const QString &value)
{
    // QCOMPARE wants the same type on both sides, and the list's count type differs between Qt
    // versions, so it is brought to int here.
    return int(list.count(value));
}

} // namespace

// Qt Test calls the private slots one by one, with init() before and cleanup() after each of them.
// For a slot with a matching _data slot this happens for every row, so rows share no scheduler
// state.
class TestIMChatSch : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole run. The databases of the single tests lie side by side in it
    // and go when the fixture object is destroyed.
    QTemporaryDir m_dir;
    // Declared in the order of set-up: the config and the database come before the scheduler that
    // reaches them through globals, and the factory before the scheduler that holds its address.
    // cleanup() undoes this from the scheduler backwards.
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<DBSqliteLogin> m_db;
    std::unique_ptr<TestFactory> m_factory;
    std::unique_ptr<IMChatSch> m_sch;

    QList<QByteArray> Take(unsigned code, const QString &key)
    {
        // Taking empties the mailbox, so a second Take for the same key gives an empty list. The
        // new local list matters too: TakeWindowMsgs leaves its argument untouched when nothing
        // waits, and an older list would then look like a result.
        QList<QByteArray> out;
        m_sch->TakeWindowMsgs(code, key, out);
        return out;
    }

    QList<QStringList> History(const QString &table)
    {
        // The flush comes first so that what the callbacks handed to the database is in the table
        // before it is read. Without it the row counts would depend on timing.
        m_db->Flush();
        QList<QStringList> rows;
        // The table name is put straight into the statement; callers pass the fixed names
        // ChatHistory and RoomHistory. Sorting by id gives the rows in the order they were
        // inserted, and each row comes back as seven strings in the order of the columns named
        // here.
        m_db->SqlSelect(
            QStringLiteral("SELECT srczqid, destzqid, time, content, imsgver, itype, istate FROM %1 "
                           "ORDER BY id;")
                .arg(table),
            rows);
        return rows;
    }

    TestLink *Link(QObject *object) { return AsTest(object); }

    // The links a completed server list leaves, with callbacks registered.
    // Every link up, the login line logged in (its login answer came).
    void ConnectAll()
    {
        // InitLoginLinks makes the room and authentication links, and the four InitDll calls make
        // the other four, so the tests that walk over six links find none of them null.
        m_sch->InitLoginLinks();
        m_sch->InitDll(SEVER_TYPE_CMD, QStringLiteral("10.0.0.2"), 8000);
        m_sch->InitDll(SEVER_TYPE_LOTTERY, QStringLiteral("10.0.0.4"), 8004);
        m_sch->InitDll(SEVER_TYPE_ADVERTISE, QStringLiteral("10.0.0.7"), 8007);
        m_sch->InitDll(SEVER_TYPE_FILETRANS, QStringLiteral("10.0.0.8"), 8008);
        // Message 4354 is the login answer. Until it arrives, requests for the login line are held
        // back, so a test that skipped this step would see an empty request list on that link. It
        // is called on the test's own thread, so the line is open when the call returns.
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_NOTIFY, QString(),
                                   Message(4354, QByteArray(24, '\0')));
        // The answer is also filed as a normal message. Taking it here leaves the notify mailbox
        // empty for the test that follows.
        Take(WINDOW_NOTIFY, QString());
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_config = std::make_unique<LoginUserConfig>();
        // The global points at the object the unique_ptr owns and has to be set before the
        // scheduler handles a message. cleanup() clears it before the object goes.
        g_LoginUserConfig = m_config.get();
        m_db = std::make_unique<DBSqliteLogin>();
        static int serial = 0;
        // The counter gives each call its own file, DBChat-1.db, DBChat-2.db and so on, so rows
        // stored by one test or data row cannot show up in the history of the next.
        QVERIFY(m_db->DBConnect(m_dir.filePath(QStringLiteral("DBChat-%1.db").arg(++serial))));
        SetDBSqliteLogin(m_db.get());
        m_factory = std::make_unique<TestFactory>();
        m_sch = std::make_unique<IMChatSch>(m_factory.get());
        QMutexLocker lock(&g_deletedMutex);
        // The names left by the links of the preceding test are dropped here, as cleanup()
        // destroys that test's scheduler and its links after the test body has ended.
        g_deleted.clear();
    }

    void cleanup()
    {
        // The loopback tests let this global point at a scheduler on their own stack. A failed
        // check returns from a test early, so the reset has to happen here and cannot depend on
        // the last line of the test.
        g_IMChatSch = nullptr;
        // The scheduler goes first: its destructor deletes the links it still holds, and the
        // factory, database and config it works with have to exist until then.
        m_sch.reset();
        m_factory.reset();
        SetDBSqliteLogin(nullptr);
        // The database is taken out of the global before it is stopped, so it can no longer be
        // reached that way while it shuts down and is deleted.
        m_db->StopAndWait();
        m_db.reset();
        g_LoginUserConfig = nullptr;
        m_config.reset();
    }

    // ---- Keys and server types ------------------------------------------------

    void mailboxKey_data()
    {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("main window") << 8u << "K"
                                     << "008K";
        QTest::newRow("room chat") << 20u << "77"
                                   << "02077";
        QTest::newRow("login, empty key") << 1u << ""
                                          << "001";
        QTest::newRow("chat") << 7u << "10001"
                              << "00710001";
        QTest::newRow("three digits") << 123u << "x"
                                      << "123x";
        // The code is padded with zeros to at least three digits and the key follows directly.
        // Three is a minimum and no limit: 7 becomes 007, but 1000 stays whole.
        QTest::newRow("four digits are not cut") << 1000u << ""
                                                 << "1000";
    }
    void mailboxKey()
    {
        QFETCH(unsigned, code);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(MakeMailboxKey(code, key), expected);
    }

    void serverTypesFollowTheSchema()
    {
        // These values come from the server's list and pass through InitDll as plain numbers, so
        // the scheduler's own constants must keep the numbers of the protobuf schema. A
        // renumbering on either side fails here.
        QCOMPARE(int(SEVER_TYPE_CMD), int(SYSTEM_TYPE_CMD_PRO));
        QCOMPARE(int(SEVER_TYPE_LOTTERY), int(SYSTEM_TYPE_TICK_PRO));
        QCOMPARE(int(SEVER_TYPE_ADVERTISE), int(SYSTEM_TYPE_ADVERTISE_PRO));
        QCOMPARE(int(SEVER_TYPE_FILETRANS), int(SYSTEM_TYPE_FILETRANS_PRO));
        QCOMPARE(int(SEVER_TYPE_P2P), int(SYSTEM_TYPE_P2PSEVER_PRO));
        QCOMPARE(int(SEVER_TYPE_TARNEL), int(SYSTEM_TYPE_TARNELSERVER_PRO));
        // 13 and 14 arrive although the schema does not list them.
        QVERIFY(!en_sysType_PRO_IsValid(SEVER_TYPE_FLASH));
        QVERIFY(!en_sysType_PRO_IsValid(SEVER_TYPE_14));
    }

    // ---- Receiving ------------------------------------------------------------

    void chatMessageIsFiledCountedAndStored_data()
    {
        QTest::addColumn<bool>("saveToNative");
        QTest::newRow("history on") << true;
        QTest::newRow("history off") << false;
    }
    void chatMessageIsFiledCountedAndStored()
    {
        QFETCH(bool, saveToNative);
        m_config->SetIsSaveChatToNative(saveToNative);
        ConnectAll();
        TestLink *cmd = Link(m_sch->CmdLink());
        QVERIFY(cmd);

        // The three texts cover an apostrophe, which would break a history statement built by
        // pasting text, multi-byte UTF-8, and a plain one that proves the order is kept.
        const QByteArray texts[] = {QByteArray("it's fine"), QStringLiteral("你好").toUtf8(),
                                    QByteArray("third")};
        QList<QByteArray> sent;
        for (const QByteArray &text : texts) {
            sent << Message(4118, ChatBody("20002", "10001", "2026-12-13 10:00:01", text));
            cmd->Deliver(WINDOW_CHAT, QStringLiteral("10001"), sent.last());
        }
        // The double runs the callback on a thread other than the test's, as a network link would.
        // The take right below relies on Deliver having finished that callback before it returns.
        QVERIFY(cmd->LastCallbackThread() != std::this_thread::get_id());

        QCOMPARE(Take(WINDOW_CHAT, QStringLiteral("10001")), sent);
        QStringList unread;
        // Three messages from one sender give one entry in the unread list. The second call
        // returns false and leaves the list as it was, so its size stays 1.
        QVERIFY(m_sch->TakeUnreadFriends(unread));
        QCOMPARE(unread, QStringList{QStringLiteral("10001")});
        QVERIFY(!m_sch->TakeUnreadFriends(unread));
        QCOMPARE(unread.size(), 1);

        const QList<QStringList> rows = History(QStringLiteral("ChatHistory"));
        // Switching the history off affects the database alone: the filing and the unread entry
        // were already checked above for both rows.
        if (!saveToNative) {
            QVERIFY(rows.isEmpty());
            return;
        }
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows[i], (QStringList{QStringLiteral("10001"), QStringLiteral("20002"),
                                           QStringLiteral("2026-12-13 10:00:01"), QString::fromUtf8(texts[i]),
                                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    }

    void unreadFriendsKeepFirstArrivalOrder()
    {
        // The senders repeat on purpose. From 10001, 10002, 10001, 10003, 10002 the list keeps the
        // first sight of each, and the entries are appended behind what the caller's list already
        // held.
        for (const char *sender : {"10001", "10002", "10001", "10003", "10002"})
            IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT, QString::fromLatin1(sender),
                                       Message(4118, ChatBody("20002", sender, "t", "x")));
        QStringList unread{QStringLiteral("earlier")};
        QVERIFY(m_sch->TakeUnreadFriends(unread));
        QCOMPARE(unread, (QStringList{QStringLiteral("earlier"), QStringLiteral("10001"),
                                      QStringLiteral("10002"), QStringLiteral("10003")}));
    }

    void roomMessageIsFiledCountedAndStored()
    {
        m_sch->InitLoginLinks();
        TestLink *room = Link(m_sch->ChatRoomLink());
        QVERIFY(room);
        // The quotes in the text have to reach the history unchanged, as in the one-to-one test.
        const QByteArray first = Message(122, RoomBody(77, "10001", "2026-12-13 11:00:00", "hello 'room'"));
        const QByteArray second = Message(122, RoomBody(77, "10002", "2026-12-13 11:00:05", "again"));
        room->DeliverRoom(WINDOW_ROOM_CHAT, 77, first);
        room->DeliverRoom(WINDOW_ROOM_CHAT, 77, second);

        QCOMPARE(Take(WINDOW_ROOM_CHAT, QStringLiteral("77")), (QList<QByteArray>{first, second}));
        QStringList unread;
        QVERIFY(m_sch->TakeUnreadRooms(unread));
        // Rooms go into the unread list with the prefix ROOM, while the mailbox is found under the
        // bare number 77. A caller has to use the right form for each.
        QCOMPARE(unread, QStringList{QStringLiteral("ROOM77")});
        QVERIFY(!m_sch->TakeUnreadRooms(unread));

        const QList<QStringList> rows = History(QStringLiteral("RoomHistory"));
        QCOMPARE(rows.size(), 2);
        // In a room row the second column holds the room id, where a one-to-one row has the
        // receiver.
        QCOMPARE(rows[0], (QStringList{QStringLiteral("10001"), QStringLiteral("77"),
                                       QStringLiteral("2026-12-13 11:00:00"), QStringLiteral("hello 'room'"),
                                       QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(rows[1][0], QStringLiteral("10002"));
    }

    void chatRoomKeys_data()
    {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<int>("roomId");
        QTest::addColumn<QString>("mailbox");
        // Room 0 means an empty key for codes 9 and 8 but is kept as "0" for code 20, so 0 cannot
        // be treated as "no room" everywhere. With another room number the id is the key for code
        // 9 as well, giving 0095.
        QTest::newRow("notify, room 0") << 9u << 0 << "009";
        QTest::newRow("main window, room 0") << 8u << 0 << "008";
        QTest::newRow("room chat, room 0") << 20u << 0 << "0200";
        QTest::newRow("notify, room 5") << 9u << 5 << "0095";
        QTest::newRow("leave room") << 18u << 123456 << "018123456";
    }
    void chatRoomKeys()
    {
        QFETCH(unsigned, code);
        QFETCH(int, roomId);
        QFETCH(QString, mailbox);
        const QByteArray message = Message(4193, QByteArray(20, '\0'));
        IMChatSch::RecvChatRoomCallBack(m_sch.get(), code, roomId, message);
        // The expected string is split back into code and key: "018123456" gives code 18 and key
        // 123456. The conversion is decimal, so the leading zeros do no harm.
        const unsigned filedCode = mailbox.left(3).toUInt();
        QCOMPARE(Take(filedCode, mailbox.mid(3)), QList<QByteArray>{message});
        QStringList unread;
        // None of these rows leaves an unread room, the one with the room-chat code 20 included.
        QVERIFY(!m_sch->TakeUnreadRooms(unread));
    }

    void shortChatRecordsAreDropped_data()
    {
        QTest::addColumn<bool>("room");
        QTest::addColumn<QByteArray>("message");
        const QByteArray chat = ChatBody("20002", "10001", "t", "text");
        const QByteArray roomChat = RoomBody(77, "10001", "t", "text");
        // The fixed part is 48 bytes, so 47 leaves the text length itself one byte short. The next
        // row has the length whole and lacks the last byte of the four it announces.
        QTest::newRow("chat: body ends in the fixed part") << false << Message(4118, chat.left(47));
        QTest::newRow("chat: text shorter than its length")
            << false << Message(4118, chat.left(chat.size() - 1));
        // The body is 48 bytes long and claims 4294967295 bytes of text. The check must not add in
        // 32 bits: 48 plus that length would wrap to 47, and the body would seem long enough.
        QTest::newRow("chat: length far beyond")
            << false
            << Message(4118, ChatBody("2", "1", "t", "").left(44) + QByteArray("\xff\xff\xff\xff", 4));
        QTest::newRow("room: body ends in the fixed part") << true << Message(122, roomChat.left(43));
        QTest::newRow("room: text shorter than its length")
            << true << Message(122, roomChat.left(roomChat.size() - 2));
    }
    void shortChatRecordsAreDropped()
    {
        QFETCH(bool, room);
        QFETCH(QByteArray, message);
        // Announcing the message has two effects: it keeps the warning out of the output, and the
        // test fails if the warning does not come. A silent drop would therefore not pass.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("short; dropped")));
        if (room)
            IMChatSch::RecvChatRoomCallBack(m_sch.get(), WINDOW_ROOM_CHAT, 77, message);
        else
            IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT, QStringLiteral("10001"), message);
        QVERIFY(
            Take(room ? WINDOW_ROOM_CHAT : WINDOW_CHAT, room ? QStringLiteral("77") : QStringLiteral("10001"))
                .isEmpty());
        QStringList unread;
        QVERIFY(!m_sch->TakeUnreadFriends(unread));
        QVERIFY(!m_sch->TakeUnreadRooms(unread));
        // A dropped record must leave no trace in any of the three places: no mailbox entry, no
        // unread entry and no history row.
        QVERIFY(History(room ? QStringLiteral("RoomHistory") : QStringLiteral("ChatHistory")).isEmpty());
    }

    void nullContextIsIgnored()
    {
        // The callbacks are static and get their scheduler as the first argument, so a null there
        // must end the call before anything is touched. The checks on the fixture's scheduler show
        // that it is not used as a substitute.
        IMChatSch::RecvMsgCallBack(nullptr, WINDOW_CHAT, QStringLiteral("1"),
                                   Message(4118, ChatBody("2", "1", "t", "x")));
        IMChatSch::RecvLotteryCallBack(nullptr, WINDOW_LOTTERY_TREE, QStringLiteral("1"), Message(4256, {}));
        IMChatSch::RecvAdvertiseCallBack(nullptr, WINDOW_NOTIFY, QString(), Message(4304, {}));
        IMChatSch::RecvChatRoomCallBack(nullptr, WINDOW_ROOM_CHAT, 7,
                                        Message(122, RoomBody(7, "1", "t", "x")));
        QStringList unread;
        QVERIFY(!m_sch->TakeUnreadFriends(unread));
        QVERIFY(!m_sch->TakeUnreadRooms(unread));
    }

    void otherCallbacksFileAsGiven()
    {
        const QByteArray lottery = Message(4256, QByteArray("draws"));
        const QByteArray advert = Message(4304, QByteArray("ad"));
        IMChatSch::RecvLotteryCallBack(m_sch.get(), WINDOW_LOTTERY_TREE, QStringLiteral("20002"), lottery);
        IMChatSch::RecvAdvertiseCallBack(m_sch.get(), WINDOW_NOTIFY, QString(), advert);
        // Codes no window polls still keep their messages.
        IMChatSch::RecvMsgCallBack(m_sch.get(), 11, QStringLiteral("k"), QByteArray("x"));
        QCOMPARE(Take(WINDOW_LOTTERY_TREE, QStringLiteral("20002")), QList<QByteArray>{lottery});
        QCOMPARE(Take(WINDOW_NOTIFY, QString()), QList<QByteArray>{advert});
        QCOMPARE(Take(11, QStringLiteral("k")), QList<QByteArray>{QByteArray("x")});
    }

    void fileOffersGoToTheChatWindowToo_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::newRow("file request") << quint32(28);
        QTest::newRow("file reply") << quint32(29);
    }
    void fileOffersGoToTheChatWindowToo()
    {
        QFETCH(quint32, id);
        const QByteArray offer = FileOffer(id, "10001");
        // The offer is filed under the given key, 20002, and again under the peer's id read out of
        // the body, 10001. Both mailboxes get the same bytes, so taking one leaves the other in
        // place.
        m_sch->DispatchRecvMsg(WINDOW_MAIN, QStringLiteral("20002"), offer);
        QCOMPARE(Take(WINDOW_CHAT_FILE_OFFER, QStringLiteral("10001")), QList<QByteArray>{offer});
        QCOMPARE(Take(WINDOW_MAIN, QStringLiteral("20002")), QList<QByteArray>{offer});
    }

    void mainWindowRefusals_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("log");
        QTest::newRow("empty") << QByteArray() << QString();
        // One byte under the 28-byte head, so the message id must not be trusted to decide
        // anything. The offer in the next row ends at byte 51, where the peer's id would need 52.
        QTest::newRow("no whole head") << Message(4103, {}).left(27) << "no whole head";
        QTest::newRow("file offer without the peer id") << FileOffer(28, "10001").left(51) << "is short";
    }
    void mainWindowRefusals()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, log);
        // An empty message is dropped without a log line, so nothing is announced for it; an
        // announced message that does not come would fail the row.
        if (!log.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(log));
        m_sch->DispatchRecvMsg(WINDOW_MAIN, QStringLiteral("20002"), message);
        QVERIFY(Take(WINDOW_MAIN, QStringLiteral("20002")).isEmpty());
        QVERIFY(Take(WINDOW_CHAT_FILE_OFFER, QStringLiteral("10001")).isEmpty());
    }

    void message287GoesBackThroughTheLoginLink()
    {
        const QByteArray notice = Message(287, QByteArray(1071, 'n'));
        // Without a login link it is dropped.
        m_sch->DispatchRecvMsg(WINDOW_MAIN, QString(), notice);
        QVERIFY(Take(WINDOW_MAIN, QString()).isEmpty());

        m_sch->InitDll(SEVER_TYPE_CMD, QStringLiteral("10.0.0.2"), 8000);
        TestLink *cmd = Link(m_sch->CmdLink());
        QVERIFY(cmd);
        m_sch->DispatchRecvMsg(WINDOW_MAIN, QString(), notice);
        // The message travels on as a request with its bytes unchanged, head included, and it is
        // not filed for the main window.
        QCOMPARE(cmd->Requests(), QList<QByteArray>{notice});

        // From a link's own thread it is handed to the GUI thread first.
        const QByteArray second = Message(287, QByteArray(1071, 'm'));
        std::thread([&] { IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_MAIN, QString(), second); }).join();
        // The call from the other thread only queues the hand-over. QTRY_COMPARE runs the event
        // loop while it waits, and that is what lets the queued step happen; a plain compare would
        // see the first notice alone.
        QTRY_COMPARE(cmd->Requests(), (QList<QByteArray>{notice, second}));
        QVERIFY(Take(WINDOW_MAIN, QString()).isEmpty());

        // A hand-over still pending when the link goes finds no link.
        std::thread([&] { IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_MAIN, QString(), second); }).join();
        // The link is deleted between queueing and delivery, so the hand-over has to look the link
        // up when it runs and may not keep a pointer from before. The pointer cmd is dead from
        // here on; the test just has to get through the event loop.
        m_sch->DeleteLinkObjs();
        QCoreApplication::processEvents();
    }

    void fileRecordsReplaceTheirQueuedRecord()
    {
        const QString peer = QStringLiteral("10001");
        const QByteArray a1 = FileRecord("a.txt", '1', 640);
        const QByteArray b1 = FileRecord("b.txt", '2');
        const QByteArray a2 = FileRecord("a.txt", '3');
        const QByteArray noKey = FileRecord("", '4');
        for (const QByteArray &record : {a1, b1, a2, noKey})
            IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, peer, record);

        const QList<QByteArray> queued = Take(WINDOW_CHAT_FILE_RECORD, peer);
        // Four records arrive and two remain: the second a.txt takes the place of the first, and
        // the record without a key is dropped because the mailbox already holds something.
        QCOMPARE(queued.size(), 2);
        // The later record's 630 bytes over the earlier one; its tail stays.
        QCOMPARE(queued[0], a2 + a1.mid(630));
        QCOMPARE(queued[1], b1);
    }

    void firstFileRecordIsQueuedEvenWithoutKey()
    {
        // The key is looked at only when there is a waiting record to compare with. An empty
        // mailbox therefore takes a record without a key, unlike the test before.
        const QByteArray noKey = FileRecord("", '4');
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, QStringLiteral("1"), noKey);
        QCOMPARE(Take(WINDOW_CHAT_FILE_RECORD, QStringLiteral("1")), QList<QByteArray>{noKey});
    }

    void shortFileRecordIsDropped()
    {
        const QByteArray a1 = FileRecord("a.txt", '1');
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, QStringLiteral("1"), a1);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("File record of 629 bytes is short")));
        // At 629 bytes the key field is complete and would match the waiting record. The length
        // check has to come before the replacement, or the waiting record would be partly
        // overwritten.
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, QStringLiteral("1"),
                                   FileRecord("a.txt", '2', 629));
        QCOMPARE(Take(WINDOW_CHAT_FILE_RECORD, QStringLiteral("1")), QList<QByteArray>{a1});
    }

    void deleteFileTransRecvMessage()
    {
        const QString peer = QStringLiteral("10001");
        const QByteArray a = FileRecord("a.txt", '1');
        const QByteArray b = FileRecord("b.txt", '2');
        // The same name in capitals: file keys are compared with regard to case, so this record
        // survives the removal of a.txt.
        const QByteArray upper = FileRecord("A.txt", '3');
        for (const QByteArray &record : {a, b, upper})
            IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, peer, record);
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_OFFER, peer, a);

        // The offer mailbox holds a record with a matching key as well, yet nothing is removed
        // there, because the call acts on the file-record code alone.
        m_sch->DeleteFileTransRecvMessage(WINDOW_CHAT_FILE_OFFER, peer, QStringLiteral("a.txt"));
        m_sch->DeleteFileTransRecvMessage(WINDOW_CHAT_FILE_RECORD, peer, QStringLiteral("a.txt"));
        QCOMPARE(Take(WINDOW_CHAT_FILE_RECORD, peer), (QList<QByteArray>{b, upper}));
        QCOMPARE(Take(WINDOW_CHAT_FILE_OFFER, peer), QList<QByteArray>{a});

        // Removing the last record leaves no entry to take.
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, peer, b);
        m_sch->DeleteFileTransRecvMessage(WINDOW_CHAT_FILE_RECORD, peer, QStringLiteral("b.txt"));
        // A list with content tells a missing entry from an empty one: an entry that remained
        // without messages could replace the list by an empty one, while a missing entry leaves it
        // alone.
        QList<QByteArray> out{QByteArray("mine")};
        m_sch->TakeWindowMsgs(WINDOW_CHAT_FILE_RECORD, peer, out);
        QCOMPARE(out, QList<QByteArray>{QByteArray("mine")});
    }

    void takeWindowMsgs()
    {
        QList<QByteArray> out{QByteArray("kept")};
        m_sch->TakeWindowMsgs(WINDOW_SEARCH, QStringLiteral("20002"), out);
        QCOMPARE(out, QList<QByteArray>{QByteArray("kept")});

        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_SEARCH, QStringLiteral("20002"), QByteArray("one"));
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_SEARCH, QStringLiteral("20003"), QByteArray("other"));
        // Waiting messages replace what the list held, so "kept" is gone, and the next call finds
        // nothing and leaves "one" in place. A caller who passes the same list again therefore has
        // to tell old content from new by itself.
        m_sch->TakeWindowMsgs(WINDOW_SEARCH, QStringLiteral("20002"), out);
        QCOMPARE(out, QList<QByteArray>{QByteArray("one")});
        m_sch->TakeWindowMsgs(WINDOW_SEARCH, QStringLiteral("20002"), out);
        QCOMPARE(out, QList<QByteArray>{QByteArray("one")});
        QCOMPARE(Take(WINDOW_SEARCH, QStringLiteral("20003")), QList<QByteArray>{QByteArray("other")});
    }

    // ---- Sending --------------------------------------------------------------

    void routing_data()
    {
        QTest::addColumn<unsigned>("linkId");
        QTest::addColumn<QString>("link");
        QTest::newRow("1 authentication") << 1u << "auth";
        // Two module numbers lead to the same login link. The numbers are no gapless range, so the
        // refused rows take the gaps, both ends and the largest 32-bit value.
        QTest::newRow("2 login") << 2u << "cmd";
        QTest::newRow("3 login") << 3u << "cmd";
        QTest::newRow("4 file") << 4u << "file";
        QTest::newRow("5 chat room") << 5u << "room";
        QTest::newRow("8 lottery") << 8u << "lottery";
        QTest::newRow("10 advertising") << 10u << "advert";
        for (unsigned id : {0u, 6u, 7u, 9u, 11u, 0xFFFFFFFFu})
            QTest::addRow("%u refused", id) << id << QString();
    }
    void routing()
    {
        QFETCH(unsigned, linkId);
        QFETCH(QString, link);
        ConnectAll();
        const QByteArray request = Message(22, QByteArray("body"));
        if (link.isEmpty())
            QTest::ignoreMessage(
                QtDebugMsg,
                qPrintable(QStringLiteral("ERR 该消息发送需要的模块编号不存在 ModuleId=[%1]").arg(linkId)));
        m_sch->MsgDataEnterHander(linkId, request);

        const QList<QObject *> links{m_sch->AuthLink(),     m_sch->CmdLink(),     m_sch->FileLink(),
                                     m_sch->ChatRoomLink(), m_sch->LotteryLink(), m_sch->AdvertLink()};
        for (QObject *object : links) {
            TestLink *test = Link(object);
            QVERIFY(test);
            // Every link is checked, not just the wanted one, so a request that also went to a
            // second link fails the row. For a refused number the name is empty, matches no link,
            // and all six have to be without requests.
            QCOMPARE(test->Requests(),
                     test->Name() == link ? QList<QByteArray>{request} : QList<QByteArray>{});
        }
    }

    void sendingToAnAbsentLinkIsSilent()
    {
        // Sending does not make a link on demand: without a server address from InitDll the
        // request creates nothing.
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, Message(22, QByteArray("x")));
        QVERIFY(m_factory->created.isEmpty());
    }

    // ---- The login line's requests wait for its login answer ----------------

    // Between a login attempt and the login server's answer, what is asked
    // of the login line waits (also before the line exists) and then goes in
    // its order; the login request itself goes at once, other links never wait.
    void loginLineRequestsWaitForTheLoginAnswer()
    {
        m_sch->InitLoginLinks();
        const QByteArray urls = Message(42, QByteArray(12, 'u'));
        // Sent before the login link exists, this request is held and not lost. It is the first in
        // line when the answer comes.
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, urls);
        m_sch->InitDll(SEVER_TYPE_CMD, QStringLiteral("10.0.0.2"), 8000);
        m_sch->InitDll(SEVER_TYPE_LOTTERY, QStringLiteral("10.0.0.4"), 8004);
        TestLink *cmd = Link(m_sch->CmdLink());
        TestLink *lottery = Link(m_sch->LotteryLink());
        QVERIFY(cmd && lottery);
        const QByteArray login = LoginRequest(0);
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, login);
        const QByteArray levels = Message(58, QByteArray(12, 'l'));
        m_sch->MsgDataEnterHander(MSG_LINK_CMD_ALT, levels);
        const QByteArray lotteryConnect = Message(160, QByteArray(66, 'c'));
        m_sch->MsgDataEnterHander(MSG_LINK_LOTTERY, lotteryConnect);
        // Three requests were sent for the login line and one went through, as the login request
        // overtakes the one already waiting. If it waited too, the answer that releases the others
        // would never come.
        QCOMPARE(cmd->Requests(), QList<QByteArray>{login});
        QCOMPARE(lottery->Requests(), QList<QByteArray>{lotteryConnect});
        QCOMPARE(m_sch->HeldCmdRequestCount(), 2);

        // The login line answers on the GUI thread.
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_NOTIFY, QString(),
                                   Message(4354, QByteArray(24, '\0')));
        // No waiting for the event loop here: the answer came on the test's own thread, so the
        // held requests are sent before the callback returns. They go in the order they were
        // asked, whichever of the two login numbers was used.
        QCOMPARE(cmd->Requests(), (QList<QByteArray>{login, urls, levels}));
        QCOMPARE(m_sch->HeldCmdRequestCount(), 0);
        // The answer is still the receiver's; from now on requests go at once.
        QCOMPARE(Take(WINDOW_NOTIFY, QString()).size(), 1);
        const QByteArray echo = Message(5, QByteArray(12, 'e'));
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, echo);
        QCOMPARE(cmd->Requests().last(), echo);
    }

    // A login request while online waits for its answer again; one that logs
    // off gets no answer, so nothing waits for it.
    void loginRequestByItsState_data()
    {
        QTest::addColumn<quint32>("state");
        QTest::addColumn<bool>("waits");
        // State 2 is the one row that does not wait. ConnectAll() has already received an answer,
        // so the first two rows also show that a new login request closes the line again.
        QTest::newRow("online again") << 0u << true;
        QTest::newRow("busy") << 3u << true;
        QTest::newRow("logging off") << 2u << false;
    }
    void loginRequestByItsState()
    {
        QFETCH(quint32, state);
        QFETCH(bool, waits);
        ConnectAll();
        TestLink *cmd = Link(m_sch->CmdLink());
        QVERIFY(cmd);
        const QByteArray login = LoginRequest(state);
        const QByteArray request = Message(42, QByteArray(12, 'u'));
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, login);
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, request);
        // If the line waits, the login request is the last thing the link saw and the other one is
        // held. If not, the other one followed it directly.
        QCOMPARE(cmd->Requests().last(), waits ? login : request);
        QCOMPARE(m_sch->HeldCmdRequestCount(), waits ? 1 : 0);
    }

    // The waiting requests are bounded, the oldest going first with a log
    // line; a log-out drops them with the links.
    void waitingRequestsAreBounded()
    {
        m_sch->InitLoginLinks();
        m_sch->InitDll(SEVER_TYPE_CMD, QStringLiteral("10.0.0.2"), 8000);
        TestLink *cmd = Link(m_sch->CmdLink());
        QVERIFY(cmd);
        CapturedLog::Install();
        constexpr int kOver = 5;
        // With a limit of 1000, as the log text shows, 1005 requests are sent and numbers 0 to 4
        // are dropped. The body carries the number, so the first request that reaches the link
        // later has to be number 5.
        for (int i = 0; i < IMChatSch::kMaxHeldCmdRequests + kOver; ++i)
            m_sch->MsgDataEnterHander(MSG_LINK_CMD, Message(42, QByteArray::number(i)));
        CapturedLog::Uninstall();
        QCOMPARE(m_sch->HeldCmdRequestCount(), IMChatSch::kMaxHeldCmdRequests);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral(
            "1000 requests wait for the login server's answer: the oldest was dropped (1 so far)")));
        // An answer from another thread lets the requests go on the GUI thread.
        cmd->Deliver(WINDOW_NOTIFY, QString(), Message(4354, QByteArray(24, '\0')));
        // Deliver runs the callback on another thread, so the release is queued and needs the
        // event loop that this macro runs.
        QTRY_COMPARE(cmd->Requests().size(), IMChatSch::kMaxHeldCmdRequests);
        QCOMPARE(cmd->Requests().first(), Message(42, QByteArray::number(kOver)));

        // A second login closes the line again, so there is one held request when the links are
        // deleted. Were it kept, it would go out on the line of the next login.
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, LoginRequest(0));
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, Message(42, QByteArray("late")));
        QCOMPARE(m_sch->HeldCmdRequestCount(), 1);
        m_sch->DeleteLinkObjs();
        QCOMPARE(m_sch->HeldCmdRequestCount(), 0);
    }

    // A mailbox under a rule: a flood of one list keeps only its newest in
    // the first one's place, the bound never drops a kept answer, and a take
    // hands the kept answers over first.
    void ruledMailboxKeepsAnswersAndTheNewestList()
    {
        constexpr int kKeep = 20;
        // The first number is how many messages a mailbox keeps, the second how many drops lie
        // between two log lines after the first one.
        m_sch->SetLimits({kKeep, 100});
        // The first test of the rule names the messages the bound may not drop, the second the
        // lists of which the newest alone counts. Message 4101 matches neither and is the push
        // that gets dropped.
        m_sch->SetMailboxRule(WINDOW_NOTIFY,
                              {[](quint32 id) { return id == 4354; }, [](quint32 id) { return id == 4242; }});
        CapturedLog::Install();
        const QByteArray answer = Message(4354, QByteArray(24, '\0'));
        for (int i = 0; i < 500; ++i) {
            IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_NOTIFY, QString(),
                                       Message(4101, QByteArray::number(i)));
            IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_NOTIFY, QString(),
                                       Message(4242, QByteArray::number(i)));
            // Sent early, so it would be among the first to go in a flood of 500 rounds if the
            // bound treated it like the pushes.
            if (i == 10)
                IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_NOTIFY, QString(), answer);
            QVERIFY(m_sch->WaitingCount(WINDOW_NOTIFY, QString()) <= kKeep);
        }
        CapturedLog::Uninstall();
        const QList<QByteArray> taken = Take(WINDOW_NOTIFY, QString());
        QCOMPARE(taken.size(), kKeep);
        QCOMPARE(taken.first(), answer);
        QVERIFY(taken.contains(Message(4242, QByteArray("499"))));
        QCOMPARE(taken.count(Message(4242, QByteArray("499"))), 1);
        // In the last round the push is sent before the list. The push is still the last one
        // taken, so the list took an earlier place and was not added at the end.
        QCOMPARE(taken.last(), Message(4101, QByteArray("499")));
        const QString log = CapturedLog::Text();
        QVERIFY(log.contains(
            QStringLiteral("Mailbox 009: a newer list took the place of a waiting one (1 so far)")));
        QVERIFY(
            log.contains(QStringLiteral("Mailbox 009 holds 20 waiting messages: the oldest push left memory "
                                        "(1 so far)")));
        // The file records keep their own replacement by file key.
        m_sch->SetMailboxRule(WINDOW_CHAT_FILE_RECORD, {nullptr, [](quint32) { return true; }});
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, QStringLiteral("10001"),
                                   FileRecord("a", 'x'));
        IMChatSch::RecvMsgCallBack(m_sch.get(), WINDOW_CHAT_FILE_RECORD, QStringLiteral("10001"),
                                   FileRecord("a", 'y'));
        QCOMPARE(Take(WINDOW_CHAT_FILE_RECORD, QStringLiteral("10001")),
                 QList<QByteArray>{FileRecord("a", 'y')});
    }

    // ---- Creating and configuring links ---------------------------------------

    void serverListConfiguresTcpLinks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("link");
        QTest::newRow("login") << int(SEVER_TYPE_CMD) << "cmd";
        QTest::newRow("lottery") << int(SEVER_TYPE_LOTTERY) << "lottery";
        QTest::newRow("advertising") << int(SEVER_TYPE_ADVERTISE) << "advert";
    }
    void serverListConfiguresTcpLinks()
    {
        QFETCH(int, type);
        QFETCH(QString, link);
        m_sch->InitDll(type, QStringLiteral("10.0.0.1"), 9000);
        m_sch->InitDll(type, QStringLiteral("10.0.0.9"), 9009);
        QCOMPARE(m_factory->created, QStringList{link});
        QObject *object = type == SEVER_TYPE_CMD       ? m_sch->CmdLink()
                          : type == SEVER_TYPE_LOTTERY ? m_sch->LotteryLink()
                                                       : m_sch->AdvertLink();
        TestLink *test = Link(object);
        QVERIFY(test);
        // The steps one InitDll call has to take, in order. The address comes first and the
        // connection last, since a connection needs both the address and the callback for what it
        // brings in.
        const QStringList once{QStringLiteral("address:%1"), QStringLiteral("owner"),
                               QStringLiteral("callback"), QStringLiteral("connect")};
        QStringList expected;
        for (const QString &address : {QStringLiteral("10.0.0.1:9000"), QStringLiteral("10.0.0.9:9009")}) {
            expected << once;
            // Four entries were just appended, so the fourth from the end is the address template
            // of this round. After two rounds the list has eight entries, all on the one link that
            // was created.
            expected[expected.size() - 4] = expected[expected.size() - 4].arg(address);
        }
        QCOMPARE(test->Events(), expected);
        QCOMPARE(test->Context(), m_sch.get());

        // The callback the link was given files what it delivers.
        test->Deliver(WINDOW_LOTTERY_TREE, QStringLiteral("k"), QByteArray("reply"));
        QCOMPARE(Take(WINDOW_LOTTERY_TREE, QStringLiteral("k")), QList<QByteArray>{QByteArray("reply")});
    }

    void badServerAddressesAreRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("log");
        QTest::newRow("login, empty ip") << int(SEVER_TYPE_CMD) << "" << 80 << "Init CmdChatSever is Fail";
        // The lower limit is tested at 0 and at -1. The port is a signed int up to this point, so
        // a negative number has to be caught here, before it could become a large port.
        QTest::newRow("lottery, port 0")
            << int(SEVER_TYPE_LOTTERY) << "10.0.0.1" << 0 << "Init LotterySever is Fail";
        QTest::newRow("advertising, port -1")
            << int(SEVER_TYPE_ADVERTISE) << "10.0.0.1" << -1 << "Init Advertise is Fail";
        QTest::newRow("type 12") << 12 << "10.0.0.1" << 80 << "SeverType is ErrorType, iType=12";
        QTest::newRow("type 0") << 0 << "10.0.0.1" << 80 << "SeverType is ErrorType, iType=0";
    }
    void badServerAddressesAreRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, ip);
        QFETCH(int, port);
        QFETCH(QString, log);
        // A plain text has to match the whole message, unlike the patterns used in other tests, so
        // the wording of these lines is fixed.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
        m_sch->InitDll(type, ip, port);
        QVERIFY(m_factory->created.isEmpty());
    }

    void badAddressLeavesAnExistingLinkAlone()
    {
        m_sch->InitCmdChatSever(QStringLiteral("10.0.0.1"), 9000);
        const QStringList before = Link(m_sch->CmdLink())->Events();
        QTest::ignoreMessage(QtDebugMsg, "Init CmdChatSever is Fail");
        m_sch->InitCmdChatSever(QString(), 9001);
        // A refused address may not half-configure the link: the list of events is the same as
        // before, without a new address and without another connect.
        QCOMPARE(Link(m_sch->CmdLink())->Events(), before);
    }

    void fileLinkAndPeerServer()
    {
        // The peer-to-peer server may come first: the link is made bare.
        m_sch->InitDll(SEVER_TYPE_P2P, QStringLiteral("10.0.0.9"), 7009);
        TestLink *file = Link(m_sch->FileLink());
        QVERIFY(file);
        // Nothing but the peer-to-peer address is set at this stage: no owner, no callback, no
        // start. These follow when the file server is named.
        QCOMPARE(file->Events(), QStringList{QStringLiteral("p2p:10.0.0.9:7009")});

        m_sch->InitDll(SEVER_TYPE_FILETRANS, QStringLiteral("10.0.0.8"), 7008);
        QCOMPARE(m_sch->FileLink(), static_cast<QObject *>(file));
        // The same link is completed and keeps its peer address. The path after "init:" is empty
        // because no user path has been set in this test. The UDT address is asked for after the
        // start and becomes the file server's URL.
        QCOMPARE(file->Events(),
                 (QStringList{QStringLiteral("p2p:10.0.0.9:7009"), QStringLiteral("address:10.0.0.8:7008"),
                              QStringLiteral("owner"), QStringLiteral("callback"), QStringLiteral("init:"),
                              QStringLiteral("udtaddress")}));
        // Lowest byte first: 0x04030201 is 1.2.3.4.
        QCOMPARE(m_sch->GetFileServerUrl().host(), QStringLiteral("1.2.3.4"));
        QCOMPARE(m_sch->GetFileServerUrl().port(), 4000);

        // File-link records come back through the keyed callback, from its thread.
        const QByteArray record = FileRecord("a.txt", 'r');
        file->Deliver(WINDOW_CHAT_FILE_RECORD, QStringLiteral("10001"), record);
        QCOMPARE(Take(WINDOW_CHAT_FILE_RECORD, QStringLiteral("10001")), QList<QByteArray>{record});
    }

    void storedServerTypes()
    {
        // These three types are kept in the user config and lead to no link, which the empty
        // created list at the end confirms.
        m_sch->InitDll(SEVER_TYPE_TARNEL, QStringLiteral("10.0.0.11"), 1111);
        m_sch->InitDll(SEVER_TYPE_FLASH, QStringLiteral("10.0.0.13"), 1313);
        m_sch->InitDll(SEVER_TYPE_14, QStringLiteral("10.0.0.14"), 1414);
        QString ip;
        int port = 0;
        m_config->GetTarnelSever(ip, port);
        QCOMPARE(ip, QStringLiteral("10.0.0.11"));
        QCOMPARE(port, 1111);
        QCOMPARE(m_config->GetFlashSeverIp(), QStringLiteral("10.0.0.13"));
        QCOMPARE(m_config->GetFlashSeverPort(), 1313);
        QCOMPARE(m_config->GetSever14Ip(), QStringLiteral("10.0.0.14"));
        QCOMPARE(m_config->GetSever14Port(), 1414);
        QVERIFY(m_factory->created.isEmpty());
    }

    void loginLinksAreMadeOnce()
    {
        m_sch->InitLoginLinks();
        QObject *room = m_sch->ChatRoomLink();
        QObject *auth = m_sch->AuthLink();
        m_sch->InitLoginLinks();
        // The second call makes no new links but configures the existing ones again, so the event
        // lists below hold each step twice.
        QCOMPARE(m_factory->created, (QStringList{QStringLiteral("room"), QStringLiteral("auth")}));
        QCOMPARE(m_sch->ChatRoomLink(), room);
        QCOMPARE(m_sch->AuthLink(), auth);
        // The chat-room link connects by itself later; the authentication link at once.
        QCOMPARE(Link(room)->Events(),
                 (QStringList{QStringLiteral("owner"), QStringLiteral("roomcallback"),
                              QStringLiteral("owner"), QStringLiteral("roomcallback")}));
        QCOMPARE(Link(auth)->Events(), (QStringList{QStringLiteral("owner"), QStringLiteral("callback"),
                                                    QStringLiteral("connect"), QStringLiteral("owner"),
                                                    QStringLiteral("callback"), QStringLiteral("connect")}));

        // After the authentication link was dropped, the next attempt makes a new one.
        m_sch->DeleteAuthLink();
        QVERIFY(!m_sch->AuthLink());
        m_sch->InitLoginLinks();
        QVERIFY(m_sch->AuthLink());
        QCOMPARE(m_factory->created.count(QStringLiteral("auth")), 2);
    }

    void userIdAndPathReachTheFiveLinksInOrder()
    {
        ConnectAll();
        QStringList order;
        const QList<QObject *> links{m_sch->CmdLink(),     m_sch->FileLink(),   m_sch->ChatRoomLink(),
                                     m_sch->LotteryLink(), m_sch->AdvertLink(), m_sch->AuthLink()};
        m_sch->SetLoginUserId(QStringLiteral("20002"));
        m_sch->SetLoginUserPath(QStringLiteral("/home/u/20002"));
        for (QObject *object : links) {
            const QStringList events = Link(object)->Events();
            // The authentication link is in the list as the exception: it is told neither the id
            // nor the path. Counting also catches a link that is told twice.
            const bool told = object != m_sch->AuthLink();
            QCOMPARE(Count(events, QStringLiteral("id:20002")), told ? 1 : 0);
            QCOMPARE(Count(events, QStringLiteral("path:/home/u/20002")), told ? 1 : 0);
        }
        QString ip;
        m_sch->GetLocalIp(ip);
        QCOMPARE(ip, QStringLiteral("10.1.2.3"));
    }

    void missingLinksAreLoggedAndSkipped()
    {
        // Set before the links are asked for. The two warnings are announced in the order they
        // come: the chat room from InitLoginLinks, the login link from InitDll.
        m_factory->unavailable << QStringLiteral("cmd") << QStringLiteral("room");
        QTest::ignoreMessage(QtWarningMsg, "The chat-room link is not available");
        QTest::ignoreMessage(QtWarningMsg, "The login link is not available");
        m_sch->InitLoginLinks();
        m_sch->InitDll(SEVER_TYPE_CMD, QStringLiteral("10.0.0.2"), 8000);
        QVERIFY(!m_sch->CmdLink());
        QVERIFY(!m_sch->ChatRoomLink());
        QVERIFY(m_sch->AuthLink());
        // The calls from here on meet missing links and have to pass over them without a crash,
        // while the authentication link was still made.
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, QByteArray("x"));
        m_sch->SetLoginUserId(QStringLiteral("20002"));
        // The old content shows that the text is really overwritten: the caller gets an empty
        // address and not a leftover, although the authentication link exists.
        QString ip = QStringLiteral("old");
        m_sch->GetLocalIp(ip);
        QVERIFY(ip.isEmpty());
    }

    // ---- Tear-down ------------------------------------------------------------

    void logOutDeletesTheFiveLinksInOrder()
    {
        ConnectAll();
        m_sch->DeleteLinkObjs();
        {
            // The lock is confined to this block. A TestLink takes the same mutex in its
            // destructor, and the mutex is not recursive, so holding it across the reset below
            // would block this thread for good.
            QMutexLocker lock(&g_deletedMutex);
            QCOMPARE(g_deleted,
                     (QStringList{QStringLiteral("advert"), QStringLiteral("cmd"), QStringLiteral("lottery"),
                                  QStringLiteral("file"), QStringLiteral("room")}));
        }
        QVERIFY(!m_sch->CmdLink() && !m_sch->FileLink() && !m_sch->ChatRoomLink() && !m_sch->LotteryLink() &&
                !m_sch->AdvertLink());
        // Logging out leaves the authentication link in place; DeleteAuthLink or the end of the
        // scheduler removes it.
        QVERIFY(m_sch->AuthLink());
        m_sch->MsgDataEnterHander(MSG_LINK_CMD, QByteArray("after log-out"));

        // The scheduler takes the links it still holds with it.
        m_sch.reset();
        QMutexLocker lock(&g_deletedMutex);
        QCOMPARE(g_deleted.last(), QStringLiteral("auth"));
        // Five from the log-out and one from the scheduler: a link deleted twice or left behind
        // would change the count.
        QCOMPARE(g_deleted.size(), 6);
    }

    void realFactoryMakesTheLandedLinks()
    {
        // Declared before the scheduler that gets its address, so it is destroyed after it.
        LinkFactory factory;
        using Create = QObject *(LinkFactory::*)();
        for (Create create : {&LinkFactory::CreateAuthLink, &LinkFactory::CreateCmdLink,
                              &LinkFactory::CreateChatRoomLink, &LinkFactory::CreateLotteryLink,
                              &LinkFactory::CreateAdvertLink, &LinkFactory::CreateFileLink}) {
            std::unique_ptr<QObject> link((factory.*create)());
            QVERIFY(link);
            // The cast gives null unless the link's class declares the interface to Qt's meta
            // system, so this checks the declaration that the interface lookup needs, besides the
            // existence of the object.
            QVERIFY(qobject_cast<IIMMsg *>(link.get()));
        }
        // Nothing is connected before the server list names an address.
        std::unique_ptr<QObject> cmd(factory.CreateCmdLink());
        QVERIFY(factory.GetLocalIp(cmd.get()).isEmpty());

        // A P2P server named before the file server makes the file link, which keeps the address.
        IMChatSch sch(&factory);
        sch.InitDll(SEVER_TYPE_P2P, QStringLiteral("10.0.0.9"), 7009);
        QVERIFY(sch.FileLink());
    }

    void advertisingRepliesReachTheMailboxOverLoopback()
    {
        AdvertPeer peer;
        QVERIFY(peer.Listen());
        peer.SetVersions({{1, 7}});
        LinkFactory factory;
        IMChatSch sch(&factory);
        // BuildAdvertLogin below is given the user id and no scheduler, so the global has to name
        // this one beforehand. cleanup() clears it again.
        g_IMChatSch = &sch;
        sch.InitDll(SEVER_TYPE_ADVERTISE, QStringLiteral("127.0.0.1"), peer.Port());
        // The login is sent after the peer has seen the connection, and the wait runs the event
        // loop that the sockets need.
        QTRY_COMPARE_WITH_TIMEOUT(peer.Raw().ClientCount(), 1, 10000);

        QVERIFY(CBuildMessage::BuildAdvertLogin(QStringLiteral("20002")));
        QList<QByteArray> got;
        // The comma expression takes first and then looks, once per try. That works because a take
        // without messages leaves the list as it is. The extra parentheses keep the macro from
        // reading the comma as a separator.
        QTRY_VERIFY_WITH_TIMEOUT((sch.TakeWindowMsgs(WINDOW_NOTIFY, QString(), got), !got.isEmpty()), 10000);
        QCOMPARE(peer.CountOf(1), 1);
        QVERIFY(got.first().size() >= 28);
        quint32 msgId = 0;
        // Copied because byte 7 is not aligned for a 32-bit read. The reply id is the request id
        // plus 0x1000: 208 + 4096 = 4304.
        std::memcpy(&msgId, got.first().constData() + 7, 4);
        QCOMPARE(msgId, quint32(208 + 0x1000));
    }

    // ---- Mailbox bound ------------------------------------------------------------

    // A chat flood for a window that never opens: the key keeps the newest
    // messages up to its bound, in order; every message is in the history.
    void chatFloodKeepsTheNewestWithinTheBound()
    {
        constexpr int kKeep = 50;
        constexpr int kFlood = 2000;
        m_sch->SetLimits({kKeep, 500});
        m_config->SetIsSaveChatToNative(true);
        ConnectAll();
        TestLink *cmd = Link(m_sch->CmdLink());
        QVERIFY(cmd);
        CapturedLog::Install();
        QList<QByteArray> sent;
        for (int i = 0; i < kFlood; ++i) {
            sent << Message(4118, ChatBody("20002", "10001", "t", QByteArray::number(i)), quint32(i));
            cmd->Deliver(WINDOW_CHAT, QStringLiteral("10001"), sent.last());
            // Checked after each message and not just at the end, so the mailbox may not grow past
            // the bound even for a moment between two deliveries.
            QVERIFY(m_sch->WaitingCount(WINDOW_CHAT, QStringLiteral("10001")) <= kKeep);
        }
        CapturedLog::Uninstall();
        // 2000 messages with room for 50 leave numbers 1950 to 1999.
        QCOMPARE(Take(WINDOW_CHAT, QStringLiteral("10001")), sent.mid(kFlood - kKeep));
        const QString log = CapturedLog::Text();
        QVERIFY(
            log.contains(QStringLiteral("Mailbox 00710001 holds 50 waiting messages: the oldest left memory "
                                        "(1 so far)")));
        QVERIFY(log.contains(QStringLiteral("(1500 so far)")));
        // 1950 messages are dropped. The first drop is logged and then every 500th, at 500, 1000
        // and 1500, which makes 1 + 3 = 4 lines.
        QCOMPARE(log.count(QStringLiteral("Mailbox 00710001")), 1 + (kFlood - kKeep) / 500);
        // The bound limits what waits in memory and not what is stored: every message got its
        // history row.
        QCOMPARE(History(QStringLiteral("ChatHistory")).size(), kFlood);
        // Taken, the key starts afresh.
        cmd->Deliver(WINDOW_CHAT, QStringLiteral("10001"), sent.first());
        QCOMPARE(m_sch->WaitingCount(WINDOW_CHAT, QStringLiteral("10001")), 1);
    }

    // Over a real link: a server floods pushes nobody takes; the mailbox stays
    // at its bound and the newest push is still there.
    void loopbackFloodStaysWithinTheMailboxBound()
    {
        constexpr int kKeep = 100;
        constexpr int kFlood = 3000;
        AdvertPeer peer;
        QVERIFY(peer.Listen());
        LinkFactory factory;
        IMChatSch sch(&factory);
        sch.SetLimits({kKeep, 100});
        g_IMChatSch = &sch;
        sch.InitDll(SEVER_TYPE_ADVERTISE, QStringLiteral("127.0.0.1"), peer.Port());
        QTRY_COMPARE_WITH_TIMEOUT(peer.Raw().ClientCount(), 1, 10000);
        QList<QByteArray> flood;
        for (int i = 1; i <= kFlood; ++i)
            flood << AdvertPeer::Payload(4356, 0, quint32(i),
                                         AdvertPeer::PushBody("20002", 7, 1, QByteArray::number(i)));
        CapturedLog::Install();
        peer.Raw().SendFrames(flood);
        // Nobody takes the mailbox: once every push is in, kFlood - kKeep were dropped.
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("(2900 so far)")), 30000);
        CapturedLog::Uninstall();
        QCOMPARE(sch.WaitingCount(WINDOW_NOTIFY, QString()), kKeep);
        QList<QByteArray> got;
        sch.TakeWindowMsgs(WINDOW_NOTIFY, QString(), got);
        QCOMPARE(got.size(), kKeep);
        // Each push carries its number as content: the newest kKeep, in order.
        for (int i = 0; i < kKeep; ++i)
            QVERIFY2(got.at(i).contains(QByteArray::number(kFlood - kKeep + 1 + i)),
                     qPrintable(QString::number(i)));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Mailbox 009 holds 100 waiting messages")));
        // The scheduler is a local object and ends with this function, so the global is cleared
        // while it still exists.
        g_IMChatSch = nullptr;
    }

    // ---- Threads --------------------------------------------------------------

    void callbacksFromLinkThreadsWhileWindowsPoll()
    {
        constexpr int kPerThread = 400;
        const QStringList senders{QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10003")};
        std::atomic<int> running{0};
        std::vector<std::thread> threads;
        for (const QString &sender : senders) {
            // Counted before the thread starts. If the thread counted itself, the polling loop
            // could see 0 and end before any thread had begun.
            ++running;
            // The sender is copied because the thread outlives the loop step that names it; the
            // rest is taken by reference and lives until the threads are joined.
            threads.emplace_back([&, sender] {
                const QByteArray id = sender.toLatin1();
                for (int i = 0; i < kPerThread; ++i)
                    IMChatSch::RecvMsgCallBack(
                        m_sch.get(), WINDOW_CHAT, sender,
                        Message(4118, ChatBody("20002", id, "t", QByteArray::number(i)), quint32(i)));
                --running;
            });
        }
        ++running;
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
                IMChatSch::RecvChatRoomCallBack(m_sch.get(), WINDOW_ROOM_CHAT, 77,
                                                Message(122, RoomBody(77, "10001", "t", "r"), quint32(i)));
            --running;
        });

        QMap<QString, int> next;
        int rooms = 0;
        QStringList unread;
        auto poll = [&] {
            for (const QString &sender : senders) {
                QList<QByteArray> taken;
                m_sch->TakeWindowMsgs(WINDOW_CHAT, sender, taken);
                for (const QByteArray &message : taken) {
                    quint32 sequence = 0;
                    std::memcpy(&sequence, message.constData(), 4);
                    // Each thread numbers its messages from 0, and a missing map entry starts at
                    // 0, so the check finds a lost, doubled or swapped message at once. Order is
                    // promised per sender, not between senders.
                    QCOMPARE(int(sequence), next[sender]);
                    ++next[sender];
                }
            }
            QList<QByteArray> roomTaken;
            m_sch->TakeWindowMsgs(WINDOW_ROOM_CHAT, QStringLiteral("77"), roomTaken);
            rooms += roomTaken.size();
            m_sch->TakeUnreadFriends(unread);
        };
        while (running.load() > 0) {
            poll();
            // A failed check inside poll leaves the lambda and not the test, so the failure has to
            // be asked for here.
            if (QTest::currentTestFailed())
                break;
        }
        // Joined after a failure as well, because destroying a std::thread that is still joinable
        // ends the program.
        for (std::thread &thread : threads)
            thread.join();
        // Messages may have been filed between the last poll and the end of the threads. This
        // final take collects them before the counts are compared.
        poll();

        for (const QString &sender : senders)
            QCOMPARE(next[sender], kPerThread);
        QCOMPARE(rooms, kPerThread);
        // The unread list was taken in many polls into one list, so a sender can stand in it
        // several times; the check therefore asks for presence and not for equality. The rooms
        // were left untouched until now and give a single entry.
        for (const QString &sender : senders)
            QVERIFY(unread.contains(sender));
        QStringList rest;
        QVERIFY(m_sch->TakeUnreadRooms(rest));
        QCOMPARE(rest, QStringList{QStringLiteral("ROOM77")});
        // Three senders with 400 messages each make 1200 rows, so no history row was lost to
        // concurrent callbacks.
        QCOMPARE(History(QStringLiteral("ChatHistory")).size(), 3 * kPerThread);
        QCOMPARE(History(QStringLiteral("RoomHistory")).size(), kPerThread);
    }
};

// Runs the tests under a QCoreApplication, without a GUI: the queued hand-overs and the sockets
// need its event loop. The generated file is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIMChatSch)
#include "tst_imchatsch.moc"
