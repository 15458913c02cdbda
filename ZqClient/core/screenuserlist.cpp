#include "_st_screenuser.h"

#include "BaseClass/bytereader.h"

#include <QDebug>

QString _st_ScreenUser::Id() const
{
    return QString::fromUtf8(ZqId, int(qstrnlen(ZqId, sizeof ZqId)));
}

QString _st_ScreenUser::NickName() const
{
    return QString::fromUtf8(Nick, int(qstrnlen(Nick, sizeof Nick)));
}

bool ScreenUserList::Parse(const QByteArray &body, quint32 &result, QList<_st_ScreenUser> &users)
{
    users.clear();
    ByteReader reader(body);
    if (!reader.Has(0, kFixedBytes)) {
        qWarning() << "ScreenUserList: a 4137 body of" << body.size() << "bytes dropped";
        return false;
    }
    result = reader.U32(12);
    users = ReadRecords(body, kFixedBytes, reader.I32(16));
    return true;
}

QList<_st_ScreenUser> ScreenUserList::ReadRecords(const QByteArray &body, int first, qint32 count)
{
    QList<_st_ScreenUser> users;
    ByteReader reader(body);
    const int present = body.size() > first ? (body.size() - first) / int(sizeof(_st_ScreenUser)) : 0;
    int taken = count;
    if (count < 0) {
        qWarning() << "ScreenUserList: negative count" << count << "read as none";
        taken = 0;
    } else if (count > present) {
        qWarning() << "ScreenUserList: count" << count << "beyond the" << present << "records present";
        taken = present;
    }
    for (int i = 0; i < taken; ++i) {
        _st_ScreenUser user;
        if (!reader.Record(first + i * int(sizeof(_st_ScreenUser)), user))
            break;
        users.append(user);
    }
    return users;
}
