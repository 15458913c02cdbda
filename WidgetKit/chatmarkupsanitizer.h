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
 * else is dropped; text stays.
 *
 * The display lays the result out on the GUI thread, so the step also keeps
 * what Qt's layout is given within bounds: numbers (sizes, spacings, line
 * heights, margins) are held to sane ranges, levels nested deeper than the
 * limits are flattened (their text stays), and the markup looked at, its
 * text, its blocks, its unbroken runs and its pictures are capped. The parse
 * is linear in the length of the markup, and a message that needed any
 * change leaves one summary line in the log.
 */
namespace ChatMarkupSanitizer {

/** @brief Characters of received markup looked at; the rest of a message is dropped. */
constexpr int kMaxMarkupChars = 64 * 1024;
/** @brief Characters of text kept (a message this client sends has at most 5,120). */
constexpr int kMaxTextChars = 16 * 1024;
/**
 * @brief Lines the layout is given: blocks (paragraphs, cells, items), line
 * breaks and line feeds of wrapped text. Later ones become spaces.
 */
constexpr int kMaxLines = 256;
/** @brief Elements open at once; deeper ones are flattened. */
constexpr int kMaxNesting = 16;
/** @brief Tables inside tables (Qt's table layout grows fast with the depth); deeper ones are flattened. */
constexpr int kMaxTableNesting = 3;
/** @brief Pictures and faces shown; the rest are shown as text. */
constexpr int kMaxPictures = 64;
/** @brief Text characters without a place to break the line; a zero-width space is put after so many. */
constexpr int kMaxUnbrokenChars = 200;
/** @brief The text a picture beyond the cap is shown as. */
const char *const kPictureText = "[图片]";

/**
 * @brief The cleaned markup. Well-formed markup of the converters comes back
 * unchanged. @p changes, when given, receives the number of pieces dropped,
 * bounded, flattened or cut.
 */
QString SanitizeReceivedHtml(const QString &html, const ChatFolders &folders, int *changes = nullptr);

/** @brief Whether @p src is a picture or face source received markup may carry. */
bool IsAcceptedImageSource(const QString &src, const ChatFolders &folders);
/** @brief Whether @p href is a link received markup may carry. */
bool IsAcceptedLink(const QString &href, const ChatFolders &folders);

} // namespace ChatMarkupSanitizer
