#pragma once

#include <QString>
#include <QtGlobal>

/**
 * @brief What the room client's downloaders share about local files: the
 * digest that says whether a copy is current, the names a server may hand
 * over as places below a folder and can be asked for, and the open of a
 * local list file.
 */
namespace ResourceFile {

/** @brief Largest list file ("Flash%1.xml", "apply.xml") that is read. */
constexpr qint64 kMaxListFileBytes = 16 << 20;

/**
 * @brief The MD5 of the whole file at @p path as lower-case hexadecimal,
 * read in pieces; empty when it is no regular file or cannot be read.
 */
QString Md5Hex(const QString &path);

/**
 * @brief True when @p name is a relative path that stays below the folder it
 * is joined to: not empty, not absolute, no empty, "." or ".." part, and no
 * backslash, CR, LF or NUL.
 */
bool IsSafeRelativeName(const QString &name);

/**
 * @brief True when GBK, the encoding names go to the server in, can carry
 * every character of @p name: its bytes read back as the same name. Any
 * other name would reach the server as another file's.
 */
bool GbkCarries(const QString &name);

/**
 * @brief The bytes of a list file: a regular file of at most
 * kMaxListFileBytes; empty (with a log line for a file that is there but
 * refused) otherwise.
 */
QByteArray ReadListFile(const QString &path);

} // namespace ResourceFile
