/*
 * Checks names and reads local files for the downloaders. Failures come back as false or as an
 * empty result, so a caller cannot tell a missing file from one that would not open.
 */
#include "resourcefile.h"

#include "BaseClass/utility.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ResourceFile {

QString Md5Hex(const QString &path)
{
    // A pipe or device under the folder would block the reader; only regular files are hashed.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool IsSafeRelativeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    }
    // split keeps empty parts, so "a//b" and "a/" are refused below, while "..a" passes because a
    // part must equal ".." to be refused.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool GbkCarries(const QString &name)
{
    return Utility::FromGbk(Utility::ToGbk(name)) == name;
}

QByteArray ReadListFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    // The limit of 16 << 20 is 16777216 bytes; a file of exactly that size is still read.
    if (!info.isFile() || info.size() > kMaxListFileBytes) {
        qWarning().noquote() << "List file refused (no regular file or over" << kMaxListFileBytes
                             << "bytes):" << path;
        return QByteArray();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    // Bounded once more, since the file may have grown after its size was checked.
    return file.read(kMaxListFileBytes);
}

} // namespace ResourceFile
