#include "chatroommsgintf.h"

#include "fieldbytes.h"
#include "roomcallbackrecorder.h"

#include <QtTest>

#include <cstring>

namespace {

using Bytes = FieldBytes;

/** A wire message: the 31-byte head field by field, then the body. */
QByteArray Frame(quint32 type, quint32 seq, const QByteArray &body, quint32 version = 1, quint8 byte6 = 0)
{
    return Bytes()
        .u8(0xAA)
        .u8(0)
        .u32(type)
        .u8(byte6)
        .u32(0)
        .u32(seq)
        .u32(0)
        .u32(31 + static_cast<quint32>(body.size()))
        .u32(version)
        .u32(0)
        .raw(body);
}

/** The client head of a delivery: seq, 0xAA, wire byte 6, 1, id, version byte, zeros, length. */
QByteArray ClientHead(quint32 seq, quint32 id, quint32 length, quint8 version = 1, quint8 byte6 = 0)
{
    return Bytes().u32(seq).u8(0xAA).u8(byte6).u8(1).u32(id).u8(version).u32(0).u32(0).u32(0).u32(length);
}

/** A chat notice (type 50): room, word, sender, time, length, text. */
QByteArray ChatNotice(quint32 room, const QByteArray &text, quint32 seq = 0)
{
    return Frame(50, seq,
                 Bytes()
                     .u32(room)
                     .u32(7)
                     .text("300003", 12)
                     .text("2026-12-13 10:00:00", 20)
                     .u32(static_cast<quint32>(text.size()))
                     .raw(text));
}

using Delivery = RoomCallbackRecorder::Delivery;

RoomCallbackRecorder g_rec;

void OtherCallback(IMChatSch *, unsigned int, int, QByteArray) {}

IMChatSch *Context()
{
    return g_rec.Context();
}

class FakeOwner : public IChatRoomPumpOwner
{
public:
    int GetSendSocket(int, quint32) override { return -1; }
    _ROOMLINK_ GetLinkRoomInfo(int roomId) override
    {
        _ROOMLINK_ r;
        std::memset(&r, 0, sizeof r);
        if (roomId == linkRoom) {
            r.RoomId = static_cast<quint32>(roomId);
            r.UserStatus = linkStatus;
        }
        return r;
    }
    void DelRoomInfoByID(int roomId) override { deleted << roomId; }
    void ChangeBuinessLinkInfo(int roomId, int state) override { changed << qMakePair(roomId, state); }
    CUdtLinkIntf *GetLinkManager() override { return nullptr; }

    int linkRoom = -1;
    qint32 linkStatus = 0;
    QList<int> deleted;
    QList<QPair<int, int>> changed;
};

QList<QByteArray> Split(const QByteArray &bytes, int piece)
{
    QList<QByteArray> out;
    for (int i = 0; i < bytes.size(); i += piece)
        out << bytes.mid(i, piece);
    return out;
}

constexpr quint32 kRoom = 70123;
constexpr int kSocket = 5;

} // namespace

Q_DECLARE_METATYPE(QList<QByteArray>)

class TestChatRoomMsgIntf : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void reassembly_data();
    void reassembly();
    void replies_data();
    void replies();
    void connectAnswerMarksLinkAndClearsResend();
    void applyAnswerDropsRecord();
    void firstCallbackWins();
    void streamFreedByReceiveThread();
    void oversizeMemberList_data();
    void oversizeMemberList();

private:
    std::unique_ptr<ChatRoomMsgIntf> MakePump(FakeOwner *owner)
    {
        auto pump = std::make_unique<ChatRoomMsgIntf>(owner);
        pump->SetCallBack(Context(), &RoomCallbackRecorder::Record);
        return pump;
    }
};

void TestChatRoomMsgIntf::init()
{
    g_rec.Clear();
}

