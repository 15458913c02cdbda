// The ping routine over the recording ICMP fake, and the pinger thread.
#include "clinkping.h"
#include "icmpechoping.h"

#include "fakeicmpechosocket.h"
#include "linuxicmpechosocket.h"
#include "lereader.h"
#include "lewriter.h"

#include <QtTest>

#include <unistd.h>

namespace {

constexpr quint32 kLoopback = 0x7F000001;

// RFC 1071 the textbook way: big-endian words, an odd byte padded as the high
// byte; a message with a correct checksum sums to 0xFFFF.
quint16 NetworkSum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (int i = 0; i < bytes.size(); i += 2) {
        const quint32 high = quint8(bytes.at(i));
        const quint32 low = i + 1 < bytes.size() ? quint8(bytes.at(i + 1)) : 0;
        sum += (high << 8) | low;
    }
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(sum);
}

quint16 OwnIdentifier()
{
    return quint16(quint32(getpid()) & 0xFFFF);
}

IcmpEchoPingOptions Fast()
{
    IcmpEchoPingOptions o;
    o.receiveTimeoutMs = 20;
    o.closeDelayMs = 0;
    return o;
}

// The request as the fake saw it, with the fields named.
QByteArray WithType(const QByteArray &message, quint8 type)
{
    QByteArray m = message;
    m[0] = char(type);
    return m;
}

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestIcmpEchoPing : public QObject
{
    Q_OBJECT

private slots:
    void requestLayout()
    {
        FakeIcmpEchoFactory fake;
        IcmpEchoPing(QStringLiteral("127.0.0.1"), fake, Fast());
        const auto sent = fake.SentMessages();
        QCOMPARE(sent.size(), 4);
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent.at(i).address, kLoopback);
            const QByteArray &m = sent.at(i).message;
            QCOMPARE(m.size(), 13);
            LeReader r(m);
            QCOMPARE(r.u8(), quint8(8)); // echo request
            QCOMPARE(r.u8(), quint8(0));
            r.skip(2); // checksum
            QCOMPARE(r.u16(), OwnIdentifier());
            QCOMPARE(r.u16(), quint16(i)); // try number
            r.skip(4);                     // time stamp
            QCOMPARE(r.u8(), quint8(0x45));
            QCOMPARE(NetworkSum(m), quint16(0xFFFF));
        }
    }

    void checksumFoldsCarries_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("words past 16 bits") << QByteArray::fromHex("ffffffff01");
        QTest::newRow("odd length") << QByteArray::fromHex("0800000001020304050607");
        QTest::newRow("all ones") << QByteArray::fromHex("ffffffffffffffffff");
    }
    void checksumFoldsCarries()
    {
        QFETCH(QByteArray, bytes);
        // Append the checksum where a 16-bit field would sit and check the total.
        QByteArray withSum = bytes;
        withSum.insert(0, QByteArray(2, '\0'));
        const quint16 sum = IcmpChecksum(withSum.constData(), withSum.size());
        withSum[0] = char(sum & 0xFF);
        withSum[1] = char(sum >> 8);
        QCOMPARE(NetworkSum(withSum), quint16(0xFFFF));
    }
    void checksumKnownValue()
    {
        // Network words FFFF + FFFF + 0100 = 0x200FE; folded 0x00FE + 2 = 0x0100;
        // complement 0xFEFF, stored in network order FE FF: the little-endian field reads 0xFFFE.
        const QByteArray bytes = QByteArray::fromHex("ffffffff01");
        QCOMPARE(IcmpChecksum(bytes.constData(), bytes.size()), quint16(0xFFFE));
    }

    void answers_data()
    {
        QTest::addColumn<QList<int>>("answeredTries");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("never") << QList<int>{} << false << 4;
        QTest::newRow("first only") << QList<int>{0} << true << 1;
        QTest::newRow("last only") << QList<int>{3} << true << 4;
        QTest::newRow("third") << QList<int>{2} << true << 3;
    }
    void answers()
    {
        QFETCH(QList<int>, answeredTries);
        QFETCH(bool, expected);
        QFETCH(int, requests);
        FakeIcmpEchoFactory fake;
        fake.SetResponder([answeredTries](const QByteArray &request, quint32, int index) {
            return answeredTries.contains(index)
                       ? QList<QByteArray>{FakeIcmpEchoFactory::EchoReplyTo(request)}
                       : QList<QByteArray>{};
        });
        QCOMPARE(IcmpEchoPing(QStringLiteral("127.0.0.1"), fake, Fast()), expected);
        QCOMPARE(fake.SentMessages().size(), requests);
    }

    void foreignPacketsAreSkipped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("another process's reply") << 0;
        QTest::newRow("our own request seen on loopback") << 1;
        QTest::newRow("too short") << 2;
        QTest::newRow("reply to an older try") << 3;
        QTest::newRow("wrong data byte") << 4;
    }
    void foreignPacketsAreSkipped()
    {
        // Each foreign packet arrives before the real reply of the same try.
        QFETCH(int, kind);
        FakeIcmpEchoFactory fake;
        fake.SetResponder([kind](const QByteArray &request, quint32, int) {
            QByteArray foreign;
            switch (kind) {
            case 0:
                foreign = FakeIcmpEchoFactory::EchoReplyTo(request, OwnIdentifier() ^ 0x5A5A);
                break;
            case 1:
                foreign = WithType(request, 8);
                break;
            case 2:
                foreign = FakeIcmpEchoFactory::EchoReplyTo(request).left(8);
                break;
            case 3: {
                QByteArray old = FakeIcmpEchoFactory::EchoReplyTo(request);
                old[6] = char(quint8(old.at(6)) + 7);
                foreign = old;
                break;
            }
            default: {
                QByteArray wrong = request;
                wrong[12] = char(0x46);
                foreign = FakeIcmpEchoFactory::EchoReplyTo(wrong);
                break;
            }
            }
            return QList<QByteArray>{foreign, FakeIcmpEchoFactory::EchoReplyTo(request)};
        });
        QVERIFY(IcmpEchoPing(QStringLiteral("127.0.0.1"), fake, Fast()));
        QCOMPARE(fake.SentMessages().size(), 1);

        // Foreign packets alone never count as an answer.
        FakeIcmpEchoFactory onlyForeign;
        onlyForeign.SetResponder([kind](const QByteArray &request, quint32, int) {
            QByteArray reply = FakeIcmpEchoFactory::EchoReplyTo(request, OwnIdentifier() ^ 0x5A5A);
            if (kind == 1)
                reply = WithType(request, 8);
            return QList<QByteArray>{reply};
        });
        QVERIFY(!IcmpEchoPing(QStringLiteral("127.0.0.1"), onlyForeign, Fast()));
    }

    void socketFailures_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("requests");
        QTest::newRow("cannot open") << 0 << 0;
        QTest::newRow("send fails") << 1 << 0;
        QTest::newRow("receive fails") << 2 << 1;
        QTest::newRow("not an IPv4 address") << 3 << 0;
    }
    void socketFailures()
    {
        QFETCH(int, failure);
        QFETCH(int, requests);
        FakeIcmpEchoFactory fake;
        fake.SetResponder([](const QByteArray &request, quint32, int) {
            return QList<QByteArray>{FakeIcmpEchoFactory::EchoReplyTo(request)};
        });
        fake.SetOpenFails(failure == 0);
        fake.SetSendFails(failure == 1);
        fake.SetReceiveFails(failure == 2);
        const QString host = failure == 3 ? QStringLiteral("login.example") : QStringLiteral("127.0.0.1");
        QVERIFY(!IcmpEchoPing(host, fake, Fast()));
        QCOMPARE(fake.SentMessages().size(), requests);
    }

    void realSocketsPingLoopback()
    {
        // On loopback a raw socket sees our own request before the reply.
        QString error;
        if (!LinuxIcmpEchoSocket::Open(error))
            QSKIP(qPrintable(QStringLiteral("no ICMP socket is permitted here: %1").arg(error)));
        LinuxIcmpEchoSocketFactory factory;
        IcmpEchoPingOptions options;
        options.closeDelayMs = 0;
        QVERIFY(IcmpEchoPing(QStringLiteral("127.0.0.1"), factory, options));
    }

    void pingerRetriesUntilAnswered()
    {
        std::atomic<int> calls{0};
        CLinkPing pinger(
            [&calls](const QString &host, const std::atomic<bool> &) {
                return ++calls >= 3 && host == QLatin1String("10.0.0.9");
            },
            10);
        // The signal comes from the worker; a receiver here gets it queued.
        QObject receiver;
        QStringList answered;
        connect(&pinger, &CLinkPing::PingSucss, &receiver, [&answered](QString host) { answered << host; });
        pinger.AddHost("10.0.0.9");
        QTRY_COMPARE(answered.size(), 1);
        QCOMPARE(answered.first(), QStringLiteral("10.0.0.9"));
        QCOMPARE(calls.load(), 3);
        QVERIFY(pinger.Hosts().isEmpty());
        QTest::qWait(50);
        QCOMPARE(answered.size(), 1);
    }

    void pingerThroughTheIcmpFake()
    {
        FakeIcmpEchoFactory fake;
        fake.SetResponder([](const QByteArray &request, quint32, int index) {
            // Silent for the first ping (four tries), answering from then on.
            return index < 4 ? QList<QByteArray>{}
                             : QList<QByteArray>{FakeIcmpEchoFactory::EchoReplyTo(request)};
        });
        CLinkPing pinger(
            [&fake](const QString &host, const std::atomic<bool> &cancel) {
                return IcmpEchoPing(host, fake, Fast(), &cancel);
            },
            10);
        QObject receiver;
        int answered = 0;
        connect(&pinger, &CLinkPing::PingSucss, &receiver, [&answered] { ++answered; });
        pinger.AddHost("127.0.0.1");
        QTRY_COMPARE(answered, 1);
        QCOMPARE(fake.SentMessages().size(), 5);
        QCOMPARE(fake.OpenCount(), 2);
    }

    void pingerStopsPromptlyWhileAHostStaysSilent()
    {
        // Each try would wait an hour for an answer: a stop that sat it out
        // would hang here until the test's watchdog ends the run.
        FakeIcmpEchoFactory fake; // never answers
        {
            IcmpEchoPingOptions slow;
            slow.receiveTimeoutMs = 3600 * 1000;
            CLinkPing pinger(
                [&fake, slow](const QString &host, const std::atomic<bool> &cancel) {
                    return IcmpEchoPing(host, fake, slow, &cancel);
                },
                1000);
            pinger.AddHost("127.0.0.1");
            QTRY_VERIFY(!fake.SentMessages().isEmpty());
        }
        // The wait was cancelled, not sat out, and no further try was sent.
        QCOMPARE(fake.SentMessages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestIcmpEchoPing)
#include "tst_icmpechoping.moc"
