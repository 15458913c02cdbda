// The advertising link at message level (requests taken from its queue) and
// against the loopback advertising peer. Expected bytes are written field by
// field from the head and body tables.
#include "sarnow.h"

#include "linkcore/tcpnetwork.h"

#include "advertpeer.h"
#include "lereader.h"
#include "lewriter.h"

#include "callbackrecorder.h"
#include "clientrequest.h"
#include "loopbacklinkfixture.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWaitMs = 5000;

// msgId is in the client's numbering, where 208 stands for wire command 1; wireHead() takes the
// wire's own number.
QByteArray request(quint32 msgId, const QByteArray &body)
{
    return ClientRequest(msgId, body);
}

// A 22-byte request head as the server reads it.
QByteArray wireHead(quint32 command, quint32 sequence, quint32 total)
{
    // Field offsets follow from the widths: command at 1, sequence at 14, total at 18. The total
    // counts these 22 bytes as well, so a 12-byte body gives 34.
    return LeWriter().u8(0xAA).u32(command).u32(1).u8(0).u32(0).u32(sequence).u32(total).data();
}

} // namespace

// Each test gets its own peer and link from init(), so sequence, queue and echo count start
// afresh. The class is declared in a .cpp, which is why the .moc file has to be included at the
// end.
class TestSarnow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void sequenceStartsAtOneAndRefusalsKeepIt();
    void connectRequestEmptiesTheQueue();

    void connectAnswerDelivered_data();
    void connectAnswerDelivered();
    void refusedConnectBacksOff();
    void pushCutSafely_data();
    void pushCutSafely();
    void echoCounterRisesAndResets();
    void reconnectSendsOwnConnectRequest();
    void badInputIsDropped();
    void serverInfoFromSettings();

private:
    void connectAndLogIn();

    // m_rec is declared last and would be destroyed first, while a live link could still deliver
    // into it; cleanup() therefore has to drop the link before the object goes.
    std::unique_ptr<AdvertPeer> m_peer;
    std::unique_ptr<Sarnow> m_link;
    CallbackRecorder m_rec;
};

void TestSarnow::init()
{
    m_peer = std::make_unique<AdvertPeer>();
    QVERIFY(m_peer->Listen());
    m_link = std::make_unique<Sarnow>();
    AttachToLoopback(*m_link, m_peer->Port(), m_rec);
    // The stored id is what the link puts into connect requests it sends by itself, apart from the
    // id in a client's 208 body.
    m_link->ISetLoginUserId(QStringLiteral("10086"));
}

void TestSarnow::cleanup()
{
    // The link goes before the peer, so it does not see its server vanish and start to reconnect
    // during teardown.
    m_link.reset();
    m_peer.reset();
}

// Waits for the peer to see the connection, hands over the client's 208 and waits for the accepted
// answer. A failed check returns from this helper only, so the calling test still runs on.
void TestSarnow::connectAndLogIn()
{
    m_link->ConnectTcp();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ClientCount(), 1, kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(208, LeWriter().text("10086", 12).data())));
    QTRY_VERIFY_WITH_TIMEOUT(m_link->IsConnectedOnce(), kWaitMs);
}

// Each row pairs a client body with the full wire bytes. The message numbers fall by 207 on the
// way out: 208 becomes 1, 209 becomes 2, 210 becomes 3 and 212 becomes 5.
void TestSarnow::requestsOnTheWire_data()
{
    QTest::addColumn<quint32>("msgId");
    QTest::addColumn<QByteArray>("clientBody");
    QTest::addColumn<QByteArray>("expected");

    // The id is read up to its first zero: bytes behind it are not carried.
    const QByteArray idWithTail = QByteArray("10086") + QByteArray(1, '\0') + QByteArray("junk!!");
    QTest::newRow("208 connect") << 208u << idWithTail
                                 << (wireHead(1, 1, 34) + LeWriter().text("10086", 12).data());
    QTest::newRow("209 logout, full id")
        << 209u << QByteArray("123456789012") << (wireHead(2, 1, 34) + QByteArray("123456789012"));
    QTest::newRow("210 advert kind") << 210u << LeWriter().text("10086", 12).u32(2).data()
                                     << (wireHead(3, 1, 38) + LeWriter().text("10086", 12).u32(2).data());
    QTest::newRow("212 echo, no body") << 212u << QByteArray() << wireHead(5, 1, 22);
}

