#include "picturefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsResourcePath(const QString &path)
{
    return path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:"));
}

// A descriptor of @p path when it is a regular file of at most @p maxBytes,
// else -1. Opening does not wait on a pipe, and fstat tells what was
// opened, so nothing can be swapped in between a check and the open.
int OpenRegular(const QString &path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        qWarning().noquote() << QStringLiteral(
                                    "PictureFile: %1 is no regular file of at most %2 bytes, not opened")
                                    .arg(path)
                                    .arg(maxBytes);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The descriptor as a QFile of the calling thread, which owns it from now on.
std::unique_ptr<QFile> FileOf(int fd, const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

bool CopyWhole(QFile &from, const QString &to)
{
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning() << "PictureFile: cannot write" << to << out.errorString();
        return false;
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from.read(chunk.data(), chunk.size());
        if (n == 0)
            break;
        if (n < 0 || out.write(chunk.constData(), n) != n) {
            qWarning() << "PictureFile: copying to" << to << "failed";
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace

namespace PictureFile {

std::unique_ptr<QFile> Open(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return nullptr;
    if (IsResourcePath(path)) {
        auto file = std::make_unique<QFile>(path.startsWith(QLatin1String("qrc:")) ? path.mid(3) : path);
        if (!file->open(QIODevice::ReadOnly) || file->size() > maxBytes)
            return nullptr;
        return file;
    }
    const int fd = OpenRegular(path, maxBytes);
    return fd < 0 ? nullptr : FileOf(fd, path);
}

bool Read(const QString &path, QByteArray *bytes, qint64 maxBytes)
{
    bytes->clear();
    const std::unique_ptr<QFile> file = Open(path, maxBytes);
    if (!file)
        return false;
    // The file may have grown since it was opened: never past the bound.
    *bytes = file->read(maxBytes + 1);
    if (bytes->size() > maxBytes) {
        bytes->clear();
        return false;
    }
    return true;
}

QImage ReadImage(const QString &path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = Open(path, maxBytes);
    if (!file)
        return QImage();
    QImageReader reader(file.get());
    return reader.read();
}

CopyResult Copy(const QString &from, const QString &to, QObject *context, std::function<void(bool)> done)
{
    if (QFileInfo(to).isFile())
        return CopyResult::Copied;
    if (IsResourcePath(from)) {
        const std::unique_ptr<QFile> source = Open(from);
        return source && CopyWhole(*source, to) ? CopyResult::Copied : CopyResult::Refused;
    }
    const int fd = OpenRegular(from, kMaxBytes);
    if (fd < 0)
        return CopyResult::Refused;
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && st.st_size <= kMaxInlineCopyBytes) {
        const std::unique_ptr<QFile> source = FileOf(fd, from);
        return source && CopyWhole(*source, to) ? CopyResult::Copied : CopyResult::Refused;
    }

    QPointer<QObject> guard(context);
    const bool watched = context != nullptr;
    QThreadPool::globalInstance()->start([fd, from, to, guard, watched, done] {
        const std::unique_ptr<QFile> source = FileOf(fd, from);
        const bool ok = source && CopyWhole(*source, to);
        if (!done)
            return;
        // The outcome goes back to the GUI thread, where the guard is read.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, watched, done, ok] {
                if (!watched || guard)
                    done(ok);
            },
            Qt::QueuedConnection);
    });
    return CopyResult::Pending;
}

} // namespace PictureFile
