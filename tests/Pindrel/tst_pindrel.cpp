// The lottery link at message level (requests taken from its queue, answers
// through the converters) and against the loopback lottery peer. Expected
// bytes are written field by field from the head and body tables.
#include "cparsestruct.h"
#include "pindrel.h"

#include "linkcore/tcpnetwork.h"

#include "lereader.h"
#include "lewriter.h"
#include "lotterypeer.h"

#include "callbackrecorder.h"
#include "clientrequest.h"
#include "loopbacklinkfixture.h"

#include "ciphrel.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Upper bound for the polling checks. They go on as soon as their condition holds, so only a
// failing wait takes the full time.
constexpr int kWaitMs = 5000;
const QByteArray kId = "10086";

// Returns exactly width bytes: longer text is cut, shorter text is filled with NULs. "10086" at
// width 12 becomes 5 characters and 7 NULs, while a 12-character id fills the field with no
// terminator.
QByteArray Pad(const QByteArray &text, int width)
{
    QByteArray b = text.left(width);
    b.append(QByteArray(width - b.size(), '\0'));
    return b;
}

// A client request of business 2.
QByteArray request(quint32 msgId, quint8 encrypt, const QByteArray &body)
{
    return ClientRequest(msgId, body, encrypt, 2);
}

// 12 + 4 + 50 = 66 bytes. The client leaves the last 50 zero; in the queued message the link has
// filled them with a 30-byte and a 20-byte block for the key exchange.
QByteArray connectBody(const QByteArray &id, quint32 tick = 0x01020304u)
{
    return LeWriter().bytes(Pad(id, 12)).u32(tick).zeros(50).data();
}

// The 18-byte head as the server reads it.
QByteArray wireHead(quint32 command, quint8 encrypt)
{
    // 1 + 4 + 4 + 1 + 4 + 4 = 18 bytes. Only the command and the encrypt flag differ between the
    // messages compared here.
    return LeWriter().u8(0xAA).u32(command).u32(1).u8(encrypt).u32(0).u32(0).data();
}

// The result is as long as the ciphertext, so the padding added before encryption is still at its
// end; callers cut or check it themselves.
QByteArray decrypt(const QByteArray &cipher, const char *key)
{
    QByteArray in = cipher;
    long length = in.size();
    QByteArray out(in.size(), '\0');
    Des_Decrypt(out.data(), in.data(), in.size(), length, key);
    return out;
}

} // namespace

// Drives one Pindrel link per test, or per data row, in two ways. Message-level tests never
// connect: they hand client requests to IEntryObjMsgHandler() and take the wire bytes from the
// queue, or call the converters directly. The others log in to m_peer over a loopback socket and
// look at what the peer received and what m_rec was given. The session key is reached through
// CParseStruct, not through the link, so a new connect request changes the key for whoever reads
// it afterwards.
class TestPindrel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void refusedRequestsLeaveTheQueue_data();
    void refusedRequestsLeaveTheQueue();
    void connectRequestRenewsKeyAndEmptiesQueue();
    void answersConverted_data();
    void answersConverted();

    void loginAndListsOverTheWire();
    void groupOperations_data();
    void groupOperations();
    void everyRequestIsAnswered_data();
    void everyRequestIsAnswered();
    void pushes();
    void echoCounterRisesAndResets();
    void reconnectSendsOwnConnectRequest();
    void noConnectBeforeTheFirstAnswer();
    void refusedConnectBacksOff();
    void badInputIsDropped();
    void serverInfoFromSettings();

private:
    void connectAndLogIn();
    QByteArray takeLast();

    std::unique_ptr<LotteryPeer> m_peer;
    std::unique_ptr<Pindrel> m_link;
    // Lives as long as the test object, not just one test. The tests count deliveries from zero,
    // so it has to be empty once init() is done.
    CallbackRecorder m_rec;
};

// The peer must be listening before the link is attached, because its port is passed on to the
// link.
void TestPindrel::init()
{
    m_peer = std::make_unique<LotteryPeer>();
    QVERIFY(m_peer->Listen());
    m_link = std::make_unique<Pindrel>();
    AttachToLoopback(*m_link, m_peer->Port(), m_rec);
}

// The link goes first. It reconnects when its connection drops, so closing the peer under a live
// link would start that again.
void TestPindrel::cleanup()
{
    m_link.reset();
    m_peer.reset();
}