void TestChatRoomMsgIntf::reassembly_data()
{
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<QList<int>>("rooms"); // rooms of the 122 deliveries, in order

    const QByteArray a = ChatNotice(1, "first");
    const QByteArray b = ChatNotice(2, "second message");
    const QByteArray c = ChatNotice(3, "third");
    QByteArray badMark = ChatNotice(9, "bad");
    badMark[0] = 0x55;
    QByteArray zeroTotal = ChatNotice(9, "zero");
    std::memset(zeroTotal.data() + 19, 0, 4);

    QTest::newRow("whole") << QList<QByteArray>{a} << QList<int>{1};
    QTest::newRow("packed two") << QList<QByteArray>{a + b} << QList<int>{1, 2};
    QTest::newRow("packed three") << QList<QByteArray>{a + b + c} << QList<int>{1, 2, 3};
    QTest::newRow("split in three") << QList<QByteArray>{a.left(10), a.mid(10, 30), a.mid(40)}
                                    << QList<int>{1};
    QTest::newRow("split, not yet whole") << QList<QByteArray>{a.left(10), a.mid(10, 30)} << QList<int>{};
    QTest::newRow("one byte short") << QList<QByteArray>{a.left(20), a.mid(20, a.size() - 21)}
                                    << QList<int>{};
    QTest::newRow("last byte alone") << QList<QByteArray>{a.left(a.size() - 1), a.right(1)} << QList<int>{1};
    QTest::newRow("whole then split tail")
        << QList<QByteArray>{a + b.left(20), b.mid(20) + c} << QList<int>{1, 2, 3};
    QTest::newRow("bad mark dropped, then fine") << QList<QByteArray>{badMark, a} << QList<int>{1};
    QTest::newRow("bad mark inside stream") << QList<QByteArray>{a + badMark, b} << QList<int>{1, 2};
    QTest::newRow("bad mark after split part")
        << QList<QByteArray>{a.left(20), a.mid(20) + badMark + c, b} << QList<int>{1, 2};
    QTest::newRow("total 0 dropped") << QList<QByteArray>{zeroTotal, a} << QList<int>{1};
    QTest::newRow("total 0 inside stream") << QList<QByteArray>{a + zeroTotal, b} << QList<int>{1, 2};

    // The largest message that fits, in receive-sized pieces.
    const int bigText = static_cast<int>(ChatRoomMsgIntf::kMaxStreamBytes) - 31 - 44;
    const QByteArray big = ChatNotice(4, QByteArray(bigText, 'x'));
    QTest::newRow("1 MiB") << Split(big, ChatRoomMsgIntf::kRecvBufferBytes) << QList<int>{4};
    QList<QByteArray> bigThenMore = Split(big, ChatRoomMsgIntf::kRecvBufferBytes);
    bigThenMore.last() += a; // the next message rides in the last piece
    QTest::newRow("1 MiB then another") << bigThenMore << QList<int>{4, 1};
    const QByteArray tooBig = ChatNotice(5, QByteArray(bigText + 1, 'x'));
    QTest::newRow("over 1 MiB refused")
        << Split(tooBig, ChatRoomMsgIntf::kRecvBufferBytes) + QList<QByteArray>{a} << QList<int>{1};
    // A refused message's length still tells where the next one starts, in whatever piece it lies.
    QList<QByteArray> tooBigThenMore = Split(tooBig, ChatRoomMsgIntf::kRecvBufferBytes);
    tooBigThenMore.last() += a;
    QTest::newRow("over 1 MiB, the next in its last piece")
        << tooBigThenMore + QList<QByteArray>{b} << QList<int>{1, 2};
    QTest::newRow("over 1 MiB in one piece between two")
        << QList<QByteArray>{a + tooBig + b} << QList<int>{1, 2};
    QTest::newRow("over 1 MiB, head split, after a message")
        << QList<QByteArray>{a + tooBig.left(20), tooBig.mid(20, 30)} +
               Split(tooBig.mid(50) + c, ChatRoomMsgIntf::kRecvBufferBytes)
        << QList<int>{1, 3};
}

void TestChatRoomMsgIntf::reassembly()
{
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(QList<int>, rooms);
    FakeOwner owner;
    auto pump = MakePump(&owner);
    for (const QByteArray &d : datagrams) {
        // An exact-size heap copy, so the sanitizer sees any read past a datagram.
        std::unique_ptr<char[]> copy(new char[static_cast<size_t>(d.size())]);
        std::memcpy(copy.get(), d.constData(), static_cast<size_t>(d.size()));
        pump->HandleInstReqEntry(kSocket, copy.get(), static_cast<quint32>(d.size()));
    }
    QList<int> got;
    for (const Delivery &d : g_rec.All()) {
        QCOMPARE(d.code, 20u);
        got << d.key;
        // The text arrived whole: its length word matches the bytes behind it.
        quint32 length = 0;
        std::memcpy(&length, d.bytes.constData() + 28 + 40, 4);
        QCOMPARE(d.bytes.size(), 28 + 44 + static_cast<int>(length));
    }
    QCOMPARE(got, rooms);
}

