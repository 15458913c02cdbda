#include "p2pmessages.h"
#include "p2preassembly.h"

#include "capturedlog.h"
#include "p2pserverpeer.h"

#include <QtTest>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

using W = UdtPeerLoop::Writer;

/** @brief A message of @p total bytes with id @p id, the rest zero. */
QByteArray Message(quint8 id, quint32 total)
{
    return W().raw(P2PServerPeer::Head(id, total)).zeros(int(total) - 6);
}

struct Dispatched
{
    QList<QByteArray> messages;
    P2PReassembly::Dispatch fn()
    {
        return [this](const char *m, int n) { messages << QByteArray(m, n); };
    }
};

/** @brief A UDT client of the test's own, bytes laid out by the peer's writer. */
struct RawClient
{
    int s = UDT::socket(AF_INET, SOCK_STREAM, 0);
    RawClient()
    {
        const int timeout = 5000; // a missing answer fails the test instead of hanging it
        UDT::setsockopt(s, 0, UDT_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawClient() { UDT::close(s); }
    bool Connect(quint16 port)
    {
        sockaddr_in a;
        std::memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return UDT::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != UDT::ERROR;
    }
    bool Send(const QByteArray &b) { return UdtPeerLoop::SendOn(s, b); }
    QByteArray Recv(int n)
    {
        QByteArray out(n, '\0');
        int got = 0;
        while (got < n) {
            const int r = UDT::recv(s, out.data() + got, n - got, 0);
            if (r <= 0)
                return QByteArray();
            got += r;
        }
        return out;
    }
};

} // namespace

class TestP2PMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        UDT::startup();
        CapturedLog::Install();
    }
    void cleanupTestCase()
    {
        CapturedLog::Uninstall();
        UDT::cleanup();
    }
    void init() { CapturedLog::Clear(); }

    void buildersMatchTheTables();
    void sizeTable_data();
    void sizeTable();
    void dataPacketName_data();
    void dataPacketName();
    void dataPacketReadRefusesBadLengths();
    void framing_data();
    void framing();
    void twoMessagesInOneRead();
    void splitMessageDispatchedAtItsLastByte();
    void illegalLeadByteDropsTheRead();
    void overlongDeclarationResetsTheBuffer();
    void shortLengthIsRefusedAndDoesNotStall();
    void loginThroughServerKeepsTheOctetOrder();
};

void TestP2PMessages::buildersMatchTheTables()
{
    const QByteArray lan = QByteArray::fromHex("0a010203"); // 10.1.2.3 as inet_addr lays it out
    quint32 lanNet = 0;
    std::memcpy(&lanNet, lan.constData(), 4);
    QCOMPARE(BuildP2PLogin(150, 123456, lanNet, 40001), P2PServerPeer::Login(150, 123456, lan, 40001));
    QCOMPARE(BuildP2PLogin(159, 7, lanNet, 1), P2PServerPeer::Login(159, 7, lan, 1));
    QCOMPARE(BuildGetPeerInfo(99887766), W().raw(P2PServerPeer::Head(152, 10)).u32(99887766).bytes());
    QCOMPARE(BuildCreateHole(1, 2), W().raw(P2PServerPeer::Head(154, 14)).u32(1).u32(2).bytes());

    STRUCT_TRANSFILES job;
    job.nOperType = 0;
    fixedfield::Set(job.stInfo.szSrcZqId, "200002");
    fixedfield::Set(job.stInfo.szDstZqId, "100001");
    fixedfield::Set(job.stInfo.szFileName, "a.txt");
    fixedfield::Set(job.stInfo.szFilePath, "a.txt");
    job.stInfo.i64FileSize = 0x0102030405LL;
    job.stInfo.i64TransSize = 77;
    job.stInfo.ucTransState = 0;
    job.stInfo.ucFileType = 3;
    std::memset(job.stInfo.szSendTime, 0, sizeof job.stInfo.szSendTime);
    P2PServerPeer::JobFields f;
    f.src = "200002";
    f.dst = "100001";
    f.name = "a.txt";
    f.path = "a.txt";
    f.size = 0x0102030405LL;
    f.done = 77;
    f.kind = 3;
    // The record's default state is 5; the table's fields at 620 must carry it.
    job.stInfo.ucTransState = 5;
    f.state = 5;
    QCOMPARE(BuildJobMessage(112, job), P2PServerPeer::Job(112, f));

    const QByteArray data(8192, 'd');
    QCOMPARE(BuildDataPacket(100001, 3, 8192, data.constData(), 8192, "f.bin", 1),
             P2PServerPeer::DataPacket(100001, 3, 8192, 8192, "f.bin", 1, data));
    const QByteArray one("x");
    QCOMPARE(BuildDataPacket(5, 1, 9000, one.constData(), 1, "f", 0),
             P2PServerPeer::DataPacket(5, 1, 9000, 1, "f", 0, one));
    QVERIFY(BuildDataPacket(5, 1, 9000, data.constData(), 8193, "f", 0).isEmpty());
}

