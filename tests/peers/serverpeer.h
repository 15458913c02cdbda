#pragma once

#include "loopbackpeer.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class LeReader;
class LeWriter;

/**
 * @brief The head fields the message servers' heads begin with (18 bytes):
 * u8 enterprise, u32 command, u32 version, u8 encrypt flag, u32 result,
 * u32 sequence. A server's own fields follow.
 */
struct PeerHead
{
    static constexpr int kSize = 18;

    quint8 enterprise = 0;
    quint32 command = 0;
    quint32 version = 0;
    quint8 encrypt = 0;
    quint32 result = 0;
    quint32 sequence = 0;

    /** @brief Reads the 18 bytes at the reader's position into this head. */
    void Read(LeReader &in);
    /** @brief Writes the 18 bytes of an answer head (version 1). */
    static void Write(LeWriter &out, quint32 command, quint8 encrypt, quint32 result, quint32 sequence,
                      quint8 enterprise = 0xAA);
};

/**
 * @brief What the message-server peers share: the loopback listener, the
 * count of requests by command, connect requests refused on demand, echoes
 * left unanswered on demand, and the sequence of the answers.
 */
class ServerPeer : public QObject
{
    Q_OBJECT

public:
    bool Listen() { return m_peer.Listen(); }
    quint16 Port() const { return m_peer.Port(); }
    LoopbackPeer &Raw() { return m_peer; }

    /** @brief The next @p count connect requests are refused with the peer's usual result. */
    void RefuseConnects(int count) { RefuseConnects(count, m_defaultRefuseResult); }
    /** @brief The next @p count connect requests are answered with @p result. */
    void RefuseConnects(int count, quint32 result)
    {
        m_refusals = count;
        m_refuseResult = result;
    }
    /** @brief Echoes are received but not answered. */
    void SetEchoSilent(bool silent) { m_echoSilent = silent; }

    /** @brief Requests received so far with this command. */
    int CountOf(quint32 command) const { return int(m_commands.count(command)); }

signals:
    void requestReceived(quint32 command);

protected:
    /** @brief @p defaultRefuseResult: the result RefuseConnects(count) refuses with. */
    explicit ServerPeer(quint32 defaultRefuseResult, QObject *parent = nullptr);

    /** @brief One received payload; the handler calls Received() once it is recorded. */
    virtual void OnFrame(const QByteArray &payload) = 0;

    /** @brief True, with the refusal's @p result, while refusals are pending (each call takes one). */
    bool TakeRefusal(quint32 &result);
    bool EchoSilent() const { return m_echoSilent; }
    quint32 NextSequence() { return ++m_sequence; }
    void Received(quint32 command);

    LoopbackPeer m_peer;

private:
    QList<quint32> m_commands;
    quint32 m_defaultRefuseResult;
    int m_refusals = 0;
    quint32 m_refuseResult = 0;
    quint32 m_sequence = 0;
    bool m_echoSilent = false;
};
