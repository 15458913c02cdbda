#include "roomrequestbuilder.h"

#include "clientrequest.h"
#include "fieldbytes.h"

#include <QtTest>

#include <cstring>

namespace {

using Bytes = FieldBytes;

// The client's own sequence 0x01020304 is not used on the wire.
QByteArray clientRequest(quint32 msgId, const QByteArray &body, quint8 mark = 0xAA, quint8 business = 5)
{
    return ClientRequest(msgId, body, 0, business, 0x01020304, mark);
}

QByteArray expectedItem(quint32 seq, qint32 room, quint32 type, quint32 version, const QByteArray &body)
{
    const quint32 total = 31 + static_cast<quint32>(body.size());
    return Bytes()
        .u32(seq)
        .u32(static_cast<quint32>(room))
        .u32(type)
        .u32(total)
        // the 31-byte wire head
        .u8(0xAA)
        .u8(0)
        .u32(type)
        .u8(0)
        .u32(0)
        .u32(seq)
        .u32(0)
        .u32(total)
        .u32(version)
        .u32(0)
        .raw(body);
}

class RecordingSink : public IRoomQueueSink
{
public:
    void EnqueueRequest(const QByteArray &item) override { items.append(item); }
    QList<QByteArray> items;
};

quint32 itemSequence(const QByteArray &item)
{
    quint32 v = 0;
    std::memcpy(&v, item.constData(), 4);
    return v;
}

const QByteArray kId = "100001";
const QByteArray kId2 = "200002";
constexpr quint32 kLead = 0xA1B2C3D4; // leading word, passed through
constexpr quint32 kRoom = 70123;

} // namespace

class TestRoomRequestBuilder : public QObject
{
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void sequenceRule();
    void connectAndEcho();
    void noQueue();
};

