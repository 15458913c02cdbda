#include "quilletbody.h"

#include <QDebug>

namespace quillet {

namespace {

constexpr int kIdSize = 12;

} // namespace

bool CountedList(const QByteArray &body, int headSize, int countOffset, int entrySize, const char *what,
                 QByteArray &record)
{
    record.clear();
    if (body.size() < headSize) {
        LogShortBody(what, body.size(), headSize);
        return false;
    }
    quint32 count = 0;
    memcpy(&count, body.constData() + countOffset, sizeof count);
    const quint32 present = quint32((body.size() - headSize) / entrySize);
    if (count > present) {
        qWarning().noquote() << QStringLiteral(
                                    "%1: the list claims %2 entries but %3 are present; cut to them")
                                    .arg(QLatin1String(what))
                                    .arg(count)
                                    .arg(present);
        count = present;
    }
    record = body.left(headSize + int(count) * entrySize);
    memcpy(record.data() + countOffset, &count, sizeof count);
    return true;
}

QByteArray OwnIdBody(const QByteArray &clientBody)
{
    QByteArray id = clientBody.left(kIdSize);
    const int zero = id.indexOf('\0');
    if (zero >= 0)
        id.truncate(zero);
    id.append(QByteArray(kIdSize - id.size(), '\0'));
    return id;
}

void LogShortBody(const char *what, int present, int needed)
{
    qWarning().noquote() << QStringLiteral("%1: body of %2 bytes is shorter than its %3-byte record; dropped")
                                .arg(QLatin1String(what))
                                .arg(present)
                                .arg(needed);
}

} // namespace quillet
