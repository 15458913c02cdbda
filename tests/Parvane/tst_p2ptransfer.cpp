#include "p2ptestendpoint.h"
#include "threadcount.h"

#include "capturedlog.h"
#include "p2pserverpeer.h"
#include "silentudtserver.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr quint32 kA = 100001; // sends
constexpr quint32 kB = 200002; // receives

P2PTimings Fast()
{
    P2PTimings t;
    t.linkCheckMs = 200;
    t.waitMs = 20;
    t.connectTimeoutMs = 2000; // a live loopback peer answers long before, even on a loaded machine
    t.sendTimeoutMs = 100;
    t.firstQueryWaitMs = 100;
    t.queryPollMs = 20;
    t.refreshWaitMs = 50;
    t.holeWaitMs = 200;
    t.roundWaitMs = 20;
    return t;
}

QByteArray Pattern(qint64 size)
{
    QByteArray b(int(size), '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 131 + i / 8192) & 0xFF);
    return b;
}

/**
 * @brief Destroys the endpoints, in order, on a thread of their own; true
 * when that has ended within @p boundMs (the thread is joined either way).
 */
template <typename... T> bool EndedWithin(int boundMs, std::unique_ptr<T> &...objects)
{
    std::atomic<bool> done{false};
    std::thread ender([&] {
        (objects.reset(), ...);
        done = true;
    });
    const bool inTime = QTest::qWaitFor([&] { return done.load(); }, boundMs);
    ender.join();
    return inTime;
}

int Count(const QString &text, const QString &what)
{
    return text.count(what);
}

/** @brief kA's offer of @p name (its path the same) of @p size bytes, as a raw link sends it. */
QByteArray Offer(const QByteArray &name, qint64 size)
{
    P2PServerPeer::JobFields f;
    f.dst = QByteArray::number(kA);
    f.name = name;
    f.path = name;
    f.size = size;
    return P2PServerPeer::Job(P2PMsg::FileSendReq, f);
}

/** @brief A UDT client of the test's own that speaks to an endpoint with the peer's bytes. */
struct RawClient
{
    int s = UDT::socket(AF_INET, SOCK_STREAM, 0);
    ~RawClient() { CRecvFile::CloseSocket(s); }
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
};

} // namespace

class TestP2PTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        CBaseThread::SetStopGraceMs(2000);
        CapturedLog::Install();
    }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init();
    void cleanup();

    void loginCarriesTheInjectedLanAddress();
    void serverAddressGivenLateIsUsedAtOnce();
    void directTransfer_data();
    void directTransfer();
    void emptyLinkIsNotAskedAgainAtOnce();
    void lanLinkLeavesFromAnotherPortWhenTheProbedOneIsHeld();
    void emptyAndUnreadableFilesEndFailed();
    void publicPathWhenLanIsHidden();
    void reversePathUsesTheSocketItBrought();
    void waitsEndWhenTheAnswerComes_data();
    void waitsEndWhenTheAnswerComes();
    void senderGivesUpAfterRoundTen();
    void noServerLinkAndNoAddressEndsInRoundZero();
    void silentServerEndsWithStatusSeven();
    void secondStartMakesNoSecondThread();
    void unsafeInputIsDropped_data();
    void unsafeInputIsDropped();
    void agreementCoversOneFile();
    void agreedPeerCannotSendMoreThanOffered();
    void serverLinkIsReadBesideAPeerLink();
    void brokenReceiveLeavesNoFile_data();
    void brokenReceiveLeavesNoFile();
    void hostileLinksLeaveNoRecords();
    void acceptedLinksFlyNoMoreThanTheirReceiveBuffer();
    void linksWithoutAnOfferAreBounded_data();
    void linksWithoutAnOfferAreBounded();
    void stopMidTransferIsCleanAndLeavesNoUdtThread();
    void givenUpConnectIsClosedInTime();
    void silentServerLinkIsRetriedWithoutEnd();
    void reverseConnectGivenUpAtTeardownUnderStress();
    void idleEndpointHearsAtOnceAndStopsAtOnce_data();
    void idleEndpointHearsAtOnceAndStopsAtOnce();

private:
    void StartPair(bool connectA = true, bool connectB = true, const P2PTimings &timings = Fast());
    QString WriteFile(const QString &name, const QByteArray &bytes);
    static bool WaitStatus(P2PTestEndpoint &e, CSendFile *s, quint8 status, int ms);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<P2PServerPeer> m_server;
    std::unique_ptr<P2PTestEndpoint> m_a, m_b;
};

void TestP2PTransfer::init()
{
    CapturedLog::Clear();
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    QDir(m_root->path()).mkpath(QStringLiteral("A"));
    QDir(m_root->path()).mkpath(QStringLiteral("B"));
    QDir(m_root->path()).mkpath(QStringLiteral("files"));
    m_server.reset(new P2PServerPeer);
    QVERIFY(m_server->Start());
}

void TestP2PTransfer::cleanup()
{
    m_a.reset();
    m_b.reset();
    m_server.reset();
    m_root.reset();
}

