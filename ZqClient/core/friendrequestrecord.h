#pragma once

#include "BaseClass/bytereader.h"

#include <QByteArray>
#include <QString>

#include <cstring>

#pragma pack(push, 1)
/**
 * @brief A friend request as the requester's common notice carries it (984
 * bytes): the group the requester chose for the receiver, the requester's
 * picture, account id and display name, the remark chosen for the receiver
 * and the verification text.
 */
struct FriendRequestRecord
{
    qint32 nGroupId;     // 0
    qint32 nHeadPic;     // 4
    char szZqId[12];     // 8: UTF-8
    char szShowName[32]; // 20: UTF-8
    char szRemark[32];   // 52: UTF-8
    char szText[900];    // 84: UTF-8

    FriendRequestRecord() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }

    /** @brief The record of @p bytes: a shorter input leaves the rest zero, a longer one is cut. */
    static FriendRequestRecord FromBytes(const QByteArray &bytes)
    {
        FriendRequestRecord record;
        std::memcpy(static_cast<void *>(&record), bytes.constData(),
                    size_t(qMin<int>(bytes.size(), int(sizeof(record)))));
        return record;
    }

    QString ZqId() const { return fixedfield::Utf8(szZqId); }
    QString ShowName() const { return fixedfield::Utf8(szShowName); }
    QString Remark() const { return fixedfield::Utf8(szRemark); }
    QString Text() const { return fixedfield::Utf8(szText); }
};
#pragma pack(pop)

static_assert(sizeof(FriendRequestRecord) == 984, "friend request record is 984 bytes");
