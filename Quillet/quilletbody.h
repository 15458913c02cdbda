#pragma once

#include "cparsemessagestruct.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <type_traits>

/**
 * @file
 * @brief Small helpers shared by the message handlers of the login link:
 * bounded reads of fixed records, record bytes, key texts and counted lists.
 */
namespace quillet {

/** @brief Copies the first sizeof(T) bytes of @p body into @p record; false when fewer are present. */
template <typename T> bool ReadBody(const QByteArray &body, T &record)
{
    static_assert(std::is_trivially_copyable<T>::value, "records are plain bytes");
    if (body.size() < int(sizeof(T)))
        return false;
    memcpy(&record, body.constData(), sizeof(T));
    return true;
}

template <typename T> QByteArray RecordBytes(const T &record)
{
    static_assert(std::is_trivially_copyable<T>::value, "records are plain bytes");
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof(T)));
}

/** @brief The text of a fixed-width id or text field, up to its first zero. */
template <size_t N> QString KeyText(const char (&field)[N])
{
    return QString::fromUtf8(CParseMessageStruct::FieldText(field, int(N)));
}

/** @brief Copies a fixed-width field into one of the same width. */
template <size_t N> void CopyField(char (&to)[N], const char (&from)[N])
{
    memcpy(to, from, N);
}

/**
 * @brief A counted list passed on unchanged: the head of @p headSize bytes
 * with the u32 count at @p countOffset, then that many entries of
 * @p entrySize bytes. A count beyond the entries present is cut to them (and
 * rewritten in the record), with a log line naming @p what. False, with a
 * log line, when the body is shorter than the head.
 */
bool CountedList(const QByteArray &body, int headSize, int countOffset, int entrySize, const char *what,
                 QByteArray &record);

/** @brief The server body of the own-id requests: the id text up to its first zero, at most 12 bytes,
 * zero-padded. */
QByteArray OwnIdBody(const QByteArray &clientBody);

/** @brief Logs an answer shorter than its record; it is dropped. */
void LogShortBody(const char *what, int present, int needed);

} // namespace quillet