void TestP2PTransfer::StartPair(bool connectA, bool connectB, const P2PTimings &timings)
{
    m_a.reset(new P2PTestEndpoint(kA, m_root->path() + QStringLiteral("/A"), timings));
    m_b.reset(new P2PTestEndpoint(kB, m_root->path() + QStringLiteral("/B"), timings));
    QVERIFY(m_a->recv.IsReady());
    QVERIFY(m_b->recv.IsReady());
    if (connectA)
        m_a->ConnectServer(m_server->Port());
    if (connectB)
        m_b->ConnectServer(m_server->Port());
    if (connectA)
        QTRY_VERIFY_WITH_TIMEOUT(m_server->HasAccount(kA), 5000);
    if (connectB)
        QTRY_VERIFY_WITH_TIMEOUT(m_server->HasAccount(kB), 5000);
}

QString TestP2PTransfer::WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_root->path() + QStringLiteral("/files/") + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

bool TestP2PTransfer::WaitStatus(P2PTestEndpoint &e, CSendFile *s, quint8 status, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (e.SendInfo(s).ucTransState == status)
            return true;
        QTest::qWait(10);
    }
    return e.SendInfo(s).ucTransState == status;
}

void TestP2PTransfer::loginCarriesTheInjectedLanAddress()
{
    StartPair();
    quint32 address = 0;
    quint16 port = 0;
    m_a->recv.GetRecvServerAddr(address, port);
    QCOMPARE(address, htonl(INADDR_LOOPBACK));
    const P2PServerPeer::Account a = m_server->AccountOf(kA);
    QCOMPARE(a.lan, QByteArray::fromHex("7f000001"));
    QCOMPARE(a.lanPort, port);
    // The server link leaves from the shared port: the public pair is the same port.
    QCOMPARE(a.wanPort, port);
    QCOMPARE(m_server->ReceivedOfId(P2PMsg::Login).first().bytes.size(), 16);
}

// The link check started before the P2P server's address was known tries
// again as soon as it is given, not a check period (here a minute) later.
void TestP2PTransfer::serverAddressGivenLateIsUsedAtOnce()
{
    P2PTimings t = Fast();
    t.linkCheckMs = 60000;
    StartPair(false, false, t);
    m_a->recv.StartP2PThread();
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("getaddrinfo failed")), 5000);
    m_a->recv.SetP2PServerIpPort(QStringLiteral("127.0.0.1"), m_server->Port());
    QTRY_VERIFY_WITH_TIMEOUT(m_server->HasAccount(kA), 20000);
}

void TestP2PTransfer::directTransfer_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");
    QTest::newRow("1 byte") << qint64(1) << 0 << QStringLiteral("RecvFiles");
    QTest::newRow("8192, one packet") << qint64(8192) << 0 << QStringLiteral("RecvFiles");
    QTest::newRow("8193") << qint64(8193) << 1 << QStringLiteral("Images");
    QTest::newRow("3 x 8192") << qint64(3 * 8192) << 3 << QStringLiteral("Sound");
    QTest::newRow("1 MiB") << qint64(1 << 20) << 0 << QStringLiteral("RecvFiles");
    QTest::newRow("unknown kind") << qint64(100) << 7 << QStringLiteral("RecvFiles");
}

void TestP2PTransfer::directTransfer()
{
    QFETCH(qint64, size);
    QFETCH(int, kind);
    QFETCH(QString, folder);
    StartPair();
    const QByteArray bytes = Pattern(size);
    const QString path = WriteFile(QStringLiteral("data.bin"), bytes);
    CSendFile *s = m_a->Send(kB, path, "data.bin", size, quint8(kind));
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 15000));
    _RecvFileInfo record;
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.ucTransState == TransState::RecvComplete,
                             10000);
    QCOMPARE(record.i64TransSize, size);
    QCOMPARE(fixedfield::Bytes(record.szDstZqId), QByteArray::number(kA));
    const _SendFileInfo info = m_a->SendInfo(s);
    // Every packet full but the last; a last full packet is the one with flag 3.
    QCOMPARE(qint64(info.ulPackCount), (size + 8191) / 8192);
    QCOMPARE(info.i64TransSize, size);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("P2PCrossThread::connect wlan B success")));
    // The receiver's file is identical once written (the poll closes it; flush suffices here).
    QFile got(m_root->path() + QStringLiteral("/B/") + folder + QStringLiteral("/data.bin"));
    QVERIFY2(got.open(QIODevice::ReadOnly), qPrintable(got.fileName()));
    QCOMPARE(got.readAll(), bytes);
}

// libudt's epoll can go on reporting a link readable that has nothing to
// read, until its next acknowledgement. The receive thread rests after a
// round that found nothing instead of asking again at once: through a
// transfer it finds its links empty no more often than it rests (a
// millisecond each), however often libudt tells it so.
void TestP2PTransfer::emptyLinkIsNotAskedAgainAtOnce()
{
    StartPair();
    const qint64 size = qint64(32) << 20;
    const QString path = WriteFile(QStringLiteral("big.bin"), Pattern(1 << 20).repeated(int(size >> 20)));
    QElapsedTimer clock;
    clock.start();
    CSendFile *s = m_a->Send(kB, path, "big.bin", size);
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 120000));
    _RecvFileInfo record;
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.ucTransState == TransState::RecvComplete,
                             60000);
    const quint64 empty = m_b->recv.EmptyReads();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(empty <= quint64(elapsed),
             qPrintable(QStringLiteral("%1 empty reads in %2 ms").arg(empty).arg(elapsed)));
}

