// Message-level tests of the login link: requests in, wire messages out of
// its queue; wire payloads in, deliveries out of its callback. No socket.
// Every expected byte is written here field by field from the protocol tables.
#include "quillet.h"

#include "callbackrecorder.h"
#include "capturedlog.h"
#include "clientrequest.h"
#include "lereader.h"
#include "lewriter.h"

#include "ciphrel.h"

#include <QtTest>

namespace {

// A client request: the 28-byte head, the body and the framer's trailing zero.
// A body-length field other than the body's own length is written over the head's.
QByteArray Request(quint32 msgId, const QByteArray &body, quint8 encryptFlag = 0, quint8 businessId = 1,
                   quint8 enterpriseId = 0xAA, int bodyLengthField = -1)
{
    QByteArray request = ClientRequest(msgId, body, encryptFlag, businessId, 0, enterpriseId);
    if (bodyLengthField >= 0)
        request.replace(24, 4, LeWriter().u32(quint32(bodyLengthField)).data());
    return request + QByteArray(1, '\0');
}

QByteArray LoginBody(const QString &id, qint32 status)
{
    return LeWriter().text(id, 128).i32(status).data();
}

QByteArray ChatBody(const QString &from, const QString &to, const QByteArray &text, qint64 lengthField = -1)
{
    return LeWriter()
        .text(from, 12)
        .text(to, 12)
        .text(QStringLiteral("2026-12-13 20:00:00"), 20)
        .u32(lengthField < 0 ? quint32(text.size()) : quint32(lengthField))
        .bytes(text)
        .data();
}

// A server payload: the 31-byte command head, then the body.
QByteArray Payload(quint32 command, const QByteArray &body, quint8 encryptFlag = 0, int totalDelta = 0,
                   quint8 enterpriseId = 0xAA, quint8 businessId = 1)
{
    return LeWriter()
        .u8(enterpriseId)
        .u8(businessId)
        .u32(command)
        .u8(encryptFlag)
        .u32(0)  // result
        .u32(77) // sequence
        .u32(0)
        .u32(quint32(31 + body.size() + totalDelta))
        .u32(1)
        .u32(0)
        .bytes(body)
        .data();
}

QByteArray ConnectAnswer(const QString &id, quint32 status, quint16 result, quint32 time)
{
    return LeWriter().text(id, 12).u32(status).u16(result).u16(0xBEEF).u32(time).data();
}

struct WireHead
{
    quint8 enterprise, business, encrypt;
    quint32 command, result, sequence, total, version;
};

WireHead ReadWireHead(const QByteArray &message)
{
    LeReader r(message);
    WireHead h;
    h.enterprise = r.u8();
    h.business = r.u8();
    h.command = r.u32();
    h.encrypt = r.u8();
    h.result = r.u32();
    h.sequence = r.u32();
    r.skip(4);
    h.total = r.u32();
    h.version = r.u32();
    return h;
}

QByteArray Decrypt(const QByteArray &key, const QByteArray &cipher)
{
    QByteArray in = cipher;
    in.append('\0');
    long length = (in.size() + 7) / 8 * 8;
    QByteArray out(int(length), '\0');
    Des_Decrypt(out.data(), in.data(), in.size(), length, key.constData());
    return out;
}

QByteArray Encrypt(const QByteArray &key, const QByteArray &plain)
{
    long length = (plain.size() + 7) / 8 * 8;
    QByteArray out(int(length), '\0');
    QByteArray in = plain;
    Des_Encrypt(out.data(), in.data(), in.size(), length, key.constData());
    return out.left(int(length));
}

class TestLink : public Quillet
{
public:
    using Quillet::BuildSelfLineStateChange;
    using Quillet::FinishWireMessage;
    using Quillet::HandleFrame;
    using Quillet::OnSocketStateChanged;
};

} // namespace

