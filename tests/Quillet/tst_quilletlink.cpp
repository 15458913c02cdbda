// The login link against the login and IM peer on loopback: login, chat
// relay between two links, loss by silence and by socket with ping and
// reconnection, back-off on refused connects, and bad input from the server.
#include "quillet.h"

#include "fakeicmpechosocket.h"
#include "icmpechoping.h"
#include "imloginpeer.h"
#include "lereader.h"
#include "lewriter.h"

#include <QtTest>

#include <memory>

namespace {

struct Delivery
{
    unsigned windowCode;
    QString key;
    QByteArray bytes;

    quint32 MsgId() const { return LeReader(bytes, 7).u32(); }
};

// One recorder per link; it is the callback's context.
struct Recorder
{
    QList<Delivery> deliveries;

    QList<Delivery> WithId(quint32 id) const
    {
        QList<Delivery> out;
        for (const Delivery &d : deliveries) {
            if (d.MsgId() == id)
                out.append(d);
        }
        return out;
    }
    // Line states reported to the main window, in order.
    QList<quint32> LineStates() const
    {
        QList<quint32> out;
        for (const Delivery &d : WithId(4103))
            out.append(LeReader(d.bytes, 28 + 232).u32());
        return out;
    }
};

void Record(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    reinterpret_cast<Recorder *>(context)->deliveries.append({windowCode, key, message});
}

QByteArray Request(quint32 msgId, const QByteArray &body, quint8 encryptFlag = 0)
{
    return LeWriter()
        .u32(0)
        .u8(0xAA)
        .u8(encryptFlag)
        .u8(1)
        .u32(msgId)
        .u8(1)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(quint32(body.size()))
        .bytes(body)
        .u8(0)
        .data();
}

QByteArray LoginRequest(const QString &id, qint32 status)
{
    return Request(2, LeWriter().text(id, 128).i32(status).data());
}

QByteArray ChatBody(const QString &from, const QString &to, const QByteArray &text, qint64 lengthField = -1)
{
    return LeWriter()
        .text(from, 12)
        .text(to, 12)
        .text(QStringLiteral("2026-12-13 20:30:00"), 20)
        .u32(lengthField < 0 ? quint32(text.size()) : quint32(lengthField))
        .bytes(text)
        .data();
}

IcmpEchoPingOptions Fast()
{
    IcmpEchoPingOptions o;
    o.receiveTimeoutMs = 20;
    o.closeDelayMs = 0;
    return o;
}

struct Link
{
    Recorder recorder;
    std::unique_ptr<Quillet> quillet;
};

std::unique_ptr<Link> MakeLink(const QString &id, quint16 port)
{
    auto link = std::make_unique<Link>();
    link->quillet = std::make_unique<Quillet>();
    Quillet::Timing timing;
    timing.loginConnectMs = 50;
    timing.pingConnectMs = 50;
    timing.echoMs = 150;
    timing.backoffStartMs = 20;
    timing.backoffMaxMs = 160;
    timing.pingRetryMs = 20;
    link->quillet->SetTiming(timing);
    link->quillet->SetConnectRetryMs(20);
    link->quillet->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), port);
    IMChatSch *context = reinterpret_cast<IMChatSch *>(&link->recorder);
    link->quillet->ISetParentObj(context);
    link->quillet->SetCallBack(context, &Record);
    link->quillet->ISetLoginUserId(id);
    return link;
}

// Connects and logs in with @p status; true once the login answer arrived.
bool LogIn(Link &link, ImLoginPeer &peer, const QString &id, qint32 status)
{
    const int logins = peer.Logins().size();
    link.quillet->ConnectTcp();
    if (!QTest::qWaitFor([&] { return peer.ClientCount() > 0 && !link.recorder.WithId(4103).isEmpty(); },
                         5000))
        return false;
    link.quillet->IEntryObjMsgHandler(LoginRequest(id, status));
    return QTest::qWaitFor(
        [&] { return peer.Logins().size() > logins && !link.recorder.WithId(4354).isEmpty(); }, 5000);
}

int g_notReachedLines = 0;
QtMessageHandler g_previousHandler = nullptr;
void CountingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("not reached")))
        ++g_notReachedLines;
    g_previousHandler(type, context, text);
}

} // namespace

