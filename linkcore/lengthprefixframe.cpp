#include "lengthprefixframe.h"

#include "BaseClass/bytereader.h"

#include <limits>

namespace {
// Appends must leave the buffer below QByteArray's size limit.
constexpr quint32 kHardFrameCap = quint32(std::numeric_limits<int>::max() / 2);
} // namespace

QByteArray LengthPrefixFrame::Build(const QByteArray &payload)
{
    const quint32 total = quint32(payload.size()) + kLengthFieldSize;
    ByteWriter frame{int(total)};
    frame.U32(0, total);
    frame.Bytes(kLengthFieldSize, payload);
    return frame.Data();
}

LengthPrefixFrame::LengthPrefixFrame(quint32 maxFrameLength)
{
    SetMaxFrameLength(maxFrameLength);
}

void LengthPrefixFrame::SetMaxFrameLength(quint32 maxFrameLength)
{
    m_maxFrameLength = qBound<quint32>(kLengthFieldSize + 1, maxFrameLength, kHardFrameCap);
}

void LengthPrefixFrame::Append(const QByteArray &bytes)
{
    Append(bytes.constData(), bytes.size());
}

void LengthPrefixFrame::Append(const char *bytes, int length)
{
    if (!bytes || length <= 0)
        return;
    if (m_readPos > 0) {
        // Only the unfinished tail of the last batch moves, once.
        if (m_readPos >= m_buffer.size())
            m_buffer.clear();
        else
            m_buffer.remove(0, m_readPos);
        m_readPos = 0;
    }
    m_buffer.append(bytes, length);
}

LengthPrefixFrame::Status LengthPrefixFrame::Next(QByteArray &payload)
{
    const int available = m_buffer.size() - m_readPos;
    if (available < kLengthFieldSize)
        return Status::NeedMore;
    const char *at = m_buffer.constData() + m_readPos;
    const quint32 total = ByteReader(at, available).U32(0);
    if (total <= quint32(kLengthFieldSize) || total > m_maxFrameLength) {
        m_lastBadLength = total;
        return Status::BadLength;
    }
    if (quint32(available) < total)
        return Status::NeedMore;
    payload = QByteArray(at + kLengthFieldSize, int(total) - kLengthFieldSize);
    m_readPos += int(total);
    if (m_readPos == m_buffer.size()) {
        m_buffer.clear();
        m_readPos = 0;
    }
    return Status::Frame;
}

void LengthPrefixFrame::Clear()
{
    m_buffer.clear();
    m_readPos = 0;
}