void TestP2PMessages::sizeTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fits");
    const int jobs[] = {100, 103, 104, 105, 110, 111, 112, 113, 114};
    for (int id : jobs) {
        QTest::addRow("job %d 640", id) << id << 640 << true;
        QTest::addRow("job %d 639", id) << id << 639 << false;
        QTest::addRow("job %d 641", id) << id << 641 << false;
    }
    QTest::newRow("data 8472") << 102 << 8472 << true;
    QTest::newRow("data 8471") << 102 << 8471 << false;
    QTest::newRow("login 16") << 150 << 16 << true;
    QTest::newRow("login 17") << 150 << 17 << false;
    QTest::newRow("greeting 16") << 159 << 16 << true;
    QTest::newRow("greeting 15") << 159 << 15 << false;
    QTest::newRow("query 10") << 152 << 10 << true;
    QTest::newRow("query 11") << 152 << 11 << false;
    QTest::newRow("peer info 22") << 153 << 22 << true;
    QTest::newRow("peer info 21") << 153 << 21 << false;
    QTest::newRow("hole 14") << 154 << 14 << true;
    QTest::newRow("hole 15") << 154 << 15 << false;
    QTest::newRow("notice 20") << 155 << 20 << true;
    QTest::newRow("notice 32") << 155 << 32 << true;
    QTest::newRow("notice 19") << 155 << 19 << false;
    QTest::newRow("login answer, any") << 151 << 6 << true;
}

void TestP2PMessages::sizeTable()
{
    QFETCH(int, id);
    QFETCH(int, size);
    QFETCH(bool, fits);
    QCOMPARE(P2PSizeFits(quint8(id), size), fits);
}

void TestP2PMessages::dataPacketName_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("keptLength");
    QTest::newRow("short") << 5 << 5;
    QTest::newRow("255 bytes") << 255 << 255;
    QTest::newRow("256 bytes") << 256 << 255;
    QTest::newRow("300 bytes") << 300 << 255;
}

void TestP2PMessages::dataPacketName()
{
    QFETCH(int, nameLength);
    QFETCH(int, keptLength);
    const QByteArray name(nameLength, 'n');
    const QByteArray packet = BuildDataPacket(1, 3, 1, "z", 1, name, 0);
    QCOMPARE(packet.size(), 8472);
    QCOMPARE(packet.mid(23, keptLength), name.left(keptLength));
    QCOMPARE(packet.at(23 + keptLength), '\0');
    QCOMPARE(packet.at(278), '\0'); // the last byte of the field always terminates
    QCOMPARE(packet.at(280), 'z');
    P2PDataPacket read;
    QVERIFY(ParseDataPacket(packet.constData(), packet.size(), read));
    QCOMPARE(read.fileName, name.left(keptLength));
}