// The free-port probe looks at TCP; the sender binds UDP. When another program
// holds the UDP port of that number, the direct link still leaves, from a port
// the system picks.
quint16 g_heldPort = 0;

void TestP2PTransfer::lanLinkLeavesFromAnotherPortWhenTheProbedOneIsHeld()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress(QHostAddress::AnyIPv4), quint16(0)));
    g_heldPort = holder.localPort();
    CSendFile::SetPortProbe([] { return g_heldPort; });
    struct Restore
    {
        ~Restore() { CSendFile::SetPortProbe(nullptr); }
    } restore;
    StartPair();
    const QByteArray bytes = Pattern(100);
    const QString path = WriteFile(QStringLiteral("data.bin"), bytes);
    CSendFile *s = m_a->Send(kB, path, "data.bin", bytes.size());
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 15000));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("P2PCrossThread::connect wlan B success")));
}

void TestP2PTransfer::emptyAndUnreadableFilesEndFailed()
{
    StartPair();
    const QString empty = WriteFile(QStringLiteral("empty.bin"), QByteArray());
    CSendFile *e = m_a->Send(kB, empty, "empty.bin", 0);
    CSendFile *u = m_a->Send(kB, m_root->path() + QStringLiteral("/files/missing.bin"), "missing.bin", 10);
    QVERIFY(WaitStatus(*m_a, e, TransState::SendFailed, 15000));
    QVERIFY(WaitStatus(*m_a, u, TransState::SendFailed, 15000));
    QCOMPARE(m_a->SendInfo(e).ulPackCount, 0u);
    QCOMPARE(m_a->SendInfo(u).ulPackCount, 0u);
    QTRY_VERIFY(e->IsRunFinished() && u->IsRunFinished());
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/B/RecvFiles/empty.bin")));
}

void TestP2PTransfer::publicPathWhenLanIsHidden()
{
    m_server->SetHideLan(true);
    StartPair();
    const QByteArray bytes = Pattern(20000);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("p.bin"), bytes), "p.bin", bytes.size());
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 15000));
    const QString log = CapturedLog::Text();
    QVERIFY(log.contains(QStringLiteral("P2PCrossThread::connect wlan B failed")));
    QVERIFY(log.contains(QStringLiteral("Connect2B::connect B success")));
    QCOMPARE(m_server->CountOf(P2PMsg::CreateHole), 0);
    QFile got(m_root->path() + QStringLiteral("/B/RecvFiles/p.bin"));
    QTRY_VERIFY(got.size() == bytes.size());
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), bytes);
}

void TestP2PTransfer::reversePathUsesTheSocketItBrought()
{
    m_server->SetHideLan(true);
    m_server->SetHideWan(true);
    StartPair();
    const QByteArray bytes = Pattern(50000);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("r.bin"), bytes), "r.bin", bytes.size());
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 20000));
    // 154 to the server, 155 to B, B's reverse connect and its greeting 159 to A.
    QVERIFY(m_server->CountOf(P2PMsg::CreateHole) >= 1);
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("CreateHoleThread Sucess:")));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("发送登陆到A消息成功")));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("反向获取用户局域网信息成功")));
    QVERIFY(CapturedLog::Text().contains(QStringLiteral("P2PCrossThread::reverse connect success")));
    QCOMPARE(m_a->ReverseLinks().size(), 1);
    QCOMPARE(s->UdtSocket(), m_a->ReverseLinks().first());
    // The greeting told A where B is.
    _PEERUSERINFO peer;
    QVERIFY(m_a->recv.GetUserInfoFromCache(kB, peer));
    QCOMPARE(peer.ulLanIp, 0x7F000001u);
    QFile got(m_root->path() + QStringLiteral("/B/RecvFiles/r.bin"));
    QTRY_VERIFY(got.size() == bytes.size());
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), bytes);
}

void TestP2PTransfer::waitsEndWhenTheAnswerComes_data()
{
    QTest::addColumn<bool>("hidden"); // the server gives addresses that lead nowhere
    QTest::newRow("the addresses come") << false;
    QTest::newRow("the reverse link comes") << true;
}

// The sender's waits for an answer (the peer's addresses, their refresh, a
// reverse link) are a minute long here: each ends when its answer comes, so
// the first transfer of a new pair goes through long before.
void TestP2PTransfer::waitsEndWhenTheAnswerComes()
{
    QFETCH(bool, hidden);
    m_server->SetHideLan(hidden);
    m_server->SetHideWan(hidden);
    P2PTimings t = Fast();
    t.firstQueryWaitMs = 60000;
    t.queryPollMs = 60000;
    t.refreshWaitMs = 60000;
    t.holeWaitMs = 60000;
    StartPair(true, true, t);
    const QByteArray bytes = Pattern(30000);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("w.bin"), bytes), "w.bin", bytes.size());
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 20000));
    const QString log = CapturedLog::Text();
    QVERIFY(log.contains(hidden ? QStringLiteral("P2PCrossThread::reverse connect success")
                                : QStringLiteral("P2PCrossThread::connect wlan B success")));
    QFile got(m_root->path() + QStringLiteral("/B/RecvFiles/w.bin"));
    QTRY_VERIFY(got.exists());
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), bytes);
}

