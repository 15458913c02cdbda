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
    quint32 count = ByteReader(body).U32(countOffset);
    const quint32 present = quint32((body.size() - headSize) / entrySize);
    if (count > present) {
        qWarning().noquote() << QStringLiteral(
                                    "%1: the list claims %2 entries but %3 are present; cut to them")
                                    .arg(QLatin1String(what))
                                    .arg(count)
                                    .arg(present);
        count = present;
    }
    ByteWriter list(headSize + int(count) * entrySize);
    list.Bytes(0, body.left(list.Size()));
    list.U32(countOffset, count);
    record = list.Data();
    return true;
}

QByteArray OwnIdBody(const QByteArray &clientBody)
{
    ByteWriter id(kIdSize);
    id.Bytes(0, ByteReader(clientBody.left(kIdSize)).FieldBytes(0, qMin(clientBody.size(), kIdSize)));
    return id.Data();
}

void LogShortBody(const char *what, int present, int needed)
{
    qWarning().noquote() << QStringLiteral("%1: body of %2 bytes is shorter than its %3-byte record; dropped")
                                .arg(QLatin1String(what))
                                .arg(present)
                                .arg(needed);
}

} // namespace quillet
