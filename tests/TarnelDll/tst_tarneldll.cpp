// The room-list link as shipped, against the room-list peer on loopback.
// Requests and answers are written and read with the peers' own writer,
// reader and protocol-buffer wire code.
#include "tarneldll.h"

#include "capturedlog.h"
#include "lereader.h"
#include "lewriter.h"
#include "linkcore/tcpnetwork.h"
#include "pbwire.h"
#include "roomlinkrecorder.h"
#include "tarnelpeer.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const char kUser[] = "10001";

// Only the reconnect and connect times are set; the echo period keeps its default, and tests that
// need quick echoes lower it themselves.
TarnelDllTimings Fast()
{
    TarnelDllTimings t;
    t.reconnectMs = 100;
    t.connectTimeoutMs = 1000;
    return t;
}

// Client request with its 22-byte head. A msgLen of -1 means the body's size; a value from 0 up
// goes into the first length field only, so that a test can make the two lengths disagree.
QByteArray Request(quint32 msgId, const QByteArray &body, quint32 seq = 0, quint8 flag = 0,
                   qint64 msgLen = -1)
{
    return LeWriter()
               .u8(0xAA)
               .u32(msgId)
               .u8(flag)
               .u32(0)
               .u32(seq)
               .u32(msgLen >= 0 ? quint32(msgLen) : quint32(body.size()))
               .u32(quint32(body.size()))
               .data() +
           body;
}

/** ZqBrimle's own connect request, with the proving code in both blocks. */
QByteArray ClientConnect(const QByteArray &code = TarnelDll::kDefaultConnectCode)
{
    // The link puts its own 30 and 20 bytes into the two blocks before sending, so the code
    // written here is not what the peer receives.
    return Request(1, PbWriter().bytes(1, code).bytes(2, code).bytes(3, kUser).data(), 1);
}

QByteArray CommonBody()
{
    return PbWriter().varint(1, 8100).bytes(2, kUser).data();
}

} // namespace

