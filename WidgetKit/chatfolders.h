#pragma once

#include <QString>

/**
 * @brief The folders chat text refers to. ZqClient gives the logged-in
 * user's folders, ZqBrimle its own; an empty folder refuses everything in it.
 */
struct ChatFolders
{
    QString imagesPath;    ///< shown copies of pictures, at most 128 x 128 (GIFs whole)
    QString tempPath;      ///< full-size pictures
    QString recvFilesPath; ///< received files
    QString faceFolder;    ///< the application's faces

    /** @brief The application's face folder: the program's folder + "/face". */
    static QString DefaultFaceFolder();
};

namespace ChatFolderPaths {

/**
 * @brief Whether @p name is a plain file name that may be joined to a
 * folder: not empty, not "." or "..", no separator, no control character.
 */
bool IsPlainFileName(const QString &name);
/** @brief folder + "/" + name, or empty (with a log line) when either is unusable. */
QString JoinFileName(const QString &folder, const QString &name);
/** @brief Whether @p path is @p folder itself or lies below it, compared as given (no file access). */
bool StartsWithFolder(const QString &path, const QString &folder);
/**
 * @brief Whether the file or folder at @p path, resolved with its links,
 * exists and lies inside the resolved @p folder.
 */
bool IsInsideFolderOnDisk(const QString &path, const QString &folder);
/**
 * @brief The full-size copy of a shown picture: a path inside the Images
 * folder gets the Temp folder in its place; any other path stays.
 */
QString FullSizePictruePath(const QString &path, const ChatFolders &folders);
/** @brief Lower-cased text after the last "." of the file-name part; empty without one. */
QString FileSuffix(const QString &path);
/** @brief Whether the suffix is one of png, jpg, gif, bmp, jpeg. */
bool IsPictureSuffix(const QString &suffix);

/**
 * @brief The local path a chat link names: "file:" and its slashes give way
 * to one leading "/"; any other text is returned as it is.
 */
QString LocalPathOfLink(const QString &link);
/**
 * @brief Whether @p path, resolved on disk, lies inside the received-files,
 * Images or Temp folder: the only places chat links may open.
 */
bool IsInUserFileFolders(const QString &path, const ChatFolders &folders);
/**
 * @brief Whether opening the file could start a program: an executable file,
 * or a program or launcher by its suffix.
 */
bool IsProgramFile(const QString &path);

} // namespace ChatFolderPaths
