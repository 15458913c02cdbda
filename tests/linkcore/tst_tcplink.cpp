/*
 * Drives a small TcpLinkBase subclass over loopback sockets and checks framing, queueing,
 * reconnecting and delivery to the client callback. A client request enters through
 * IEntryObjMsgHandler, becomes a payload in BuildMessageFromClient, waits in the link's queue and
 * reaches the peer as a length-prefixed frame. In the other direction the peer's bytes are cut
 * into payloads, HandleFrame puts a message head in front, and the recorder keeps what the
 * callback gets. Peer and link are rebuilt around every test, and connecting is a separate step,
 * so a test can make the peer refuse first. The last two tests drive TcpNetwork without the link.
 */
#include "lengthprefixframe.h"
#include "tcplinkbase.h"
#include "tcpnetwork.h"

#include "lereader.h"
#include "lewriter.h"
#include "loopbackpeer.h"

#include "callbackrecorder.h"
#include "clientrequest.h"
#include "loopbacklinkfixture.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Upper bound for one polling wait, in milliseconds. The QTRY macros go on as soon as their
// condition holds, so a passing run rarely uses much of it.
constexpr int kWaitMs = 5000;

// A minimal link: the wire payload is the client message id (u32) followed
// by the client body. Ids 1 to 3 have handlers; every other id is refused.
// Received payloads go back as client id + 0x1000 to window code 7, key "k".
class TestLink : public TcpLinkBase
{
public:
    // Counts calls of HandleFrame, including payloads too short to hold an id, so it can differ
    // from the number of deliveries the recorder saw.
    int frames = 0;

protected:
    // Leaving message empty is the refusal: IEntryObjMsgHandler then returns false and queues
    // nothing.
    void BuildMessageFromClient(const QByteArray &request, QByteArray &message) override
    {
        LeReader r(request);
        // MsgId starts at offset 7 of the head, behind a u32, a u8 and two more bytes.
        r.skip(7);
        const quint32 id = r.u32();
        if (id < 1 || id > 3) {
            qWarning() << "TestLink: no handler for id" << id;
            return;
        }
        // The 28-byte head stays behind and the base class adds the length prefix later. A request
        // with id 1 and 27 bytes of body becomes a payload of 4 + 27 = 31 bytes.
        message = LeWriter().u32(id).bytes(request.mid(28)).data();
    }

    // The payload arrives here without its length prefix. For id 5 and "hello" the client gets
    // MsgId 0x1005 and a five-byte body.
    void HandleFrame(const QByteArray &payload) override
    {
        ++frames;
        LeReader r(payload);
        const quint32 id = r.u32();
        if (!r.ok())
            return;
        STRUCT_MESSAGE_HEAD head;
        head.MsgId = id + 0x1000;
        head.BodyLength = 9999; // the delivery sets the real length
        const QByteArray body = payload.mid(4);
        // The call takes a bare pointer and a size, so body has to stay alive until it returns.
        InsertRecvMessage(7, QStringLiteral("k"), head, body.constData(), body.size(), true);
    }
};

QByteArray request(quint32 msgId, const QByteArray &body)
{
    return ClientRequest(msgId, body);
}

// Builds a bare payload without the length prefix. Both directions share this layout, so it serves
// as the server's message and as the expected content of a frame from the link.
QByteArray reply(quint32 id, const QByteArray &body)
{
    return LeWriter().u32(id).bytes(body).data();
}

// Lets a TcpNetwork be built without a link behind it. The cache is empty and WaitReqMsg returns
// at once instead of blocking.
class NoQueue : public IReqMsgQueue
{
public:
    bool CheckReqMsgQueueCount() override { return true; }
    QByteArray GetReqMsgQueueCache() override { return QByteArray(); }
    void WaitReqMsg(int, bool) override {}
    void WakeReqMsgWaiters() override {}
};

} // namespace

class TestTcpLink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void splitFrameDeliveredOnce();
    void twoFramesInOneRead();
    void payloadGoesOutLengthPrefixed();
    void requestsQueuedWhileDownLeaveInOrder();
    void refusedRequestLeavesQueueUnchanged();
    void badLengthDropsAndReconnects_data();
    void badLengthDropsAndReconnects();
    void lostServerIsReconnected();
    void deleteWhileSending();
    void insertRecvMessage();
    void contextLaterCallWins();
    void connectKeepsFirstAddress();
    void refusedAttemptReportsFailure();

private:
    void connectLink();

    std::unique_ptr<LoopbackPeer> m_peer;
    std::unique_ptr<TestLink> m_link;
    // Lives as long as the test object, unlike the peer and the link. As the last member it is
    // destroyed first, which is fine because cleanup has already deleted the link that calls into
    // it.
    CallbackRecorder m_rec;
};