void TestRoomRequestBuilder::requests_data()
{
    QTest::addColumn<quint32>("clientId");
    QTest::addColumn<QByteArray>("clientBody");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("wireType");
    QTest::addColumn<qint32>("roomId");
    QTest::addColumn<QByteArray>("wireBody");

    const qint32 room = static_cast<qint32>(kRoom);
    const QByteArray none;

    // Room users: 0 u32, 4 room, 8 id(12).
    const QByteArray usersClient = Bytes().u32(kLead).u32(kRoom).text(kId, 12);
    const QByteArray usersWire = Bytes().u32(kLead).u32(kRoom).text(kId, 12);
    QTest::newRow("81 room users") << 81u << usersClient << true << 2u << room << usersWire;
    QTest::newRow("112 members") << 112u << usersClient << true << 20u << room << usersWire;
    QTest::newRow("119 manage list") << 119u << usersClient << true << 11u << room << usersWire;
    QTest::newRow("81 id of 4 refused")
        << 81u << Bytes().u32(kLead).u32(kRoom).text("1234", 12).bytes() << false << 0u << 0 << none;

    // Rename: 0, 4 id, 16 room, 20 name(32).
    QTest::newRow("83 rename") << 83u
                               << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text("New name", 32).bytes()
                               << true << 3u << room
                               << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text("New name", 32).bytes();
    QTest::newRow("83 empty name refused")
        << 83u << Bytes().u32(kLead).text(kId, 12).u32(kRoom).zeros(32).bytes() << false << 0u << 0 << none;

    // Leave: 0, 4 id, 16 room.
    QTest::newRow("92 leave") << 92u << Bytes().u32(kLead).text(kId, 12).u32(kRoom).bytes() << true << 4u
                              << room << Bytes().u32(kLead).text(kId, 12).u32(kRoom).bytes();

    // Set manager: 0, 4 id, 16 id2, 28 room, 32 role.
    QTest::newRow("93 set manager")
        << 93u << Bytes().u32(kLead).text(kId, 12).text(kId2, 12).u32(kRoom).u32(1).bytes() << true << 9u
        << room << Bytes().u32(kLead).text(kId, 12).text(kId2, 12).u32(kRoom).u32(1).bytes();
    QTest::newRow("93 short member refused")
        << 93u << Bytes().u32(kLead).text(kId, 12).text("2000", 12).u32(kRoom).u32(1).bytes() << false << 0u
        << 0 << none;

    // Receive type: 0, 4 id, 16 room, 20 type.
    QTest::newRow("96 receive type") << 96u << Bytes().u32(kLead).text(kId, 12).u32(kRoom).u32(3).bytes()
                                     << true << 8u << room
                                     << Bytes().u32(kLead).text(kId, 12).u32(kRoom).u32(3).bytes();

    // Apply: the wire takes the first 184 bytes; address, port and marker stay home.
    const QByteArray applyWire = Bytes()
                                     .u32(2)
                                     .text(kId, 12)
                                     .text("applicant", 32)
                                     .u32(0x11223344)
                                     .u32(kRoom)
                                     .text("please let me in", 128);
    QTest::newRow("97 apply")
        << 97u << Bytes().raw(applyWire).text("127.0.0.1", 16).u16(9000).zeros(2).u32(0xFFFFFFFE).bytes()
        << true << 10u << room << applyWire;

    // Room chat: client 0, 4 room, 8 id(16), 24 time(16), 40 L, 44 text.
    const QByteArray text = "hello room";
    QTest::newRow("98 chat")
        << 98u << Bytes().u32(kLead).u32(kRoom).text(kId, 16).text("2026-12-13", 16).u32(10).raw(text).bytes()
        << true << 7u << room << Bytes().u32(kLead).u32(kRoom).text(kId, 12).u32(10).raw(text).bytes();
    QTest::newRow("98 id of 15 cut to 12")
        << 98u
        << Bytes().u32(kLead).u32(kRoom).text("123456789012345", 16).zeros(16).u32(10).raw(text).bytes()
        << true << 7u << room
        << Bytes().u32(kLead).u32(kRoom).text("123456789012", 12).u32(10).raw(text).bytes();
    QTest::newRow("98 empty text refused")
        << 98u << Bytes().u32(kLead).u32(kRoom).text(kId, 16).zeros(16).u32(0).u8(0).bytes() << false << 0u
        << 0 << none;
    QTest::newRow("98 length beyond body refused")
        << 98u << Bytes().u32(kLead).u32(kRoom).text(kId, 16).zeros(16).u32(11).raw(text).bytes() << false
        << 0u << 0 << none;

    // Remove a member: 0, 4 id, 16 member, 28 room.
    QTest::newRow("99 remove member")
        << 99u << Bytes().u32(kLead).text(kId, 12).text(kId2, 12).u32(kRoom).bytes() << true << 5u << room
        << Bytes().u32(kLead).text(kId, 12).text(kId2, 12).u32(kRoom).bytes();

    // Member alias: 0, 4 id, 16 room, 20 text(32), 52 text(128).
    QTest::newRow("100 alias")
        << 100u << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text("alias", 32).text("more", 128).bytes()
        << true << 12u << room
        << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text("alias", 32).text("more", 128).bytes();
    QTest::newRow("100 empty alias refused")
        << 100u << Bytes().u32(kLead).text(kId, 12).u32(kRoom).zeros(32).text("more", 128).bytes() << false
        << 0u << 0 << none;

    // Public notice: the client gives 256 bytes, the wire carries 160.
    const QByteArray notice200(200, 'n');
    QTest::newRow("101 notice") << 101u
                                << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text("notice", 256).bytes()
                                << true << 13u << room
                                << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text("notice", 160).bytes();
    QTest::newRow("101 notice of 200 cut to 160")
        << 101u << Bytes().u32(kLead).text(kId, 12).u32(kRoom).text(notice200, 256).bytes() << true << 13u
        << room << Bytes().u32(kLead).text(kId, 12).u32(kRoom).raw(QByteArray(160, 'n')).bytes();

    // Dismiss: 0, 4 id, 16 room; an id of 4 passes.
    QTest::newRow("102 dismiss id of 4")
        << 102u << Bytes().u32(kLead).text("1234", 12).u32(kRoom).bytes() << true << 14u << room
        << Bytes().u32(kLead).text("1234", 12).u32(kRoom).bytes();
    QTest::newRow("102 id of 3 refused")
        << 102u << Bytes().u32(kLead).text("123", 12).u32(kRoom).bytes() << false << 0u << 0 << none;

    // Update user info: 16 is the constant 2, 20..60 zero, room at 60.
    QTest::newRow("103 update info")
        << 103u << Bytes().u32(kLead).text(kId, 12).u32(77).text("nick", 40).u32(kRoom).bytes() << true << 15u
        << room << Bytes().u32(kLead).text(kId, 12).u32(2).zeros(40).u32(kRoom).bytes();
    QTest::newRow("103 empty text refused")
        << 103u << Bytes().u32(kLead).text(kId, 12).u32(77).zeros(40).u32(kRoom).bytes() << false << 0u << 0
        << none;

    // Offline messages: 0, 4 id, 16 room, 20 text(20), 40 u32, 44 text(20), 64 u32.
    const QByteArray offline = Bytes()
                                   .u32(kLead)
                                   .text(kId, 12)
                                   .u32(kRoom)
                                   .text("2026-12-01", 20)
                                   .u32(5)
                                   .text("2026-12-13", 20)
                                   .u32(9);
    QTest::newRow("104 offline") << 104u << offline << true << 16u << room << offline;

    // Creation time, accepted whatever its texts.
    QTest::newRow("105 creation time, empty id")
        << 105u << Bytes().u32(kLead).u32(kRoom).zeros(12).bytes() << true << 19u << room
        << Bytes().u32(kLead).u32(kRoom).zeros(12).bytes();

    // Settings: 0, 4 room, 8 id, 20/24/28 values.
    QTest::newRow("123 save settings")
        << 123u << Bytes().u32(kLead).u32(kRoom).text(kId, 12).u32(1).u32(2).u32(3).bytes() << true << 21u
        << room << Bytes().u32(kLead).u32(kRoom).text(kId, 12).u32(1).u32(2).u32(3).bytes();
    QTest::newRow("124 get settings") << 124u << Bytes().u32(kLead).u32(kRoom).text(kId, 12).bytes() << true
                                      << 22u << room << Bytes().u32(kLead).u32(kRoom).text(kId, 12).bytes();

    // Picture sent: room at 0; byte 324 is always 0; accepted with empty texts.
    QTest::newRow("4452 picture")
        << 4452u
        << Bytes()
               .u32(kRoom)
               .text(kId, 12)
               .text("t1", 20)
               .text("pic.png", 256)
               .text("md5", 32)
               .u8(0x7F)
               .bytes()
        << true << 4370u << room
        << Bytes().u32(kRoom).text(kId, 12).text("t1", 20).text("pic.png", 256).text("md5", 32).u8(0).bytes();
    QTest::newRow("4452 empty texts") << 4452u << Bytes().u32(kRoom).zeros(321).bytes() << true << 4370u
                                      << room << Bytes().u32(kRoom).zeros(321).bytes();

    // Bodies shorter than the fields a handler reads are refused, not over-read.
    QTest::newRow("92 short body") << 92u << Bytes().u32(kLead).text(kId, 12).u16(1).bytes() << false << 0u
                                   << 0 << none;
    QTest::newRow("97 short body") << 97u << applyWire.left(183) << false << 0u << 0 << none;
    QTest::newRow("not a wire request") << 106u << usersClient << false << 0u << 0 << none;
}

