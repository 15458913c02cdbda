/*
 * Collects callback deliveries in a list under one mutex and hands out copies, so a test can go
 * through a result while further deliveries arrive on another thread.
 */
#include "roomcallbackrecorder.h"

#include "lereader.h"

void RoomCallbackRecorder::Record(IMChatSch* context, unsigned int code, int key, QByteArray bytes)
{
    auto* self = reinterpret_cast<RoomCallbackRecorder*>(context);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_got.append({code, key, bytes});
}

QList<RoomCallbackRecorder::Delivery> RoomCallbackRecorder::All() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_got;
}

QList<RoomCallbackRecorder::Delivery> RoomCallbackRecorder::WithMsgId(quint32 msgId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<Delivery> out;
    for (const Delivery& d : m_got) {
        LeReader head(d.bytes, 7);
        const quint32 id = head.u32();
        // ok() must hold before the id counts, so a delivery whose id could not be read never
        // matches.
        if (head.ok() && id == msgId)
            out << d;
    }
    return out;
}

void RoomCallbackRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_got.clear();
}