// Runs before each test and each data row. The peer has to listen first, because the link is given
// its port. Nothing connects yet.
void TestTcpLink::init()
{
    m_peer = std::make_unique<LoopbackPeer>();
    QVERIFY(m_peer->Listen());
    m_link = std::make_unique<TestLink>();
    AttachToLoopback(*m_link, m_peer->Port(), m_rec);
}

// The link goes first, otherwise it would see its server vanish and begin to reconnect. Resetting
// it again after deleteWhileSending does nothing, as the pointer is already null.
void TestTcpLink::cleanup()
{
    m_link.reset();
    m_peer.reset();
}

void TestTcpLink::connectLink()
{
    QSignalSpy connected(m_peer.get(), &LoopbackPeer::clientConnected);
    m_link->ConnectTcp();
    // Transport() is tested before use because there may be no transport to ask yet.
    QTRY_VERIFY_WITH_TIMEOUT(m_link->Transport() &&
                                 m_link->Transport()->GetSocketState() == QAbstractSocket::ConnectedState,
                             kWaitMs);
    // The client side can report a connection before the peer has accepted it, so both ends are
    // awaited before a test sends anything.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ClientCount(), 1, kWaitMs);
}

void TestTcpLink::splitFrameDeliveredOnce()
{
    connectLink();
    QSignalSpy reads(m_link->Transport(), &TcpNetwork::tcpReadyRead);
    m_peer->SendFrameSplit(reply(5, "hello"), 6);
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    // At least two and not exactly two, since TCP may break the pieces up further.
    QVERIFY(reads.count() >= 2); // it did arrive in two reads
    // A marker frame behind it proves nothing else was delivered meanwhile.
    m_peer->SendFrame(reply(6, "end"));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    QCOMPARE(m_link->frames, 2);

    const CallbackRecorder::Delivery &d = m_rec.got.first();
    QCOMPARE(d.windowCode, 7u);
    QCOMPARE(d.key, QStringLiteral("k"));
    QCOMPARE(d.bytes.size(), 28 + 5);
    LeReader head(d.bytes);
    head.skip(7);
    QCOMPARE(head.u32(), 0x1005u); // MsgId
    // The reader stands at 7 + 4 = 11 after MsgId; 13 more bytes bring it to BodyLength at offset
    // 24, the last field of the 28-byte head.
    head.skip(1 + 4 + 4 + 4);
    QCOMPARE(head.u32(), 5u); // BodyLength: the real length
    QCOMPARE(d.bytes.mid(28), QByteArray("hello"));
}

void TestTcpLink::twoFramesInOneRead()
{
    connectLink();
    // Both frames can arrive with a single read signal, so the link must go on cutting frames
    // until its buffer holds no whole one. Stopping after the first would leave the second waiting
    // for bytes that never come.
    m_peer->SendFrames({reply(1, "first"), reply(2, QByteArray(3000, 'x'))});
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    QCOMPARE(m_rec.got.at(0).bytes.mid(28), QByteArray("first"));
    QCOMPARE(m_rec.got.at(1).bytes.mid(28), QByteArray(3000, 'x'));
}

void TestTcpLink::payloadGoesOutLengthPrefixed()
{
    connectLink();
    // 4 bytes of id + 27 bytes of body: a 31-byte payload.
    const QByteArray body(27, 'p');
    QVERIFY(m_link->IEntryObjMsgHandler(request(1, body)));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->RawReceived().size(), 35, kWaitMs);
    const QByteArray raw = m_peer->RawReceived();
    // The prefix is little-endian and counts itself: 4 + 31 = 35 = 0x23.
    QCOMPARE(raw.left(4), QByteArray::fromHex("23000000"));
    QCOMPARE(raw.mid(4), LeWriter().u32(1).bytes(body).data());
}

void TestTcpLink::requestsQueuedWhileDownLeaveInOrder()
{
    // Refusing has to start before ConnectTcp, or the first attempt could succeed and empty the
    // queue.
    m_peer->Refuse();
    m_link->ConnectTcp();
    QVERIFY(m_link->IEntryObjMsgHandler(request(1, "one")));
    QVERIFY(m_link->IEntryObjMsgHandler(request(2, "two")));
    QVERIFY(m_link->IEntryObjMsgHandler(request(3, "three")));
    // Let a few reconnect attempts fail while the requests wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_link->IsConnectTimerRunning(), kWaitMs);
    QCOMPARE(m_link->ReqMsgQueueSize(), 3);
    QCOMPARE(m_peer->ConnectionCount(), 0);

    QVERIFY(m_peer->Accept());
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Frames().size(), 3, kWaitMs);
    const QList<QByteArray> frames = m_peer->Frames();
    QCOMPARE(frames.at(0), reply(1, "one"));
    QCOMPARE(frames.at(1), reply(2, "two"));
    QCOMPARE(frames.at(2), reply(3, "three"));
    QCOMPARE(m_link->ReqMsgQueueSize(), 0);
    // The timer saw the line up and stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!m_link->IsConnectTimerRunning(), kWaitMs);
}