void TestP2PTransfer::senderGivesUpAfterRoundTen()
{
    P2PTimings t = Fast();
    t.connectTimeoutMs = 200; // nobody answers at the dead port
    StartPair(true, false, t);
    // B's addresses are known at once and lead nowhere.
    _PEERUSERINFO b;
    b.ulPeerId = kB;
    b.ulLanIp = 0x7F000001;
    b.usLanPort = m_server->DeadPort();
    b.ulWanIp = 0x7F000001;
    b.usWanPort = m_server->DeadPort();
    m_a->recv.SetUserInfoToCache(b);
    P2PServerPeer::Account fake;
    fake.id = kB;
    fake.lan = QByteArray::fromHex("7f000001");
    fake.lanPort = m_server->DeadPort();
    fake.wan = 0x7F000001;
    fake.wanPort = m_server->DeadPort();
    m_server->AddAccount(fake);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("g.bin"), "x"), "g.bin", 1);
    QVERIFY(WaitStatus(*m_a, s, TransState::P2PNoLink, 30000));
    QTRY_VERIFY(s->IsCrossFinished());
    const QString log = CapturedLog::Text();
    QCOMPARE(Count(log, QStringLiteral("Connect2B::connect B failed")), 11);
    QCOMPARE(Count(log, QStringLiteral("P2PCrossThread::connect wlan B failed")), 1);
    QCOMPARE(m_server->CountOf(P2PMsg::CreateHole), 4);
    QVERIFY(log.contains(QStringLiteral("iConnCount= 10")));
    QVERIFY(!log.contains(QStringLiteral("iConnCount= 11")));
    QVERIFY(log.contains(QStringLiteral("Create hole failed and convert to offline ,ZqID:")));
}

void TestP2PTransfer::noServerLinkAndNoAddressEndsInRoundZero()
{
    StartPair(false, false);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("n.bin"), "x"), "n.bin", 1);
    QVERIFY(WaitStatus(*m_a, s, TransState::P2PNoLink, 5000));
    const QString log = CapturedLog::Text();
    QVERIFY(log.contains(QStringLiteral("P2PCrossThread::get peer info failed and convert to offline!")));
    QVERIFY(!log.contains(QStringLiteral("iConnCount= 1")));
}

void TestP2PTransfer::silentServerEndsWithStatusSeven()
{
    m_server->SetAnswering(false);
    StartPair(false, false);
    m_a->ConnectServer(m_server->Port());
    QTRY_VERIFY_WITH_TIMEOUT(m_server->CountOf(P2PMsg::Login) >= 1, 5000);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("s.bin"), "x"), "s.bin", 1);
    QVERIFY(WaitStatus(*m_a, s, TransState::P2PNoLink, 20000));
    QVERIFY(CapturedLog::Text().contains(
        QStringLiteral("Create hole failed and convert to sending offline file!")));
    QVERIFY(m_server->CountOf(P2PMsg::GetPeerInfo) >= 1);
    QCOMPARE(m_server->CountOf(P2PMsg::LoginResp), 0);
}

void TestP2PTransfer::secondStartMakesNoSecondThread()
{
    StartPair(false, false);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("t.bin"), "x"), "t.bin", 1, 0, false);
    s->StartP2PCrossThread();
    s->StartP2PCrossThread();
    QVERIFY(WaitStatus(*m_a, s, TransState::P2PNoLink, 5000));
    QCOMPARE(Count(CapturedLog::Text(), QStringLiteral("Start P2P Thread successed.")), 1);
    QCOMPARE(Count(CapturedLog::Text(), QStringLiteral("iConnCount= 0")), 1);
}

void TestP2PTransfer::unsafeInputIsDropped_data()
{
    QTest::addColumn<QByteArray>("offerName"); // empty: no offer
    QTest::addColumn<QByteArray>("agreeName"); // empty: no agreement given by the test
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("logged");
    const QByteArray data(8192, 'd');
    QTest::newRow("data without an offer")
        << QByteArray() << QByteArray() << P2PServerPeer::DataPacket(kA, 3, 5, 5, "x.txt", 0, "hello")
        << QStringLiteral("no agreed offer");
    QTest::newRow("data for another file than agreed")
        << QByteArray("ok.txt") << QByteArray("ok.txt")
        << P2PServerPeer::DataPacket(kA, 3, 5, 5, "y.txt", 0, "hello") << QStringLiteral("no agreed offer");
    QTest::newRow("offer ../../x") << QByteArray("../../x") << QByteArray()
                                   << P2PServerPeer::DataPacket(kA, 3, 5, 5, "../../x", 0, "hello")
                                   << QStringLiteral("not a plain name");
    QTest::newRow("agreed ../../x") << QByteArray("ok.txt") << QByteArray("../../x")
                                    << P2PServerPeer::DataPacket(kA, 3, 5, 5, "../../x", 0, "hello")
                                    << QStringLiteral("the file name is not a plain name");
    QTest::newRow("name with /") << QByteArray("ok.txt") << QByteArray("a/x")
                                 << P2PServerPeer::DataPacket(kA, 3, 5, 5, "a/x", 0, "hello")
                                 << QStringLiteral("the file name is not a plain name");
    QTest::newRow("data length 8193") << QByteArray("ok.txt") << QByteArray("ok.txt")
                                      << P2PServerPeer::DataPacket(kA, 3, 9000, 8193, "ok.txt", 0, data)
                                      << QStringLiteral("bad data length");
    P2PServerPeer::JobFields f;
    f.dst = QByteArray::number(kA);
    f.name = "ok.txt";
    QByteArray short639 = P2PServerPeer::Job(100, f).left(639);
    short639[2] = char(639 & 0xFF);
    short639[3] = char(639 >> 8);
    QTest::newRow("639-byte job") << QByteArray() << QByteArray() << short639
                                  << QStringLiteral("does not fit its id");
}

