#include "fakeicmpechosocket.h"

#include "BaseClass/bytereader.h"

#include <QMutexLocker>
#include <QtEndian>
#include <QThread>

struct FakeIcmpEchoFactory::State
{
    mutable QMutex mutex;
    Responder responder;
    bool openFails = false;
    bool sendFails = false;
    bool receiveFails = false;
    int opened = 0;
    QList<Sent> sent;
};

class FakeIcmpEchoFactory::Socket : public IcmpEchoSocket
{
public:
    explicit Socket(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool SendTo(const QByteArray &message, quint32 ipv4Address) override
    {
        Responder responder;
        int index;
        {
            QMutexLocker lock(&m_state->mutex);
            if (m_state->sendFails)
                return false;
            index = m_state->sent.size();
            m_state->sent.append({message, ipv4Address});
            responder = m_state->responder;
        }
        if (responder) {
            for (const QByteArray &reply : responder(message, ipv4Address, index))
                m_queue.append({reply, ipv4Address});
        }
        return true;
    }

    RecvStatus Receive(QByteArray &message, quint32 &source, int timeoutMs) override
    {
        {
            QMutexLocker lock(&m_state->mutex);
            if (m_state->receiveFails)
                return RecvStatus::Error;
        }
        if (m_queue.isEmpty()) {
            // Waits as a real socket would, so callers' time-outs behave alike.
            QThread::msleep(ulong(qMax(0, timeoutMs)));
            return RecvStatus::Timeout;
        }
        const Sent next = m_queue.takeFirst();
        message = next.message;
        source = next.address;
        return RecvStatus::Message;
    }

private:
    std::shared_ptr<State> m_state;
    QList<Sent> m_queue;
};

FakeIcmpEchoFactory::FakeIcmpEchoFactory() : m_state(std::make_shared<State>()) {}

void FakeIcmpEchoFactory::SetResponder(Responder responder)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->responder = std::move(responder);
}

void FakeIcmpEchoFactory::SetOpenFails(bool fails)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->openFails = fails;
}

void FakeIcmpEchoFactory::SetSendFails(bool fails)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->sendFails = fails;
}

void FakeIcmpEchoFactory::SetReceiveFails(bool fails)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->receiveFails = fails;
}

QList<FakeIcmpEchoFactory::Sent> FakeIcmpEchoFactory::SentMessages() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->sent;
}

int FakeIcmpEchoFactory::OpenCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->opened;
}

std::unique_ptr<IcmpEchoSocket> FakeIcmpEchoFactory::Open(QString &error)
{
    QMutexLocker lock(&m_state->mutex);
    if (m_state->openFails) {
        error = QStringLiteral("fake: opening is not permitted");
        return nullptr;
    }
    ++m_state->opened;
    return std::make_unique<Socket>(m_state);
}

QByteArray FakeIcmpEchoFactory::EchoReplyTo(const QByteArray &request, int identifier)
{
    if (request.size() < 8)
        return request;
    ByteWriter reply(request.size());
    reply.Bytes(0, request);
    reply.U8(0, 0); // echo reply
    reply.U8(1, 0);
    reply.U16(2, 0);
    if (identifier >= 0)
        reply.U16(4, quint16(identifier));
    // Internet checksum: one's complement sum of the 16-bit words in network
    // order, an odd last byte taken as the high byte of a word. Summed here
    // in network order on purpose, unlike the pinger, so that the two sums
    // check each other.
    const QByteArray padded = reply.Data() + QByteArray(reply.Size() % 2, '\0');
    quint32 sum = 0;
    for (int i = 0; i < padded.size(); i += 2)
        sum += qFromBigEndian<quint16>(padded.constData() + i);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    QByteArray checksum(2, '\0');
    qToBigEndian<quint16>(quint16(~sum), checksum.data());
    reply.Bytes(2, checksum);
    return reply.Data();
}