// Empties the queue and returns the message queued last, or an empty array if there was none. It
// gets past the connect request that a test has to queue first.
QByteArray TestPindrel::takeLast()
{
    QByteArray last;
    while (m_link->ReqMsgQueueSize() > 0)
        last = m_link->GetReqMsgQueueCache();
    return last;
}

// Queues the connect request only after the peer has seen the socket, then waits until the link
// has taken in the answer. Tests that look at the delivered answer still wait for m_rec
// themselves.
void TestPindrel::connectAndLogIn()
{
    m_link->ConnectTcp();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ClientCount(), 1, kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(160, 0, connectBody(kId))));
    QTRY_VERIFY_WITH_TIMEOUT(m_link->IsConnectedOnce(), kWaitMs);
}

// One row per client message: its id, flag and body, then the command and body the server must
// see. The last rows cover bodies that are left out or shortened.
void TestPindrel::requestsOnTheWire_data()
{
    QTest::addColumn<quint32>("msgId");
    QTest::addColumn<quint8>("encrypt");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint32>("command");
    QTest::addColumn<QByteArray>("plainWireBody"); // before encryption

    const QByteArray id = Pad(kId, 12);
    const QByteArray empty = Pad("", 12);
    // The typed parameters turn the plain numbers into the column types; QTest does not accept an
    // int for a quint8 or quint32 column.
    auto row = [](const char *name, quint32 msgId, quint8 encrypt, const QByteArray &body, quint32 command,
                  const QByteArray &wire) {
        QTest::newRow(name) << msgId << encrypt << body << command << wire;
    };
    row("161 groups", 161, 1, id, 3, id);
    row("162 followed", 162, 1, id, 4, id);
    const QByteArray group = LeWriter().bytes(id).u32(0).u32(5).bytes(Pad("grp", 32)).data();
    row("164 create", 164, 1, group, 6, group);
    row("165 rename", 165, 1, group, 7, group);
    row("166 delete", 166, 1, group, 8, group);
    // The count 2 is followed by two entries of three numbers each: 12 + 4 + 2 * 12 = 40 bytes,
    // already a multiple of 8, so encryption adds no padding.
    const QByteArray manage = LeWriter().bytes(id).u32(2).u32(21).u32(1).u32(0).u32(5).u32(1).u32(0).data();
    row("167 follow two", 167, 1, manage, 9, manage);
    const QByteArray del = LeWriter().bytes(id).u32(33).data();
    row("168 delete lottery", 168, 1, del, 16, del);
    const QByteArray move = LeWriter().bytes(id).u32(222).u32(111).data();
    row("170 move", 170, 1, move, 18, move);
    row("171 explanation", 171, 1, del, 19, del);
    row("173 all kinds", 173, 1, id, 21, id);
    row("179 class version", 179, 1, id, 10, id);
    const QByteArray draws = LeWriter().bytes(id).u32(3).u32(7).u32(8).u32(9).data();
    row("180 draws", 180, 1, draws, 12, draws);
    const QByteArray omit = LeWriter().bytes(id).u32(55).bytes(Pad("2026001", 20)).data();
    row("182 omitted, plain", 182, 0, omit, 13, omit);
    row("178 echo: bare head", 178, 0, QByteArray(), 80, QByteArray());
    // With an empty id the body is dropped, yet the head still carries the encrypt flag 1.
    row("161 empty id: bare head", 161, 1, empty, 3, QByteArray());
    // The plain 182 request behaves differently: its 12 + 4 + 20 bytes are sent even when the id
    // is empty.
    const QByteArray omitEmpty = LeWriter().bytes(empty).u32(55).bytes(Pad("", 20)).data();
    row("182 empty id keeps 36 bytes", 182, 0, omitEmpty, 13, omitEmpty);
    row("flag 2: bare head", 161, 2, id, 3, QByteArray());
    // The size comes from the count in the body, 12 + 4 + 2 * 12 = 40, so the four extra bytes are
    // left behind.
    row("167 trailing bytes not sent", 167, 1, manage + "junk", 9, manage);
}

