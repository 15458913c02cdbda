#pragma once

#include "cparsemessagestruct.h"

#include "BaseClass/bytereader.h"

#include <QByteArray>
#include <QString>

/**
 * @file
 * @brief Small helpers shared by the message handlers of the login link:
 * counted lists, own-id bodies and the short-body log line. Records, their
 * bytes and their text fields go through BaseClass/bytereader.h.
 */
namespace quillet {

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
