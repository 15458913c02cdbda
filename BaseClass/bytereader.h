#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <optional>
#include <type_traits>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "wire records are read and written in host order");

/**
 * @brief Bounded little-endian reads of outside bytes (a socket, a window
 * message, a file, a database blob).
 *
 * Every read names its offset. A read that does not lie wholly inside the
 * bytes yields zero (or an empty text) and marks the reader failed, so a
 * parser can read all its fields and check Ok() once. The reader shares the
 * bytes by implicit sharing; the raw-pointer constructor does not copy, so
 * the caller keeps that buffer alive while the reader is used.
 */
class ByteReader
{
public:
    // The constructors and the bound checks are inline: link receive paths
    // make a reader for every frame, and a call into the shared library per
    // check costs more than the check.
    explicit ByteReader(const QByteArray &bytes)
        : m_hold(bytes), m_data(m_hold->constData()), m_size(m_hold->size())
    {
    }
    ByteReader(const char *data, int size) : m_data(data), m_size(data && size > 0 ? size : 0) {}

    int Size() const { return m_size; }
    /** @brief False once any read went past the end (or started before 0). */
    bool Ok() const { return m_ok; }
    /** @brief True when [offset, offset + length) lies inside the bytes; never marks failure. */
    bool Has(int offset, int length) const
    {
        // Compared in 64 bits so that offset + length cannot wrap.
        return offset >= 0 && length >= 0 && qint64(offset) + length <= m_size;
    }

    quint8 U8(int offset) { return Int<quint8>(offset); }
    quint16 U16(int offset) { return Int<quint16>(offset); }
    quint32 U32(int offset) { return Int<quint32>(offset); }
    quint64 U64(int offset) { return Int<quint64>(offset); }
    qint8 I8(int offset) { return Int<qint8>(offset); }
    qint16 I16(int offset) { return Int<qint16>(offset); }
    qint32 I32(int offset) { return Int<qint32>(offset); }
    qint64 I64(int offset) { return Int<qint64>(offset); }

    /** @brief @p length bytes at @p offset; empty (and failed) when they are not all present. */
    QByteArray Bytes(int offset, int length);
    /** @brief The bytes from @p offset to the end; empty when @p offset is the end, failed beyond it. */
    QByteArray Rest(int offset);
    /**
     * @brief The @p length bytes at @p offset in place, for a caller that
     * copies them once to where they go; valid while the reader's bytes are.
     * Null (and failed) when they are not all present.
     */
    const char *Span(int offset, int length) { return Take(offset, length) ? m_data + offset : nullptr; }

    /**
     * @brief The bytes of a fixed-width text field up to its first zero; a
     * full field has no terminator. The width is the bound, never the
     * terminator: a field cut short by the end of the bytes fails.
     */
    QByteArray FieldBytes(int offset, int width);
    /** @brief FieldBytes() as UTF-8 text. */
    QString Utf8Field(int offset, int width);
    /** @brief FieldBytes() as GBK text (the Windows clients' local 8-bit encoding). */
    QString GbkField(int offset, int width);

    /**
     * @brief Copies a packed record of plain bytes from @p offset; false (and
     * failed, with @p record untouched) when fewer than sizeof(T) bytes remain.
     */
    template <typename T> bool Record(int offset, T &record)
    {
        static_assert(std::is_trivially_copyable<T>::value, "records are plain bytes");
        if (!Take(offset, int(sizeof(T))))
            return false;
        std::memcpy(&record, m_data + offset, sizeof(T));
        return true;
    }

private:
    template <typename T> T Int(int offset)
    {
        T value = 0;
        if (Take(offset, int(sizeof(T))))
            std::memcpy(&value, m_data + offset, sizeof(T));
        return value;
    }
    bool Take(int offset, int length)
    {
        if (Q_LIKELY(Has(offset, length)))
            return true;
        m_ok = false;
        return false;
    }