void TestP2PMessages::dataPacketReadRefusesBadLengths()
{
    const QByteArray data(8192, 'd');
    P2PDataPacket read;
    const QByteArray over = P2PServerPeer::DataPacket(1, 2, 99999, 8193, "f", 0, data);
    QVERIFY(!ParseDataPacket(over.constData(), over.size(), read));
    const QByteArray negative = P2PServerPeer::DataPacket(1, 2, -1, 10, "f", 0, data);
    QVERIFY(!ParseDataPacket(negative.constData(), negative.size(), read));
    const QByteArray good = P2PServerPeer::DataPacket(1, 2, 99999, 8192, "f", 0, data);
    QVERIFY(!ParseDataPacket(good.constData(), good.size() - 1, read));
    QVERIFY(ParseDataPacket(good.constData(), good.size(), read));
    QCOMPARE(read.dataLen, 8192);
    QCOMPARE(read.fileSize, 99999);
    QCOMPARE(read.flag, quint8(2));
}

void TestP2PMessages::framing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::newRow("empty") << QByteArray() << P2PFrame::Incomplete;
    QTest::newRow("five bytes") << QByteArray::fromHex("ff6400000a") << P2PFrame::Incomplete;
    QTest::newRow("bad lead") << QByteArray::fromHex("fe640a000000") << P2PFrame::Illegal;
    QTest::newRow("length 5") << QByteArray::fromHex("ff6405000000") << P2PFrame::Illegal;
    QTest::newRow("length 0") << QByteArray::fromHex("ff6400000000") << P2PFrame::Illegal;
    QTest::newRow("head only, complete") << QByteArray::fromHex("ff9706000000") << 6;
    QTest::newRow("short of its length") << Message(152, 10).left(9) << P2PFrame::Incomplete;
    QTest::newRow("complete with more after") << Message(152, 10) + "\xff" << 10;
    QTest::newRow("20480 declared") << Message(99, 20480).left(6) << P2PFrame::Incomplete;
    QTest::newRow("20481 declared") << W().raw(P2PServerPeer::Head(99, 20481)).bytes() << P2PFrame::TooLong;
}

void TestP2PMessages::framing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QCOMPARE(IsFullMsgBlock(bytes.constData(), bytes.size()), result);
}

void TestP2PMessages::twoMessagesInOneRead()
{
    P2PReassembly stream;
    Dispatched got;
    const QByteArray a = Message(152, 10);
    const QByteArray b = Message(100, 640);
    stream.Feed((a + b + b.left(100)).constData(), a.size() + b.size() + 100, got.fn());
    QCOMPARE(got.messages.size(), 2);
    QCOMPARE(got.messages.at(0), a);
    QCOMPARE(got.messages.at(1), b);
    QCOMPARE(stream.Held(), 100);
    stream.Feed(b.constData() + 100, b.size() - 100, got.fn());
    QCOMPARE(got.messages.size(), 3);
    QCOMPARE(got.messages.at(2), b);
    QCOMPARE(stream.Held(), 0);
}

void TestP2PMessages::splitMessageDispatchedAtItsLastByte()
{
    P2PReassembly stream;
    Dispatched got;
    const QByteArray packet = P2PServerPeer::DataPacket(1, 3, 5, 5, "f", 0, "hello");
    for (int i = 0; i < packet.size() - 1; i += 1000) {
        const int n = qMin(1000, packet.size() - 1 - i);
        stream.Feed(packet.constData() + i, n, got.fn());
        QCOMPARE(got.messages.size(), 0);
    }
    stream.Feed(packet.constData() + packet.size() - 1, 1, got.fn());
    QCOMPARE(got.messages.size(), 1);
    QCOMPARE(got.messages.at(0), packet);
    // Two data packets and a piece fit the buffer together.
    const QByteArray three = packet + packet + packet.left(3000);
    stream.Feed(three.constData(), 100, got.fn());
    stream.Feed(three.constData() + 100, three.size() - 100, got.fn());
    QCOMPARE(got.messages.size(), 3);
    QCOMPARE(stream.Held(), 3000);
}

