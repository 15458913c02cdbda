#include "lengthprefixframe.h"

#include "BaseClass/bytereader.h"

#include <cstring>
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

void LengthPrefixFrame::ResetOwn()
{
    if (m_own.capacity() > kKeptCapacity) {
        m_own = QByteArray(); // a burst of large frames does not pin its memory
        return;
    }
    // A reserved capacity survives the resize: the next reads land in pages
    // that are already mapped.
    if (m_own.capacity() > 0)
        m_own.reserve(m_own.capacity());
    m_own.resize(0);
}

void LengthPrefixFrame::Append(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (Buffered() == 0) {
        // Nothing pending: the read itself becomes the buffer.
        m_shared = bytes;
        m_adopted = true;
        m_readPos = 0;
        ResetOwn();
        return;
    }
    Append(bytes.constData(), bytes.size());
}

void LengthPrefixFrame::Append(const char *bytes, int length)
{
    if (!bytes || length <= 0)
        return;
    const int pending = Buffered();
    if (m_adopted) {
        // Only the unfinished tail of the adopted read moves, once.
        ResetOwn();
        m_own.reserve(pending + length);
        m_own.append(m_shared.constData() + m_readPos, pending);
        m_shared = QByteArray();
        m_adopted = false;
    } else if (pending == 0) {
        ResetOwn();
    } else if (m_readPos > 0) {
        if (m_own.capacity() > 0)
            m_own.reserve(m_own.capacity());
        std::memmove(m_own.data(), m_own.constData() + m_readPos, size_t(pending));
        m_own.resize(pending);
    }
    m_readPos = 0;
    m_own.append(bytes, length);
}

LengthPrefixFrame::Status LengthPrefixFrame::Next(QByteArray &payload)
{
    View view;
    const Status status = Next(view);
    if (status == Status::Frame)
        payload = QByteArray(view.data, view.size);
    return status;
}

void LengthPrefixFrame::Clear()
{
    m_shared = QByteArray();
    m_adopted = false;
    m_readPos = 0;
    ResetOwn();
}
