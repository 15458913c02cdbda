#pragma once

#include "iimmsg.h"

#include <QByteArray>
#include <QList>

#include <mutex>

/**
 * @brief Records what a room link delivers through its room callback, from
 * whatever thread the link calls back on. The recorder is itself the
 * callback's context: `link.SetCallBack(rec.Context(), &RoomCallbackRecorder::Record)`.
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

    IMChatSch* Context() { return reinterpret_cast<IMChatSch*>(this); }
    static void Record(IMChatSch* context, unsigned int code, int key, QByteArray bytes);

    QList<Delivery> All() const;
    /** @brief The deliveries whose client head carries @p msgId (the u32 at offset 7). */
    QList<Delivery> WithMsgId(quint32 msgId) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    QList<Delivery> m_got;
};
