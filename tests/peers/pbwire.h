#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QtGlobal>

/**
 * @brief The peers' own protocol-buffer wire writer and reader, field by
 * field (varints and length-delimited fields only, which is all the room
 * servers' messages use). Independent of the generated classes, so that a
 * schema mistake on the client's side shows up in a test.
 */
class PbWriter
{
public:
    PbWriter &varint(int field, quint64 value)
    {
        raw(quint64(field) << 3);
        return raw(value);
    }
    PbWriter &bytes(int field, const QByteArray &value)
    {
        raw((quint64(field) << 3) | 2);
        raw(quint64(value.size()));
        m_bytes.append(value);
        return *this;
    }
    const QByteArray &data() const { return m_bytes; }

private:
    PbWriter &raw(quint64 v)
    {
        do {
            quint8 b = quint8(v & 0x7F);
            v >>= 7;
            if (v)
                b |= 0x80;
            m_bytes.append(char(b));
        } while (v);
        return *this;
    }
    QByteArray m_bytes;
};

/** @brief Reads every field of a message: numbers of varint fields, bytes of delimited ones. */
class PbReader
{
public:
    explicit PbReader(const QByteArray &bytes)
    {
        int pos = 0;
        while (pos < bytes.size()) {
            quint64 key = 0;
            if (!Varint(bytes, pos, key)) {
                m_ok = false;
                return;
            }
            const int field = int(key >> 3);
            const int type = int(key & 7);
            if (type == 0) {
                quint64 v = 0;
                if (!Varint(bytes, pos, v)) {
                    m_ok = false;
                    return;
                }
                m_numbers[field].append(v);
            } else if (type == 2) {
                quint64 n = 0;
                if (!Varint(bytes, pos, n) || n > quint64(bytes.size() - pos)) {
                    m_ok = false;
                    return;
                }
                m_bytes[field].append(bytes.mid(pos, int(n)));
                pos += int(n);
            } else {
                m_ok = false;
                return;
            }
        }
    }
    bool ok() const { return m_ok; }
    bool has(int field) const { return m_numbers.contains(field) || m_bytes.contains(field); }
    quint64 number(int field) const { return m_numbers.value(field).value(0); }
    QByteArray text(int field) const { return m_bytes.value(field).value(0); }
    QList<QByteArray> texts(int field) const { return m_bytes.value(field); }

private:
    static bool Varint(const QByteArray &b, int &pos, quint64 &v)
    {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= b.size())
                return false;
            const quint8 c = quint8(b.at(pos++));
            v |= quint64(c & 0x7F) << shift;
            if (!(c & 0x80))
                return true;
        }
        return false;
    }
    QMap<int, QList<quint64>> m_numbers;
    QMap<int, QList<QByteArray>> m_bytes;
    bool m_ok = true;
};