void TestSarnow::requestsOnTheWire()
{
    QFETCH(quint32, msgId);
    QFETCH(QByteArray, clientBody);
    QFETCH(QByteArray, expected);
    QVERIFY(m_link->IEntryObjMsgHandler(request(msgId, clientBody)));
    // No connection has been made, so the request stays in the queue, where its bytes can be taken
    // out and compared.
    QCOMPARE(m_link->ReqMsgQueueSize(), 1);
    QCOMPARE(m_link->GetReqMsgQueueCache().toHex(), expected.toHex());
}

void TestSarnow::sequenceStartsAtOneAndRefusalsKeepIt()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("MsgId is Error: 211"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("MsgId is Error: 160"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too short"));
    QVERIFY(m_link->IEntryObjMsgHandler(request(209, "a")));
    QVERIFY(!m_link->IEntryObjMsgHandler(request(211, "a")));
    QVERIFY(!m_link->IEntryObjMsgHandler(request(160, "a")));
    QVERIFY(!m_link->IEntryObjMsgHandler(request(210, "short")));
    QVERIFY(!m_link->IEntryObjMsgHandler(QByteArray(10, '\0')));
    QVERIFY(!m_link->IEntryObjMsgHandler(QByteArray()));
    QVERIFY(m_link->IEntryObjMsgHandler(request(212, QByteArray())));
    QCOMPARE(m_link->ReqMsgQueueSize(), 2);
    // Offset 14 is the sequence field. Each call takes the next request off the queue: first the
    // logout with 1, then the echo with 2, although five refused requests came between them.
    QCOMPARE(LeReader(m_link->GetReqMsgQueueCache(), 14).u32(), 1u);
    QCOMPARE(LeReader(m_link->GetReqMsgQueueCache(), 14).u32(), 2u);
    QCOMPARE(m_link->Sequence(), 2u);
    // An echo counts as unanswered from the moment it is queued; no socket is needed.
    QCOMPARE(m_link->EchoCount(), 1);
}

// A connect request starts the conversation anew: the two logouts waiting before it are thrown
// away, the one made after it is kept. The count goes 1, 2, then 1 with the connect, then 2.
void TestSarnow::connectRequestEmptiesTheQueue()
{
    QVERIFY(m_link->IEntryObjMsgHandler(request(209, "a")));
    QVERIFY(m_link->IEntryObjMsgHandler(request(209, "b")));
    QVERIFY(m_link->IEntryObjMsgHandler(request(208, "c")));
    QCOMPARE(m_link->ReqMsgQueueSize(), 1);
    QVERIFY(m_link->IEntryObjMsgHandler(request(209, "d")));
    QCOMPARE(m_link->ReqMsgQueueSize(), 2);
    QCOMPARE(LeReader(m_link->GetReqMsgQueueCache(), 1).u32(), 1u);
    QCOMPARE(LeReader(m_link->GetReqMsgQueueCache(), 1).u32(), 2u);
}

void TestSarnow::connectAnswerDelivered_data()
{
    using Versions = QList<QPair<quint32, quint32>>;
    QTest::addColumn<Versions>("versions");
    QTest::newRow("no versions: the 20-byte record") << Versions();
    // Kind 99 is none of the four the client knows: the link carries it unchanged.
    QTest::newRow("an unknown kind among them") << Versions({{0, 11}, {99, 12}, {3, 13}});
}

void TestSarnow::connectAnswerDelivered()
{
    using Versions = QList<QPair<quint32, quint32>>;
    QFETCH(Versions, versions);
    m_peer->SetVersions(versions);
    QSignalSpy started(m_link.get(), &Sarnow::StartEchoTimer);
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    QCOMPARE(started.count(), 1);
    QVERIFY(m_link->IsEchoTimerRunning());

    const CallbackRecorder::Delivery &d = m_rec.got.first();
    QCOMPARE(d.windowCode, 9u);
    QCOMPARE(d.key, QString());
    // The length field keeps the wire's total and not the size of what was delivered: three
    // versions give 22 + 20 + 24 = 66, while only 44 bytes follow the 28-byte client head.
    const ClientHead h = ReadClientHead(d.bytes);
    QCOMPARE(h.msgId, 4304u);
    QCOMPARE(h.sequence, 1u);                                       // the peer's first answer
    QCOMPARE(h.bodyLength, quint32(22 + 20 + 8 * versions.size())); // the wire total length
    LeWriter expected;
    expected.u32(0).text("10086", 12).u32(quint32(versions.size()));
    for (const auto &v : versions)
        expected.u32(v.first).u32(v.second);
    QCOMPARE(d.bytes.mid(28).toHex(), expected.data().toHex());
}

void TestSarnow::refusedConnectBacksOff()
{
    // Start and ceiling of the delay: it doubles from 100 to 200, and the next doubling, 400, is
    // held at 250.
    m_link->SetRefusedConnectDelays(100, 250);
    m_peer->RefuseConnects(3);
    QElapsedTimer clock;
    m_link->ConnectTcp();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ClientCount(), 1, kWaitMs);
    clock.start();
    QVERIFY(m_link->IEntryObjMsgHandler(request(208, "10086")));
    // Three refusals: asked again after 100, 200 and 250 ms.
    QTRY_VERIFY_WITH_TIMEOUT(m_link->IsConnectedOnce(), kWaitMs);
    QVERIFY(clock.elapsed() >= 100 + 200 + 250);
    QCOMPARE(m_peer->CountOf(1), 4);
    // Only the accepted answer is delivered, and the delay starts over.
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    QCOMPARE(m_link->NextRefusedConnectDelayMs(), 100);
    // The link's own connect requests carry the stored id and go on numbering.
    const QList<AdvertPeer::Request> requests = m_peer->Requests();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(requests.at(i).sequence, quint32(i + 1));
        QCOMPARE(LeReader(requests.at(i).body).text(12), QByteArray("10086"));
    }
}