void TestChatRoomMsgIntf::replies_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QList<unsigned>>("codes");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<QByteArray>>("expected");

    const QByteArray member(160, 'm');
    const QByteArray manager(180, 'g');

    // Member list answer with n = 3: fixed part, then the items unchanged.
    const QByteArray listBody =
        Bytes().u32(0).text("100001", 12).u32(kRoom).u32(3).raw(member + member + member);
    const QByteArray listRecord = listBody; // same fields at the same offsets
    QTest::newRow("4098 members") << Frame(4098, 11, listBody) << QList<unsigned>{21}
                                  << QList<int>{int(kRoom)}
                                  << QList<QByteArray>{ClientHead(11, 4177, 24 + 480) + listRecord};
    QTest::newRow("4116 members for exit window")
        << Frame(4116, 12, listBody) << QList<unsigned>{18} << QList<int>{int(kRoom)}
        << QList<QByteArray>{ClientHead(12, 4177, 504) + listRecord};
    QTest::newRow("4098 count beyond body")
        << Frame(4098, 13, Bytes().u32(0).text("100001", 12).u32(kRoom).u32(1000).raw(member).bytes())
        << QList<unsigned>{} << QList<int>{} << QList<QByteArray>{};

    const QByteArray manage5 = Bytes().u32(0).text("10001", 12).u32(kRoom).u32(2).raw(manager + manager);
    QTest::newRow("4107 id of 5") << Frame(4107, 14, manage5) << QList<unsigned>{22} << QList<int>{int(kRoom)}
                                  << QList<QByteArray>{ClientHead(14, 4215, 24 + 360) + manage5};
    QTest::newRow("4107 id of 4")
        << Frame(4107, 15, Bytes().u32(0).text("1000", 12).u32(kRoom).u32(2).raw(manager + manager).bytes())
        << QList<unsigned>{} << QList<int>{} << QList<QByteArray>{};

    // Offline messages with two items: a summary, then one 122 per item.
    auto item = [](quint32 room, const QByteArray &sender, const QByteArray &text) {
        return Bytes()
            .u32(room)
            .u32(8)
            .zeros(4)
            .text(sender, 12)
            .text("2026-12-01 08:00:00", 20)
            .zeros(33)
            .text(text, 1024)
            .bytes();
    };
    const QByteArray offlineBody = Bytes()
                                       .u32(0)
                                       .text("from", 20)
                                       .u32(21)
                                       .text("to", 20)
                                       .u32(22)
                                       .u32(kRoom)
                                       .u32(2)
                                       .raw(item(kRoom, "400004", "hello"))
                                       .raw(item(kRoom, "500005", "world"));
    const QByteArray summary =
        Bytes().text("from", 20).u32(21).text("to", 20).u32(22).u32(kRoom).u32(0).u32(2);
    auto chatRecord = [](quint32 room, const QByteArray &sender, const QByteArray &text) {
        return Bytes()
            .u32(room)
            .u32(8)
            .text(sender, 12)
            .text("2026-12-01 08:00:00", 20)
            .u32(1024)
            .text(text, 1024)
            .bytes();
    };
    QTest::newRow("4112 two items") << Frame(4112, 16, offlineBody, 3) << QList<unsigned>{20, 20, 20}
                                    << QList<int>{int(kRoom), int(kRoom), int(kRoom)}
                                    << QList<QByteArray>{ClientHead(16, 4200, 60, 3) + summary,
                                                         ClientHead(16, 122, 1068, 3) +
                                                             chatRecord(kRoom, "400004", "hello"),
                                                         ClientHead(16, 122, 1068, 3) +
                                                             chatRecord(kRoom, "500005", "world")};
    QTest::newRow("4112 no items") << Frame(4112, 17, Bytes().u32(0).zeros(52).u32(0).bytes())
                                   << QList<unsigned>{} << QList<int>{} << QList<QByteArray>{};

    // A chat notice with a 10-byte text.
    const QByteArray chatBody =
        Bytes().u32(kRoom).u32(7).text("300003", 12).text("2026-12-13", 20).u32(10).raw("0123456789");
    QTest::newRow("50 chat notice") << Frame(50, 0, chatBody) << QList<unsigned>{20} << QList<int>{int(kRoom)}
                                    << QList<QByteArray>{ClientHead(0, 122, 54) + chatBody};
    QTest::newRow("50 length beyond body")
        << Frame(50, 0,
                 Bytes().u32(kRoom).u32(7).text("300003", 12).zeros(20).u32(11).raw("0123456789").bytes())
        << QList<unsigned>{} << QList<int>{} << QList<QByteArray>{};

    // Room notices: the wire kind maps to the client notice id.
    auto notice = [](quint32 kind) {
        return Bytes()
            .u32(kRoom)
            .u32(kind)
            .text("100001", 12)
            .text("200002", 12)
            .u32(1)
            .text("why", 128)
            .bytes();
    };
    QTest::newRow("49 kind 4357") << Frame(49, 0, notice(4357)) << QList<unsigned>{8} << QList<int>{0}
                                  << QList<QByteArray>{ClientHead(0, 117, 164) + Bytes()
                                                                                     .u32(kRoom)
                                                                                     .u32(4451)
                                                                                     .text("100001", 12)
                                                                                     .text("200002", 12)
                                                                                     .u32(1)
                                                                                     .text("why", 128)
                                                                                     .bytes()};
    QTest::newRow("49 kind 11") << Frame(49, 0, notice(11)) << QList<unsigned>{} << QList<int>{}
                                << QList<QByteArray>{};

    const QByteArray levelBody =
        Bytes().u32(kRoom).text("100001", 12).u32(3).text("10.0.0.9", 16).u32(7000).text("moved", 20);
    QTest::newRow("4119 level up") << Frame(4119, 0, levelBody) << QList<unsigned>{9} << QList<int>{0}
                                   << QList<QByteArray>{ClientHead(0, 4221, 60) + levelBody};
    QTest::newRow("4119 room 0") << Frame(4119, 0, Bytes().u32(0).text("100001", 12).u32(3).zeros(40).bytes())
                                 << QList<unsigned>{} << QList<int>{} << QList<QByteArray>{};

    const QByteArray timeBody = Bytes().u32(0).u32(kRoom).text("100001", 12).text("2020-01-01", 20);
    QTest::newRow("4115 creation time")
        << Frame(4115, 18, timeBody) << QList<unsigned>{18} << QList<int>{int(kRoom)}
        << QList<QByteArray>{ClientHead(18, 4201, 40) + timeBody};
    const QByteArray settingBody =
        Bytes().u32(0).u32(1).text("100001", 12).u32(4242).u32(1).u32(2).u32(3).u32(4);
    QTest::newRow("4118 settings keyed by byte 20")
        << Frame(4118, 19, settingBody) << QList<unsigned>{22} << QList<int>{4242}
        << QList<QByteArray>{ClientHead(19, 4220, 40) + settingBody};
    const QByteArray managerBody = Bytes().u32(0).u32(1).text("100001", 12).text("200002", 12).u32(2).u32(3);
    QTest::newRow("4105 set manager") << Frame(4105, 20, managerBody) << QList<unsigned>{9} << QList<int>{0}
                                      << QList<QByteArray>{ClientHead(20, 4189, 40) + managerBody};
    const QByteArray picBody =
        Bytes().u32(kRoom).text("100001", 12).text("t", 20).text("a.png", 256).text("md5", 32).u8(0);
    QTest::newRow("4370 picture") << Frame(4370, 0, picBody) << QList<unsigned>{8} << QList<int>{0}
                                  << QList<QByteArray>{ClientHead(0, 4452, 325) + picBody};

    // Answers nobody waits for, the echo answer and unknown types: nothing delivered.
    QTest::newRow("4113 echo answer")
        << Frame(4113, 0, QByteArray()) << QList<unsigned>{} << QList<int>{} << QList<QByteArray>{};
    QTest::newRow("4099 consumed") << Frame(4099, 3, QByteArray(20, '\0')) << QList<unsigned>{}
                                   << QList<int>{} << QList<QByteArray>{};
    QTest::newRow("4102 unknown") << Frame(4102, 3, QByteArray(20, '\0')) << QList<unsigned>{} << QList<int>{}
                                  << QList<QByteArray>{};
    QTest::newRow("4105 short body") << Frame(4105, 3, managerBody.left(39)) << QList<unsigned>{}
                                     << QList<int>{} << QList<QByteArray>{};
}

