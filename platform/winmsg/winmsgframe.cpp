/*
 * Puts a length field in front of outgoing payloads and cuts an arriving byte stream back into
 * payloads, keeping an incomplete frame buffered until later bytes finish it.
 */
#include "winmsgframe.h"

#include "BaseClass/bytereader.h"

QByteArray WinMsgFrame::Encode(const QByteArray &payload)
{
    if (quint32(payload.size()) > kMaxPayload)
        return QByteArray();
    ByteWriter out(kLengthSize + payload.size());
    out.U32(0, quint32(payload.size()));
    out.Bytes(kLengthSize, payload);
    return out.Data();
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
    const quint32 n = ByteReader(m_buffer).U32(0);
    if (n > kMaxPayload) {
        m_broken = true;
        m_badLength = n;
        m_buffer.clear();
        return false;
    }
    // With 14 bytes buffered and n = 12, only 10 payload bytes are there, so the buffer stays
    // untouched until Append() brings the rest.
    if (quint32(m_buffer.size() - kLengthSize) < n)
        return false;
    *payload = m_buffer.mid(kLengthSize, int(n));
    m_buffer.remove(0, kLengthSize + int(n));
    return true;
}
