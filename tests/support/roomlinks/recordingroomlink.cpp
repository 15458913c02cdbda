/*
 * Plays the link's side of a conversation: requests and settings are stored under one mutex for
 * the test to read back, and messages go out through the callback given to RegisterMsgFilter. Each
 * way of delivering ends in Call(), on the caller's thread, a short-lived one or the flood thread.
 * The factories wrap such a link in the adapter the handler expects and leave the test a plain
 * pointer to it.
 */
#include "recordingroomlink.h"

#include "lewriter.h"

#include "BaseClass/bytereader.h"

QByteArray RoomAnswer(quint32 msgId, quint32 seq, const QByteArray &body)
{
    // The head takes 1+4+1+4+4+4+4 = 22 bytes, and both length fields hold the body size without
    // the head: a 3-byte body gives 3 and 3 in a message of 25 bytes.
    LeWriter w;
    w.u8(0xAA)
        .u32(msgId)
        .u8(0)
        .u32(0)
        .u32(seq)
        .u32(quint32(body.size()))
        .u32(quint32(body.size()))
        .bytes(body);
    return w.data();
}

RecordingRoomLink::~RecordingRoomLink()
{
    // The flood thread uses this object's members, and destroying a std::thread that is still
    // joinable ends the process.
    StopFlood();
}

void RecordingRoomLink::SetUserZqId(const QString &userId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userId = userId;
}

bool RecordingRoomLink::IEntryObjMsgHandler(const QByteArray &message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.append(RoomMessageView{message});
    return true;
}

void RecordingRoomLink::SetSeverIPAndPort(const QString &address, int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_address = address;
    m_port = port;
}

void RecordingRoomLink::RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_context = context;
    m_callback = callback;
}

void RecordingRoomLink::Call(quint32 seq, const QByteArray &message)
{
    void *context;
    PFN_ROOMLINK_CALLBACK callback;
    {
        // Only the copying is done under the lock. The callback runs without it, so it may call
        // back into this link, for instance to hand in a request, without deadlocking on the
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        context = m_context;
        callback = m_callback;
    }
    if (callback)
        callback(context, seq, message);
}

void RecordingRoomLink::Deliver(quint32 seq, const QByteArray &message)
{
    Call(seq, message);
}

void RecordingRoomLink::DeliverFromThread(const QList<QPair<quint32, QByteArray>> &messages)
{
    std::thread sender([this, messages]() {
        for (const auto &m : messages)
            Call(m.first, m.second);
    });
    // The caller blocks here until the last callback has returned, so a callback must not wait for
    // the calling thread.
    sender.join();
}

void RecordingRoomLink::StartFlood(quint32 seq, const QByteArray &message)
{
    // Assigning to a thread that is still joinable would end the process, so an earlier flood is
    // joined first. The flag is then set before the new thread starts, or its loop could end at
    // once. The count runs on across floods.
    StopFlood();
    m_flooding = true;
    m_flood = std::thread([this, seq, message]() {
        while (m_flooding.load()) {
            Call(seq, message);
            ++m_floodCount;
        }
    });
}

void RecordingRoomLink::StopFlood()
{
    // The flag is cleared before the join, since the loop ends only on seeing it. Must not be
    // called from within the flood's own callback, as a thread cannot join itself.
    m_flooding = false;
    if (m_flood.joinable())
        m_flood.join();
}

QList<RoomMessageView> RecordingRoomLink::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QString RecordingRoomLink::UserId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userId;
}

QString RecordingRoomLink::Address() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_address;
}

int RecordingRoomLink::Port() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_port;
}

bool RecordingRoomLink::HasCallback() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback != nullptr;
}

TarnelLinkFactory RecordingTarnelLink::Factory(RecordingTarnelLink **created)
{
    return [created]() -> std::unique_ptr<ITarnelLinkPort> {
        auto link = std::make_unique<RecordingTarnelLink>();
        // Written when the factory runs, not when it is made, so the variable behind created must
        // still exist then. The adapter owns the link; the pointer is good only as long as the
        // link lives.
        if (created)
            *created = link.get();
        return std::make_unique<TarnelLinkAdapter<RecordingTarnelLink>>(std::move(link));
    };
}

BrimleLinkFactory RecordingBrimleLink::Factory(RecordingBrimleLink **created)
{
    return [created]() -> std::unique_ptr<IBrimleLinkPort> {
        auto link = std::make_unique<RecordingBrimleLink>();
        if (created)
            *created = link.get();
        return std::make_unique<BrimleLinkAdapter<RecordingBrimleLink>>(std::move(link));
    };
}

bool RecordingBrimleLink::HandleRoomConnect(const _BRIMLE_INFO_ &info)
{
    m_connects.append(RecordBytes(info));
    return true;
}