// Works without a socket. The connect request goes first because it makes the key and empties the
// queue; the message under test is then the second of two.
void TestPindrel::requestsOnTheWire()
{
    QFETCH(quint32, msgId);
    QFETCH(quint8, encrypt);
    QFETCH(QByteArray, body);
    QFETCH(quint32, command);
    QFETCH(QByteArray, plainWireBody);

    QVERIFY(m_link->IEntryObjMsgHandler(request(160, 0, connectBody(kId))));
    const int echoBefore = m_link->EchoCount();
    QVERIFY(m_link->IEntryObjMsgHandler(request(msgId, encrypt, body)));
    QCOMPARE(m_link->ReqMsgQueueSize(), 2);
    const QByteArray wire = takeLast();
    const quint8 shownFlag = encrypt;
    QCOMPARE(wire.left(18).toHex(), wireHead(command, shownFlag).toHex());
    const QByteArray wireBody = wire.mid(18);
    if (encrypt == 1 && !plainWireBody.isEmpty()) {
        // Encrypted bodies are rounded up to blocks of 8: 12 bytes become 16, 52 become 56 and 40
        // stay 40.
        QCOMPARE(wireBody.size(), (plainWireBody.size() + 7) / 8 * 8);
        const QByteArray plain = decrypt(wireBody, CParseStruct::KeyMaterial().key);
        QCOMPARE(plain.left(plainWireBody.size()).toHex(), plainWireBody.toHex());
        // The padding must be zeros, four of them for a bare 12-byte id.
        QCOMPARE(plain.mid(plainWireBody.size()), QByteArray(wireBody.size() - plainWireBody.size(), '\0'));
    } else {
        QCOMPARE(wireBody.toHex(), plainWireBody.toHex());
    }
    // Queuing an echo (178) counts one up at once, before any answer could arrive; the other
    // requests leave the counter alone.
    QCOMPARE(m_link->EchoCount(), echoBefore + (msgId == 178 ? 1 : 0));
}

// Rows are whole client messages, so they can be wrong in the id, in the body or in the head
// itself.
void TestPindrel::refusedRequestsLeaveTheQueue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 181 and 4256 are ids the link itself delivers to the client, as a push and as the connect
    // answer, so they are refused in the other direction.
    for (quint32 id : {163u, 169u, 172u, 174u, 177u, 181u, 183u, 159u, 4256u})
        QTest::newRow(qPrintable(QString::number(id))) << request(id, 1, Pad(kId, 12));
    QTest::newRow("161 body short") << request(161, 1, QByteArray("10086"));
    QTest::newRow("167 count beyond body")
        << request(167, 1, LeWriter().bytes(Pad(kId, 12)).u32(1000).data());
    // In 32-bit arithmetic the needed size would wrap: 16 + 4 * 0xFFFFFFFF gives 12, less than the
    // 20 bytes present, and the count would pass. The request must be refused all the same.
    QTest::newRow("180 count near 2^32")
        << request(180, 1, LeWriter().bytes(Pad(kId, 12)).u32(0xFFFFFFFFu).u32(1).data());
    // The client head is 28 bytes, so 27 is the longest message that cannot hold one.
    QTest::newRow("shorter than a head") << QByteArray(27, '\0');
    QTest::newRow("empty") << QByteArray();
}

// Puts a good request in first, so that a refusal is seen neither to add to the queue nor to take
// from it.
void TestPindrel::refusedRequestsLeaveTheQueue()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(m_link->IEntryObjMsgHandler(request(161, 1, Pad(kId, 12))));
    QVERIFY(!m_link->IEntryObjMsgHandler(bytes));
    QCOMPARE(m_link->ReqMsgQueueSize(), 1);
}

