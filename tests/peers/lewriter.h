#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/**
 * @brief The peers' own little-endian byte writer. Fields are appended one by
 * one exactly as a table lists them.
 */
class LeWriter
{
public:
    LeWriter &u8(quint8 v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    LeWriter &u16(quint16 v)
    {
        for (int i = 0; i < 2; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    LeWriter &u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    LeWriter &u64(quint64 v)
    {
        for (int i = 0; i < 8; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    LeWriter &i32(qint32 v) { return u32(quint32(v)); }
    LeWriter &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    /** @brief A fixed-width text field: the UTF-8 bytes cut to @p width, zero-padded. */
    LeWriter &text(const QString &s, int width)
    {
        QByteArray b = s.toUtf8().left(width);
        b.append(QByteArray(width - b.size(), '\0'));
        m_bytes.append(b);
        return *this;
    }
    LeWriter &zeros(int n)
    {
        m_bytes.append(QByteArray(n, '\0'));
        return *this;
    }

    const QByteArray &data() const { return m_bytes; }
    int size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};
