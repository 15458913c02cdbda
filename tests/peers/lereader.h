#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief The peers' own little-endian reader, bounded by the bytes present:
 * reading past the end yields zeros and sets ok() to false.
 */
class LeReader
{
public:
    explicit LeReader(const QByteArray &bytes, int offset = 0) : m_bytes(bytes), m_pos(offset) {}

    quint8 u8() { return quint8(take(1)); }
    quint16 u16() { return quint16(take(2)); }
    quint32 u32() { return quint32(take(4)); }
    quint64 u64() { return take(8); }
    qint32 i32() { return qint32(u32()); }
    QByteArray bytes(int n)
    {
        if (n < 0 || m_pos + n > m_bytes.size()) {
            m_ok = false;
            m_pos = m_bytes.size();
            return QByteArray();
        }
        const QByteArray b = m_bytes.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    /** @brief A fixed-width text field: up to the first zero, never past @p width. */
    QByteArray text(int width)
    {
        const QByteArray b = bytes(width);
        const int zero = b.indexOf('\0');
        return zero < 0 ? b : b.left(zero);
    }
    void skip(int n) { bytes(n); }

    bool ok() const { return m_ok; }
    int pos() const { return m_pos; }
    int remaining() const { return m_bytes.size() - m_pos; }

private:
    quint64 take(int n)
    {
        if (m_pos + n > m_bytes.size()) {
            m_ok = false;
            m_pos = m_bytes.size();
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v |= quint64(quint8(m_bytes.at(m_pos + i))) << (8 * i);
        m_pos += n;
        return v;
    }

    QByteArray m_bytes;
    int m_pos;
    bool m_ok = true;
};