void TestChatRoomMsgIntf::replies()
{
    QFETCH(QByteArray, message);
    QFETCH(QList<unsigned>, codes);
    QFETCH(QList<int>, keys);
    QFETCH(QList<QByteArray>, expected);
    if (QByteArray(QTest::currentDataTag()) == "4102 unknown")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("UDT接收到的消息类型不存在"));
    if (QByteArray(QTest::currentDataTag()) == "49 kind 11")
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("ROOM UDT: the RoomSeverNotify's MsgBody--MsgType\\[11\\] is Wrong"));

    FakeOwner owner;
    auto pump = MakePump(&owner);
    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(message.size())]);
    std::memcpy(copy.get(), message.constData(), static_cast<size_t>(message.size()));
    pump->HandleInstReqEntry(kSocket, copy.get(), static_cast<quint32>(message.size()));

    QCOMPARE(g_rec.All().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(g_rec.All().at(i).code, codes.at(i));
        QCOMPARE(g_rec.All().at(i).key, keys.at(i));
        QCOMPARE(g_rec.All().at(i).bytes, expected.at(i));
    }
    if (QByteArray(QTest::currentDataTag()) == "4119 level up")
        QCOMPARE(owner.deleted, QList<int>{int(kRoom)});
    if (QByteArray(QTest::currentDataTag()) == "4119 room 0")
        QVERIFY(owner.deleted.isEmpty());
}