void TestTcpLink::refusedRequestLeavesQueueUnchanged()
{
    m_peer->Refuse();
    m_link->ConnectTcp();
    QVERIFY(m_link->IEntryObjMsgHandler(request(2, "kept")));
    QCOMPARE(m_link->ReqMsgQueueSize(), 1);

    // The expected warning must be announced before the call that prints it, and the test also
    // fails if it never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no handler for id 99"));
    QVERIFY(!m_link->IEntryObjMsgHandler(request(99, "refused")));
    QVERIFY(!m_link->IEntryObjMsgHandler(QByteArray(27, '\0'))); // shorter than a head
    QVERIFY(!m_link->IEntryObjMsgHandler(QByteArray()));
    QCOMPARE(m_link->ReqMsgQueueSize(), 1);

    QVERIFY(m_peer->Accept());
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Frames().size(), 1, kWaitMs);
    QCOMPARE(m_peer->Frames().first(), reply(2, "kept"));
}

// The length includes its own four bytes, so 4 would mean an empty payload and 0 is less than the
// prefix itself. The other rows take the first value above the cap and the largest u32, which
// would be -1 if read as signed.
void TestTcpLink::badLengthDropsAndReconnects_data()
{
    QTest::addColumn<quint32>("length");
    QTest::newRow("0") << 0u;
    QTest::newRow("4") << 4u;
    QTest::newRow("over the cap") << LengthPrefixFrame::kMaxFrameLength + 1;
    QTest::newRow("all ones") << 0xFFFFFFFFu;
}

void TestTcpLink::badLengthDropsAndReconnects()
{
    QFETCH(quint32, length);
    connectLink();
    QCOMPARE(m_peer->ConnectionCount(), 1);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frame length \\d+ out of range"));
    // A good frame, then the broken length, in one write.
    m_peer->SendRaw(LoopbackPeer::Frame(reply(1, "before")) + LeWriter().u32(length).bytes("junk").data());
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);

    // The link gives the stream up and comes back on a fresh connection.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ConnectionCount(), 2, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_link->Transport()->GetSocketState() == QAbstractSocket::ConnectedState,
                             kWaitMs);
    // The peer must hold the new client before it sends, so that "after" travels on the second
    // connection.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ClientCount(), 1, kWaitMs);
    m_peer->SendFrame(reply(2, "after"));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    QCOMPARE(m_rec.got.at(1).bytes.mid(28), QByteArray("after"));
    // Only "before" and "after" were handled. The "junk" bytes neither became a frame nor ran into
    // the start of the new stream.
    QCOMPARE(m_link->frames, 2);
}

void TestTcpLink::lostServerIsReconnected()
{
    connectLink();
    m_peer->CloseClients();
    // Waiting for the second connection first keeps the state check below from being satisfied by
    // the old socket.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ConnectionCount(), 2, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_link->Transport()->GetSocketState() == QAbstractSocket::ConnectedState,
                             kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(3, "again")));
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Frames().size(), 1, kWaitMs);
}

void TestTcpLink::deleteWhileSending()
{
    connectLink();
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i)
        QVERIFY(m_link->IEntryObjMsgHandler(request(1, QByteArray(100, char(i)))));
    // Some bytes must have arrived, so that the link is deleted with its output under way and the
    // prefix check below has something to look at.
    QTRY_VERIFY_WITH_TIMEOUT(!m_peer->RawReceived().isEmpty(), kWaitMs);
    // Frames the sender has posted but the socket has not written yet die
    // with the link; they never run on a deleted transport.
    m_link.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ClientCount(), 0, kWaitMs);
    // What did arrive is a whole-frame prefix of the queue, in order.
    const QList<QByteArray> frames = m_peer->Frames();
    QVERIFY(!frames.isEmpty());
    // Fewer than kCount is a valid result. The fill byte char(i) repeats every 256 requests, in
    // the same way on both sides of the comparison.
    QVERIFY(frames.size() <= kCount);
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(frames.at(i), reply(1, QByteArray(100, char(i))));
}

