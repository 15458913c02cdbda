#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QObject;

/**
 * @brief Opening and copying the picture files that chat text names (under
 * the user's Images and Temp folders, where received files land). Only a
 * regular file within a size bound is opened: a named pipe or a device
 * link there would block the GUI thread for good, and a huge file would be
 * read or copied whole on it. Paths of the program's resources (":/...")
 * open as they are.
 */
namespace PictureFile {

/** @brief The largest picture file opened, read or copied. */
constexpr qint64 kMaxBytes = 32 * 1024 * 1024;
/** @brief Copies larger than this run on a worker thread, not on the caller's. */
constexpr qint64 kMaxInlineCopyBytes = 1024 * 1024;

/**
 * @brief @p path opened for reading when it is a regular file of at most
 * @p maxBytes; nullptr (with a log line) otherwise. Opening never waits on
 * a pipe or a device.
 */
std::unique_ptr<QFile> Open(const QString &path, qint64 maxBytes = kMaxBytes);

/** @brief The whole file through Open(); false when it was not opened or not read whole. */
bool Read(const QString &path, QByteArray *bytes, qint64 maxBytes = kMaxBytes);

/** @brief The picture of the file through Open(); a null image when it was not opened or not decoded. */
QImage ReadImage(const QString &path, qint64 maxBytes = kMaxBytes);

enum class CopyResult
{
    Copied,  ///< the copy is there (or was there already)
    Pending, ///< the copy runs on a worker thread; @p done follows
    Refused  ///< the source is no regular file within the bound, or the copy failed
};

/**
 * @brief Copies the picture @p from to @p to, unless @p to is already a
 * file. A source of more than kMaxInlineCopyBytes is copied on a worker
 * thread: the call returns Pending and @p done (when given) runs later on
 * the GUI thread with the outcome, unless @p context is gone by then. The
 * target appears whole or not at all.
 */
CopyResult Copy(const QString &from, const QString &to, QObject *context = nullptr,
                std::function<void(bool)> done = {});

} // namespace PictureFile
