#pragma once

#include "lereader.h"

#include "cbasedll.h"
#include "core/izqclientmsgentry.h"
#include "core/roomlinkport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

/** @brief A room message of 22-byte head and body, read with the peers' own reader. */
struct RoomMessageView
{
    QByteArray bytes;
    quint8 EnterpriseId() const { return LeReader(bytes, 0).u8(); }
    quint32 MsgId() const { return LeReader(bytes, 1).u32(); }
    quint8 Flag() const { return LeReader(bytes, 5).u8(); }
    quint32 ClientType() const { return LeReader(bytes, 6).u32(); }
    quint32 SeqId() const { return LeReader(bytes, 10).u32(); }
    quint32 MsgLen() const { return LeReader(bytes, 14).u32(); }
    quint32 BodyLen() const { return LeReader(bytes, 18).u32(); }
    QByteArray Body() const { return bytes.mid(22); }
};

/** @brief An answer or notice as a room link delivers it: the 22-byte head written field by field, then @p
 * body. */
QByteArray RoomAnswer(quint32 msgId, quint32 seq, const QByteArray &body);

/**
 * @brief A room link behind CBaseDll that records every request handed to it
 * and delivers answers and notices through the registered callback, with
 * sequence numbers the test chooses: on the calling thread (as the room-list
 * link does) or from a thread of its own (as the Brimle link does).
 */
class RecordingRoomLink : public CBaseDll
{
public:
    RecordingRoomLink() = default;
    /** @brief Stops a running flood first, as a link stops its threads. */
    virtual ~RecordingRoomLink();

    void SetUserZqId(const QString &userId) override;
    bool IEntryObjMsgHandler(const QByteArray &message) override;
    void SetSeverIPAndPort(const QString &address, int port) override;
    void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback);

    /** @brief Delivers @p message under @p seq on the calling thread. */
    void Deliver(quint32 seq, const QByteArray &message);
    /** @brief Delivers each (seq, message) in order from a thread of its own; returns when all are out. */
    void DeliverFromThread(const QList<QPair<quint32, QByteArray>> &messages);
    /** @brief Delivers @p message under @p seq again and again from a thread of its own until StopFlood(). */
    void StartFlood(quint32 seq, const QByteArray &message);
    void StopFlood();
    int FloodCount() const { return m_floodCount.load(); }

    QList<RoomMessageView> Requests() const;
    QString UserId() const;
    QString Address() const;
    int Port() const;
    bool HasCallback() const;

private:
    void Call(quint32 seq, const QByteArray &message);

    mutable std::mutex m_mutex;
    QList<RoomMessageView> m_requests;
    QString m_userId;
    QString m_address;
    int m_port = 0;
    void *m_context = nullptr;
    PFN_ROOMLINK_CALLBACK m_callback = nullptr;
    std::thread m_flood;
    std::atomic<bool> m_flooding{false};
    std::atomic<int> m_floodCount{0};
};

/** @brief The room-list stand-in: also records ConnectTcp. */
class RecordingTarnelLink : public RecordingRoomLink
{
public:
    /** @brief A factory for TarnelMsgHandle that creates one link and reports it in @p created. */
    static TarnelLinkFactory Factory(RecordingTarnelLink **created);

    void ConnectTcp() { ++m_connects; }
    int ConnectCount() const { return m_connects; }

private:
    int m_connects = 0;
};

/** @brief The Brimle stand-in: also records the room connect. */
class RecordingBrimleLink : public RecordingRoomLink
{
public:
    /** @brief A factory for BrimleMsgHandle that creates one link and reports it in @p created. */
    static BrimleLinkFactory Factory(RecordingBrimleLink **created);

    bool HandleRoomConnect(const _BRIMLE_INFO_ &info);
    QList<QByteArray> RoomConnects() const { return m_connects; }

private:
    QList<QByteArray> m_connects; // each record's bytes
};

/**
 * @brief Stands for the main-client window link: records every framed
 * message that the client-link sender hands it. While it exists it is the
 * process-wide entry.
 */
class RecordingClientEntry : public IZqClientMsgEntry
{
public:
    struct Sent
    {
        unsigned int module = 0;
        quint32 msgId = 0;
        QByteArray message;
    };

    RecordingClientEntry() = default;
    ~RecordingClientEntry() override = default;

    void IEntryObjMsg2Handler(unsigned int module, QByteArray message, quint32 msgId) override
    {
        m_sent.append(Sent{module, msgId, message});
    }
    QList<Sent> SentMessages() const { return m_sent; }
    void Clear() { m_sent.clear(); }

private:
    QList<Sent> m_sent;
};