void TestTcpLink::insertRecvMessage()
{
    STRUCT_MESSAGE_HEAD head;
    head.MsgId = 4100;
    head.BodyLength = 1;
    // With the last argument false, or with null data as in the next call, the result is still
    // true but the callback does not run.
    QVERIFY(m_link->InsertRecvMessage(9, QString(), head, "abc", 3, false));
    QVERIFY(m_link->InsertRecvMessage(9, QString(), head, nullptr, 3, true));
    QCOMPARE(m_rec.got.size(), 0);

    QVERIFY(m_link->InsertRecvMessage(9, QStringLiteral("id"), head, "abc", 3, true));
    // There is no wait here: the callback has run by the time InsertRecvMessage returns, so this
    // needs neither a connection nor an event loop.
    QCOMPARE(m_rec.got.size(), 1);
    const QByteArray &bytes = m_rec.got.first().bytes;
    QCOMPARE(bytes.size(), 31);
    LeReader r(bytes);
    QCOMPARE(r.u32(), 0u); // SequenceId
    QCOMPARE(r.u8(), quint8(0xAA));
    r.skip(2);
    QCOMPARE(r.u32(), 4100u); // MsgId
    r.skip(1 + 12);
    // The 1 set above has been replaced by the size passed in.
    QCOMPARE(r.u32(), 3u); // BodyLength
    QCOMPARE(bytes.mid(28), QByteArray("abc"));

    // The variant for links that pass their head on unchanged.
    head.BodyLength = 77;
    // The head's 77 survives although the body has two bytes; it is read back at offset 24.
    QVERIFY(m_link->InsertRecvMessageKeepHead(9, QString(), head, "xy", 2, true));
    QCOMPARE(LeReader(m_rec.got.last().bytes, 24).u32(), 77u);
}

void TestTcpLink::contextLaterCallWins()
{
    CallbackRecorder other;
    // Changes the context alone; the callback function set in init stays in use. SetCallBack below
    // points the link back at m_rec before other goes out of scope.
    m_link->ISetParentObj(other.Context());
    STRUCT_MESSAGE_HEAD head;
    QVERIFY(m_link->InsertRecvMessage(9, QString(), head, "a", 1, true));
    QCOMPARE(other.got.size(), 1);

    m_link->SetCallBack(m_rec.Context(), &CallbackRecorder::Record);
    QVERIFY(m_link->InsertRecvMessage(9, QString(), head, "b", 1, true));
    QCOMPARE(m_rec.got.size(), 1);
    QCOMPARE(other.got.size(), 1);
}

void TestTcpLink::connectKeepsFirstAddress()
{
    // The network object keeps a pointer to the queue, so the queue is declared first and
    // destroyed last. m_link is not connected in this test, so the peer's counts come from net
    // alone.
    NoQueue queue;
    TcpNetwork net(&queue);
    QVERIFY(net.Disconnect()); // no socket yet
    QVERIFY(!net.ReConnect()); // nothing kept yet

    LoopbackPeer second;
    QVERIFY(second.Listen());
    net.Connect(QHostAddress::LocalHost, m_peer->Port());
    QTRY_COMPARE_WITH_TIMEOUT(net.GetSocketState(), int(QAbstractSocket::ConnectedState), kWaitMs);
    QCOMPARE(m_peer->ConnectionCount(), 1);

    // The second address is used for this connection, but ReConnect below still goes to the first
    // one: m_peer rises to 2 while second stays at 1.
    net.Connect(QHostAddress::LocalHost, second.Port());
    QTRY_COMPARE_WITH_TIMEOUT(second.ConnectionCount(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(net.GetSocketState(), int(QAbstractSocket::ConnectedState), kWaitMs);

    net.DropConnection(QStringLiteral("test"));
    QTRY_COMPARE_WITH_TIMEOUT(net.GetSocketState(), int(QAbstractSocket::UnconnectedState), kWaitMs);
    QVERIFY(net.ReConnect());
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->ConnectionCount(), 2, kWaitMs);
    QCOMPARE(second.ConnectionCount(), 1);
}

void TestTcpLink::refusedAttemptReportsFailure()
{
    NoQueue queue;
    TcpNetwork net(&queue);
    // The spies are attached before the attempt so that a failure reported during Connect itself
    // would be counted too.
    QSignalSpy failed(&net, &TcpNetwork::tcpConnectFailed);
    QSignalSpy state(&net, &TcpNetwork::tcpSocketStateChanged);
    m_peer->Refuse();
    QVERIFY(!net.Connect(QHostAddress::LocalHost, m_peer->Port()));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kWaitMs);
    QCOMPARE(state.count(), 0); // never connected, so no line-state change
    QCOMPARE(net.GetSocketState(), int(QAbstractSocket::UnconnectedState));
}

// A QCoreApplication is enough here; it supplies the event loop that sockets and QTRY waits need,
// without a display.
QTEST_GUILESS_MAIN(TestTcpLink)
#include "tst_tcplink.moc"