void TestPindrel::connectRequestRenewsKeyAndEmptiesQueue()
{
    QVERIFY(m_link->IEntryObjMsgHandler(request(161, 1, Pad(kId, 12))));
    QVERIFY(m_link->IEntryObjMsgHandler(request(162, 1, Pad(kId, 12))));
    // This id fills all 12 bytes without a terminator, so reading it must stop at the field's
    // width. The two requests queued before are dropped, which leaves a queue of 1, not 3.
    QVERIFY(m_link->IEntryObjMsgHandler(request(160, 0, connectBody("123456789012", 0xA1B2C3D4u))));
    QCOMPARE(m_link->ReqMsgQueueSize(), 1);
    QCOMPARE(m_link->LoginUserId(), QStringLiteral("123456789012"));
    const QByteArray first = m_link->GetReqMsgQueueCache();
    // Copied here because the second connect request below replaces the key material.
    const QByteArray firstKey(CParseStruct::KeyMaterial().key, 16);

    QCOMPARE(first.size(), 18 + 66);
    QCOMPARE(first.left(18).toHex(), wireHead(2, 0).toHex());
    LeReader body(first, 18);
    QCOMPARE(body.bytes(12), QByteArray("123456789012"));
    QCOMPARE(body.u32(), 0xA1B2C3D4u);
    // The block opens with 7 random characters followed by a 16-bit number; together with the pass
    // phrase these are enough to make the key again.
    const QByteArray auth = body.bytes(30);
    const QByteArray check = body.bytes(20);
    // The server's side: the same key from the blocks and the pass phrase.
    QByteArray randText = auth.left(7);
    QByteArray phrase = CParseStruct::DesPassPhrase() + QByteArray(1, '\0');
    // Mak_DesKey is given bare pointers without lengths, so the outputs need their full sizes of
    // 30, 16 and 20 bytes beforehand.
    QByteArray madeAuth(30, '\0'), key(16, '\0'), madeCheck(20, '\0');
    QVERIFY(Mak_DesKey(phrase.data(), LeReader(auth, 7).u16(), randText.data(), madeAuth.data(), key.data(),
                       madeCheck.data()));
    QCOMPARE(madeAuth, auth);
    QCOMPARE(madeCheck, check);
    QCOMPARE(key, firstKey);

    QVERIFY(m_link->IEntryObjMsgHandler(request(160, 0, connectBody(kId))));
    QVERIFY(QByteArray(CParseStruct::KeyMaterial().key, 16) != firstKey);
    QCOMPARE(m_link->LoginUserId(), QString::fromLatin1(kId));
}

// Pairs a server body with the record the client must get. In most of these conversions the bytes
// stay as they are; the named exceptions move, clear or correct a field.
void TestPindrel::answersConverted_data()
{
    QTest::addColumn<quint32>("clientId");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("record"); // empty: refused

    const QByteArray id = Pad(kId, 12);
    const QByteArray connect = LeWriter().bytes(id).u32(0).u32(1).u32(2).u32(3).u32(4).data();
    QTest::newRow("4256 connect") << 4256u << connect << connect;
    // The connect answer takes 12 + 4 + 4 * 4 = 32 bytes, so one byte less is refused.
    QTest::newRow("4256 short") << 4256u << connect.left(31) << QByteArray();
    QTest::newRow("4257 no groups") << 4257u << LeWriter().bytes(id).u32(0).u32(0).data()
                                    << LeWriter().bytes(id).u32(0).u32(0).data();
    const QByteArray groups =
        LeWriter().bytes(id).u32(0).u32(2).u32(1).bytes(Pad("one", 32)).u32(2).bytes(Pad("two", 32)).data();
    QTest::newRow("4257 two groups") << 4257u << groups << groups;
    // The count claims 5, but 74 bytes follow: two records of 4 + 32 bytes and 2 left over. The
    // converter writes 2 as the count and drops the rest.
    QTest::newRow("4257 count beyond the records")
        << 4257u << (LeWriter().bytes(id).u32(0).u32(5).data() + groups.mid(20) + "xx") << groups;
    QTest::newRow("4260 result moves forward")
        << 4260u << LeWriter().bytes(id).u32(0).u32(9).bytes(Pad("abc", 20)).u32(7).data()
        << LeWriter().bytes(id).u32(0).u32(9).u32(7).bytes(Pad("abc", 20)).data();
    QTest::newRow("4262 rename") << 4262u
                                 << LeWriter().bytes(id).u32(2).u32(9).bytes(Pad("new", 20)).u32(0).data()
                                 << LeWriter().bytes(id).u32(2).u32(9).u32(0).bytes(Pad("new", 20)).data();
    QTest::newRow("4264 delete") << 4264u << LeWriter().bytes(id).u32(0).u32(33).data()
                                 << LeWriter().bytes(id).u32(0).u32(33).data();
    QTest::newRow("4266 move") << 4266u << LeWriter().bytes(id).u32(0).u32(1).u32(33).data()
                               << LeWriter().bytes(id).u32(0).u32(1).u32(33).data();
    const QByteArray classRecord = LeWriter()
                                       .u32(44) // lottery id
                                       .u32(2)  // type
                                       .u8(1)   // video flag
                                       .u32(99) // hot value
                                       .bytes(Pad("name", 32))
                                       .bytes(Pad("key", 32))
                                       .bytes(Pad("http://x", 256))
                                       .data();
    // The record is 4 + 4 + 1 + 4 + 32 + 32 + 256 = 333 bytes. Its first 13 hold the id, type,
    // flag and hot value, so the expected bytes rebuild those and take the remainder from offset
    // 13.
    QTest::newRow("4267 flag and hot value cleared")
        << 4267u << (LeWriter().bytes(id).u32(0).data() + classRecord)
        << (LeWriter().bytes(id).u32(0).u32(44).u32(2).u8(0).u32(0).data() + classRecord.mid(13));
    QTest::newRow("4275 class version")
        << 4275u << LeWriter().bytes(id).u32(0).u32(8).data() << LeWriter().bytes(id).u32(0).u32(8).data();
    const QByteArray draw = LotteryPeer::DrawRecord(5, "2026001", "01,02", "07");
    QTest::newRow("4276 draws") << 4276u << (LeWriter().bytes(id).u32(2).data() + draw + draw)
                                << (LeWriter().bytes(id).u32(2).data() + draw + draw);
    // Unlike the answers, the push has no account id or result in front: it is a 4-byte count
    // followed by the draws.
    QTest::newRow("181 push") << 181u << (LeWriter().u32(1).data() + draw)
                              << (LeWriter().u32(1).data() + draw);
    QTest::newRow("181 push without its count") << 181u << QByteArray(3, '\0') << QByteArray();
    const QByteArray omitHead = LeWriter()
                                    .bytes(id)
                                    .u32(0)
                                    .u32(55)
                                    .bytes(Pad("2026001", 20))
                                    .bytes(Pad("1,2,3", 128))
                                    .bytes(Pad("4,5", 40))
                                    .u32(2)
                                    .data();
    const QByteArray entries = LeWriter().u8(1).u8(2).u32(3).u8(4).u8(5).u32(6).data();
    QTest::newRow("4278 omitted numbers") << 4278u << (omitHead + entries) << (omitHead + entries);
    // The part before the entries is 12 + 4 + 4 + 20 + 128 + 40 + 4 = 212 bytes; 211 cuts into the
    // entry count.
    QTest::newRow("4278 short") << 4278u << omitHead.left(211) << QByteArray();
}

