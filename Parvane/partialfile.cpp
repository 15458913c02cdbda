/*
 * Writes an incoming file through QSaveFile, which keeps the bytes under a temporary name until
 * they are committed. The order is Open, then Write as data comes, then Commit or Discard; Open
 * starts afresh by discarding a file still under way.
 */
#include "partialfile.h"

#include "fileoper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

CPartialFile::CPartialFile() = default;

CPartialFile::~CPartialFile()
{
    Discard();
}

bool CPartialFile::Open(const QString &folder, const QByteArray &name)
{
    Discard();
    if (!IsPlainFileName(name)) {
        qWarning() << "CPartialFile: refused file name" << name.left(64);
        return false;
    }
    QDir().mkpath(folder);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
    // The file must land inside its folder, also through a link of the same name.
    const QFileInfo existing(path);
    // A link whose target is missing does not exist but is still a link, hence both tests; its
    // canonical path is empty and it is refused. In /a/b, a link to /c/x is refused, one to /a/b/y
    // passes.
    if (existing.exists() || existing.isSymLink()) {
        const QString target = existing.canonicalFilePath();
        if (target.isEmpty() || QFileInfo(target).absolutePath() != canonicalFolder) {
            qWarning() << "CPartialFile: the path leads out of its folder, refused";
            return false;
        }
    }
    m_file.reset(new QSaveFile(path));
    if (!m_file->open(QIODevice::WriteOnly)) {
        qWarning() << "CPartialFile: cannot write in" << folder << m_file->errorString();
        m_file.reset();
        return false;
    }
    m_path = path;
    return true;
}

bool CPartialFile::IsOpen() const
{
    return m_file && m_file->isOpen();
}

qint64 CPartialFile::Write(const char *data, qint64 length)
{
    if (!IsOpen() || data == nullptr || length <= 0)
        return 0;
    // A failed write returns -1, reported here as 0, so the caller compares the count with length.
    return qMax<qint64>(0, m_file->write(data, length));
}

bool CPartialFile::Commit()
{
    if (!IsOpen())
        return false;
    const bool renamed = m_file->commit();
    if (!renamed)
        qWarning() << "CPartialFile: the received file could not be kept:" << m_path << m_file->errorString();
    // The object is gone after a failure too, so Commit cannot be repeated.
    m_file.reset();
    return renamed;
}

void CPartialFile::Discard()
{
    if (!m_file)
        return;
    // Without a commit the temporary file goes with the object.
    m_file->cancelWriting();
    m_file.reset();
}