void TestP2PTransfer::unsafeInputIsDropped()
{
    QFETCH(QByteArray, offerName);
    QFETCH(QByteArray, agreeName);
    QFETCH(QByteArray, message);
    QFETCH(QString, logged);
    StartPair(false, false);
    m_b->SetAutoAgree(false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    RawClient client;
    QVERIFY(client.Connect(port));
    if (!offerName.isEmpty()) {
        QVERIFY(client.Send(Offer(offerName, 5)));
        if (!agreeName.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
            STRUCT_TRANSFILES job;
            fixedfield::Set(job.stInfo.szDstZqId, QByteArray::number(kA));
            fixedfield::Set(job.stInfo.szFileName, agreeName);
            m_b->recv.HandleRecvMsg(P2PMsg::FileRecvAgree, job);
        }
    }
    QVERIFY(client.Send(message));
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(logged), 5000);
    // Nothing was written anywhere.
    QDirIterator it(m_root->path(), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.contains(QStringLiteral("/files/")) && !f.endsWith(QStringLiteral(".ini")))
            files << f;
    }
    QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char(' '))));
    // Where "../../x" and "../x" lead from the receive folder.
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/x")));
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/B/x")));
    _RecvFileInfo record;
    QVERIFY(!m_b->FirstFileRecord(record) || record.i64TransSize == 0);
}

void TestP2PTransfer::agreementCoversOneFile()
{
    StartPair(false, false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    RawClient client;
    QVERIFY(client.Connect(port));
    QVERIFY(client.Send(Offer("one.txt", 5)));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 3, 5, 5, "one.txt", 0, "first")));
    _RecvFileInfo record;
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.ucTransState == TransState::RecvComplete,
                             5000);
    // A finished file is not opened again by a further packet on the same link.
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 3, 6, 6, "one.txt", 0, "second")));
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("no agreed offer")), 5000);
    QFile got(m_root->path() + QStringLiteral("/B/RecvFiles/one.txt"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), QByteArray("first"));
}

// While a file comes on a peer link, the receive thread waits on that link
// alone; what the server sends meanwhile is still read.
void TestP2PTransfer::serverLinkIsReadBesideAPeerLink()
{
    StartPair();
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    RawClient client;
    QVERIFY(client.Connect(port));
    QVERIFY(client.Send(Offer("long.bin", 1 << 20)));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 1, 1 << 20, 5, "long.bin", 0, "first")));
    _RecvFileInfo record;
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.i64TransSize == 5, 5000);

    // Asked with the file under way, and asked again while the peer keeps sending.
    const quint64 before = m_b->recv.PeerInfoStamp(kA);
    QVERIFY(m_b->recv.GetUserInfoFromServer(kA));
    QTRY_VERIFY_WITH_TIMEOUT(m_b->recv.PeerInfoStamp(kA) != before, 5000);
    const quint64 answered = m_b->recv.PeerInfoStamp(kA);
    QVERIFY(m_b->recv.GetUserInfoFromServer(kA));
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 2, 1 << 20, 6, "long.bin", 0, "second")));
    QTRY_VERIFY_WITH_TIMEOUT(m_b->recv.PeerInfoStamp(kA) != answered, 5000);
    QVERIFY(m_b->FirstFileRecord(record));
    QCOMPARE(record.ucTransState, quint8(TransState::Receiving));
    _PEERUSERINFO peer;
    QVERIFY(m_b->recv.GetUserInfoFromCache(kA, peer));
    QCOMPARE(peer.ulPeerId, kA);
    // The receive thread waits on the link the file moves on: another peer's
    // offer is read meanwhile all the same, and so is the file's next piece.
    RawClient other;
    QVERIFY(other.Connect(port));
    QVERIFY(other.Send(Offer("other.bin", 10)));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 2, 5000);
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 2, 1 << 20, 5, "long.bin", 0, "third")));
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.i64TransSize == 16, 5000);
}