// A refused body must give false and also leave the output empty.
void TestPindrel::answersConverted()
{
    QFETCH(quint32, clientId);
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, record);
    QByteArray got;
    QCOMPARE(CParseStruct::ConvertAnswer(clientId, wire, got), !record.isEmpty());
    QCOMPARE(got.toHex(), record.toHex());
}

void TestPindrel::loginAndListsOverTheWire()
{
    m_peer->SetListCount(0);
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    QVERIFY(m_peer->Requests().first().keyMatches);
    QVERIFY(m_link->IsEchoTimerRunning());

    const CallbackRecorder::Delivery &connected = m_rec.got.first();
    QCOMPARE(connected.windowCode, 13u);
    QCOMPARE(connected.key, QString::fromLatin1(kId));
    QCOMPARE(ReadClientHead(connected.bytes).msgId, 4256u);
    // The delivered head says 0 although a 32-byte record follows, so a reader has to take the
    // size from the message itself.
    QCOMPARE(ReadClientHead(connected.bytes).bodyLength, 0u);
    QCOMPARE(connected.bytes.mid(28).toHex(),
             LeWriter().bytes(Pad(kId, 12)).u32(0).u32(0).u32(11).u32(22).u32(33).data().toHex());

    // An encrypted request the peer reads with the key it made; an answer without records.
    QVERIFY(m_link->IEntryObjMsgHandler(request(161, 1, Pad(kId, 12))));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    QCOMPARE(m_peer->Requests().last().plainBody.left(12), Pad(kId, 12));
    QCOMPARE(ReadClientHead(m_rec.got.at(1).bytes).msgId, 4257u);
    QCOMPARE(m_rec.got.at(1).bytes.mid(28).toHex(),
             LeWriter().bytes(Pad(kId, 12)).u32(0).u32(0).data().toHex());

    // Many records, each in its place.
    m_peer->SetListCount(40);
    QVERIFY(m_link->IEntryObjMsgHandler(request(173, 1, Pad(kId, 12))));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 3, kWaitMs);
    const QByteArray all = m_rec.got.at(2).bytes.mid(28);
    // Client answer ids are the request id plus 4096: 173 + 4096 = 4269.
    QCOMPARE(ReadClientHead(m_rec.got.at(2).bytes).msgId, 4269u);
    QCOMPARE(all.size(), 20 + 333 * 40);
    QCOMPARE(LeReader(all, 16).u32(), 40u);
    // Records are 333 bytes, a 4-byte id and 329 filler bytes. The letter repeats after 26
    // records, but the id does not, so a record in the wrong place is noticed.
    for (int i = 0; i < 40; ++i) {
        LeReader r(all, 20 + 333 * i);
        QCOMPARE(r.u32(), quint32(1000 + i));
        QCOMPARE(r.bytes(329), QByteArray(329, char('A' + i % 26)));
    }
    QVERIFY(m_link->IEntryObjMsgHandler(request(162, 1, Pad(kId, 12))));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 4, kWaitMs);
    QCOMPARE(ReadClientHead(m_rec.got.at(3).bytes).msgId, 4258u);
    QCOMPARE(m_rec.got.at(3).bytes.size(), 28 + 20 + 209 * 40);
}