void TestSarnow::pushCutSafely_data()
{
    // The content field is 256 bytes wide. The rows lie below it, above it, at its edge, and
    // across it with a multi-byte character.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("short") << QByteArray("a*b*c") << QByteArray("a*b*c");
    QTest::newRow("300 bytes cut to 256") << QByteArray(300, 'x') << QByteArray(256, 'x');
    QTest::newRow("exactly 256") << QByteArray(256, 'y') << QByteArray(256, 'y');
    // 85 three-byte characters fill 255 bytes; the 86th would cross 256.
    const QByteArray han = QString(100, QChar(0x6C49)).toUtf8();
    // 100 characters make 300 bytes; a plain cut at 256 would leave one stray byte of the 86th.
    QTest::newRow("never splits a character") << han << han.left(255);
}

void TestSarnow::pushCutSafely()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, kept);
    m_peer->SetPushContent(content);
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(210, LeWriter().text("10086", 12).u32(2).data())));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);

    const CallbackRecorder::Delivery &d = m_rec.got.at(1);
    QCOMPARE(d.windowCode, 9u);
    QCOMPARE(d.key, QString());
    QCOMPARE(ReadClientHead(d.bytes).msgId, 4563u);
    // The wire length counts head, fixed part, whole content and its ending zero, even where the
    // content was cut: 300 bytes give 22 + 24 + 300 + 1 = 347.
    QCOMPARE(ReadClientHead(d.bytes).bodyLength, quint32(22 + 24 + content.size() + 1));
    // The record has a fixed size whatever the content: 4 + 12 + 4 + 4 + 256 = 280 bytes behind
    // the client head.
    QCOMPARE(d.bytes.size(), 28 + 280);
    const QByteArray expected = LeWriter()
                                    .u32(0) // the wire's first four bytes are not carried
                                    .text("10086", 12)
                                    .u32(7) // version
                                    .u32(2) // kind
                                    .bytes(kept)
                                    .zeros(256 - kept.size())
                                    .data();
    QCOMPARE(d.bytes.mid(28).toHex(), expected.toHex());
}