    // Empty for a reader over raw bytes, so that such a reader costs no
    // reference count to make or to drop.
    std::optional<QByteArray> m_hold;
    const char *m_data = nullptr;
    int m_size = 0;
    bool m_ok = true;
};

/**
 * @brief Little-endian writes into a zero-filled buffer of fixed size, the
 * counterpart of ByteReader for request bodies and stored records.
 *
 * A write that does not fit writes nothing and marks the writer failed; a
 * text longer than its field is refused rather than cut, so a caller never
 * sends a silently shortened path or name.
 */
class ByteWriter
{
public:
    explicit ByteWriter(int size);

    int Size() const { return m_bytes.size(); }
    bool Ok() const { return m_ok; }
    const QByteArray &Data() const { return m_bytes; }

    void U8(int offset, quint8 v) { Int(offset, v); }
    void U16(int offset, quint16 v) { Int(offset, v); }
    void U32(int offset, quint32 v) { Int(offset, v); }
    void U64(int offset, quint64 v) { Int(offset, v); }
    void I16(int offset, qint16 v) { Int(offset, v); }
    void I32(int offset, qint32 v) { Int(offset, v); }
    void I64(int offset, qint64 v) { Int(offset, v); }

    /** @brief Copies @p bytes to @p offset; false (nothing written) when they do not fit. */
    bool Bytes(int offset, const QByteArray &bytes);
    /**
     * @brief Writes @p text into a zero-padded field of @p width bytes; false
     * (nothing written) when it is longer than the field. A text of exactly
     * @p width bytes fills the field without a terminator.
     */
    bool Field(int offset, int width, const QByteArray &text);
    /** @brief Field() with room for a terminator: at most @p width - 1 bytes of text. */
    bool TerminatedField(int offset, int width, const QByteArray &text);

    template <typename T> bool Record(int offset, const T &record)
    {
        static_assert(std::is_trivially_copyable<T>::value, "records are plain bytes");
        if (!Fits(offset, int(sizeof(T))))
            return false;
        std::memcpy(m_bytes.data() + offset, &record, sizeof(T));
        return true;
    }

private:
    template <typename T> void Int(int offset, T value)
    {
        if (Fits(offset, int(sizeof(T))))
            std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
    }
    bool Fits(int offset, int length);

    QByteArray m_bytes;
    bool m_ok = true;
};

/** @brief Copies a packed record into bytes of its own size. */
template <typename T> QByteArray RecordBytes(const T &record)
{
    static_assert(std::is_trivially_copyable<T>::value, "records are plain bytes");
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof(T)));
}

/**
 * @brief Fixed-width text fields of packed records (char[N] members): their
 * width is the bound, never a terminator, and a full field has none.
 */
namespace fixedfield {

/** @brief Length of the text: up to the first zero, at most the width. */
template <size_t N> int Length(const char (&field)[N])
{
    return int(qstrnlen(field, uint(N)));
}

/** @brief The text bytes, without a terminator and never past the width. */
template <size_t N> QByteArray Bytes(const char (&field)[N])
{
    return QByteArray(field, Length(field));
}

/** @brief Bytes() as UTF-8 text. */
template <size_t N> QString Utf8(const char (&field)[N])
{
    return QString::fromUtf8(field, Length(field));
}

/** @brief Writes @p text up to its first zero, cut at the width; the rest of the field is zero. */
template <size_t N> void Set(char (&field)[N], const QByteArray &text)
{
    const int length = int(qstrnlen(text.constData(), uint(qMin<int>(text.size(), int(N)))));
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), size_t(length));
}

/** @brief Copies the text of @p from up to its first zero, cut at the width of @p to; the rest is zero. */
template <size_t N, size_t M> void CopyText(char (&to)[N], const char (&from)[M])
{
    const size_t length = qstrnlen(from, uint(qMin(N, M)));
    std::memset(to, 0, N);
    std::memcpy(to, from, length);
}

/** @brief Copies a field into one of the same width, every byte as it is. */
template <size_t N> void Copy(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
}

} // namespace fixedfield
