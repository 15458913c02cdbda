#pragma once

#include "lereader.h"

#include <QByteArray>
#include <QList>

#include <mutex>

/**
 * @brief Records what a room link (BrimleDll, TarnelDll) delivers through its
 * reply callback, from whatever thread it calls back on. The recorder is the
 * callback's context: `link.RegisterMsgFilter(&rec, &RoomLinkRecorder::Record)`.
 * Header-only; reads the 22-byte head with the peers' own reader.
 */
class RoomLinkRecorder
{
public:
    struct Delivery
    {
        unsigned int seq = 0;
        QByteArray bytes;
        quint32 MsgId() const { return LeReader(bytes, 1).u32(); }
        quint32 MsgLen() const { return LeReader(bytes, 14).u32(); }
        quint32 BodyLen() const { return LeReader(bytes, 18).u32(); }
        QByteArray Body() const { return bytes.mid(22); }
    };

    static void Record(void *context, unsigned int seq, const QByteArray &message)
    {
        auto *self = static_cast<RoomLinkRecorder *>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_got.append({seq, message});
    }

    QList<Delivery> All() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_got;
    }
    int Count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_got.size();
    }
    QList<Delivery> WithMsgId(quint32 id) const
    {
        QList<Delivery> out;
        for (const Delivery &d : All())
            if (d.MsgId() == id)
                out << d;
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
