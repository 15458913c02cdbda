#include "icmpechoping.h"

#include "icmpechosocket.h"
#include "linuxicmpechosocket.h"

#include "bytereader.h"
#include "monotick.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr quint8 kEchoReplyType = 0;
constexpr quint8 kEchoRequestType = 8;
constexpr int kCancelSliceMs = 100;

// The ping reports to standard output, not to the log.
void Out(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fflush(stdout);
}

bool Cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

void SleepCancellable(int ms, const std::atomic<bool> *cancel)
{
    QElapsedTimer timer;
    timer.start();
    while (!Cancelled(cancel) && timer.elapsed() < ms)
        QThread::msleep(ulong(qMin<qint64>(kCancelSliceMs, ms - timer.elapsed())));
}

} // namespace

quint16 IcmpEchoIdentifier()
{
    return quint16(quint32(getpid()) & 0xFFFF);
}

quint16 IcmpChecksum(const char *data, int length)
{
    // Summing little-endian words and storing the result little-endian gives
    // the same bytes as the network-order sum; an odd last byte is the low
    // byte of its word here, i.e. the first byte in network order.
    ByteReader words(data, length);
    quint32 sum = 0;
    int i = 0;
    for (; i + 1 < length; i += 2)
        sum += words.U16(i);
    if (i < length)
        sum += words.U8(i);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum & 0xFFFF);
}

QByteArray BuildIcmpEchoRequest(quint16 identifier, quint16 sequence, quint32 timeStamp)
{
    ICMP_ECHO_REQUEST request{};
    request.Type = kEchoRequestType;
    request.Code = 0;
    request.Checksum = 0;
    request.Identifier = identifier;
    request.Sequence = sequence;
    request.TimeStamp = timeStamp;
    request.Data = kIcmpEchoData;
    const QByteArray unsummed = RecordBytes(request);
    request.Checksum = IcmpChecksum(unsummed.constData(), unsummed.size());
    return RecordBytes(request);
}

bool IcmpEchoPing(const QString &address, IcmpEchoSocketFactory &factory, const IcmpEchoPingOptions &options,
                  const std::atomic<bool> *cancel)
{
    bool ok = false;
    const quint32 target = QHostAddress(address).toIPv4Address(&ok);
    if (!ok) {
        Out(QStringLiteral("Not an IPv4 address: %1").arg(address));
        return false;
    }
    QString error;
    std::unique_ptr<IcmpEchoSocket> socket = factory.Open(error);
    if (!socket) {
        Out(QStringLiteral("Create socket error (%1)").arg(error));
        return false;
    }

    const quint16 identifier = IcmpEchoIdentifier();
    bool answered = false;
    for (int attempt = 0; attempt < options.tries && !answered && !Cancelled(cancel); ++attempt) {
        const quint16 sequence = quint16(attempt);
        if (!socket->SendTo(BuildIcmpEchoRequest(identifier, sequence, MonoTick::Now()), target)) {
            Out(QStringLiteral("send to error"));
            break;
        }
        QElapsedTimer waited;
        waited.start();
        bool failed = false;
        while (!answered && !failed && !Cancelled(cancel)) {
            const qint64 left = options.receiveTimeoutMs - waited.elapsed();
            if (left <= 0) {
                Out(QStringLiteral("Replay from %1 :Timeout").arg(address));
                break;
            }
            QByteArray reply;
            quint32 source = 0;
            const int slice = int(cancel ? qMin<qint64>(left, kCancelSliceMs) : left);
            const IcmpEchoSocket::RecvStatus status = socket->Receive(reply, source, slice);
            if (status == IcmpEchoSocket::RecvStatus::Timeout) {
                if (!cancel || waited.elapsed() >= options.receiveTimeoutMs) {
                    Out(QStringLiteral("Replay from %1 :Timeout").arg(address));
                    break;
                }
                continue;
            }
            if (status == IcmpEchoSocket::RecvStatus::Error) {
                Out(QStringLiteral("recvfrom error!"));
                failed = true;
                break;
            }
            // Everything that is not the reply to this very try is skipped:
            // a raw socket also sees our own requests on loopback and the
            // replies of other processes' pings.
            ICMP_ECHO_REQUEST echo;
            if (!ByteReader(reply).Record(0, echo)) {
                Out(QStringLiteral("To less recv bytes!"));
                continue;
            }
            const quint8 type = echo.Type;
            const quint8 code = echo.Code;
            if (type != kEchoReplyType) {
                Out(QStringLiteral("Not ICMP respond type! (%1)").arg(type));
                continue;
            }
            if (echo.Identifier != identifier) {
                Out(QStringLiteral("Not valid id!"));
                continue;
            }
            if (echo.Sequence != sequence || source != target)
                continue;
            if (echo.Data != kIcmpEchoData) {
                Out(QStringLiteral(" sen %1 %2 rec %3 %4")
                        .arg(kIcmpEchoData)
                        .arg(int(sizeof(ICMP_ECHO_REQUEST)))
                        .arg(echo.Data)
                        .arg(reply.size()));
                continue;
            }
            Out(QStringLiteral(" data matched  package from %1 package code : %2 package type : %3")
                    .arg(QHostAddress(source).toString())
                    .arg(code)
                    .arg(type));
            answered = true;
        }
        if (failed)
            break;
    }
    SleepCancellable(options.closeDelayMs, cancel);
    return answered && !Cancelled(cancel);
}

bool IcmpEchoPing(const QString &address)
{
    LinuxIcmpEchoSocketFactory factory;
    return IcmpEchoPing(address, factory);
}
