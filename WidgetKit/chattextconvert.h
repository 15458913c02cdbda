#pragma once

#include "chatfolders.h"

#include <QImage>
#include <QString>
#include <QStringList>

/**
 * Chat text conversion: the markup chat messages travel and are stored in.
 * A face is `<img src="FACEFOLDER/NAME" />`, a picture
 * `<a href= "file:///PICFOLDER/NAME" ><img src="PICFOLDER/NAME" title="双击可查看原图片"/></a>`,
 * a web address `<a href="URL">URL</a>`; on the wire the folders are the
 * tokens of chatfoldertokens.h.
 */

/** @brief The title every picture element carries. */
extern const char *const kPictrueTitle;

/**
 * @brief Wraps every picture of the document (an `<img src="…" />` outside
 * the face folder) in its picture link and gives it the picture title; one
 * pass, each occurrence once. Faces stay as they are.
 */
void ConvertPictrueTags(QString &html, const QString &faceFolder);
/** @brief ConvertPictrueTags with the owner's face folder. */
void ConvertPictrueTags(QString &html);

/**
 * @brief Turns web addresses ("http://", "https://", "www.", "ftp://") in the
 * text between tags into links; an address runs to the next tag. Tags and
 * the document type line stay as they are. One pass.
 */
void ConvertUrlsToLinks(QString &html);

/**
 * @brief Makes the shown copy of a picture of the Temp folder in Images: a
 * GIF copied whole, any other picture reduced to at most 128 x 128. Only
 * the file-name part of @p fileName is used; an empty name, ".", ".." and
 * names with separators are refused. A missing Temp file writes nothing.
 * @return true when the Images copy is there afterwards.
 */
bool MakePictrueThumbnail(const QString &fileName, const ChatFolders &folders);
/** @brief MakePictrueThumbnail with the owner's folders. */
bool MakePictrueThumbnail(const QString &fileName);
/**
 * @brief Saves a pasted @p image under a new unique name in the Temp folder,
 * makes its Images copy and returns the input's picture markup for it;
 * empty (with a log line) when it could not be saved.
 */
QString SavePastedPicture(const QImage &image, const ChatFolders &folders);

/** @brief Plain text (names, signatures, notices) made safe to put into chat HTML. */
QString EscapeChatText(const QString &text);

namespace ChatTextConvert {

/** @brief Largest side of a shown picture copy. */
constexpr int kThumbnailSide = 128;

/**
 * @brief The message text of a converted input-box document: from "<body"
 * on, every "</html>" removed.
 */
QString CutMessageText(const QString &html);
/**
 * @brief Sending: every picture src (outside the face folder) becomes the
 * picture-folder token + "/" + its file name, everywhere in the text; the
 * face folder becomes the face-folder token.
 */
QString ReplaceFoldersWithTokens(const QString &messageText, const ChatFolders &folders);
/** @brief Receiving and history: both tokens become the local folders. */
QString ResolveFolderTokens(const QString &messageText, const ChatFolders &folders);
/** @brief The src of every picture element (the titled ones), in order. */
QStringList PictureSources(const QString &html);
/** @brief The whole display document of one message text (head, text, "</html>"). */
QString MakeDisplayDocument(const QString &messageText);

} // namespace ChatTextConvert
