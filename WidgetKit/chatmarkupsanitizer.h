#pragma once

#include "chatfolders.h"

#include <QString>

/**
 * @brief The one cleaning step for chat markup that comes from other users
 * (received messages, history rows not written by the own id), applied
 * before display. It keeps the elements and attributes that chat markup
 * uses. A picture or face source is kept only as a folder token (or its
 * local folder) + "/" + a plain file name; a link only as a web address
 * (http, https, ftp) or as the picture link around such a picture. Anything
 * else is dropped with a log line; text stays.
 */
namespace ChatMarkupSanitizer {

/**
 * @brief The cleaned markup. Well-formed markup of the converters comes back
 * unchanged. @p refusals, when given, receives the number of dropped pieces.
 */
QString SanitizeReceivedHtml(const QString &html, const ChatFolders &folders, int *refusals = nullptr);

/** @brief Whether @p src is a picture or face source received markup may carry. */
bool IsAcceptedImageSource(const QString &src, const ChatFolders &folders);
/** @brief Whether @p href is a link received markup may carry. */
bool IsAcceptedLink(const QString &href, const ChatFolders &folders);

} // namespace ChatMarkupSanitizer
