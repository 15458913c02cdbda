// The Brimle link as shipped, against the Brimle peer over real UDT on
// loopback. Heads and bodies are checked with the peers' own writer and
// reader, never with the link's records.
#include "brimledll.h"

#include "capturedlog.h"
#include "destroyedwithin.h"
#include "threadcount.h"
#include "lereader.h"
#include "lewriter.h"
#include "pbwire.h"
#include "roomlinkrecorder.h"
#include "udtroompeer.h"

#include <QDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr quint32 kRoom = 8100;
constexpr quint32 kOnline = 3;
const char kUser[] = "10001";

BrimleDllTimings Fast()
{
    BrimleDllTimings t;
    t.echoMs = 20;
    t.pump.epollWaitMs = 20;
    t.pump.linkCheckMs = 50;
    t.links.idleSleepMs = 10;
    t.links.perLinkSleepMs = 10;
    t.links.connectTimeoutMs = 1000;
    return t;
}

_BRIMLE_INFO_ Room(quint16 port, const char *address = "127.0.0.1")
{
    _BRIMLE_INFO_ info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.RoomName, "room", sizeof info.RoomName);
    std::strncpy(info.ServerAddress, address, sizeof info.ServerAddress - 1);
    info.ServerPort = port;
    info.RoomId = kRoom;
    info.OnlineState = kOnline;
    return info;
}

/** A room request written field by field. */
QByteArray Request(quint32 msgId, const QByteArray &body, quint32 seq = 0, quint8 lead = 0xAA,
                   quint32 clientType = 0, qint64 msgLen = -1)
{
    return LeWriter()
               .u8(lead)
               .u32(msgId)
               .u8(0)
               .u32(clientType)
               .u32(seq)
               .u32(msgLen >= 0 ? quint32(msgLen) : quint32(body.size()))
               .u32(quint32(body.size()))
               .data() +
           body;
}

QByteArray CommonBody()
{
    return PbWriter().varint(1, kRoom).bytes(2, kUser).data();
}

} // namespace