void TestPindrel::groupOperations_data()
{
    QTest::addColumn<quint32>("msgId");
    QTest::addColumn<quint32>("operation");
    QTest::addColumn<quint32>("answerId");
    QTest::newRow("create") << 164u << 0u << 4260u;
    QTest::newRow("rename") << 165u << 2u << 4261u;
    QTest::newRow("delete") << 166u << 1u << 4262u;
}

// The name goes out in a 32-byte field and comes back in 20 bytes, with the peer's result 7 placed
// in front of it.
void TestPindrel::groupOperations()
{
    QFETCH(quint32, msgId);
    QFETCH(quint32, operation);
    QFETCH(quint32, answerId);
    m_peer->SetGroupResult(7);
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(
        msgId, 1, LeWriter().bytes(Pad(kId, 12)).u32(operation).u32(3).bytes(Pad("abc", 32)).data())));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    const CallbackRecorder::Delivery &d = m_rec.got.at(1);
    QCOMPARE(d.key, QString::fromLatin1(kId));
    QCOMPARE(ReadClientHead(d.bytes).msgId, answerId);
    QCOMPARE(
        d.bytes.mid(28).toHex(),
        LeWriter().bytes(Pad(kId, 12)).u32(operation).u32(3).u32(7).bytes(Pad("abc", 20)).data().toHex());
}

// Sizes are written as fixed part plus records, with the peer set to 2 records per list: 20 + 209
// * 2 for the followed list, 212 + 6 * 2 for the omitted numbers.
void TestPindrel::everyRequestIsAnswered_data()
{
    QTest::addColumn<quint32>("msgId");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint32>("answerId");
    QTest::addColumn<int>("answerSize");
    QTest::addColumn<QByteArray>("answerStart"); // the record's first bytes

    const QByteArray id = Pad(kId, 12);
    const QByteArray manage = LeWriter().bytes(id).u32(1).u32(21).u32(1).u32(0).data();
    QTest::newRow("167 follow") << 167u << manage << 4263u << 20 + 209 * 2
                                << LeWriter().bytes(id).u32(0).u32(2).u32(1000).data();
    QTest::newRow("179 class version")
        << 179u << id << 4275u << 20 << LeWriter().bytes(id).u32(0).u32(33).data();
    QTest::newRow("180 draws") << 180u << LeWriter().bytes(id).u32(2).u32(7).u32(8).data() << 4276u
                               << 16 + 172 * 2 << LeWriter().bytes(id).u32(2).u32(7).data();
    QTest::newRow("182 omitted") << 182u << LeWriter().bytes(id).u32(55).bytes(Pad("2026001", 20)).data()
                                 << 4278u << 212 + 6 * 2 << LeWriter().bytes(id).u32(0).u32(55).data();
    const QByteArray del = LeWriter().bytes(id).u32(33).data();
    QTest::newRow("168 delete") << 168u << del << 4264u << 20 << LeWriter().bytes(id).u32(0).u32(33).data();
    QTest::newRow("170 move") << 170u << LeWriter().bytes(id).u32(222).u32(111).data() << 4266u << 24
                              << LeWriter().bytes(id).u32(0).u32(222).u32(111).data();
    QTest::newRow("171 explanation") << 171u << del << 4267u << 349
                                     << LeWriter().bytes(id).u32(0).u32(33).data();
}