void TestP2PTransfer::agreedPeerCannotSendMoreThanOffered()
{
    StartPair(false, false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    RawClient client;
    QVERIFY(client.Connect(port));
    QVERIFY(client.Send(Offer("ten.bin", 10)));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
    // A size other than the offered one is not taken at all.
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 1, 1 << 30, 8, "ten.bin", 0, "AAAAAAAA")));
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("is not the offered")), 5000);
    _RecvFileInfo record;
    QVERIFY(!m_b->FirstFileRecord(record));
    // Within the offer the first 8 bytes land; the next 8 would pass the 10 offered.
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 1, 10, 8, "ten.bin", 0, "12345678")));
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 2, 10, 8, "ten.bin", 0, "abcdefgh")));
    QVERIFY(client.Send(P2PServerPeer::DataPacket(kA, 3, 10, 8, "ten.bin", 0, "ijklmnop")));
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.ucTransState == TransState::P2POverflow,
                             5000);
    QCOMPARE(record.i64TransSize, qint64(8));
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("no agreed offer")), 5000);
    // What came within the offer is not the file: nothing is left under its name.
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/B/RecvFiles/ten.bin")));
    QVERIFY(QDir(m_root->path() + QStringLiteral("/B/RecvFiles")).isEmpty());
}

void TestP2PTransfer::brokenReceiveLeavesNoFile_data()
{
    QTest::addColumn<bool>("closeMidway"); // else a last packet that leaves the file short
    QTest::newRow("the link ends midway") << true;
    QTest::newRow("the last packet comes short") << false;
}

// A receive that breaks off leaves no file under the name the user will
// open, and no temporary one beside it; the record ends as failed.
void TestP2PTransfer::brokenReceiveLeavesNoFile()
{
    QFETCH(bool, closeMidway);
    StartPair(false, false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    std::unique_ptr<RawClient> client(new RawClient);
    QVERIFY(client->Connect(port));
    QVERIFY(client->Send(Offer("cut.bin", 20000)));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
    QVERIFY(client->Send(P2PServerPeer::DataPacket(kA, 1, 20000, 8192, "cut.bin", 0, Pattern(8192))));
    _RecvFileInfo record;
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.i64TransSize == 8192, 5000);
    if (closeMidway)
        client.reset();
    else
        QVERIFY(client->Send(P2PServerPeer::DataPacket(kA, 3, 20000, 100, "cut.bin", 0, Pattern(100))));
    QTRY_VERIFY_WITH_TIMEOUT(m_b->FirstFileRecord(record) && record.ucTransState == TransState::RecvFailed,
                             10000);
    QVERIFY(!QFile::exists(m_root->path() + QStringLiteral("/B/RecvFiles/cut.bin")));
    const QStringList left = QDir(m_root->path() + QStringLiteral("/B/RecvFiles"))
                                 .entryList(QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

// Links that connect to the shared port and end, silent or after bytes that
// are no message (or half of one), leave no receive record behind.
void TestP2PTransfer::hostileLinksLeaveNoRecords()
{
    StartPair(false, false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    QCOMPARE(m_b->recv.RecvRecords().size(), 0);
    P2PServerPeer::JobFields f;
    f.dst = QByteArray::number(kA);
    f.name = "x.bin";
    const QByteArray halfJob = P2PServerPeer::Job(P2PMsg::FileSendReq, f).left(300);
    int connected = 0;
    for (int i = 0; i < 300; ++i) {
        RawClient client;
        if (!client.Connect(port))
            continue;
        ++connected;
        if (i % 3 == 1)
            client.Send("these bytes are no message");
        else if (i % 3 == 2)
            client.Send(halfJob);
    }
    QVERIFY2(connected >= 290, qPrintable(QString::number(connected)));
    // A link closed right after sending may take its bytes with it; this one stays until they were
    // read, and they are refused as no message.
    {
        RawClient client;
        QVERIFY(client.Connect(port));
        QVERIFY(client.Send("these bytes are no message"));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("收到非法消息")), 10000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        CapturedLog::Text().count(QStringLiteral("it ended before a file came")) >= connected, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_b->recv.RecvRecords().size(), 0, 10000);
    // What libudt gave those links is handed back to the system once it has freed them.
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("dropped links given back")), 15000);
}

// libudt sizes the loss list of every link the listener accepts by the
// listener's flight window, though the receive buffer lets no more in flight.
void TestP2PTransfer::acceptedLinksFlyNoMoreThanTheirReceiveBuffer()
{
    StartPair(false, false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    RawClient client;
    QVERIFY(client.Connect(port));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->recv.RecvRecords().size(), 1, 5000);
    const int accepted = m_b->recv.RecvRecords().first().first;
    int flight = 0;
    int bytes = 0;
    int mss = 0;
    int size = sizeof flight;
    QVERIFY(UDT::getsockopt(accepted, 0, UDT_FC, &flight, &size) != UDT::ERROR);
    size = sizeof bytes;
    QVERIFY(UDT::getsockopt(accepted, 0, UDT_RCVBUF, &bytes, &size) != UDT::ERROR);
    size = sizeof mss;
    QVERIFY(UDT::getsockopt(accepted, 0, UDT_MSS, &mss, &size) != UDT::ERROR);
    // libudt gives the receive buffer in bytes: packets of the segment less its 28 header bytes.
    QCOMPARE(flight, bytes / (mss - 28));
}