class TestQuillet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_rec.got.clear();
        m_link.reset(new TestLink);
        m_link->SetCallBack(m_rec.Context(), &CallbackRecorder::Record);
        m_link->ISetLoginUserId(QStringLiteral("100200"));
    }
    void cleanup() { m_link.reset(); }

    // Must stay the first test: the counter is process-wide and starts at load.
    void sequenceStartsAtOneAndOutlivesTheLink()
    {
        const QByteArray echo = Request(5, LeWriter().text(QStringLiteral("100200"), 12).data());
        QVERIFY(m_link->IEntryObjMsgHandler(echo));
        QVERIFY(m_link->IEntryObjMsgHandler(echo));
        QCOMPARE(ReadWireHead(m_link->GetReqMsgQueueCache()).sequence, 1u);
        QCOMPARE(ReadWireHead(m_link->GetReqMsgQueueCache()).sequence, 2u);
        TestLink another;
        QVERIFY(another.IEntryObjMsgHandler(echo));
        QCOMPARE(ReadWireHead(another.GetReqMsgQueueCache()).sequence, 3u);
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<quint32>("command");
        QTest::addColumn<quint8>("encrypt");
        QTest::addColumn<int>("wireBodySize");

        const QByteArray id12 = LeWriter().text(QStringLiteral("100200"), 12).data();
        QTest::newRow("login 2 -> command 2, 66 bytes")
            << Request(2, LoginBody(QStringLiteral("100200"), 1)) << true << 2u << quint8(0) << 66;
        QTest::newRow("echo 5, plain") << Request(5, id12) << true << 5u << quint8(0) << 12;
        QTest::newRow("echo 5, 12 bytes encrypted to 16")
            << Request(5, id12, 1) << true << 5u << quint8(1) << 16;
        QTest::newRow("echo 5 with flag 2: bare head") << Request(5, id12, 2) << true << 5u << quint8(2) << 0;
        QTest::newRow("chat 22, empty text: 48 bytes")
            << Request(22, ChatBody(QStringLiteral("a"), QStringLiteral("b"), QByteArray())) << true << 22u
            << quint8(0) << 48;
        QTest::newRow("chat 22, 5 text bytes encrypted: 56")
            << Request(22, ChatBody(QStringLiteral("a"), QStringLiteral("b"), "hello"), 1) << true << 22u
            << quint8(1) << 56;
        QTest::newRow("business 5 accepted") << Request(5, id12, 0, 5) << true << 5u << quint8(0) << 12;
        QTest::newRow("enterprise not 0xAA") << Request(5, id12, 0, 1, 0xAB) << false << 0u << quint8(0) << 0;
        QTest::newRow("business 2") << Request(5, id12, 0, 2) << false << 0u << quint8(0) << 0;
        QTest::newRow("id outside the table") << Request(3, id12) << false << 0u << quint8(0) << 0;
        QTest::newRow("head only, shorter than 28") << QByteArray(20, '\0') << false << 0u << quint8(0) << 0;
        QTest::newRow("login body short of its 132 bytes")
            << Request(2, QByteArray(100, 'x')) << false << 0u << quint8(0) << 0;
        QTest::newRow("chat text length past the body")
            << Request(22, ChatBody(QStringLiteral("a"), QStringLiteral("b"), "hi", 3)) << false << 0u
            << quint8(0) << 0;
        QTest::newRow("chat text length huge")
            << Request(22, ChatBody(QStringLiteral("a"), QStringLiteral("b"), "hi", 0xFFFFFFFEll)) << false
            << 0u << quint8(0) << 0;
        QTest::newRow("head claims more body than present")
            << Request(5, id12, 0, 1, 0xAA, 400) << false << 0u << quint8(0) << 0;
    }
    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, accepted);
        QFETCH(quint32, command);
        QFETCH(quint8, encrypt);
        QFETCH(int, wireBodySize);

        QCOMPARE(m_link->IEntryObjMsgHandler(request), accepted);
        QCOMPARE(m_link->ReqMsgQueueSize(), accepted ? 1 : 0);
        if (!accepted)
            return;
        const QByteArray message = m_link->GetReqMsgQueueCache();
        const WireHead h = ReadWireHead(message);
        QCOMPARE(h.enterprise, quint8(0xAA));
        QCOMPARE(h.command, command);
        QCOMPARE(h.encrypt, encrypt);
        QCOMPARE(h.version, 1u);
        QCOMPARE(h.result, 0u);
        QCOMPARE(message.size(), 31 + wireBodySize);
        QCOMPARE(h.total, quint32(31 + wireBodySize));
    }

    void encryptedBodyIsPaddedAndDecryptsBack()
    {
        // A 13-byte body with flag 1 leaves as 16 cipher bytes; total 47.
        m_link->IEntryObjMsgHandler(Request(2, LoginBody(QStringLiteral("100200"), 1)));
        m_link->ClearReqMsgQueueCache();
        const QByteArray body = "thirteen byte";
        QCOMPARE(body.size(), 13);
        quillet::_CMDHEADER header{};
        header.EnterpriseId = 0xAA;
        header.BusinessId = 1;
        header.Command = 22;
        header.EncryptFlag = 1;
        QByteArray message;
        QVERIFY(m_link->FinishWireMessage(header, body, message));
        QCOMPARE(message.size(), 47);
        QCOMPARE(ReadWireHead(message).total, 47u);
        const QByteArray plain = Decrypt(m_link->DesKey(), message.mid(31));
        QCOMPARE(plain.left(13), body);
        QCOMPARE(plain.mid(13, 3), QByteArray(3, '\0'));
    }

    void connectRequestCarriesIdStatusAndKeyBlocks()
    {
        const QString id = QStringLiteral("abcdefghijklmnop"); // cut to its first 12 bytes
        QVERIFY(m_link->IEntryObjMsgHandler(Request(2, LoginBody(id, 3))));
        const QByteArray message = m_link->GetReqMsgQueueCache();
        LeReader r(message, 31);
        QCOMPARE(r.bytes(12), QByteArray("abcdefghijkl"));
        const QByteArray auth = r.bytes(30);
        const QByteArray check = r.bytes(20);
        QCOMPARE(r.u32(), 3u);
        QCOMPARE(m_link->LineStatus(), 3);

        // The server side makes the same key from the auth block.
        QByteArray randText = auth.left(kCiphrelRandSize);
        const quint16 number = LeReader(auth, kCiphrelRandSize).u16();
        QByteArray phrase = Quillet::DesPassPhrase() + '\0';
        QByteArray a(30, '\0'), k(16, '\0'), c(20, '\0');
        QVERIFY(Mak_DesKey(phrase.data(), number, randText.data(), a.data(), k.data(), c.data()));
        QCOMPARE(a, auth);
        QCOMPARE(c, check);
        QCOMPARE(k, m_link->DesKey());

        // A second connect request makes a new key for everything after it.
        QVERIFY(m_link->IEntryObjMsgHandler(Request(2, LoginBody(id, 3))));
        QVERIFY(m_link->DesKey() != k);
        QCOMPARE(m_link->ReqMsgQueueSize(), 1); // the login request empties the queue first
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("deliveries");

        const QByteArray chat = ChatBody(QStringLiteral("peer01"), QStringLiteral("100200"), "hi");
        QTest::newRow("connect answer") << Payload(4098, ConnectAnswer("100200", 1, 0, 1234)) << 1;
        QTest::newRow("connect answer, empty") << Payload(4098, QByteArray()) << 0;
        QTest::newRow("connect answer, short") << Payload(4098, QByteArray(10, '\1')) << 0;
        QTest::newRow("chat") << Payload(22, chat) << 1;
        QTest::newRow("chat, empty") << Payload(22, QByteArray()) << 0;
        QTest::newRow("chat, shorter than 48") << Payload(22, chat.left(40)) << 0;
        QTest::newRow("chat, length lies")
            << Payload(22, ChatBody(QStringLiteral("peer01"), QStringLiteral("100200"), "hi", 1000)) << 0;
        QTest::newRow("chat, length past 2^31")
            << Payload(22, ChatBody(QStringLiteral("peer01"), QStringLiteral("100200"), "hi", 0xFFFFFFFFll))
            << 0;
        QTest::newRow("unknown command") << Payload(999, chat) << 0;
        QTest::newRow("4228 has no handler") << Payload(4228, chat) << 0;
        QTest::newRow("4103 dropped") << Payload(4103, chat) << 0;
        QTest::newRow("answer to a sent chat (4118) is not in the map") << Payload(4118, chat) << 0;
        QTest::newRow("enterprise wrong") << Payload(22, chat, 0, 0, 0x55) << 0;
        QTest::newRow("business wrong") << Payload(22, chat, 0, 0, 0xAA, 3) << 0;
        QTest::newRow("total length one short") << Payload(22, chat, 0, -1) << 0;
        QTest::newRow("total length one long") << Payload(22, chat, 0, 1) << 0;
        QTest::newRow("shorter than the head") << Payload(22, QByteArray()).left(20) << 0;
    }
    void replies()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, deliveries);
        m_link->HandleFrame(payload);
        QCOMPARE(m_rec.got.size(), deliveries);
    }

    // A server pouring out varied commands that no reply row names used to
    // write a line each and fill the day's log in about a second: the first
    // is logged, the rest of the interval is summarised.
    void floodOfUnknownCommandsIsSummarised()
    {
        constexpr int kFlood = 20000;
        CapturedLog::Scope log;
        for (int i = 0; i < kFlood; ++i)
            m_link->HandleFrame(Payload(quint32(60000 + i), QByteArray(8, '\0')));
        QCOMPARE(m_rec.got.size(), 0);
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("MsgId error")), 1);
        QVERIFY(log.Contains(QStringLiteral("MsgId error: 60000")));
    }

    void connectAnswerDelivered_data()
    {
        QTest::addColumn<quint16>("result");
        QTest::newRow("logged in") << quint16(0);
        QTest::newRow("refused") << quint16(7);
    }
    void connectAnswerDelivered()
    {
        QFETCH(quint16, result);
        m_link->HandleFrame(Payload(4098, ConnectAnswer(QStringLiteral("100200"), 4, result, 0x11223344)));
        QCOMPARE(m_rec.got.size(), 1);
        const CallbackRecorder::Delivery &d = m_rec.got.first();
        QCOMPARE(d.windowCode, 9u);
        QCOMPARE(d.key, QString());
        QCOMPARE(d.bytes.size(), 28 + 22);
        LeReader head(d.bytes);
        QCOMPARE(head.u32(), 77u); // sequence from the wire
        head.skip(3);
        QCOMPARE(head.u32(), 4354u);
        head.skip(13);
        QCOMPARE(head.u32(), 22u); // body length set to the record
        LeReader r(d.bytes, 28);
        QCOMPARE(r.text(12), QByteArray("100200"));
        QCOMPARE(r.u16(), result);
        QCOMPARE(r.u32(), 0x11223344u);
        QCOMPARE(r.u32(), 4u);
        QCOMPARE(m_link->IsEchoTimerRunning(), result == 0);
    }

    void chatArrivesWithIdsSwapped_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<quint8>("encrypt");
        QTest::newRow("plain") << QStringLiteral("peer01") << QStringLiteral("你好, world").toUtf8()
                               << quint8(0);
        QTest::newRow("encrypted") << QStringLiteral("peer01") << QStringLiteral("加密的消息").toUtf8()
                                   << quint8(1);
        QTest::newRow("12-character sender")
            << QStringLiteral("abcdefghijkl") << QByteArray("x") << quint8(0);
        QTest::newRow("empty text") << QStringLiteral("peer01") << QByteArray() << quint8(0);
    }
    void chatArrivesWithIdsSwapped()
    {
        QFETCH(QString, sender);
        QFETCH(QByteArray, text);
        QFETCH(quint8, encrypt);
        m_link->IEntryObjMsgHandler(Request(2, LoginBody(QStringLiteral("100200"), 1)));
        const QByteArray body = ChatBody(sender, QStringLiteral("100200"), text);
        const QByteArray wire = encrypt ? Encrypt(m_link->DesKey(), body) : body;
        m_link->HandleFrame(Payload(22, wire, encrypt));
        QCOMPARE(m_rec.got.size(), 1);
        const CallbackRecorder::Delivery &d = m_rec.got.first();
        QCOMPARE(d.windowCode, 7u);
        QCOMPARE(d.key, sender);
        QCOMPARE(d.bytes.size(), 28 + 48 + text.size());
        LeReader r(d.bytes, 7);
        QCOMPARE(r.u32(), 4118u);
        LeReader rec(d.bytes, 28);
        QCOMPARE(rec.text(12), QByteArray("100200"));
        QCOMPARE(rec.text(12), sender.toUtf8());
        QCOMPARE(rec.text(20), QByteArray("2026-12-13 20:00:00"));
        QCOMPARE(rec.u32(), quint32(text.size()));
        QCOMPARE(rec.bytes(text.size()), text);
    }

    void echoCountingAndReset()
    {
        const QByteArray id12 = LeWriter().text(QStringLiteral("100200"), 12).data();
        for (int i = 0; i < 4; ++i)
            m_link->IEntryObjMsgHandler(Request(5, id12));
        QCOMPARE(m_link->EchoCount(), 4);
        // Any message that passes the head check proves the line alive, even one without a handler.
        m_link->HandleFrame(Payload(4228, QByteArray(4, '\0')));
        QCOMPARE(m_link->EchoCount(), 0);
        m_link->IEntryObjMsgHandler(Request(5, id12));
        m_link->HandleFrame(Payload(22, QByteArray(), 0, 0, 0x55)); // fails the head check
        QCOMPARE(m_link->EchoCount(), 1);
    }

    void watchdogNeedsFiveUnansweredEchoes()
    {
        Quillet::Timing timing;
        timing.echoMs = 20;
        timing.pingRetryMs = 10;
        m_link->SetTiming(timing);
        std::atomic<int> pings{0};
        m_link->SetPingFunction([&pings](const QString &, const std::atomic<bool> &) {
            ++pings;
            return false;
        });
        m_link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), 1);
        m_link->StartCMDEchoTimer();
        const QByteArray id12 = LeWriter().text(QStringLiteral("100200"), 12).data();
        for (int i = 0; i < 4; ++i)
            m_link->IEntryObjMsgHandler(Request(5, id12));
        const int ticks = m_link->EchoTicks();
        QTRY_VERIFY(m_link->EchoTicks() >= ticks + 3); // several ticks with four outstanding
        QVERIFY(m_rec.got.isEmpty());
        QVERIFY(m_link->IsEchoTimerRunning());
        QVERIFY(!m_link->HasPinger());

        m_link->IEntryObjMsgHandler(Request(5, id12));
        QTRY_COMPARE(m_rec.got.size(), 1);
        const CallbackRecorder::Delivery &d = m_rec.got.first();
        QCOMPARE(d.windowCode, 8u);
        QCOMPARE(LeReader(d.bytes, 28 + 232).u32(), 2u);
        QVERIFY(!m_link->IsEchoTimerRunning());
        QCOMPARE(m_link->EchoCount(), 0);
        QVERIFY(m_link->HasPinger());
        QTRY_VERIFY(pings.load() >= 2); // a silent host is pinged again
        m_link.reset();                 // stops the pinger before the counter it uses goes out of scope
    }

    void lineStateReport_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("12 characters") << QStringLiteral("abcdefghijkl");
        QTest::newRow("6 characters") << QStringLiteral("123456");
    }
    void lineStateReport()
    {
        QFETCH(QString, id);
        m_link->ISetLoginUserId(id);
        m_link->BuildSelfLineStateChange(5);
        QCOMPARE(m_rec.got.size(), 1);
        const CallbackRecorder::Delivery &d = m_rec.got.first();
        QCOMPARE(d.windowCode, 8u);
        QCOMPARE(d.key, id);
        QCOMPARE(d.bytes.size(), 28 + 240);
        LeReader head(d.bytes, 4);
        QCOMPARE(head.u8(), quint8(0xAA));
        QCOMPARE(head.u8(), quint8(0));
        QCOMPARE(head.u8(), quint8(1));
        QCOMPARE(head.u32(), 4103u);
        const QByteArray expected = LeWriter().text(id, 12).text(id, 12).zeros(208).u32(5).zeros(4).data();
        QCOMPARE(d.bytes.mid(28), expected);

        // Without an account id there is nothing to report.
        m_rec.got.clear();
        m_link->ISetLoginUserId(QString());
        m_link->BuildSelfLineStateChange(2);
        QVERIFY(m_rec.got.isEmpty());
    }

    void offlineUserGetsNoLossHandling()
    {
        // A login with status 2 starts no connect timer; a later loss is not reported or pinged.
        QVERIFY(m_link->IEntryObjMsgHandler(Request(2, LoginBody(QStringLiteral("100200"), 2))));
        QVERIFY(!m_link->IsConnectTimerRunning());
        m_link->OnSocketStateChanged(QAbstractSocket::UnconnectedState);
        QVERIFY(m_rec.got.isEmpty());
        QVERIFY(!m_link->HasPinger());

        // With another status the login starts the connect timer.
        QVERIFY(m_link->IEntryObjMsgHandler(Request(2, LoginBody(QStringLiteral("100200"), 1))));
        QVERIFY(m_link->IsConnectTimerRunning());
    }

    void pingSuccessReconnectsOnlyForTheServer()
    {
        m_link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), 1);
        m_link->SetPingFunction([](const QString &, const std::atomic<bool> &) { return false; });
        m_link->OnSocketStateChanged(QAbstractSocket::UnconnectedState);
        QCOMPARE(m_rec.got.size(), 1); // the loss, reported as status 2
        QCOMPARE(LeReader(m_rec.got.first().bytes, 28 + 232).u32(), 2u);
        QVERIFY(m_link->HasPinger());

        m_link->HandlePingSuccess(QStringLiteral("10.9.9.9"));
        QVERIFY(!m_link->HasPinger());
        QVERIFY(!m_link->IsConnectTimerRunning());

        m_link->OnSocketStateChanged(QAbstractSocket::UnconnectedState);
        QVERIFY(m_link->HasPinger());
        m_link->HandlePingSuccess(QStringLiteral("127.0.0.1"));
        QVERIFY(!m_link->HasPinger());
        QVERIFY(m_link->IsConnectTimerRunning());
    }

    void localIpEmptyBeforeConnect() { QCOMPARE(m_link->GetLocalIp(), QString()); }

private:
    QScopedPointer<TestLink> m_link;
    CallbackRecorder m_rec;
};

QTEST_GUILESS_MAIN(TestQuillet)
#include "tst_quillet.moc"
