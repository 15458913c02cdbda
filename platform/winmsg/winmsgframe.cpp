#include "winmsgframe.h"

QByteArray WinMsgFrame::Encode(const QByteArray &payload)
{
    if (quint32(payload.size()) > kMaxPayload)
        return QByteArray();
    const quint32 n = quint32(payload.size());
    QByteArray out;
    out.reserve(kLengthSize + payload.size());
    for (int i = 0; i < kLengthSize; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
    out.append(payload);
    return out;
}

void WinMsgFrame::Append(const QByteArray &bytes)
{
    if (!m_broken)
        m_buffer.append(bytes);
}

bool WinMsgFrame::Next(QByteArray *payload)
{
    if (m_broken || m_buffer.size() < kLengthSize)
        return false;
    quint32 n = 0;
    for (int i = 0; i < kLengthSize; ++i)
        n |= quint32(quint8(m_buffer.at(i))) << (8 * i);
    if (n > kMaxPayload) {
        m_broken = true;
        m_badLength = n;
        m_buffer.clear();
        return false;
    }
    if (quint32(m_buffer.size() - kLengthSize) < n)
        return false;
    *payload = m_buffer.mid(kLengthSize, int(n));
    m_buffer.remove(0, kLengthSize + int(n));
    return true;
}