void TestChatRoomMsgIntf::connectAnswerMarksLinkAndClearsResend()
{
    FakeOwner owner;
    RoomPumpTimings timings;
    timings.resendScanMs = 3600000; // the scan is driven by hand below
    timings.resendAgeMs = 0;
    ChatRoomMsgIntf pump(&owner, timings);
    pump.SetCallBack(Context(), &RoomCallbackRecorder::Record);

    // Two connects are kept for resending even though no socket takes them yet.
    pump.SendReqMsgContent(
        RoomRequestBuilder::MakeQueueItem(7, 1, 1, QByteArray(118, '\0').constData(), 118, 1));
    pump.SendReqMsgContent(
        RoomRequestBuilder::MakeQueueItem(8, 1, 1, QByteArray(118, '\0').constData(), 118, 2));
    QCOMPARE(pump.PendingAnswerCount(), 2);

    const QByteArray ok = Frame(4097, 7, Bytes().u32(0).u32(1).text("100001", 12).u32(0).u32(5).u32(0));
    pump.HandleInstReqEntry(kSocket, ok.constData(), static_cast<quint32>(ok.size()));
    QCOMPARE(pump.PendingAnswerCount(), 1);
    QCOMPARE(owner.changed, (QList<QPair<int, int>>{{1, 1}}));
    QCOMPARE(g_rec.All().size(), 1);
    QCOMPARE(g_rec.All().at(0).code, 8u);
    QCOMPARE(g_rec.All().at(0).key, 0);
    QCOMPARE(g_rec.All().at(0).bytes,
             ClientHead(7, 4202, 32) + Bytes().u32(0).u32(1).text("100001", 12).u32(0).u32(5).u32(0).bytes());

    // A refusal is delivered too, ends the resending, and leaves the link state.
    const QByteArray refused = Frame(4097, 8, Bytes().u32(3).u32(2).text("100001", 12).zeros(12));
    pump.HandleInstReqEntry(kSocket, refused.constData(), static_cast<quint32>(refused.size()));
    QCOMPARE(pump.PendingAnswerCount(), 0);
    QCOMPARE(owner.changed.size(), 1);
    QCOMPARE(g_rec.All().size(), 2);
}

void TestChatRoomMsgIntf::applyAnswerDropsRecord()
{
    FakeOwner owner;
    owner.linkRoom = int(kRoom);
    owner.linkStatus = -1;
    auto pump = MakePump(&owner);
    const QByteArray body = Bytes().u32(0).u32(kRoom).text("100001", 12);
    const QByteArray answer = Frame(4106, 30, body);
    pump->HandleInstReqEntry(kSocket, answer.constData(), static_cast<quint32>(answer.size()));
    QCOMPARE(owner.deleted, QList<int>{int(kRoom)});
    QCOMPARE(g_rec.All().size(), 1);
    QCOMPARE(g_rec.All().at(0).code, 3u);
    QCOMPARE(g_rec.All().at(0).key, int(kRoom));
    QCOMPARE(g_rec.All().at(0).bytes, ClientHead(30, 4193, 20) + body);
}