void TestRoomRequestBuilder::requests()
{
    QFETCH(quint32, clientId);
    QFETCH(QByteArray, clientBody);
    QFETCH(bool, accepted);
    QFETCH(quint32, wireType);
    QFETCH(qint32, roomId);
    QFETCH(QByteArray, wireBody);

    RecordingSink sink;
    RoomRequestBuilder builder(&sink);
    // A heap copy of exactly the request's size lets the sanitizer see any over-read.
    const QByteArray request = clientRequest(clientId, clientBody);
    QCOMPARE(builder.HandleRequest(request), accepted);
    if (!accepted) {
        QVERIFY(sink.items.isEmpty());
        return;
    }
    QCOMPARE(sink.items.size(), 1);
    QCOMPARE(sink.items.first(), expectedItem(1, roomId, wireType, 1, wireBody));
}

void TestRoomRequestBuilder::sequenceRule()
{
    RecordingSink sink;
    RoomRequestBuilder builder(&sink);
    const QByteArray leave = clientRequest(92, Bytes().u32(0).text(kId, 12).u32(kRoom));

    QVERIFY(builder.HandleRequest(leave));
    QVERIFY(builder.BuildOlvaneEcho(QString::fromLatin1(kId), 0, 0, 0, 0));
    QVERIFY(builder.HandleRequest(leave));
    QCOMPARE(itemSequence(sink.items.at(0)), 1u);
    QCOMPARE(itemSequence(sink.items.at(1)), 0u); // the echo is not numbered
    QCOMPARE(itemSequence(sink.items.at(2)), 2u);

    // Numbered messages never carry 0: the wrap skips it.
    builder.SetSequenceForTest(0xFFFFFFFEu);
    QVERIFY(builder.HandleRequest(leave));
    QVERIFY(builder.HandleRequest(leave));
    QCOMPARE(itemSequence(sink.items.at(3)), 0xFFFFFFFFu);
    QCOMPARE(itemSequence(sink.items.at(4)), 1u);
    // The head carries the same number as the item prefix.
    quint32 headSeq = 0;
    std::memcpy(&headSeq, sink.items.at(4).constData() + 16 + 11, 4);
    QCOMPARE(headSeq, 1u);
}

