#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

#pragma pack(push, 1)
/**
 * @brief A person of the search and recommendation replies (204 bytes),
 * copied byte for byte out of the person lists.
 */
struct _st_LikeMenInfo
{
    qint32 nHeadPic;       // 0: head-picture number
    qint32 nFriendCheck;   // 4: 0 added at once, else a request the person must approve
    char szUnused8[8];     // 8: not read by the client
    qint32 nArea;          // 16: id of the AREAS table
    qint32 nSex;           // 20: 0 man, 1 woman
    qint32 nAge;           // 24
    char szUnused28[4];    // 28: not read by the client
    char szZqId[12];       // 32: account id, UTF-8
    char szNickName[32];   // 44: UTF-8
    char szSignature[128]; // 76: UTF-8

    /** @brief Every byte zero, so a record built field by field carries nothing stale. */
    _st_LikeMenInfo() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }

    /** @brief "男" for 0, "女" for 1, "保密" for any other value. */
    static QString SexWord(qint32 sex)
    {
        return sex == 0 ? QStringLiteral("男") : sex == 1 ? QStringLiteral("女") : QStringLiteral("保密");
    }
};
#pragma pack(pop)

static_assert(sizeof(_st_LikeMenInfo) == 204, "person record is 204 bytes");
static_assert(offsetof(_st_LikeMenInfo, nArea) == 16, "person record layout");
