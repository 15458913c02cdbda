// The room records shared by the room windows: the room-of-user record and
// its room-list conversion, the member record, the member manager's
// parameters, the bounded readers of 4177, 122 and 4200, the body of request
// 98 and the room-server clock. Bodies are built field by field.

#include "rooms/roommanageparam.h"
#include "rooms/roomrecords.h"
#include "rooms/roomuser.h"

#include "core/cbuildmessage.h"
#include "core/crecvnotifydata.h"
#include "core/imchatsch.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "roombodies.h"

#include <QtTest>

#include <memory>

namespace {

using RoomBodies::Member;
using RoomBodies::UserList;

// Copies the record's raw memory, padding included, so the tests can compare offsets and total
// size and not only named fields. The caller passes sizeof the same record, since a larger size
// would read past it.
QByteArray Bytes(const void *record, int size)
{
    return QByteArray(static_cast<const char *>(record), size);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. A failing QCOMPARE or QVERIFY returns from the slot at once, so later
// lines may rely on earlier checks. Records are built afresh inside each slot.
class TestRoomRecords : public QObject
{
    Q_OBJECT

private slots:
    void freshRecords()
    {
        // Declared with no initializer, so the record's own defaults are what is measured.
        const _STROOMINFOOFUSER_RESP_ room;
        // The comparison covers length as well as content, so it also pins the record at 356
        // bytes. Apart from -1 at offset 20 and 2 at offset 324, a fresh record must be zero
        // throughout; adding, moving or resizing a field breaks this.
        QByteArray expected(356, '\0');
        expected.replace(20, 4, LeWriter().i32(-1).data());
        expected.replace(324, 4, LeWriter().i32(2).data());
        QCOMPARE(Bytes(&room, sizeof(room)), expected);

        const _st_RoomUser user;
        // The member record is pinned the same way: 160 bytes, all zero but for a 2 at offset 128.
        QByteArray member(160, '\0');
        member.replace(128, 4, LeWriter().i32(2).data());
        QCOMPARE(Bytes(&user, sizeof(user)), member);
    }

    // A room-list record: full text fields come back whole, and the head picture follows the level. The
    // address keeps at most 15 bytes, so that its field stays terminated.
    void roomListConversion_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("headPic");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray full("192.168.100.200"); // 15 bytes
        QTest::newRow("ordinary room: the type") << 0 << 64 << full << full;
        // With a level above zero the entry's last integer, 7, becomes the head picture; at level
        // 0 the room type, 64, takes its place.
        QTest::newRow("level 3: its own picture") << 3 << 7 << full << full;
        QTest::newRow("16-byte address: 15 kept") << 0 << 64 << QByteArray("192.168.100.2001") << full;
    }

    void roomListConversion()
    {
        QFETCH(int, level);
        QFETCH(int, headPic);
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, kept);
        // The character takes 3 bytes in UTF-8, so with 29 more the name fills its field and
        // leaves no room for a terminator. A reader that stops at a zero byte would run on into
        // the next field.
        const QByteArray name = QByteArray("群") + QByteArray(29, 'n');                  // 32 bytes
        // The last character is cut after two of its three bytes. Only a plain byte copy brings
        // this back unchanged; decoding to text and encoding again would alter the tail.
        const QByteArray introduction = QByteArray(254, 'i') + QByteArray("介").left(2); // 256 bytes
        const QByteArray entry = LeWriter()
                                     .i32(3001)
                                     .i32(88)
                                     .i32(1)
                                     .i32(0)
                                     .i32(9000)
                                     .i32(level)
                                     .i32(2)
                                     .i32(64)
                                     .i32(0x55)
                                     .i32(7)
                                     .bytes(name)
                                     .bytes(address.leftJustified(16, '\0'))
                                     .bytes(introduction)
                                     .data();
        // Ten integers (40 bytes), name 32, address 16 and introduction 256 make 344. This checks
        // the test's own input before the conversion is judged.
        QCOMPARE(entry.size(), 344);
        _STROOMINFOOFUSER_RESP_ room;
        QVERIFY(CRecvNotifyData::RoomItemToRoomInfo(entry.constData(), entry.size(), room));
        // Text fields are compared by offset in the raw record, so that bytes after the text are
        // checked too: the address must be zero-padded to its full 16 bytes.
        const QByteArray r = Bytes(&room, sizeof(room));
        QCOMPARE(r.mid(28, 32), name);
        QCOMPARE(r.mid(4, 16), kept.leftJustified(16, '\0'));
        QCOMPARE(r.mid(68, 256), introduction);
        QCOMPARE(room.nHeadPic, headPic);
        QCOMPARE(room.nRoomType, 64);
        QCOMPARE(room.nRoomNum, 88);
        QCOMPARE(room.nFlag, 0x55);
        QCOMPARE(room.nRoomLevel, level);
    }