void TestRoomRequestBuilder::connectAndEcho()
{
    RecordingSink sink;
    RoomRequestBuilder builder(&sink);

    _ROOMLINK_ room;
    std::memset(&room, 0, sizeof room);
    std::memcpy(room.ServerIp, "127.0.0.1", 9);
    room.ServerPort = 9000;
    room.UserStatus = 3;
    room.RoomId = kRoom;
    std::memset(room.NickName, 'k', sizeof room.NickName); // fills its field: no terminator
    room.HeadPic = 17;
    room.ExtraValue1 = 99;
    QVERIFY(builder.BuildRoomConnect(room, QStringLiteral("123456789012345")));

    const QByteArray connectBody = Bytes()
                                       .u32(0)
                                       .u32(kRoom)
                                       .u32(0)
                                       .u32(3)
                                       .text("123456789012", 12)
                                       .raw(QByteArray(32, 'k'))
                                       .u32(17)
                                       .u32(0)
                                       .zeros(28)
                                       .u16(0)
                                       .zeros(20);
    QCOMPARE(connectBody.size(), 118);
    QCOMPARE(sink.items.at(0), expectedItem(1, static_cast<qint32>(kRoom), 1, 1, connectBody));

    QVERIFY(builder.BuildOlvaneEcho(QStringLiteral("100001"), 5, 6, 7, 8));
    const QByteArray echoBody = Bytes().text("100001", 12).u32(5).u32(6).u32(7).u32(8);
    QCOMPARE(sink.items.at(1), expectedItem(0, 0, 17, 1, echoBody));

    // Totals: 149 for a connect, 59 for an echo, in the prefix and in the head.
    quint32 total = 0;
    std::memcpy(&total, sink.items.at(0).constData() + 12, 4);
    QCOMPARE(total, 149u);
    std::memcpy(&total, sink.items.at(1).constData() + 16 + 19, 4);
    QCOMPARE(total, 59u);
}

void TestRoomRequestBuilder::noQueue()
{
    RoomRequestBuilder builder(nullptr);
    const QByteArray leave = clientRequest(92, Bytes().u32(0).text(kId, 12).u32(kRoom));
    QVERIFY(!builder.HandleRequest(leave));
    // The number is used up even though nothing was queued.
    RecordingSink sink;
    builder.SetSink(&sink);
    QVERIFY(builder.HandleRequest(leave));
    QCOMPARE(itemSequence(sink.items.first()), 2u);
    QVERIFY(!builder.HandleMsgHead2RoomSever(0, 4, 1, 0, nullptr, 1));
}

QTEST_GUILESS_MAIN(TestRoomRequestBuilder)
#include "tst_roomrequestbuilder.moc"