void TestPindrel::everyRequestIsAnswered()
{
    QFETCH(quint32, msgId);
    QFETCH(QByteArray, body);
    QFETCH(quint32, answerId);
    QFETCH(int, answerSize);
    QFETCH(QByteArray, answerStart);
    m_peer->SetListCount(2);
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(msgId, 1, body)));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    const CallbackRecorder::Delivery &d = m_rec.got.at(1);
    QCOMPARE(ReadClientHead(d.bytes).msgId, answerId);
    QCOMPARE(d.bytes.size() - 28, answerSize);
    // Only the leading bytes are compared; the size check above covers the rest of the record.
    QCOMPARE(d.bytes.mid(28, answerStart.size()).toHex(), answerStart.toHex());
}

void TestPindrel::pushes()
{
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    // The push names nobody: it is filed under the link's own account id.
    m_link->ISetLoginUserId(QStringLiteral("20002"));
    // Goes out before the draw push on the same connection. If the link passed it on, it would
    // take the place at index 1 and the id check below would fail.
    m_peer->SendPush5();
    m_peer->SendDrawPush(3);
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    const CallbackRecorder::Delivery &d = m_rec.got.at(1);
    QCOMPARE(d.windowCode, 13u);
    QCOMPARE(d.key, QStringLiteral("20002"));
    QCOMPARE(ReadClientHead(d.bytes).msgId, 181u);
    LeWriter expected;
    expected.u32(3);
    for (int i = 0; i < 3; ++i)
        expected.bytes(
            LotteryPeer::DrawRecord(quint32(50 + i), "2026" + QByteArray::number(i), "01,02,03", "07"));
    QCOMPARE(d.bytes.mid(28).toHex(), expected.data().toHex());
}

void TestPindrel::echoCounterRisesAndResets()
{
    // Set before the login, because the echo timer is started by it. With a silent peer the timer
    // stops itself once five echoes are unanswered.
    m_link->SetEchoPeriodMs(30);
    m_peer->SetEchoSilent(true);
    connectAndLogIn();
    QTRY_VERIFY_WITH_TIMEOUT(!m_link->IsEchoTimerRunning(), kWaitMs);
    QCOMPARE(m_link->EchoCount(), 5);
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->CountOf(80), 5, kWaitMs);
    for (const LotteryPeer::Request &r : m_peer->Requests())
        if (r.command == 80)
            QVERIFY(r.wireBody.isEmpty());
    // The connect timer's first tick finds the socket up and stops.
    QTRY_VERIFY_WITH_TIMEOUT(!m_link->IsConnectTimerRunning(), kWaitMs);

    // Any message from the server resets the count; the echo answer is not delivered.
    m_peer->Raw().SendFrame(LotteryPeer::Head(4176, 0, 0, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_link->EchoCount(), 0, kWaitMs);
    QCOMPARE(m_rec.got.size(), 1);
}

void TestPindrel::reconnectSendsOwnConnectRequest()
{
    connectAndLogIn();
    const QByteArray firstKey = m_peer->SessionKey();
    // No client request follows this: the link has to reconnect and send the second connect
    // request by itself.
    m_peer->Raw().CloseClients();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->CountOf(2), 2, kWaitMs);
    const LotteryPeer::Request again = m_peer->Requests().last();
    QCOMPARE(again.wireBody.size(), 66);
    QCOMPARE(LeReader(again.wireBody).text(12), kId);
    QVERIFY(again.keyMatches);
    // Every session gets its own key, so nothing encrypted for the old one can be reused.
    QVERIFY(m_peer->SessionKey() != firstKey);
    // The new session works: an encrypted request is answered and delivered.
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 2, kWaitMs);
    QVERIFY(m_link->IEntryObjMsgHandler(request(161, 1, Pad(kId, 12))));
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 3, kWaitMs);
    QCOMPARE(ReadClientHead(m_rec.got.at(2).bytes).msgId, 4257u);
}

