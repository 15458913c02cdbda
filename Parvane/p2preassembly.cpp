#include "p2preassembly.h"

#include "p2pmessages.h"

#include <QDebug>

bool P2PReassembly::Drain(const char *data, int len, int &consumed, const Dispatch &dispatch)
{
    consumed = 0;
    while (consumed < len) {
        const int r = IsFullMsgBlock(data + consumed, len - consumed);
        if (r == P2PFrame::Illegal) {
            qWarning() << "收到非法消息";
            return false;
        }
        if (r == P2PFrame::TooLong) {
            qWarning() << "接收到的消息长度越界.";
            return false;
        }
        if (r == P2PFrame::Incomplete)
            break;
        dispatch(data + consumed, r);
        consumed += r;
    }
    return true;
}

void P2PReassembly::Feed(const char *data, int len, const Dispatch &dispatch)
{
    if (data == nullptr || len <= 0)
        return;
    int consumed = 0;
    if (m_held.isEmpty()) {
        // The common case: whole messages straight from the read, no copy.
        if (!Drain(data, len, consumed, dispatch))
            return;
        if (consumed < len) {
            m_held.reserve(kP2PLinkBufferSize);
            m_held.append(data + consumed, len - consumed);
        }
        return;
    }
    if (m_held.size() + len > kP2PLinkBufferSize) {
        qWarning() << "接收到的消息长度越界.";
        m_held.clear();
        return;
    }
    m_held.append(data, len);
    // Dispatch reads the held bytes in place: nothing it calls touches this stream.
    if (!Drain(m_held.constData(), m_held.size(), consumed, dispatch)) {
        m_held.clear();
        return;
    }
    m_held.remove(0, consumed); // the rest moves to the front, in the same storage
}