class TestBrimleDll : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UdtRoomPeer> peer;
    std::unique_ptr<BrimleDll> link;
    RoomLinkRecorder rec;

    void StartLink(const BrimleDllTimings &timings = Fast())
    {
        link = std::make_unique<BrimleDll>(timings);
        link->RegisterMsgFilter(&rec, &RoomLinkRecorder::Record);
        link->SetUserZqId(QString::fromLatin1(kUser));
        QVERIFY(link->HandleRoomConnect(Room(peer->Port())));
    }
    void OpenRoom(const BrimleDllTimings &timings = Fast())
    {
        StartLink(timings);
        QTRY_COMPARE_WITH_TIMEOUT(link->BusinessState(), 1, 10000);
        QTRY_COMPARE(rec.WithMsgId(4144).size(), 1);
    }

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        CapturedLog::Clear();
        rec.Clear();
        peer = std::make_unique<UdtRoomPeer>();
        peer->SetBrimle(true);
        QVERIFY(peer->Start());
    }
    void cleanup()
    {
        link.reset();
        peer.reset();
    }

    void connectRequestBytes()
    {
        StartLink();
        QTRY_COMPARE_WITH_TIMEOUT(peer->ReceivedOfType(1).size(), 1, 10000);
        const UdtRoomPeer::Received r = peer->ReceivedOfType(1).first();
        const QByteArray body = PbWriter().varint(1, kRoom).bytes(2, kUser).varint(5, kOnline).data();
        QCOMPARE(r.body, body);
        const QByteArray head = LeWriter()
                                    .u8(0xAA)                       // 0 lead
                                    .u8(5)                          // 1 business
                                    .u32(1)                         // 2 command
                                    .u8(0)                          // 6 flag
                                    .u32(0)                         // 7 client type
                                    .u32(0)                         // 11 sequence
                                    .u32(quint32(body.size()))      // 15 body length
                                    .u32(quint32(31 + body.size())) // 19 total
                                    .u32(0)
                                    .u32(0)
                                    .data();
        QCOMPARE(r.head, head);
        // The answer opens the room and is delivered with the server's fields.
        QTRY_COMPARE(link->BusinessState(), 1);
        QTRY_COMPARE(rec.WithMsgId(4144).size(), 1);
        const PbReader answer(rec.WithMsgId(4144).first().Body());
        QCOMPARE(answer.number(1), 0u);
        QCOMPARE(answer.number(2), quint64(kRoom));
        QCOMPARE(answer.text(3), QByteArray(kUser));
        QCOMPARE(answer.number(4), quint64(UdtRoomPeer::kConnectTime));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Room Buiness Connect Ok, iRoomId= 8100")));
    }

    void requestBeforeTheConnectAnswerIsDropped()
    {
        peer->SetConnectAnswerDelayMs(400);
        StartLink();
        QTRY_COMPARE_WITH_TIMEOUT(peer->ReceivedOfType(1).size(), 1, 10000);
        QVERIFY(link->IEntryObjMsgHandler(Request(50, CommonBody(), 7)));
        QTRY_VERIFY(CapturedLog::Text().contains(QStringLiteral("SendMsg Error, MsgId= 2")));
        QTRY_COMPARE(link->BusinessState(), 1);
        QVERIFY(link->IEntryObjMsgHandler(Request(50, CommonBody(), 8)));
        QTRY_COMPARE(rec.WithMsgId(4146).size(), 1);
        QCOMPARE(rec.WithMsgId(4146).first().seq, 8u);
        QCOMPARE(peer->ReceivedOfType(2).size(), 1); // the early one never left
    }

    void refusedConnectIsDeliveredAndKeepsTheGateShut()
    {
        peer->SetConnectResult(1);
        StartLink();
        QTRY_COMPARE_WITH_TIMEOUT(rec.WithMsgId(4144).size(), 1, 10000);
        QCOMPARE(PbReader(rec.WithMsgId(4144).first().Body()).number(1), 1u);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Brimle Business Fail, iRoomId= 8100")));
        QCOMPARE(link->BusinessState(), 0);
    }

    void echoAnswersStayInside()
    {
        OpenRoom();
        // No echo runs unless asked for.
        QCOMPARE(peer->ReceivedOfType(17).size(), 0);
        emit link->StartBrimleEcho();
        QTRY_VERIFY(peer->ReceivedOfType(17).size() >= 3);
        emit link->StopBrimleEcho();
        QVERIFY(link->IEntryObjMsgHandler(Request(52, CommonBody(), 9)));
        QTRY_COMPARE(rec.WithMsgId(4148).size(), 1);
        QCOMPARE(rec.WithMsgId(4145).size(), 0);
    }

    void framesOverTheWire()
    {
        OpenRoom();
        const QByteArray a = UdtRoomPeer::BrimleFrame(4098, 101, "alpha");
        const QByteArray b = UdtRoomPeer::BrimleFrame(65539, 0xFFFF0001u, "notice");
        QVERIFY(peer->SendToAll(a + b));
        // 60 bytes in three pieces of 20, the first one shorter than a head.
        const QByteArray c = UdtRoomPeer::BrimleFrame(4099, 103, QByteArray(29, 'c'));
        QCOMPARE(c.size(), 60);
        peer->SendSplit(c, 3, 40);
        QTRY_COMPARE(peer->PendingSends(), 0);
        // The bad frame must start a read of its own: one that came in the same
        // read as the split frame's tail goes down the reassembly path instead.
        QTRY_COMPARE(rec.Count(), 1 + 3);
        QByteArray badLead = UdtRoomPeer::BrimleFrame(4098, 104, QByteArray(9, 'x'));
        badLead[0] = '\x55';
        QVERIFY(peer->SendToAll(badLead));
        QTRY_VERIFY(CapturedLog::Text().contains(QStringLiteral("lead byte dropped")));
        QVERIFY(peer->SendToAll(UdtRoomPeer::BrimleFrame(4098, 105, "bad", 0xAA, 99)));
        QTRY_VERIFY(CapturedLog::Text().contains(QStringLiteral("bad lengths")));
        QVERIFY(peer->SendToAll(UdtRoomPeer::BrimleFrame(4100, 106, "omega")));
        QTRY_COMPARE(rec.Count(), 1 + 4); // the connect answer and four good frames
        QList<quint32> seqs;
        for (const auto &d : rec.All())
            seqs << d.seq;
        QCOMPARE(seqs, (QList<quint32>{1 == 1 ? rec.All().first().seq : 0u, 101, 0xFFFF0001u, 103, 106}));
        QCOMPARE(rec.All()[2].MsgId(), 65618u);
        QCOMPARE(rec.All()[3].Body(), QByteArray(29, 'c'));
    }

    void largeRequestArrivesWhole()
    {
        OpenRoom();
        const QByteArray body((1 << 20) - 31, 'L');
        QVERIFY(link->IEntryObjMsgHandler(Request(60, body, 11)));
        // A megabyte over UDT: generous, for a sanitizer build on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(peer->ReceivedOfType(13).size(), 1, 120000);
        QCOMPARE(peer->ReceivedOfType(13).first().body, body);
        // A body that cannot fit one frame is refused at the entry.
        QVERIFY(!link->IEntryObjMsgHandler(Request(60, QByteArray(1 << 20, 'x'), 12)));
    }

    // The last request before the link goes (the exit's state request) is
    // acknowledged by the server before the link closes: closing without
    // linger would throw away what UDT still holds.
    void lastFrameBeforeTheLinkGoesArrivesWhole_data()
    {
        QTest::addColumn<int>("bodySize");
        QTest::newRow("a state request") << int(CommonBody().size());
        QTest::newRow("600 KiB") << 600 * 1024;
    }
    void lastFrameBeforeTheLinkGoesArrivesWhole()
    {
        QFETCH(int, bodySize);
        // The drain's bound is for a person closing the window; here it must
        // not decide the outcome on a loaded machine or under a sanitizer.
        BrimleDllTimings patient = Fast();
        patient.drainMs = 30000;
        OpenRoom(patient);
        const QByteArray body = bodySize == CommonBody().size() ? CommonBody() : QByteArray(bodySize, 'L');
        QVERIFY(link->IEntryObjMsgHandler(Request(60, body, 11)));
        link.reset();
        QTRY_COMPARE_WITH_TIMEOUT(peer->ReceivedOfType(13).size(), 1, 20000);
        QCOMPARE(peer->ReceivedOfType(13).first().body, body);
        QVERIFY2(!CapturedLog::Text().contains(QStringLiteral("before the link closed")),
                 qPrintable(CapturedLog::Text()));
    }

    void reconnectsAndConnectsAgain()
    {
        OpenRoom();
        peer->DropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(peer->ReceivedOfType(1).size(), 2, 20000);
        QTRY_COMPARE(rec.WithMsgId(4144).size(), 2);
        QVERIFY(link->IEntryObjMsgHandler(Request(50, CommonBody(), 13)));
        QTRY_COMPARE(rec.WithMsgId(4146).size(), 1);
    }

    void requestChecks()
    {
        link = std::make_unique<BrimleDll>(Fast());
        CapturedLog::Clear();
        QVERIFY(!link->IEntryObjMsgHandler(QByteArray()));
        QCOMPARE(CapturedLog::Text(), QString());
        QVERIFY(!link->IEntryObjMsgHandler(Request(50, CommonBody(), 0, 0xAB)));
        QVERIFY(CapturedLog::Text().contains(
            QStringLiteral("Msg From Req EnterpriseId is Error, EnterpriseId= 171")));
        QVERIFY(!link->IEntryObjMsgHandler(Request(50, CommonBody(), 0, 0xAA, 1)));
        QVERIFY(
            CapturedLog::Text().contains(QStringLiteral("Msg From Req ClientType is Error, ClientType= 1")));
        QVERIFY(!link->IEntryObjMsgHandler(Request(69, CommonBody())));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Req Msg Error, MsgId= 69")));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Handle ReqMsgHead Fail,UI_MsgId= 69")));
        // Lengths that do not name the body present.
        QVERIFY(!link->IEntryObjMsgHandler(Request(50, CommonBody(), 0, 0xAA, 0, 500)));
        QVERIFY(!link->IEntryObjMsgHandler(Request(50, CommonBody()).left(25)));
        QVERIFY(!link->IEntryObjMsgHandler(QByteArray(21, '\xAA')));
        QCOMPARE(link->QueuedFrames(), 0);
        // An accepted one is queued whole.
        QVERIFY(link->IEntryObjMsgHandler(Request(83, CommonBody())));
    }

    void unusableAddressesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<int>("port");
        QTest::newRow("port 0") << QByteArray("127.0.0.1") << 0;
        QTest::newRow("not dotted") << QByteArray("localhost") << 4000;
        QTest::newRow("255 parts") << QByteArray("256.1.1.1") << 4000;
        QTest::newRow("empty") << QByteArray() << 4000;
    }
    void unusableAddressesAreRefused()
    {
        QFETCH(QByteArray, address);
        QFETCH(int, port);
        link = std::make_unique<BrimleDll>(Fast());
        QVERIFY(!link->HandleRoomConnect(Room(quint16(port), address.constData())));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Connect BrimleDll Error, IP=")));
        QCOMPARE(link->GetLinkManager()->PendingCount(), 0);
        link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), 4000); // changes nothing
        QCOMPARE(link->GetLinkManager()->PendingCount(), 0);
    }

    void otherRoomDoesNotOpenTheGate()
    {
        link = std::make_unique<BrimleDll>(Fast());
        _BRIMLE_INFO_ info = Room(1);
        link->HandleRoomConnect(info);
        CapturedLog::Clear();
        link->ChangeRoomBusinessState(int(kRoom) + 1, 1);
        QCOMPARE(link->BusinessState(), 0);
        QCOMPARE(CapturedLog::Text(), QString());
        link->ChangeRoomBusinessState(int(kRoom), 1);
        QCOMPARE(link->BusinessState(), 1);
    }

    // What the Brimle peer passes on to a room, as the link hands it up: the host's Flash choice (53) and a
    // common notice (82) are answered to the sender alone and reach every member of the room, the sender
    // too, with the request's body; a member of another room hears nothing.
    void roomWideNoticesReachEveryMemberOfTheRoom_data()
    {
        QTest::addColumn<quint32>("request");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<quint32>("answer");
        QTest::addColumn<quint32>("notice");
        // 1 room, 2 user id, 3 lottery id, 4 Flash id.
        QTest::newRow("Flash choice")
            << 53u << PbWriter().varint(1, kRoom).bytes(2, kUser).varint(3, 101).varint(4, 3).data() << 4149u
            << 65589u;
        QTest::newRow("common notice")
            << 82u << UdtRoomPeer::CommonNotify(1, kRoom, kUser) << 4178u << 65618u;
    }
    void roomWideNoticesReachEveryMemberOfTheRoom()
    {
        QFETCH(quint32, request);
        QFETCH(QByteArray, body);
        QFETCH(quint32, answer);
        QFETCH(quint32, notice);
        OpenRoom();
        RoomLinkRecorder memberRec, farRec;
        const auto join = [this](BrimleDll &member, RoomLinkRecorder &recorder, const char *user,
                                 quint32 room) {
            member.RegisterMsgFilter(&recorder, &RoomLinkRecorder::Record);
            member.SetUserZqId(QString::fromLatin1(user));
            _BRIMLE_INFO_ info = Room(peer->Port());
            info.RoomId = room;
            QVERIFY(member.HandleRoomConnect(info));
            QTRY_COMPARE_WITH_TIMEOUT(member.BusinessState(), 1, 10000);
        };
        BrimleDll member(Fast()), far(Fast());
        join(member, memberRec, "10002", kRoom);
        join(far, farRec, "10003", kRoom + 1);

        QVERIFY(link->IEntryObjMsgHandler(Request(request, body, 21)));
        QTRY_COMPARE_WITH_TIMEOUT(rec.WithMsgId(notice).size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(memberRec.WithMsgId(notice).size(), 1, 10000);
        QCOMPARE(rec.WithMsgId(notice).first().Body(), body);
        QCOMPARE(memberRec.WithMsgId(notice).first().Body(), body);
        QTRY_COMPARE(rec.WithMsgId(answer).size(), 1);
        QCOMPARE(rec.WithMsgId(answer).first().seq, 21u);
        const PbReader result(rec.WithMsgId(answer).first().Body());
        QVERIFY(result.ok());
        QCOMPARE(result.number(1), quint64(0));
        QCOMPARE(result.number(2), quint64(kRoom));
        QCOMPARE(result.text(3), QByteArray(kUser));
        QVERIFY(memberRec.WithMsgId(answer).isEmpty());
        // The far member's own answer comes after anything the peer sent it before.
        QVERIFY(far.IEntryObjMsgHandler(
            Request(50, PbWriter().varint(1, kRoom + 1).bytes(2, "10003").data(), 22)));
        QTRY_COMPARE_WITH_TIMEOUT(farRec.WithMsgId(4146).size(), 1, 10000);
        QVERIFY(farRec.WithMsgId(notice).isEmpty());
    }

    void destructionIsQuickAndLeavesNoUdtThread()
    {
        peer.reset(); // no other UDT user in the process
        const int before = ProcessThreadCount();
        peer = std::make_unique<UdtRoomPeer>();
        peer->SetBrimle(true);
        QVERIFY(peer->Start());
        // The receive thread's sleep between link checks is far longer than
        // the bound below: a destructor that sat it out would miss it.
        BrimleDllTimings t = Fast();
        t.pump.epollWaitMs = 1000; // the longest a quiet link holds the receive thread
        t.pump.linkCheckMs = 120000;
        link = std::make_unique<BrimleDll>(t);
        link->RegisterMsgFilter(&rec, &RoomLinkRecorder::Record);
        link->SetUserZqId(QString::fromLatin1(kUser));
        QVERIFY(link->HandleRoomConnect(Room(peer->Port())));
        QTRY_COMPARE_WITH_TIMEOUT(link->BusinessState(), 1, 10000);
        QVERIFY(link->IEntryObjMsgHandler(Request(50, CommonBody(), 14)));
        QTRY_COMPARE(rec.WithMsgId(4146).size(), 1);
        QVERIFY(DestroyedWithin(link, 30000));
        peer.reset();
        QTRY_COMPARE(ProcessThreadCount(), before);
    }
};

QTEST_GUILESS_MAIN(TestBrimleDll)
#include "tst_brimledll.moc"
