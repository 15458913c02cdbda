#include "procprocesstable.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString BaseName(QString path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        path = path.mid(slash + 1);
    return path;
}

QByteArray ReadBounded(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(limit);
}

QString ExeLinkName(const QString &linkPath)
{
    char buffer[PATH_MAX];
    const QByteArray encoded = QFile::encodeName(linkPath);
    const ssize_t n = ::readlink(encoded.constData(), buffer, sizeof(buffer));
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buffer)))
        return QString();
    QString target = QString::fromUtf8(buffer, static_cast<int>(n));
    // The kernel marks a program file replaced or removed after start.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return BaseName(target);
}

} // namespace

ProcProcessTable::ProcProcessTable(const QString &root) : m_root(root) {}

quint32 ProcProcessTable::ParseProcessId(const QString &name)
{
    if (name.isEmpty() || name.size() > 10)
        return 0;
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qulonglong value = name.toULongLong(&ok);
    if (!ok || value == 0 || value > static_cast<qulonglong>(INT_MAX))
        return 0;
    return static_cast<quint32>(value);
}

QString ProcProcessTable::ProgramName(quint32 processId) const
{
    const QString dir = m_root + QLatin1Char('/') + QString::number(processId);

    QString name = ExeLinkName(dir + QStringLiteral("/exe"));
    if (!name.isEmpty())
        return name;

    const QByteArray cmdline = ReadBounded(dir + QStringLiteral("/cmdline"), kMaxCmdlineBytes);
    const int end = cmdline.indexOf('\0');
    name = BaseName(QString::fromUtf8(end >= 0 ? cmdline.left(end) : cmdline).trimmed());
    if (!name.isEmpty())
        return name;

    QByteArray comm = ReadBounded(dir + QStringLiteral("/comm"), kMaxCommBytes);
    const int newline = comm.indexOf('\n');
    if (newline >= 0)
        comm.truncate(newline);
    return QString::fromUtf8(comm).trimmed();
}

QList<ProcessEntry> ProcProcessTable::Snapshot() const
{
    QList<ProcessEntry> entries;
    const QStringList names = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const quint32 id = ParseProcessId(name);
        if (id == 0)
            continue;
        ProcessEntry entry;
        entry.processId = id;
        entry.exeName = ProgramName(id);
        // A process folder belongs to the user the process runs as.
        struct stat st;
        const QByteArray folder = QFile::encodeName(m_root + QLatin1Char('/') + name);
        entry.ownedByUser = ::stat(folder.constData(), &st) == 0 && st.st_uid == ::geteuid();
        if (!entry.exeName.isEmpty())
            entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(),
              [](const ProcessEntry &a, const ProcessEntry &b) { return a.processId < b.processId; });
    return entries;
}