void TestP2PMessages::illegalLeadByteDropsTheRead()
{
    P2PReassembly stream;
    Dispatched got;
    const QByteArray bad = QByteArray("\x01") + Message(152, 10);
    stream.Feed(bad.constData(), bad.size(), got.fn());
    QCOMPARE(got.messages.size(), 0);
    QCOMPARE(stream.Held(), 0);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("收到非法消息")));
    // A read that starts on a message boundary is read again.
    const QByteArray good = Message(152, 10);
    stream.Feed(good.constData(), good.size(), got.fn());
    QCOMPARE(got.messages.size(), 1);

    // Garbage after a held piece drops the piece as well.
    CapturedLog::Clear();
    stream.Feed(good.constData(), 4, got.fn());
    QCOMPARE(stream.Held(), 4);
    const QByteArray rest = good.mid(4) + "\x02\x03\x04\x05\x06\x07";
    stream.Feed(rest.constData(), rest.size(), got.fn());
    QCOMPARE(got.messages.size(), 2);
    QCOMPARE(stream.Held(), 0);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("收到非法消息")));
}

void TestP2PMessages::overlongDeclarationResetsTheBuffer()
{
    P2PReassembly stream;
    Dispatched got;
    const QByteArray head = W().raw(P2PServerPeer::Head(100, 20481)).zeros(100);
    stream.Feed(head.constData(), head.size(), got.fn());
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("接收到的消息长度越界.")));
    QCOMPARE(stream.Held(), 0);
    // A held message that would overflow the bound resets it too.
    CapturedLog::Clear();
    const QByteArray big = Message(100, 20000);
    stream.Feed(big.constData(), 19000, got.fn());
    QCOMPARE(stream.Held(), 19000);
    const QByteArray more(2000, '\0');
    stream.Feed(more.constData(), more.size(), got.fn());
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("接收到的消息长度越界.")));
    QCOMPARE(stream.Held(), 0);
    QCOMPARE(got.messages.size(), 0);
    const QByteArray good = Message(152, 10);
    stream.Feed(good.constData(), good.size(), got.fn());
    QCOMPARE(got.messages.size(), 1);
}

void TestP2PMessages::shortLengthIsRefusedAndDoesNotStall()
{
    P2PReassembly stream;
    Dispatched got;
    for (quint32 length : {0u, 1u, 5u}) {
        CapturedLog::Clear();
        const QByteArray bad = W().raw(P2PServerPeer::Head(152, length)).raw(Message(152, 10));
        stream.Feed(bad.constData(), bad.size(), got.fn());
        QCOMPARE(got.messages.size(), 0);
        QCOMPARE(stream.Held(), 0);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("收到非法消息")));
    }
    const QByteArray good = Message(152, 10);
    stream.Feed(good.constData(), good.size(), got.fn());
    QCOMPARE(got.messages.size(), 1);
}

void TestP2PMessages::loginThroughServerKeepsTheOctetOrder()
{
    P2PServerPeer server;
    QVERIFY(server.Start());
    RawClient a, b;
    QVERIFY(a.Connect(server.Port()));
    QVERIFY(b.Connect(server.Port()));
    quint32 lanNet = 0;
    QVERIFY(inet_pton(AF_INET, "10.1.2.3", &lanNet) == 1);
    QVERIFY(a.Send(BuildP2PLogin(P2PMsg::Login, 700001, lanNet, 40123)));
    QTRY_VERIFY_WITH_TIMEOUT(server.HasAccount(700001), 5000);
    QVERIFY(b.Send(BuildGetPeerInfo(700001)));
    const QByteArray answer = b.Recv(22);
    QCOMPARE(answer.size(), 22);
    QCOMPARE(IsFullMsgBlock(answer.constData(), answer.size()), 22);
    QCOMPARE(answer.mid(10, 4), QByteArray::fromHex("0a010203"));
    _PEERUSERINFO peer;
    QVERIFY(ParsePeerInfo(answer.constData(), answer.size(), peer));
    QCOMPARE(peer.ulPeerId, 700001u);
    QCOMPARE(peer.ulLanIp, 0x0A010203u);
    QCOMPARE(peer.usLanPort, quint16(40123));
    QCOMPARE(peer.ulWanIp, 0x7F000001u); // seen on the socket: loopback, first octet most significant
    QCOMPARE(answer.mid(16, 4), QByteArray::fromHex("0100007f"));
    QVERIFY(peer.usWanPort != 0);
}

QTEST_GUILESS_MAIN(TestP2PMessages)
#include "tst_p2pmessages.moc"