void TestP2PTransfer::linksWithoutAnOfferAreBounded_data()
{
    QTest::addColumn<int>("seconds");   // time an accepted link has to offer a file
    QTest::addColumn<int>("cap");       // links without an offer kept at once
    QTest::addColumn<int>("silent");    // silent links opened after one that offers a file
    QTest::addColumn<int>("survivors"); // of the silent ones, the newest this many stay
    QTest::newRow("no offer in time") << 1 << 32 << 3 << 0;
    QTest::newRow("more than the cap") << 600 << 4 << 10 << 4;
}

// A link that offers nothing is closed once its time is up; of those that
// offer nothing the newest are kept up to the cap. A link that offered a
// file stays while this user decides.
void TestP2PTransfer::linksWithoutAnOfferAreBounded()
{
    QFETCH(int, seconds);
    QFETCH(int, cap);
    QFETCH(int, silent);
    QFETCH(int, survivors);
    P2PTimings t = Fast();
    t.namelessLinkSeconds = seconds;
    t.maxNamelessLinks = cap;
    StartPair(false, false, t);
    m_b->SetAutoAgree(false);
    quint32 address = 0;
    quint16 port = 0;
    m_b->recv.GetRecvServerAddr(address, port);
    RawClient offering;
    QVERIFY(offering.Connect(port));
    QVERIFY(offering.Send(Offer("wanted.bin", 10)));
    QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
    std::vector<std::unique_ptr<RawClient>> links;
    // Each link is taken in before the next comes: UDT hands queued links to accept()
    // newest first, and "oldest" means the order the receiver took them in.
    for (int i = 0; i < silent; ++i) {
        links.emplace_back(new RawClient);
        QVERIFY(links.back()->Connect(port));
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().count(QStringLiteral("Accept New Recv Socket")) >= 2 + i,
                                 5000);
    }
    // The receiver closes the oldest silent links: the client sees them end. When the close's own
    // packet is lost (a loaded machine drops loopback datagrams), the client learns of it only from
    // UDT's time-out, which took up to 46 s in full runs.
    const auto ended = [&links](int i) { return UDT::getsockstate(links[size_t(i)]->s) != CONNECTED; };
    QTRY_COMPARE_WITH_TIMEOUT(m_b->recv.RecvRecords().size(), 1 + survivors, 30000);
    for (int i = 0; i < silent - survivors; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(ended(i), 90000);
    for (int i = silent - survivors; i < silent; ++i)
        QVERIFY2(!ended(i), qPrintable(QString::number(i)));
    QCOMPARE(UDT::getsockstate(offering.s), CONNECTED);
}