void TestPindrel::noConnectBeforeTheFirstAnswer()
{
    m_link->ConnectTcp();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ClientCount(), 1, kWaitMs);
    m_peer->Raw().CloseClients();
    // ConnectionCount() goes on counting across drops, so 2 shows that the link did come back.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ConnectionCount(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ClientCount(), 1, kWaitMs);
    // That something is not sent cannot be polled for; the pause gives an unwanted connect request
    // time to arrive.
    QTest::qWait(100);
    QCOMPARE(m_peer->CountOf(2), 0);
}

void TestPindrel::refusedConnectBacksOff()
{
    m_link->SetRefusedConnectDelays(100, 150);
    m_peer->RefuseConnects(3);
    m_link->ConnectTcp();
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->Raw().ClientCount(), 1, kWaitMs);
    QElapsedTimer clock;
    // Started before the request is queued, so the measured time covers all the waits.
    clock.start();
    QVERIFY(m_link->IEntryObjMsgHandler(request(160, 0, connectBody(kId))));
    QTRY_VERIFY_WITH_TIMEOUT(m_link->IsConnectedOnce(), kWaitMs);
    // Three refusals cost one wait of 100 ms and two of 150 ms, 400 ms in total; the fourth
    // connect request is accepted.
    QVERIFY(clock.elapsed() >= 100 + 150 + 150);
    QCOMPARE(m_peer->CountOf(2), 4);
    for (const LotteryPeer::Request &r : m_peer->Requests())
        QVERIFY(r.keyMatches);
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs); // refusals are not delivered
    // Success sets the delay back to the first step.
    QCOMPARE(m_link->NextRefusedConnectDelayMs(), 100);
}

void TestPindrel::badInputIsDropped()
{
    connectAndLogIn();
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 1, kWaitMs);
    // The warnings must be announced before the frames are sent. QTest also fails the test if an
    // announced warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("shorter than its head"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Lottery Resp MsgId\\[4200\\] is Wrong"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LotterySever Resp MsgError MsgId0"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LOTTERY_DELTICKET_RESP of 3 bytes is too short"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("claims 9 records but holds 1"));
    const QByteArray id = Pad(kId, 12);
    // Four faulty frames, then a good one that shows the link still works. The fourth is
    // corrected, not dropped: its count of 9 becomes 1, the number of records present. With the
    // login answer that makes three deliveries.
    m_peer->Raw().SendFrames({
        QByteArray(17, '\xAA'),
        LotteryPeer::Head(4200, 0, 0, 1) + id,
        LotteryPeer::Head(4112, 0, 0, 2) + "abc",
        LotteryPeer::Head(4099, 0, 0, 3) +
            LeWriter().bytes(id).u32(0).u32(9).u32(1).bytes(Pad("g", 32)).data(),
        LotteryPeer::Head(4112, 0, 0, 4) + LeWriter().bytes(id).u32(0).u32(33).data(),
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_rec.got.size(), 3, kWaitMs);
    QCOMPARE(m_rec.got.at(1).bytes.mid(28).toHex(),
             LeWriter().bytes(id).u32(0).u32(1).u32(1).bytes(Pad("g", 32)).data().toHex());
    QCOMPARE(ReadClientHead(m_rec.got.at(2).bytes).msgId, 4264u);
}

void TestPindrel::serverInfoFromSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The directory is still empty, so this call falls back to the defaults and also writes them
    // to loginMsg.ini, where the block below finds them.
    m_link->GetTcpServerInfo(dir.path());
    QCOMPARE(m_link->ServerPort(), quint16(8082));
    {
        // The inner scope matters: QSettings writes its changes to disk when destroyed, which must
        // happen before the file is read again.
        QSettings written(dir.filePath("loginMsg.ini"), QSettings::IniFormat);
        QCOMPARE(written.value("SIEVOCPSEVER/PORT").toInt(), 8082);
        QCOMPARE(written.value("SIEVOCPSEVER/TIMEOUT_DISCONNECT").toInt(), 100);
        written.setValue("SIEVOCPSEVER/IP", "10.9.8.7");
        written.setValue("SIEVOCPSEVER/PORT", 9100);
    }
    m_link->GetTcpServerInfo(dir.path());
    QCOMPARE(m_link->ServerIP(), QStringLiteral("10.9.8.7"));
    QCOMPARE(m_link->ServerPort(), quint16(9100));
}

QTEST_GUILESS_MAIN(TestPindrel)
#include "tst_pindrel.moc"
