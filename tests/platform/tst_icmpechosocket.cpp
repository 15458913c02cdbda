// The real ICMP layer, only against 127.0.0.1. Skipped when the process may
// open neither a raw nor a datagram ICMP socket.
#include "fakeicmpechosocket.h"
#include "linuxicmpechosocket.h"

#include <QtTest>

#include <unistd.h>

namespace {

constexpr quint32 kLoopback = 0x7F000001;

// An echo request written field by field: type 8, code 0, checksum,
// identifier and sequence (little-endian), then the payload.
QByteArray EchoRequest(quint16 identifier, quint16 sequence, const QByteArray &payload)
{
    QByteArray m;
    m.append(char(8));
    m.append(char(0));
    m.append(2, '\0');
    m.append(char(identifier & 0xFF));
    m.append(char(identifier >> 8));
    m.append(char(sequence & 0xFF));
    m.append(char(sequence >> 8));
    m.append(payload);
    quint32 sum = 0;
    for (int i = 0; i < m.size(); i += 2) {
        const quint32 high = quint8(m.at(i));
        const quint32 low = i + 1 < m.size() ? quint8(m.at(i + 1)) : 0;
        sum += (high << 8) | low;
    }
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    const quint16 checksum = quint16(~sum);
    m[2] = char(checksum >> 8);
    m[3] = char(checksum & 0xFF);
    return m;
}

} // namespace

class TestIcmpEchoSocket : public QObject
{
    Q_OBJECT

private slots:
    void echoOnLoopback_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("raw") << int(LinuxIcmpEchoSocket::Kind::Raw);
        QTest::newRow("datagram") << int(LinuxIcmpEchoSocket::Kind::Datagram);
    }
    void echoOnLoopback()
    {
        QFETCH(int, kind);
        QString error;
        auto socket = LinuxIcmpEchoSocket::Open(LinuxIcmpEchoSocket::Kind(kind), error);
        if (!socket)
            QSKIP(
                qPrintable(QStringLiteral("this kind of ICMP socket is not permitted here: %1").arg(error)));

        const quint16 identifier = quint16(getpid() & 0xFFFF);
        const QByteArray payload = QByteArray("\x01\x02\x03\x04\x45", 5);
        QVERIFY(socket->SendTo(EchoRequest(identifier, 3, payload), kLoopback));

        // A raw socket also sees the request itself and other pings; look for our reply.
        QElapsedTimer timer;
        timer.start();
        bool found = false;
        while (!found && timer.elapsed() < 3000) {
            QByteArray message;
            quint32 source = 0;
            const auto status = socket->Receive(message, source, 500);
            QVERIFY(status != IcmpEchoSocket::RecvStatus::Error);
            if (status != IcmpEchoSocket::RecvStatus::Message || message.size() < 8)
                continue;
            const quint16 id = quint16(quint8(message.at(4)) | (quint8(message.at(5)) << 8));
            const quint16 seq = quint16(quint8(message.at(6)) | (quint8(message.at(7)) << 8));
            if (quint8(message.at(0)) != 0 || id != identifier || seq != 3)
                continue;
            QCOMPARE(source, kLoopback);
            QCOMPARE(message.mid(8), payload);
            found = true;
        }
        QVERIFY2(found, "no echo reply from 127.0.0.1");
    }

    void openPicksAPermittedKind()
    {
        QString error;
        auto socket = LinuxIcmpEchoSocket::Open(error);
        if (!socket)
            QSKIP(qPrintable(QStringLiteral("no ICMP socket is permitted here: %1").arg(error)));
        QString rawError;
        const bool rawPermitted =
            LinuxIcmpEchoSocket::Open(LinuxIcmpEchoSocket::Kind::Raw, rawError) != nullptr;
        QCOMPARE(socket->GetKind() == LinuxIcmpEchoSocket::Kind::Raw, rawPermitted);
    }

    void silenceTimesOut()
    {
        QString error;
        auto socket = LinuxIcmpEchoSocket::Open(LinuxIcmpEchoSocket::Kind::Datagram, error);
        if (!socket)
            QSKIP(qPrintable(QStringLiteral("datagram ICMP sockets are not permitted here: %1").arg(error)));
        // A datagram socket sees only replies to its own requests: none sent, none seen.
        QByteArray message;
        quint32 source = 0;
        QCOMPARE(socket->Receive(message, source, 50), IcmpEchoSocket::RecvStatus::Timeout);
    }

    void fakeRecordsAndAnswersAsScripted()
    {
        FakeIcmpEchoFactory fake;
        fake.SetResponder([](const QByteArray &request, quint32, int index) {
            return index == 0 ? QList<QByteArray>{FakeIcmpEchoFactory::EchoReplyTo(request, 0x1234)}
                              : QList<QByteArray>{};
        });
        QString error;
        auto socket = fake.Open(error);
        QVERIFY(socket);
        const QByteArray request = EchoRequest(7, 1, "x");
        QVERIFY(socket->SendTo(request, kLoopback));
        QByteArray reply;
        quint32 source = 0;
        QCOMPARE(socket->Receive(reply, source, 10), IcmpEchoSocket::RecvStatus::Message);
        QCOMPARE(source, kLoopback);
        QCOMPARE(reply, QByteArray::fromHex("0000") + reply.mid(2, 2) + QByteArray::fromHex("3412") +
                            request.mid(6));
        // The reply's checksum is valid: summing with it gives 0xFFFF (complement 0).
        quint32 sum = 0;
        for (int i = 0; i < reply.size(); i += 2)
            sum += (quint32(quint8(reply.at(i))) << 8) | (i + 1 < reply.size() ? quint8(reply.at(i + 1)) : 0);
        while (sum >> 16)
            sum = (sum & 0xFFFF) + (sum >> 16);
        QCOMPARE(sum, 0xFFFFu);
        QCOMPARE(socket->Receive(reply, source, 10), IcmpEchoSocket::RecvStatus::Timeout);
        QCOMPARE(fake.SentMessages().size(), 1);
        QCOMPARE(fake.SentMessages().first().message, request);
    }
};

QTEST_GUILESS_MAIN(TestIcmpEchoSocket)
#include "tst_icmpechosocket.moc"
