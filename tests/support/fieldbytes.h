#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @brief A little-endian byte writer of the tests' own, so that expected
 * bytes are laid out from the field tables and not by the code under test.
 * Texts are bytes, cut at their field's width and zero-padded to it.
 */
class FieldBytes
{
public:
    FieldBytes &u8(quint8 v)
    {
        m_b.append(static_cast<char>(v));
        return *this;
    }
    FieldBytes &u16(quint16 v) { return u8(v & 0xFF).u8(v >> 8); }
    FieldBytes &u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    FieldBytes &zeros(int n)
    {
        m_b.append(QByteArray(n, '\0'));
        return *this;
    }
    /** @brief Text cut at @p width and zero-padded to it. */
    FieldBytes &text(const QByteArray &t, int width)
    {
        m_b.append(t.left(width));
        return zeros(width - qMin(width, t.size()));
    }
    FieldBytes &raw(const QByteArray &t)
    {
        m_b.append(t);
        return *this;
    }
    QByteArray bytes() const { return m_b; }
    operator QByteArray() const { return m_b; }

private:
    QByteArray m_b;
};
