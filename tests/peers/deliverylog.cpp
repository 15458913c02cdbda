/*
 * Appends one line per delivery and answers queries by looking for an identical line, so both
 * sides build it with Line, whose format has to keep matching the files already on disk.
 */
#include "deliverylog.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace {
// A few lines a day at most: a longer file is not one of ours.
constexpr qint64 kMaxLogSize = 1 << 20;

QByteArray Line(const QString &account, const QDate &day)
{
    return (account + QLatin1Char(' ') + day.toString(Qt::ISODate)).toUtf8();
}
} // namespace

DeliveryLog::DeliveryLog(const QString &stateDir, const QString &fileName)
    : m_path(stateDir.isEmpty() ? QString() : QDir(stateDir).filePath(fileName))
{
}

bool DeliveryLog::Delivered(const QString &account, const QDate &day) const
{
    if (m_path.isEmpty())
        return false;
    // A log that does not exist yet fails to open, which counts as nothing delivered.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxLogSize) {
        qWarning().noquote() << "DeliveryLog:" << m_path << "is too long to be a delivery log; ignored";
        return false;
    }
    const QByteArray wanted = Line(account, day);
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.trimmed() == wanted)
            return true;
    return false;
}

bool DeliveryLog::Record(const QString &account, const QDate &day) const
{
    // Running without a folder is not a failure, so the caller gets true although nothing is kept.
    if (m_path.isEmpty())
        return true;
    QFile file(m_path);
    if (file.open(QIODevice::Append) && file.write(Line(account, day) + '\n') > 0)
        return true;
    qWarning().noquote() << "DeliveryLog: cannot record the delivery in" << m_path;
    return false;
}
