#include "bytereader.h"

#include "utility.h"

QByteArray ByteReader::Bytes(int offset, int length)
{
    if (!Take(offset, length))
        return QByteArray();
    return QByteArray(m_data + offset, length);
}

QByteArray ByteReader::Rest(int offset)
{
    if (!Take(offset, 0))
        return QByteArray();
    return QByteArray(m_data + offset, m_size - offset);
}

QByteArray ByteReader::FieldBytes(int offset, int width)
{
    if (!Take(offset, width))
        return QByteArray();
    const void *zero = std::memchr(m_data + offset, 0, size_t(width));
    const int length = zero ? int(static_cast<const char *>(zero) - (m_data + offset)) : width;
    return QByteArray(m_data + offset, length);
}

QString ByteReader::Utf8Field(int offset, int width)
{
    return QString::fromUtf8(FieldBytes(offset, width));
}

QString ByteReader::GbkField(int offset, int width)
{
    return Utility::FromGbk(FieldBytes(offset, width));
}

ByteWriter::ByteWriter(int size) : m_bytes(qMax(size, 0), '\0') {}

bool ByteWriter::Fits(int offset, int length)
{
    if (offset >= 0 && length >= 0 && qint64(offset) + length <= m_bytes.size())
        return true;
    m_ok = false;
    return false;
}

bool ByteWriter::Bytes(int offset, const QByteArray &bytes)
{
    if (!Fits(offset, bytes.size()))
        return false;
    std::memcpy(m_bytes.data() + offset, bytes.constData(), size_t(bytes.size()));
    return true;
}

bool ByteWriter::Field(int offset, int width, const QByteArray &text)
{
    if (!Fits(offset, width) || text.size() > width) {
        m_ok = false;
        return false;
    }
    std::memset(m_bytes.data() + offset, 0, size_t(width));
    std::memcpy(m_bytes.data() + offset, text.constData(), size_t(text.size()));
    return true;
}

bool ByteWriter::TerminatedField(int offset, int width, const QByteArray &text)
{
    if (text.size() >= width) {
        m_ok = false;
        return false;
    }
    return Field(offset, width, text);
}
