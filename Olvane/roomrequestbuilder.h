#pragma once

#include "roomheader.h"

#include <QByteArray>
#include <QString>

#include <atomic>

/** @brief Where built chat-room messages go: the pump's send queue. */
class IRoomQueueSink
{
public:
    virtual ~IRoomQueueSink() = default;
    /** @brief Appends one queue item (prefix, head, body) to the send queue. */
    virtual void EnqueueRequest(const QByteArray &item) = 0;
};

/**
 * @brief Turns the client's chat-room requests into numbered wire messages.
 *
 * Holds the one sequence counter of the link. Thread-safe: requests arrive
 * on the client's thread while connect messages are built on the link
 * manager's thread, and both advance the same counter.
 */
class RoomRequestBuilder
{
public:
    explicit RoomRequestBuilder(IRoomQueueSink *sink = nullptr);

    /** @brief Sets the queue; with none, building fails but still uses up a number. */
    void SetSink(IRoomQueueSink *sink) { m_sink.store(sink); }

    /** @brief Advances the counter; a wrap to 0 advances once more. */
    quint32 NextSequence();
    /** @brief Test seam: the next numbered message carries @p last + 1. */
    void SetSequenceForTest(quint32 last) { m_sequence.store(last); }

    /** @brief True for the client ids that become a wire message here. */
    static bool IsWireRequest(quint32 clientId);

    /**
     * @brief Builds and queues the wire message of one client request (28-byte
     * head and body). False when the id is not a wire request, the body is
     * shorter than the fields it must hold, or a check refuses it.
     */
    bool HandleRequest(const QByteArray &request);

    /**
     * @brief Numbers, heads and queues one wire body for @p roomId. The client
     * sequence is not used. False with no body or no queue.
     */
    bool HandleMsgHead2RoomSever(quint32 clientSequence, quint32 msgType, quint32 version, quint32 bodyLength,
                                 const char *body, qint32 roomId);

    /** @brief Queues the echo (type 17, sequence 0, room 0) with the user values. */
    bool BuildOlvaneEcho(const QString &userId, quint32 extraValue2, quint32 onlineStatus, quint32 headPic,
                         quint32 extraValue1);

    /** @brief Queues the connect message (type 1) of one room record. */
    bool BuildRoomConnect(const _ROOMLINK_ &room, const QString &userId);

    /** @brief Builds one queue item without queuing it. */
    static QByteArray MakeQueueItem(quint32 sequence, quint32 msgType, quint32 version, const char *body,
                                    quint32 bodyLength, qint32 roomId);

private:
    bool Enqueue(const QByteArray &item);

    std::atomic<IRoomQueueSink *> m_sink;
    std::atomic<quint32> m_sequence{0};
};