void TestChatRoomMsgIntf::firstCallbackWins()
{
    FakeOwner owner;
    ChatRoomMsgIntf pump(&owner);
    const QByteArray chat = ChatNotice(1, "x");
    pump.HandleInstReqEntry(kSocket, chat.constData(), static_cast<quint32>(chat.size()));
    QVERIFY(g_rec.All().isEmpty()); // no callback yet: parsed, not delivered
    pump.SetCallBack(Context(), &RoomCallbackRecorder::Record);
    pump.SetCallBack(reinterpret_cast<IMChatSch *>(&owner), &OtherCallback);
    pump.HandleInstReqEntry(kSocket, chat.constData(), static_cast<quint32>(chat.size()));
    QCOMPARE(g_rec.All().size(), 1);
}

void TestChatRoomMsgIntf::streamFreedByReceiveThread()
{
    FakeOwner owner;
    auto pump = MakePump(&owner);
    const QByteArray part = ChatNotice(1, "partial").left(20);
    pump->HandleInstReqEntry(kSocket, part.constData(), static_cast<quint32>(part.size()));
    QCOMPARE(pump->StreamCount(kSocket), 20);
    // Asked from another thread (the link manager's), the stream goes at the
    // receive thread's next turn rather than under its feet; that thread,
    // asleep with no packet arriving, is woken for it.
    QTRY_VERIFY_WITH_TIMEOUT(pump->ArrivalWaiter()->IsAsleep(), 60000);
    pump->DeleteStream(kSocket);
    QTRY_COMPARE_WITH_TIMEOUT(pump->StreamCount(kSocket), -1, 5000);
    pump->DeleteStream(kSocket); // a second time changes nothing
}

void TestChatRoomMsgIntf::oversizeMemberList_data()
{
    QTest::addColumn<quint32>("wireType");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<quint32>("clientId");
    QTest::addColumn<unsigned>("code");
    QTest::newRow("4098 chat window") << 4098u << 160 << 4177u << 21u;
    QTest::newRow("4116 exit window") << 4116u << 160 << 4177u << 18u;
    QTest::newRow("4107 member manager") << 4107u << 180 << 4215u << 22u;
}

// A member list over the bound is not delivered, but its window hears that
// it could not be loaded, and the link reads on after it.
void TestChatRoomMsgIntf::oversizeMemberList()
{
    QFETCH(quint32, wireType);
    QFETCH(int, recordSize);
    QFETCH(quint32, clientId);
    QFETCH(unsigned, code);
    const int count = static_cast<int>(ChatRoomMsgIntf::kMaxStreamBytes) / recordSize + 1;
    const QByteArray list = Frame(wireType, 21,
                                  Bytes()
                                      .u32(0)
                                      .text("100001", 12)
                                      .u32(kRoom)
                                      .u32(static_cast<quint32>(count))
                                      .raw(QByteArray(count * recordSize, 'm')));
    QVERIFY(static_cast<quint32>(list.size()) > ChatRoomMsgIntf::kMaxStreamBytes);
    FakeOwner owner;
    auto pump = MakePump(&owner);
    for (const QByteArray &d : Split(list + ChatNotice(6, "after"), ChatRoomMsgIntf::kRecvBufferBytes)) {
        std::unique_ptr<char[]> copy(new char[static_cast<size_t>(d.size())]);
        std::memcpy(copy.get(), d.constData(), static_cast<size_t>(d.size()));
        pump->HandleInstReqEntry(kSocket, copy.get(), static_cast<quint32>(d.size()));
    }
    const QList<Delivery> got = g_rec.All();
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0).code, code);
    QCOMPARE(got.at(0).key, int(kRoom));
    // Result 8 ("内存不足"), the own id and the room, no members.
    QCOMPARE(got.at(0).bytes,
             ClientHead(21, clientId, 24) + Bytes().u32(8).text("100001", 12).u32(kRoom).u32(0).bytes());
    QCOMPARE(got.at(1).code, 20u);
    QCOMPARE(got.at(1).key, 6);
}

QTEST_GUILESS_MAIN(TestChatRoomMsgIntf)
#include "tst_chatroommsgintf.moc"