class TestTarnelDll : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<TarnelPeer> peer;
    std::unique_ptr<TarnelDll> link;
    RoomLinkRecorder rec;

    QString IniPath() const { return dir.filePath(QStringLiteral("Brimle.ini")); }
    // Makes a new link against the current peer, without connecting. The peer must already be
    // listening, as its port is read here, and settings must already be in the ini file, whose
    // path goes to the constructor. The receiver is registered before any connect, so that no
    // answer can come too early for it.
    void StartLink(const TarnelDllTimings &t = Fast())
    {
        link = std::make_unique<TarnelDll>(t, IniPath());
        link->SetUserZqId(QString::fromLatin1(kUser));
        link->RegisterMsgFilter(&rec, &RoomLinkRecorder::Record);
        link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), peer->Port());
    }
    // Transport() is null until a connect has got past the address check, so it is tested first.
    bool LineUp() const { return link->Transport() && link->Transport()->GetSocketState() == 3; }
    // Connects and logs in with the client's request. On return one message, the connect answer,
    // has been recorded; the tests count from there, so the first answer of their own is at index
    // 1.
    void Connected(const TarnelDllTimings &t = Fast())
    {
        StartLink(t);
        link->ConnectTcp();
        QTRY_VERIFY(LineUp());
        QVERIFY(link->IEntryObjMsgHandler(ClientConnect()));
        QTRY_COMPARE(rec.WithMsgId(4097).size(), 1);
    }
    QList<quint32> Commands() const
    {
        QList<quint32> c;
        for (const auto &r : peer->Requests())
            c << r.command;
        return c;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        CapturedLog::Clear();
        rec.Clear();
        // A settings file left by an earlier test would change the pass phrase, and the peer made
        // below would no longer agree with the link.
        QFile::remove(IniPath());
        peer = std::make_unique<TarnelPeer>(TarnelDll::kDefaultPassPhrase);
        QVERIFY(peer->Listen());
    }
    void cleanup()
    {
        // The link goes first: with the peer gone it would see a closed line and begin to
        // reconnect.
        link.reset();
        peer.reset();
    }

    // Both requests are made before there is a line, so they go through the queue. The connect
    // request throws out the list request waiting there, and the peer then sees command 1 alone.
    void connectEmptiesTheQueueAndCarriesFreshBlocks()
    {
        StartLink();
        QCOMPARE(link->DesKey(), QByteArray(16, '\0'));
        QVERIFY(link->IEntryObjMsgHandler(Request(9, CommonBody(), 7)));
        QVERIFY(link->IEntryObjMsgHandler(ClientConnect()));
        QCOMPARE(link->QueuedCount(), 1);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("queued requests dropped= 1")));
        link->ConnectTcp();
        QTRY_COMPARE(rec.WithMsgId(4097).size(), 1);
        QCOMPARE(Commands(), QList<quint32>{1});
        const TarnelPeer::Request connect = peer->Requests().first();
        QCOMPARE(connect.bodyLength, quint32(connect.body.size()));
        // The connect body goes out unpadded: it carries the blocks from which the peer makes its
        // key, so it cannot itself be under that key. The total is 23 bytes of head plus the body.
        QCOMPARE(connect.total, quint32(23 + connect.body.size()));
        const PbReader blocks(connect.body);
        QCOMPARE(blocks.text(1).size(), 30);
        QCOMPARE(blocks.text(2).size(), 20);
        QCOMPARE(blocks.text(1).at(6), '\0');
        QCOMPARE(blocks.text(3), QByteArray(kUser));
        QVERIFY(peer->KeyValid()); // the blocks prove the pass phrase
        QCOMPARE(link->DesKey(), peer->Key());
        QVERIFY(link->IsEchoTimerRunning());
        QVERIFY(link->IsConnectedOnce());
        QCOMPARE(rec.WithMsgId(4097).first().seq, 1u);
    }

    void answersInOneReadAndOverTwo()
    {
        Connected();
        const QByteArray body = TarnelPeer::ListBody(4105);
        // Two answers handed over together, then one cut after 10 bytes, inside its head: the link
        // has to split the first read and join the later ones.
        peer->Link().SendFrames({peer->Answer(4105, 21, body), peer->Answer(4113, 22, body)});
        QTRY_COMPARE(rec.Count(), 3);
        peer->Link().SendFrameSplit(peer->Answer(4112, 23, body), 10);
        QTRY_COMPARE(rec.Count(), 4);
        const auto all = rec.All();
        QCOMPARE(all[1].seq, 21u);
        QCOMPARE(all[1].MsgId(), 4105u);
        QCOMPARE(all[1].Body(), body);
        QCOMPARE(all[2].MsgId(), 4107u);
        QCOMPARE(all[3].MsgId(), 4106u);
        QCOMPARE(all[3].BodyLen(), quint32(body.size()));
        // Answers to the link's own list requests come back through the peer too.
        QVERIFY(link->IEntryObjMsgHandler(Request(13, CommonBody(), 24)));
        QTRY_COMPARE(rec.WithMsgId(4109).size(), 1);
    }

    // Many answers in one stream, cut into two reads anywhere: each is
    // delivered once, in order, and every message the receiver kept still
    // holds its own bytes after later answers were handed over.
    void longRunsOfAnswersCutAnywhere_data()
    {
        // cut is the length of the first read: -1 means no cut, 2 stands for two bytes into the
        // length prefix of answer 334, and other negative values count from the end. brokenAfter
        // is the number of good answers before a bad frame.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("brokenAfter");
        QTest::newRow("one read") << -1 << -1;
        QTest::newRow("cut inside a frame") << 1001 << -1;
        QTest::newRow("cut inside a length prefix") << 2 << -1;
        QTest::newRow("cut near the end") << -50 << -1;
        QTest::newRow("broken after 300") << 999 << 300;
    }
    void longRunsOfAnswersCutAnywhere()
    {
        QFETCH(int, cut);
        QFETCH(int, brokenAfter);
        constexpr int kAnswers = 700;
        StartLink();
        QByteArray stream;
        QList<QByteArray> bodies;
        QList<int> starts;
        for (int i = 0; i < kAnswers; ++i) {
            // The bad frame's total of 26 is right, but its body length says 9 where 3 bytes
            // follow. It goes in before answer 300, counted from 0, so exactly 300 good ones lie
            // ahead of it.
            if (i == brokenAfter)
                stream += LeFrame(TarnelPeer::Head(4105, 0, 1, 9, 26) + "abc");
            // The number at the end makes each body different, so a message that still points into
            // a reused buffer shows up.
            bodies << TarnelPeer::ListBody(4105) + QByteArray::number(i);
            starts << stream.size();
            stream += LeFrame(peer->Answer(4105, quint32(i + 1), bodies.last()));
        }
        if (cut == 2)
            cut = starts[333] + 2;
        else if (cut < 0 && cut != -1)
            cut = stream.size() + cut;
        if (cut > 0) {
            // Bytes are fed in directly, with no socket between, so the cut falls exactly where
            // the row puts it.
            link->HandleRecvBytes(stream.left(cut));
            link->HandleRecvBytes(stream.mid(cut));
        } else {
            link->HandleRecvBytes(stream);
        }
        // Answers ahead of the bad frame are delivered even when they came in the same read; those
        // behind it are not.
        const int expected = brokenAfter >= 0 ? brokenAfter : kAnswers;
        const auto all = rec.All();
        QCOMPARE(all.size(), expected);
        for (int i = 0; i < expected; ++i) {
            QCOMPARE(all[i].seq, quint32(i + 1));
            QCOMPARE(all[i].MsgId(), 4105u);
            QCOMPARE(all[i].Body(), bodies[i]);
        }
        QCOMPARE(CapturedLog::Text().contains(QStringLiteral("Tarnel stream broken")), brokenAfter >= 0);
    }

    // A list answer reaches the receiver as its room message: the wire head's
    // lead byte, encrypt flag, client type and sequence, the answer's own id,
    // both lengths the body's, then the body, whatever the body's length.
    // Traced answers take the link's other path; they must arrive the same.
    void listAnswersArriveAsRoomMessages_data()
    {
        QTest::addColumn<quint32>("command");
        QTest::addColumn<quint32>("uiId");
        QTest::addColumn<int>("bodySize");
        QTest::newRow("4105, 1 byte") << 4105u << 4105u << 1;
        QTest::newRow("4105, 16 bytes") << 4105u << 4105u << 16;
        QTest::newRow("4105, 33 bytes") << 4105u << 4105u << 33;
        QTest::newRow("4105, 64 bytes") << 4105u << 4105u << 64;
        QTest::newRow("4105, 65 bytes") << 4105u << 4105u << 65;
        QTest::newRow("4105, 3000 bytes") << 4105u << 4105u << 3000;
        QTest::newRow("4112, 17 bytes") << 4112u << 4106u << 17;
        QTest::newRow("4113, 32 bytes") << 4113u << 4107u << 32;
        QTest::newRow("4114, 63 bytes") << 4114u << 4108u << 63;
        QTest::newRow("4115, 15 bytes") << 4115u << 4109u << 15;
    }
    void listAnswersArriveAsRoomMessages()
    {
        QFETCH(quint32, command);
        QFETCH(quint32, uiId);
        QFETCH(int, bodySize);
        QByteArray body(bodySize, '\0');
        for (int i = 0; i < bodySize; ++i)
            body[i] = char(i * 7 + 3);
        // Four different bytes, so a wrong byte order or offset cannot pass unnoticed. The lead
        // byte 0x5A serves the same end: it must come from the wire head and not from a constant
        // 0xAA.
        const quint32 clientType = 0x04030201;
        const auto frame = [&](quint32 seq) {
            return LeFrame(LeWriter()
                               .u8(0x5A)
                               .u8(1)
                               .u32(command)
                               .u8(0)
                               .u32(clientType)
                               .u32(seq)
                               .u32(quint32(bodySize))
                               .u32(quint32(23 + bodySize))
                               .data() +
                           body);
        };
        // The wire head is one byte longer than the message's: 23 against 22. Its second byte is
        // dropped and the total is replaced by the body length, so a 33-byte body has 56 on the
        // wire and 33 in the message.
        const auto message = [&](quint32 seq) {
            return LeWriter()
                       .u8(0x5A)
                       .u32(uiId)
                       .u8(0)
                       .u32(clientType)
                       .u32(seq)
                       .u32(quint32(bodySize))
                       .u32(quint32(bodySize))
                       .data() +
                   body;
        };
        StartLink();
        // Two unanswered echoes are counted without a line, to give the answers something to
        // reset.
        link->BuildMsgEchoHead();
        link->BuildMsgEchoHead();
        QCOMPARE(link->EchoCount(), 2);
        link->HandleRecvBytes(frame(71) + frame(72));
        QCOMPARE(link->EchoCount(), 0); // an answer is a sign of life
        QLoggingCategory::setFilterRules(QStringLiteral("zq.tarnel.answers.debug=true"));
        link->HandleRecvBytes(frame(73));
        // Takes the debug rule away again; the setting is global, and later tests would otherwise
        // run on the traced path too.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("UI_MsgId= %1").arg(uiId)));
        const auto all = rec.All();
        QCOMPARE(all.size(), 3);
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(all[i].seq, quint32(71 + i));
            QCOMPARE(all[i].bytes, message(quint32(71 + i)));
        }
    }

    // The room's Flash choice as the room-list peer keeps it: an ask (13) answers the stored pair, a choice
    // (12) is answered with the chosen result and, taken, becomes what the next ask answers; a refused
    // choice leaves the pair; broken answers carry no readable body.
    void flashChoiceAnswers_data()
    {
        QTest::addColumn<quint32>("setResult");
        QTest::addColumn<bool>("broken");
        QTest::newRow("taken") << 0u << false;
        QTest::newRow("refused") << 9u << false;
        QTest::newRow("broken bodies") << 0u << true;
    }
    void flashChoiceAnswers()
    {
        QFETCH(quint32, setResult);
        QFETCH(bool, broken);
        Connected();
        peer->SetFlashInfo(0, 100, 1);
        peer->SetFlashSetResult(setResult);
        peer->SetBreakFlashBodies(broken);
        // Sends an ask and waits for its answer. The Qt Test check macros return without a value
        // and cannot be used in a lambda that returns one, so a failure gives back an empty
        // delivery, which the sequence check after the call is there to catch.
        const auto ask = [this](quint32 seq) {
            const int before = rec.WithMsgId(4109).size();
            if (!link->IEntryObjMsgHandler(Request(13, CommonBody(), seq)))
                return RoomLinkRecorder::Delivery();
            if (!QTest::qWaitFor([&] { return rec.WithMsgId(4109).size() > before; }, 10000))
                return RoomLinkRecorder::Delivery();
            return rec.WithMsgId(4109).last();
        };
        const RoomLinkRecorder::Delivery first = ask(31);
        QCOMPARE(first.seq, 31u);
        QVERIFY(link->IEntryObjMsgHandler(
            Request(12, PbWriter().varint(1, 8100).bytes(2, kUser).varint(3, 101).varint(4, 3).data(), 32)));
        // The choice's answer is awaited before the second ask, so the ask is known to read the
        // pair after the choice.
        QTRY_COMPARE(rec.WithMsgId(4108).size(), 1);
        const RoomLinkRecorder::Delivery second = ask(33);
        QCOMPARE(second.seq, 33u);
        // The link carried the asks and the choice as the wire commands 19 and 18.
        QCOMPARE(Commands(), (QList<quint32>{1, TarnelPeer::kGetFlashCommand, TarnelPeer::kSetFlashCommand,
                                             TarnelPeer::kGetFlashCommand}));
        const PbReader set(rec.WithMsgId(4108).first().Body());
        const PbReader before(first.Body()), after(second.Body());
        // The messages still arrive under the right numbers, since the link passes these bodies on
        // without parsing them; only the reader finds them broken.
        if (broken) {
            QVERIFY(!set.ok() && !before.ok() && !after.ok());
            return;
        }
        QVERIFY(set.ok() && before.ok() && after.ok());
        QCOMPARE(set.number(1), quint64(setResult));
        QCOMPARE(set.number(2), quint64(8100));
        QCOMPARE(set.text(3), QByteArray(kUser));
        // 1 result, 2 room, 3 user id, 4 lottery id, 5 Flash id.
        QCOMPARE(before.number(1), quint64(0));
        QCOMPARE(before.number(2), quint64(8100));
        QCOMPARE(before.text(3), QByteArray(kUser));
        QCOMPARE(QList<quint64>({before.number(4), before.number(5)}), (QList<quint64>{100, 1}));
        // Only a choice answered with 0 is stored: then 101 and 3 come back, after a 9 still 100
        // and 1.
        const QList<quint64> expected = setResult == 0 ? QList<quint64>{101, 3} : QList<quint64>{100, 1};
        QCOMPARE(QList<quint64>({after.number(4), after.number(5)}), expected);
    }

    // A silent peer answers neither ask nor choice; the answers of later requests still come.
    void silentFlashChoiceAnswersNothing()
    {
        Connected();
        peer->SetFlashSilent(true);
        QVERIFY(link->IEntryObjMsgHandler(Request(13, CommonBody(), 41)));
        QVERIFY(link->IEntryObjMsgHandler(
            Request(12, PbWriter().varint(1, 8100).bytes(2, kUser).varint(3, 101).varint(4, 3).data(), 42)));
        // Made last on the same line: once its answer is in, the two silent requests have been
        // passed over and are not just late.
        QVERIFY(link->IEntryObjMsgHandler(Request(9, CommonBody(), 43)));
        QTRY_COMPARE(rec.WithMsgId(4105).size(), 1);
        QVERIFY(rec.WithMsgId(4109).isEmpty() && rec.WithMsgId(4108).isEmpty());
    }

    void emptyListAnswerAndEchoAnswerAreNotDelivered()
    {
        Connected();
        peer->SetAnswerEchoes(false);
        link->BuildMsgEchoHead();
        link->BuildMsgEchoHead();
        QTRY_COMPARE(peer->RequestsOf(80).size(), 2);
        QCOMPARE(link->EchoCount(), 2);
        peer->Link().SendFrame(TarnelPeer::Head(4176, 0, 0, 0, 23));
        QTRY_COMPARE(link->EchoCount(), 0);
        // The lengths of this frame are in order; it is turned down only when the message is
        // built, because there is no body to deliver.
        peer->Link().SendFrame(TarnelPeer::Head(4105, 0, 31, 0, 23));
        QTRY_VERIFY(
            CapturedLog::Text().contains(QStringLiteral("TarnelMsg CallBack Build Error,MsgId= 4105")));
        QCOMPARE(rec.Count(), 1); // only the connect answer
    }

    void echoVerdictStopsTheEchoAndReconnects()
    {
        TarnelDllTimings t = Fast();
        t.echoMs = 30;
        peer->SetAnswerEchoes(false);
        Connected(t);
        QTRY_VERIFY(CapturedLog::Text().contains(QStringLiteral("Connected is Closed judge by Echo!")));
        QTRY_COMPARE(peer->RequestsOf(80).size(), 5); // the last echo may still be on its way
        // The dead line is dropped; the new one logs in with the library's own connect.
        QTRY_COMPARE(peer->Link().ConnectionCount(), 2);
        QTRY_COMPARE(peer->RequestsOf(1).size(), 2);
        QVERIFY(peer->KeyValid());
        // Block 1 of the link's own request does not begin with the code, yet the key check above
        // shows that the peer accepts the blocks.
        QVERIFY(
            !PbReader(peer->RequestsOf(1).last().body).text(1).startsWith(TarnelDll::kDefaultConnectCode));
        QTRY_COMPARE(rec.WithMsgId(4097).size(), 2);
    }

    void echoTimerStopsAtTheVerdict()
    {
        TarnelDllTimings t = Fast();
        t.echoMs = 30;
        t.reconnectMs = 60000; // the reconnect stays away while the timers are looked at
        peer->SetAnswerEchoes(false);
        Connected(t);
        QTRY_VERIFY(CapturedLog::Text().contains(QStringLiteral("Connected is Closed judge by Echo!")));
        QVERIFY(!link->IsEchoTimerRunning());
        QVERIFY(link->IsReconnectTimerRunning());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("TarnelSever EchoTimer Kill")));
    }

    void refusedConnectIsAskedAgainOnTheTimer()
    {
        peer->SetConnectResult(5);
        StartLink();
        link->ConnectTcp();
        QTRY_VERIFY(LineUp());
        QVERIFY(link->IEntryObjMsgHandler(ClientConnect()));
        // Each refusal arms the retry timer and nothing more: the next request
        // waits for its tick, so no second request comes while the first
        // refusal is being handled.
        QTRY_VERIFY(link->IsConnectRetryPending());
        QCOMPARE(peer->RequestsOf(1).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(peer->RequestsOf(1).size(), 3, 5000);
        // At least two and not three: the third request has reached the peer, but its answer may
        // still be on the way.
        QVERIFY(CapturedLog::Text().count(QStringLiteral("Tarnel connect refused")) >= 2);
        QVERIFY(rec.WithMsgId(4097).size() >= 2); // each refusal is delivered
        QVERIFY(!link->IsConnectedOnce());
        QVERIFY(link->IsConnectRetryPending());
        peer->SetConnectResult(0);
        QTRY_VERIFY(link->IsConnectedOnce());
        QVERIFY(!link->IsConnectRetryPending()); // accepted: no more asking
    }

    // The prefix counts its own 4 bytes and a head takes 23, so nothing below 27 can be a frame;
    // the third row gives 24. One byte above 16 MiB is over the cap and is refused on the prefix
    // alone, without waiting for the rest. In the last two rows the prefix is right and the head
    // contradicts it: a total of 99 against 26, a body of 9 against 3.
    void badStreamsDropTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("prefix 0") << LeWriter().u32(0).zeros(30).data();
        QTest::newRow("prefix 4") << LeWriter().u32(4).zeros(30).data();
        QTest::newRow("prefix below 27") << LeFrame(TarnelPeer::Head(4105, 0, 1, 0, 23).left(20));
        QTest::newRow("prefix over cap") << LeWriter().u32((16u << 20) + 1).zeros(30).data();
        QTest::newRow("TotalLen not prefix - 4") << LeFrame(TarnelPeer::Head(4105, 0, 1, 3, 99) + "abc");
        QTest::newRow("BodyLen over the frame") << LeFrame(TarnelPeer::Head(4105, 0, 1, 9, 26) + "abc");
    }
    void badStreamsDropTheLine()
    {
        QFETCH(QByteArray, bytes);
        Connected();
        peer->Link().SendRaw(bytes);
        QTRY_VERIFY(CapturedLog::Text().contains(QStringLiteral("Tarnel stream broken")));
        QTRY_COMPARE(peer->Link().ConnectionCount(), 2);
        QTRY_COMPARE(peer->RequestsOf(1).size(), 2);
        // The new line carries answers again.
        QVERIFY(link->IEntryObjMsgHandler(Request(9, CommonBody(), 41)));
        QTRY_COMPARE(rec.WithMsgId(4105).size(), 1);
        QCOMPARE(rec.WithMsgId(4105).first().seq, 41u);
    }

    void requestsMadeWhileDownLeaveInOrder()
    {
        StartLink();
        link->ConnectTcp();
        QTRY_VERIFY(LineUp());
        peer->Link().CloseClients();
        QTRY_VERIFY(!LineUp());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Tarnel Link Is CLose By Socket")));
        // With the line down the requests wait in the queue; once the link has reconnected they
        // leave in the order they were made, as 9, 17 and 19.
        QVERIFY(link->IEntryObjMsgHandler(Request(9, CommonBody(), 51)));
        QVERIFY(link->IEntryObjMsgHandler(Request(11, CommonBody(), 52)));
        QVERIFY(link->IEntryObjMsgHandler(Request(13, CommonBody(), 53)));
        QTRY_COMPARE(peer->Requests().size(), 3);
        // No connect of the library's own: the first connect answer never came.
        QCOMPARE(Commands(), (QList<quint32>{9, 17, 19}));
        QTRY_COMPARE(rec.Count(), 3);
    }

    void everyServerCloseIsFollowedByAReconnect_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset") << true;
        QTest::newRow("orderly close") << false;
    }
    void everyServerCloseIsFollowedByAReconnect()
    {
        QFETCH(bool, reset);
        constexpr int kRounds = 300;
        TarnelDllTimings t = Fast();
        // With 5 ms to reconnect and an echo every 3 ms, closes and writes can overlap in many
        // ways over the 300 rounds, which is where a lost reconnect would show.
        t.reconnectMs = 5;
        t.echoMs = 3; // echoes in flight when the line goes
        Connected(t);
        // The signal may stand for an echo as well as a connect, so the loop below counts the
        // connect requests again after each one.
        QSignalSpy asked(peer.get(), &TarnelPeer::requestReceived);
        for (int round = 1; round <= kRounds; ++round) {
            if (reset)
                peer->Link().CloseClients();
            else
                peer->Link().CloseClientsAfterWrites();
            // Each new line logs in again with the library's own connect request.
            while (peer->RequestsOf(1).size() < round + 1)
                QVERIFY2(asked.wait(10000),
                         qPrintable(QStringLiteral("no reconnect after close %1").arg(round)));
        }
        QCOMPARE(peer->Link().ConnectionCount(), kRounds + 1);
        QTRY_COMPARE(rec.WithMsgId(4097).size(), kRounds + 1);
        QVERIFY(link->IsEchoTimerRunning());
        QVERIFY(!link->IsReconnectTimerRunning());
    }

    void echoTravelsAs27Bytes()
    {
        Connected();
        // The login's bytes are cleared away, so the 27 that arrive are the echo's: 4 of prefix
        // and 23 of head, with no body.
        peer->Link().ClearReceived();
        link->BuildMsgEchoHead();
        QTRY_COMPARE(peer->Link().RawReceived().size(), 27);
        const QByteArray expected =
            LeWriter().u32(27).data() + TarnelPeer::Head(80, 0, 0, 0, 23).replace(1, 1, "\x01");
        QCOMPARE(peer->Link().RawReceived(), expected);
    }

    void cipheredBodies()
    {
        Connected();
        const QByteArray body = "0123456789";
        QVERIFY(link->IEntryObjMsgHandler(Request(9, body, 61, 1)));
        QTRY_COMPARE(peer->RequestsOf(9).size(), 1);
        const TarnelPeer::Request r = peer->RequestsOf(9).first();
        QCOMPARE(r.encryptFlag, quint8(1));
        // The length field keeps the plain 10 bytes while 16 travel, so the total is 23 + 16 = 39.
        // From the 10 the reader knows where the padding starts.
        QCOMPARE(r.bodyLength, 10u);
        QCOMPARE(r.total, 39u);
        QCOMPARE(r.wireBody.size(), 16);
        QCOMPARE(r.body, body); // the peer's key, made from the blocks, reads it
        peer->SetEncryptAnswers(true);
        // Sent without the encrypt flag: an answer may come encrypted whatever the request did.
        QVERIFY(link->IEntryObjMsgHandler(Request(11, body, 62)));
        QTRY_COMPARE(rec.WithMsgId(4107).size(), 1);
        const RoomLinkRecorder::Delivery d = rec.WithMsgId(4107).first();
        QCOMPARE(d.Body(), TarnelPeer::ListBody(4113)); // exactly the plain length, no padding
        QCOMPARE(d.BodyLen(), quint32(d.Body().size()));
        QCOMPARE(d.MsgLen(), quint32(d.Body().size()));
    }

    void secretsComeFromTheSettingsAndStayOutOfTheLog()
    {
        {
            // Destroyed at the end of the block, so the values are on disk before the link reads
            // them.
            QSettings ini(IniPath(), QSettings::IniFormat);
            ini.beginGroup(QStringLiteral("TARNELSEVER"));
            ini.setValue(QStringLiteral("PASSPHRASE"), QStringLiteral("9999888877776666"));
            ini.setValue(QStringLiteral("CONNECTCODE"), QStringLiteral("424242"));
        }
        QCOMPARE(TarnelDll::ReadConnectCode(IniPath()), QByteArray("424242"));
        // init() made its peer with the default pass phrase; the settings ask for another, so the
        // peer has to be replaced before Connected() reads its port.
        peer = std::make_unique<TarnelPeer>("9999888877776666");
        QVERIFY(peer->Listen());
        Connected();
        QVERIFY(peer->KeyValid());
        peer->Link().CloseClients(); // the library's own connect, with the code, goes out next
        QTRY_COMPARE(peer->RequestsOf(1).size(), 2);
        QVERIFY(peer->KeyValid());
        const QString log = CapturedLog::Text();
        QVERIFY(!log.isEmpty());
        for (const char *secret :
             {"9999888877776666", "424242", TarnelDll::kDefaultPassPhrase, TarnelDll::kDefaultConnectCode})
            QVERIFY2(!log.contains(QLatin1String(secret)), secret);
    }

    void refusedRequests()
    {
        StartLink();
        QVERIFY(!link->IEntryObjMsgHandler(QByteArray()));
        QVERIFY(!link->IEntryObjMsgHandler(Request(14, CommonBody())));
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("Tarnel Req MsgId Error MsgId= 14")));
        QVERIFY(!link->IEntryObjMsgHandler(Request(2, CommonBody())));
        QVERIFY(!link->IEntryObjMsgHandler(Request(9, CommonBody(), 0, 0, 300)));
        QVERIFY(!link->IEntryObjMsgHandler(Request(9, CommonBody()).left(24)));
        // A connect body has to be parsed, since the two blocks are written into it, so one that
        // is not protobuf is refused.
        QVERIFY(!link->IEntryObjMsgHandler(Request(1, "\xff\xff not protobuf")));
        QCOMPARE(link->QueuedCount(), 0);
    }

    // An address is read whole or refused: no part of it becomes another host.
    void unusableAddressConnectsNothing_data()
    {
        // Three rows would turn into a usable address if read loosely: the 16 characters lose
        // their last digit when cut to the 15 an IPv4 text needs at most, the NUL ends a C string
        // early, and a leading zero means octal to some parsers.
        QTest::addColumn<QString>("address");
        QTest::newRow("host name") << "localhost";
        QTest::newRow("16 characters") << "127.100.100.1009";
        QTest::newRow("NUL after an address") << QString::fromLatin1("127.0.0.1\0.5", 13);
        QTest::newRow("leading zero") << "127.0.0.01";
    }
    void unusableAddressConnectsNothing()
    {
        QFETCH(QString, address);
        StartLink();
        // Replaces the good address from StartLink(), which must not be used in its place: the
        // transport stays null.
        link->SetSeverIPAndPort(address, peer->Port());
        link->ConnectTcp();
        QVERIFY(!link->Transport());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("TarnelSever address refused")));
    }

private:
    // Puts the length prefix in front; it counts its own 4 bytes, so a payload of 26 gets 30.
    static QByteArray LeFrame(const QByteArray &payload)
    {
        return LeWriter().u32(quint32(payload.size() + 4)).data() + payload;
    }
};

QTEST_GUILESS_MAIN(TestTarnelDll)
#include "tst_tarneldll.moc"