    // A room the user created or joined: the same widths, the address kept terminated.
    void setValue_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("15-byte address whole")
            << QByteArray("192.168.100.200") << QByteArray("192.168.100.200");
        QTest::newRow("16-byte address: 15 kept")
            << QByteArray("192.168.100.2001") << QByteArray("192.168.100.200");
    }

    void setValue()
    {
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, kept);
        // 30 characters but 32 bytes in UTF-8, so the field limit is met in bytes, not in
        // characters.
        const QString name = QStringLiteral("群") + QString(29, QLatin1Char('n'));
        // The closing 'j' differs from the rest, so losing or overwriting the 256th byte shows up
        // in the comparison.
        const QString introduction = QString(255, QLatin1Char('i')) + QStringLiteral("j");
        _STROOMINFOOFUSER_RESP_ room;
        room.SetValue(3001, QString::fromLatin1(address), 9000, name, 1, 7, 1, 2, introduction, 0);
        const QByteArray r = Bytes(&room, sizeof(room));
        QCOMPARE(r.mid(4, 16), kept.leftJustified(16, '\0'));
        QCOMPARE(r.mid(28, 32), name.toUtf8());
        QCOMPARE(r.mid(68, 256), introduction.toUtf8());
        // The call passes picture 7, type 2 and level 0. At level 0 the type wins, hence 2 and not
        // 7.
        QCOMPARE(room.nHeadPic, 2);
        QCOMPARE(room.nRole, 2);
        QCOMPARE(room.nState, 1);
    }

    void manageParam()
    {
        const RoomManageParam fresh;
        QCOMPARE(fresh.role, 2);
        QCOMPARE(fresh.roomType, 4);
        QCOMPARE(fresh.page, 0);
        QCOMPARE(fresh.headPic, 0);
        QVERIFY(fresh.roomName.isEmpty());

        _STROOMINFOOFUSER_RESP_ room;
        room.SetValue(3001, QStringLiteral("127.0.0.1"), 9000, QStringLiteral("彩票交流群"), 0, 9, 1, 3,
                      QStringLiteral("公告"), 2);
        // The room number is not among SetValue's arguments, so it is assigned directly. Role 0
        // differs from the default of 2 in a fresh parameter, which proves that FromRoom copies
        // it.
        room.nRoomNum = 8801;
        room.nRole = 0;
        const RoomManageParam param = RoomManageParam::FromRoom(room, 1);
        QCOMPARE(param.roomId, 3001);
        QCOMPARE(param.roomNumber, 8801);
        // Level 2 keeps the room's own picture, 9, rather than its type, 3.
        QCOMPARE(param.headPic, 9);
        QCOMPARE(param.role, 0);
        QCOMPARE(param.roomType, 3);
        QCOMPARE(param.roomName, QStringLiteral("彩票交流群"));
        // The page comes from FromRoom's second argument, not from the record.
        QCOMPARE(param.page, 1);
        QCOMPARE(param.level, 2);
    }

    void userList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("ids");
        const QByteArray a = Member(QStringLiteral("20001"), 0, 0);
        const QByteArray b = Member(QStringLiteral("20002"), 2, 2);
        // The count is only an upper bound. A claim of 9 with two records present yields two, a
        // record cut to 100 bytes is dropped, and a negative count yields none. These still read
        // as ok; only a head cut to 23 bytes does not.
        QTest::newRow("two") << UserList(0, 2, {a, b}) << true << QStringList{"20001", "20002"};
        QTest::newRow("result 1 gives none") << UserList(1, 2, {a, b}) << true << QStringList();
        QTest::newRow("count beyond the records")
            << UserList(0, 9, {a, b}) << true << QStringList{"20001", "20002"};
        QTest::newRow("part of a record") << UserList(0, 2, {a, b.left(100)}) << true << QStringList{"20001"};
        QTest::newRow("negative count") << UserList(0, -1, {a}) << true << QStringList();
        QTest::newRow("short head") << UserList(0, 1, {}).left(23) << false << QStringList();
    }

    void userList()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QStringList, ids);
        const RoomRecords::RoomUserList list = RoomRecords::ReadRoomUserList(body);
        QCOMPARE(list.ok, ok);
        QStringList got;
        for (const _st_RoomUser &u : list.users)
            got << u.UserId();
        QCOMPARE(got, ids);
        // The lists have just compared equal, so a non-empty ids means users.first() exists;
        // calling it on an empty list is not allowed.
        if (!ids.isEmpty()) {
            QCOMPARE(list.users.first().RoomCard(), QStringLiteral("名片20001"));
            QCOMPARE(list.users.first().nUserNumber, 77);
            QCOMPARE(list.users.first().nCardRight, 1);
        }
    }

    void chatPushAndOffline()
    {
        const QByteArray text("<p>你好</p>");
        // The head takes 4 + 4 + 12 + 20 + 4 = 44 bytes. The text is 13 bytes but the length
        // claims 63, and the reader must return just the 13 that are there. One byte less than the
        // head, 43, is refused.
        const QByteArray push = LeWriter()
                                    .i32(3001)
                                    .i32(0)
                                    .text(QStringLiteral("20001"), 12)
                                    .text(QStringLiteral("2026-12-15 07:00:00"), 20)
                                    .u32(quint32(text.size()) + 50) // a lying length
                                    .bytes(text)
                                    .data();
        const RoomRecords::RoomChatPush p = RoomRecords::ReadRoomChatPush(push);
        QVERIFY(p.ok);
        QCOMPARE(p.roomId, 3001);
        QCOMPARE(p.sender, QStringLiteral("20001"));
        QCOMPARE(p.time, QStringLiteral("2026-12-15 07:00:00"));
        QCOMPARE(p.text, text);
        QVERIFY(!RoomRecords::ReadRoomChatPush(push.left(43)).ok);

        const QByteArray summary = LeWriter()
                                       .text(QStringLiteral("A-cursor"), 20)
                                       .u32(4242)
                                       .text(QStringLiteral("2026-12-14"), 20)
                                       .u32(0)
                                       .u32(3001)
                                       .u32(0)
                                       .i32(30)
                                       .data();
        QCOMPARE(summary.size(), 60);
        const RoomRecords::OfflineSummary s = RoomRecords::ReadOfflineSummary(summary);
        QVERIFY(s.ok);
        QCOMPARE(s.textA, QStringLiteral("A-cursor"));
        QCOMPARE(s.value, 4242u);
        QCOMPARE(s.textB, QStringLiteral("2026-12-14"));
        QCOMPARE(s.count, 30);
        // The summary has a fixed size of 60 bytes, so 59 is already too short.
        QVERIFY(!RoomRecords::ReadOfflineSummary(summary.left(59)).ok);
    }

    // Request 98: an empty time leaves 20 zero bytes, an empty text a 44-byte body.
    void chatRequestBody()
    {
        IMChatSch scheduler;
        // The builder takes no scheduler argument and sends through this global, so it must be set
        // before the calls below.
        g_IMChatSch = &scheduler;
        QList<QByteArray> sent;
        scheduler.SetSendSink([&](unsigned, const QByteArray &m) { sent << m; });
        QVERIFY(CBuildMessage::BuildChatRoomMsgSend(QStringLiteral("10001"), 3001, QString(), QString(), 0));
        QVERIFY(CBuildMessage::BuildChatRoomMsgSend(QStringLiteral("10001"), 3001, QStringLiteral("好"),
                                                    QStringLiteral("2026-12-15 07:00:00"), 0));
        g_IMChatSch = nullptr;
        QCOMPARE(sent.size(), 2);
        // The body starts 28 bytes into the sent message.
        const QByteArray empty = sent.at(0).mid(28);
        const QByteArray golden =
            LeWriter().i32(0).i32(3001).text(QStringLiteral("10001"), 12).zeros(20).u32(0).data();
        QCOMPARE(empty, golden);
        const QByteArray one = sent.at(1).mid(28);
        // The character adds 3 UTF-8 bytes to the 44-byte head, and the length at offset 40 counts
        // bytes, not characters. The time sits at offset 20, after two integers and the 12-byte
        // id.
        QCOMPARE(one.size(), 44 + 3);
        QCOMPARE(one.mid(20, 20), LeWriter().text(QStringLiteral("2026-12-15 07:00:00"), 20).data());
        QCOMPARE(one.mid(40, 4), LeWriter().u32(3).data());
        QCOMPARE(one.mid(44), QStringLiteral("好").toUtf8());
    }

    void roomClock_data()
    {
        QTest::addColumn<quint32>("storedTick");
        QTest::addColumn<quint32>("now");
        QTest::addColumn<qint64>("expected");
        // Ticks are milliseconds and the seconds are cut, not rounded: 4999 - 1000 = 3999 gives 3.
        QTest::newRow("plain") << 1000u << 4999u << qint64(1765700003);
        // Unsigned subtraction carries over the 32-bit wrap: 0x00000F9F - 0xFFFFF000 is 0x1F9F, or
        // 8095 ms, which adds 8 seconds. A signed or widened difference would send the clock
        // backwards.
        QTest::newRow("across the wrap") << 0xFFFFF000u << 0x00000F9Fu << qint64(1765700008);
        QTest::newRow("same tick") << 77u << 77u << qint64(1765700000);
    }

    void roomClock()
    {
        QFETCH(quint32, storedTick);
        QFETCH(quint32, now);
        QFETCH(qint64, expected);
        _STROOMINFOOFUSER_RESP_ room;
        room.nSeverTime = 1765700000;
        room.nSeverTimeTick = storedTick;
        QCOMPARE(RoomRecords::RoomServerNow(room, now), expected);
    }
};

// Generates a main with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRoomRecords)
#include "tst_roomrecords.moc"
