#pragma once

#include "lereader.h"

#include <QByteArray>
#include <QList>

#include <mutex>

class IMChatSch;

/**
 * @brief Records what a room link delivers through its room callback, from
 * whatever thread the link calls back on. The recorder is itself the
 * callback's context: `link.SetCallBack(rec.Context(), &RoomCallbackRecorder::Record)`.
 * Header-only, so that a test needs no more than the include path.
 */
class RoomCallbackRecorder
{
public:
    struct Delivery
    {
        unsigned code;
        int key;
        QByteArray bytes;
    };

    IMChatSch *Context() { return reinterpret_cast<IMChatSch *>(this); }
    static void Record(IMChatSch *context, unsigned int code, int key, QByteArray bytes)
    {
        auto *self = reinterpret_cast<RoomCallbackRecorder *>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_got.append({code, key, bytes});
    }

    QList<Delivery> All() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_got;
    }

    /** @brief The deliveries whose client head carries @p msgId (the u32 at offset 7). */
    QList<Delivery> WithMsgId(quint32 msgId) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<Delivery> out;
        for (const Delivery &d : m_got) {
            LeReader head(d.bytes, 7);
            const quint32 id = head.u32();
            if (head.ok() && id == msgId)
                out << d;
        }
        return out;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_got.clear();
    }

private:
    mutable std::mutex m_mutex;
    QList<Delivery> m_got;
};