void TestSarnow::echoCounterRisesAndResets()
{
    m_link->SetEchoPeriodMs(30);
    // A minute keeps the reconnect out of this test, so the frame sent later still finds the old
    // connection open.
    m_link->SetEchoLostReconnectMs(60000);
    m_peer->SetEchoSilent(true);
    connectAndLogIn();
    // Five unanswered echoes, then the echo timer stops and a reconnect timer runs.
    QTRY_VERIFY_WITH_TIMEOUT(!m_link->IsEchoTimerRunning(), kWaitMs);
    QCOMPARE(m_link->EchoCount(), 5);
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->CountOf(5), 5, kWaitMs);
    QVERIFY(m_link->IsConnectTimerRunning());
    for (const AdvertPeer::Request &r : m_peer->Requests())
        if (r.command == 5)
            QCOMPARE(r.payloadSize, 22);

    // Any message from the server counts as a sign of life.
    m_peer->Raw().SendFrame(AdvertPeer::Payload(4101, 0, 99, QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(m_link->EchoCount(), 0, kWaitMs);
    QVERIFY(m_rec.got.size() == 1); // the echo answer is not delivered
}

void TestSarnow::reconnectSendsOwnConnectRequest()
{
    connectAndLogIn();
    QCOMPARE(m_peer->CountOf(1), 1);
    // Changed after the first login, so the second connect request shows that the link reads the
    // stored id when it builds the request.
    m_link->ISetLoginUserId(QStringLiteral("20002"));
    m_peer->Raw().CloseClients();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->CountOf(1), 2, kWaitMs);
    const AdvertPeer::Request again = m_peer->Requests().last();
    QCOMPARE(again.command, 1u);
    QCOMPARE(again.totalLength, 34u);
    QCOMPARE(LeReader(again.body).text(12), QByteArray("20002"));
    QCOMPARE(m_peer->Raw().ConnectionCount(), 2);
}

void TestSarnow::badInputIsDropped()
{
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    const QByteArray push = AdvertPeer::PushBody("10086", 1, 1, "ok");
    // Answer numbers rise by 207 before they are judged, so 4099 is reported as 4306. 4200 has no
    // client number and is reported twice, once by itself and once as 0, hence the second pattern
    // ending in 0.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Aaver RespMsg's id is Wrong.0"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Aaver RespMsg's id is Wrong.4306"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("AdvertiseSever Resp's MsgId is Error: 4200"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Aaver RespMsg's id is Wrong.0"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("shorter than its head"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("push of 10 bytes is too short"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("claims 1000 versions but holds 1"));
    // The good push comes last: its delivery shows that the bad frames before it cost neither the
    // connection nor the frames that follow.
    m_peer->Raw().SendFrames({
        AdvertPeer::Payload(4356, 0, 1, push, 0xAB),          // not 0xAA: id 0
        AdvertPeer::Payload(4099, 0, 2, push),                // answer to 210: dropped
        AdvertPeer::Payload(4200, 0, 2, push),                // no such command
        QByteArray(21, '\xAA'),                               // shorter than a head
        AdvertPeer::Payload(4356, 0, 3, QByteArray(10, 'z')), // push without its fixed part
        AdvertPeer::Payload(4097, 0, 4,
                            LeWriter().u32(0).text("10086", 12).u32(1000).u32(1).u32(2).u32(3).data()),
        AdvertPeer::Payload(4356, 0, 5, push),
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 3, kWaitMs);
    // The lying count was cut to the one whole entry present.
    QCOMPARE(m_rec.got.at(1).bytes.mid(28).toHex(),
             LeWriter().u32(0).text("10086", 12).u32(1).u32(1).u32(2).data().toHex());
    QCOMPARE(ReadClientHead(m_rec.got.at(2).bytes).msgId, 4563u);
    QCOMPARE(m_rec.got.at(2).bytes.mid(28 + 24, 3), QByteArray("ok\0", 3));
}

void TestSarnow::serverInfoFromSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With no settings file in the folder the call falls back to its defaults and writes them out,
    // so a file exists afterwards.
    m_link->GetTcpServerInfo(dir.path());
    QCOMPARE(m_link->ServerPort(), quint16(8808));
    {
        // Leaving this block destroys the QSettings, which writes the new values to disk before
        // the link reads them again.
        QSettings written(dir.filePath("loginMsg.ini"), QSettings::IniFormat);
        QCOMPARE(written.value("ADVERTICETCPSEVER/PORT").toInt(), 8808);
        QCOMPARE(written.value("ADVERTICETCPSEVER/TIMEOUT_SEND").toInt(), 30);
        written.setValue("ADVERTICETCPSEVER/IP", "10.1.2.3");
        written.setValue("ADVERTICETCPSEVER/PORT", 9000);
    }
    m_link->GetTcpServerInfo(dir.path());
    QCOMPARE(m_link->ServerIP(), QStringLiteral("10.1.2.3"));
    QCOMPARE(m_link->ServerPort(), quint16(9000));
}

QTEST_GUILESS_MAIN(TestSarnow)
#include "tst_sarnow.moc"