void TestP2PTransfer::stopMidTransferIsCleanAndLeavesNoUdtThread()
{
    m_server.reset(); // counted from a process without any UDT user
    const int before = ProcessThreadCount();
    m_server.reset(new P2PServerPeer);
    QVERIFY(m_server->Start());
    StartPair();
    const qint64 size = 64 << 20;
    QFile big(m_root->path() + QStringLiteral("/files/big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(size));
    big.close();
    CSendFile *s = m_a->Send(kB, big.fileName(), "big.bin", size);
    QTRY_VERIFY_WITH_TIMEOUT(m_a->SendInfo(s).ulPackCount >= 2, 15000);
    QVERIFY(ProcessThreadCount() > before);
    QVERIFY(EndedWithin(20000, m_b, m_a));
    m_server.reset();
    // A detached worker may still be on its way out when the owners return (slower under
    // ThreadSanitizer); a leaked thread stays, so waiting a moment keeps the check sharp.
    QTRY_COMPARE_WITH_TIMEOUT(ProcessThreadCount(), before, 5000);
}

// libudt finishes a handshake on its own thread and ends the process when the
// socket was closed under it; a connect given up while the peer may still
// answer is therefore closed only once UDT itself has stopped trying.
// A connect given up is kept while libudt may still complete it, and closed
// while libudt still counts it as connecting: closed after its own deadline,
// it would stay listed on the port, which reads it on every pass once it is
// freed (in the sanitizer build freed memory reads as zeros, so that faults).
void TestP2PTransfer::givenUpConnectIsClosedInTime()
{
    SilentUdtServer silent;
    QVERIFY(silent.IsOpen());
    StartPair(false, false);
    CRecvFile &endpoint = m_a->recv;
    const int sock = UDT::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(endpoint.BindToSharedPort(sock));
    const std::atomic<bool> giveUp{true};
    QVERIFY(!endpoint.ConnectBounded(sock, INADDR_LOOPBACK, silent.Port(), &giveUp));
    QCOMPARE(UDT::getsockstate(sock), CONNECTING);
    endpoint.ReleaseSocket(sock);
    QCOMPARE(UDT::getsockstate(sock), CONNECTING);
    endpoint.CloseParked(true);
    QTRY_COMPARE_WITH_TIMEOUT(UDT::getsockstate(sock), NONEXIST, 10000); // freed by libudt
    // Another connect from the port: each request it sends is a pass of the
    // port's thread over every connect listed there.
    const int before = silent.Requests();
    const int next = UDT::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(endpoint.BindToSharedPort(next));
    QVERIFY(!endpoint.ConnectBounded(next, INADDR_LOOPBACK, silent.Port(), &giveUp));
    QTRY_VERIFY_WITH_TIMEOUT(silent.Requests() >= before + 4, 10000);
    endpoint.ReleaseSocket(next);
}

// The link to a P2P server that never answers is made again at every check,
// without end; its socket is closed while libudt still counts it as
// connecting, though the link keeps it until the next check.
void TestP2PTransfer::silentServerLinkIsRetriedWithoutEnd()
{
    SilentUdtServer silent;
    QVERIFY(silent.IsOpen());
    StartPair(false, false);
    m_a->ConnectServer(silent.Port());
    QTRY_VERIFY_WITH_TIMEOUT(silent.Attempts() >= 6, 60000);
}

// A receiver told to connect back (155) is destroyed while its reverse
// connect is under way and the sender's side answers it: round after round
// the connect is given up and its socket closed without ending the process
// (libudt completes a handshake on its own thread, and throws out of it when
// the socket was closed under it).
void TestP2PTransfer::reverseConnectGivenUpAtTeardownUnderStress()
{
    StartPair(true, false);
    const int rounds = 300;
    const int receivers = 5;   // at a time
    const int perReceiver = 6; // reverse connects each is told to make (at most 8 run at once)
    const QString told = QStringLiteral("CreateHoleThread Sucess:");
    int started = 0;
    quint32 nextId = kB + 1;
    for (int done = 0; done < rounds; done += receivers * perReceiver) {
        std::vector<std::unique_ptr<P2PTestEndpoint>> batch;
        std::vector<quint32> ids;
        for (int i = 0; i < receivers; ++i) {
            ids.push_back(nextId++);
            batch.emplace_back(
                new P2PTestEndpoint(ids.back(), m_root->path() + QStringLiteral("/B"), Fast()));
            batch.back()->ConnectServer(m_server->Port());
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(ids.begin(), ids.end(),
                                   [&](quint32 id) { return m_server->HasAccount(id); });
            },
            10000));
        const int before = Count(CapturedLog::Text(), told);
        for (int n = 0; n < perReceiver; ++n)
            for (quint32 id : ids)
                QVERIFY(m_a->recv.SendCreateHoleReqToServer(id));
        // Counted below: a round that never started fails the test there.
        (void)QTest::qWaitFor(
            [&] { return Count(CapturedLog::Text(), told) >= before + receivers * perReceiver; }, 5000);
        started += Count(CapturedLog::Text(), told) - before;
        // Each gives its reverse connects up, wherever they are, all at once.
        std::vector<std::thread> enders;
        for (auto &receiver : batch)
            enders.emplace_back([&receiver] { receiver.reset(); });
        for (std::thread &t : enders)
            t.join();
    }
    QCOMPARE(started, rounds);
    // The sender's side is still whole: it sends to a new receiver.
    m_b.reset(new P2PTestEndpoint(kB, m_root->path() + QStringLiteral("/B"), Fast()));
    m_b->ConnectServer(m_server->Port());
    QTRY_VERIFY_WITH_TIMEOUT(m_server->HasAccount(kB), 5000);
    const QByteArray bytes = Pattern(10000);
    CSendFile *s = m_a->Send(kB, WriteFile(QStringLiteral("after.bin"), bytes), "after.bin", bytes.size());
    QVERIFY(WaitStatus(*m_a, s, TransState::SendEnded, 15000));
}

void TestP2PTransfer::idleEndpointHearsAtOnceAndStopsAtOnce_data()
{
    QTest::addColumn<bool>("serverLink");
    QTest::newRow("no link: asleep until a peer connects") << false;
    QTest::newRow("server link only: waiting on its socket") << true;
}

// Idle, the endpoint's threads wait without a time-out of their own (the
// bounded waits here are an hour long): a message that comes in during the
// wait is read long before it would end, and a stop ends every wait, well
// within the bound below.
void TestP2PTransfer::idleEndpointHearsAtOnceAndStopsAtOnce()
{
    QFETCH(bool, serverLink);
    P2PTimings slow = Fast();
    slow.waitMs = 3600 * 1000;
    StartPair(serverLink, serverLink, slow);
    std::unique_ptr<RawClient> client;
    if (serverLink) {
        QVERIFY(m_a->recv.GetUserInfoFromServer(kB));
        _PEERUSERINFO peer;
        QTRY_VERIFY_WITH_TIMEOUT(m_a->recv.GetUserInfoFromCache(kB, peer), 5000);
    } else {
        m_b->SetAutoAgree(false);
        quint32 address = 0;
        quint16 port = 0;
        m_b->recv.GetRecvServerAddr(address, port);
        client.reset(new RawClient);
        QVERIFY(client->Connect(port));
        QVERIFY(client->Send(Offer("ok.txt", 5)));
        QTRY_COMPARE_WITH_TIMEOUT(m_b->Offers(), 1, 5000);
    }
    QVERIFY(EndedWithin(20000, m_b, m_a));
}

QTEST_GUILESS_MAIN(TestP2PTransfer)
#include "tst_p2ptransfer.moc"