class TestQuilletLink : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_peer.reset(new ImLoginPeer);
        QVERIFY(m_peer->Listen());
    }
    void cleanup() { m_peer.reset(); }

    void login_data()
    {
        QTest::addColumn<quint16>("result");
        QTest::newRow("accepted") << quint16(0);
        QTest::newRow("refused by the server") << quint16(5);
    }
    void login()
    {
        QFETCH(quint16, result);
        m_peer->SetConnectResult(result);
        m_peer->SetServerTime(0x5F5E1000u);
        auto link = MakeLink(QStringLiteral("100200"), m_peer->Port());
        QVERIFY(LogIn(*link, *m_peer, QStringLiteral("100200"), 1));

        // The connect request: a 66-byte plain body whose key blocks agree with the server.
        const auto connects = m_peer->MessagesWithCommand(2);
        QCOMPARE(connects.size(), 1);
        QCOMPARE(connects.first().totalLength, 97u);
        QCOMPARE(connects.first().encryptFlag, quint8(0));
        const ImLoginPeer::Login login = m_peer->Logins().first();
        QVERIFY(login.keyMatches);
        QCOMPARE(login.id, LeWriter().text(QStringLiteral("100200"), 12).data());
        QCOMPARE(login.status, 1u);
        QCOMPARE(m_peer->KeyOf(0), link->quillet->DesKey());

        const Delivery answer = link->recorder.WithId(4354).first();
        QCOMPARE(answer.windowCode, 9u);
        LeReader r(answer.bytes, 28);
        QCOMPARE(r.text(12), QByteArray("100200"));
        QCOMPARE(r.u16(), result);
        QCOMPARE(r.u32(), 0x5F5E1000u);
        QCOMPARE(r.u32(), 1u);
        QCOMPARE(link->quillet->IsEchoTimerRunning(), result == 0);
        QTRY_VERIFY(!link->quillet->GetLocalIp().isEmpty());
        QCOMPARE(link->quillet->GetLocalIp(), QStringLiteral("127.0.0.1"));
    }

    void chatRelayedBetweenTwoLinks()
    {
        const QString alice = QStringLiteral("10001");
        const QString bob = QStringLiteral("abcdefghijkl"); // a full 12-byte id
        auto a = MakeLink(alice, m_peer->Port());
        auto b = MakeLink(bob, m_peer->Port());
        QVERIFY(LogIn(*a, *m_peer, alice, 1));
        QVERIFY(LogIn(*b, *m_peer, bob, 1));
        QVERIFY(a->quillet->DesKey() != b->quillet->DesKey());

        const QByteArray text = QStringLiteral("<p>你好，世界！今天下午三点开会。</p>").toUtf8();
        const QByteArray body = ChatBody(alice, bob, text);
        QVERIFY(a->quillet->IEntryObjMsgHandler(Request(22, body, 1)));
        QTRY_COMPARE(b->recorder.WithId(4118).size(), 1);

        // On the wire: encrypted, padded to whole blocks, the plain text intact.
        const ImLoginPeer::Message sent = m_peer->MessagesWithCommand(22).first();
        QCOMPARE(sent.encryptFlag, quint8(1));
        QCOMPARE(sent.wireBody.size(), (body.size() + 7) / 8 * 8);
        QVERIFY(sent.wireBody.left(body.size()) != body);
        QCOMPARE(sent.plainBody.left(body.size()), body);

        const Delivery got = b->recorder.WithId(4118).first();
        QCOMPARE(got.windowCode, 7u);
        QCOMPARE(got.key, alice);
        QCOMPARE(got.bytes.size(), 28 + 48 + text.size());
        LeReader r(got.bytes, 28);
        QCOMPARE(r.bytes(12), LeWriter().text(bob, 12).data());
        QCOMPARE(r.text(12), alice.toUtf8());
        QCOMPARE(r.text(20), QByteArray("2026-12-13 20:30:00"));
        QCOMPARE(r.u32(), quint32(text.size()));
        QCOMPARE(QString::fromUtf8(r.bytes(text.size())), QString::fromUtf8(text));
        QVERIFY(a->recorder.WithId(4118).isEmpty());
    }

    void silentServerLossPingAndReconnect()
    {
        FakeIcmpEchoFactory icmp; // outlives the link and its pinger
        auto link = MakeLink(QStringLiteral("100200"), m_peer->Port());
        icmp.SetResponder([](const QByteArray &request, quint32, int) {
            return QList<QByteArray>{FakeIcmpEchoFactory::EchoReplyTo(request)};
        });
        link->quillet->SetPingFunction([&icmp](const QString &host, const std::atomic<bool> &cancel) {
            return IcmpEchoPing(host, icmp, Fast(), &cancel);
        });
        QVERIFY(LogIn(*link, *m_peer, QStringLiteral("100200"), 1));
        QVERIFY(link->quillet->IsEchoTimerRunning());

        m_peer->SetSilent(true);
        const QByteArray echo = Request(5, LeWriter().text(QStringLiteral("100200"), 12).data());
        for (int i = 0; i < Quillet::kEchoLossCount; ++i)
            QVERIFY(link->quillet->IEntryObjMsgHandler(echo));
        QTRY_COMPARE(m_peer->MessagesWithCommand(5).size(), Quillet::kEchoLossCount);

        // The loss is reported, the server's host pinged, and a fresh connection made.
        QTRY_VERIFY(link->recorder.LineStates().contains(2u));
        QTRY_VERIFY(!icmp.SentMessages().isEmpty());
        QCOMPARE(icmp.SentMessages().first().address, 0x7F000001u);
        QTRY_COMPARE(m_peer->ConnectionCount(), 2);
        QTRY_COMPARE(m_peer->ClientCount(), 1);
        QTRY_COMPARE(link->recorder.LineStates().last(), 1u);
        QVERIFY(!link->quillet->HasPinger());
        QCOMPARE(link->recorder.LineStates().count(2u), 1);
    }

    void socketLossPingsUntilTheHostAnswers()
    {
        auto link = MakeLink(QStringLiteral("100200"), m_peer->Port());
        std::atomic<int> pings{0};
        link->quillet->SetPingFunction([&pings](const QString &host, const std::atomic<bool> &) {
            return ++pings >= 3 && host == QLatin1String("127.0.0.1");
        });
        QVERIFY(LogIn(*link, *m_peer, QStringLiteral("100200"), 1));
        m_peer->CloseClients();
        QTRY_VERIFY(link->recorder.LineStates().contains(2u));
        QVERIFY(!link->quillet->IsEchoTimerRunning());
        QTRY_COMPARE(m_peer->ConnectionCount(), 2);
        QCOMPARE(pings.load(), 3);
        QTRY_COMPARE(link->recorder.LineStates().last(), 1u);
    }

    void refusedConnectsBackOff()
    {
        const quint16 port = m_peer->Port();
        m_peer->Refuse();
        auto link = MakeLink(QStringLiteral("100200"), port);
        g_notReachedLines = 0;
        g_previousHandler = qInstallMessageHandler(CountingHandler);
        QElapsedTimer elapsed;
        elapsed.start();
        link->quillet->ConnectTcp();
        // Waits of 20, 40, 80, 160, 160 ms between attempts: six failures take
        // at least 460 ms, where a fixed 20 ms timer would need 100.
        QTRY_VERIFY_WITH_TIMEOUT(link->quillet->ReConnectFailCount() >= 6, 10000);
        const qint64 took = elapsed.elapsed();
        qInstallMessageHandler(g_previousHandler);
        QVERIFY2(took >= 400, qPrintable(QString::number(took)));
        QCOMPARE(g_notReachedLines, link->quillet->ReConnectFailCount());

        // More than five failed reconnects: the next login request is also
        // reported to the main window as message 54, and the count starts over.
        QVERIFY(link->quillet->IEntryObjMsgHandler(LoginRequest(QStringLiteral("100200"), 1)));
        QCOMPARE(link->quillet->ReConnectFailCount(), 0);
        const auto reports = link->recorder.WithId(54);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().windowCode, 8u);
        QCOMPARE(reports.first().key, QStringLiteral("100200"));
        QCOMPARE(reports.first().bytes.mid(28), LeWriter().text(QStringLiteral("100200"), 128).i32(1).data());

        QVERIFY(m_peer->Accept());
        QTRY_COMPARE(m_peer->ClientCount(), 1);
    }

    void badInputFromTheServerIsDropped()
    {
        const QString me = QStringLiteral("100200");
        auto link = MakeLink(me, m_peer->Port());
        QVERIFY(LogIn(*link, *m_peer, me, 1));
        const QByteArray key = m_peer->KeyOf(0);

        const QByteArray lying = ChatBody(QStringLiteral("peer7"), me, "abc", 5000);
        const QByteArray shortChat = ChatBody(QStringLiteral("peer7"), me, QByteArray()).left(30);
        const QByteArray shortAnswer = LeWriter().text(me, 12).data();
        const QByteArray good = ChatBody(QStringLiteral("peer8"), me, QStringLiteral("好").toUtf8());

        m_peer->SendPayload(0, ImLoginPeer::Head(22, 0, quint32(lying.size())) + lying);
        m_peer->SendPayload(0, ImLoginPeer::Head(22, 0, quint32(shortChat.size())) + shortChat);
        m_peer->SendPayload(0, ImLoginPeer::Head(4098, 0, quint32(shortAnswer.size())) + shortAnswer);
        m_peer->SendPayload(0, ImLoginPeer::Head(31337, 0, quint32(good.size())) + good);
        // Total length field one short of the payload.
        m_peer->SendPayload(0, ImLoginPeer::Head(22, 0, quint32(good.size()) - 1) + good);
        // Encrypted chat whose text length lies, then the good one encrypted.
        const QByteArray lyingCipher = ImLoginPeer::Encrypt(key, lying);
        m_peer->SendPayload(0, ImLoginPeer::Head(22, 1, quint32(lyingCipher.size())) + lyingCipher);
        const QByteArray goodCipher = ImLoginPeer::Encrypt(key, good);
        m_peer->SendPayload(0, ImLoginPeer::Head(22, 1, quint32(goodCipher.size())) + goodCipher);

        QTRY_COMPARE(link->recorder.WithId(4118).size(), 1);
        QTest::qWait(50);
        QCOMPARE(link->recorder.WithId(4118).size(), 1);
        QCOMPARE(link->recorder.WithId(4118).first().key, QStringLiteral("peer8"));
        QCOMPARE(link->recorder.WithId(4354).size(), 1); // only the real login answer
        QCOMPARE(m_peer->ClientCount(), 1);
        QCOMPARE(m_peer->ConnectionCount(), 1);
    }

private:
    QScopedPointer<ImLoginPeer> m_peer;
};

QTEST_GUILESS_MAIN(TestQuilletLink)
#include "tst_quilletlink.moc"
