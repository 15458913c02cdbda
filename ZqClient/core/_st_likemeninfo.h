#pragma once

#include <QtGlobal>

#include <cstring>

#pragma pack(push, 1)
/**
 * @brief A person of the search and recommendation replies (204 bytes),
 * copied byte for byte out of the person lists.
 */
struct _st_LikeMenInfo
{
    qint32 nHeadPic;       // 0: head-picture number
    char szUnused4[12];    // 4: not read by the client
    qint32 nArea;          // 16: id of the AREAS table
    qint32 nSex;           // 20: 0 man, 1 woman
    qint32 nAge;           // 24
    char szUnused28[4];    // 28: not read by the client
    char szZqId[12];       // 32: account id, UTF-8
    char szNickName[32];   // 44: UTF-8
    char szSignature[128]; // 76: UTF-8

    /** @brief Every byte zero, so a record built field by field carries nothing stale. */
    _st_LikeMenInfo() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }
};
#pragma pack(pop)

static_assert(sizeof(_st_LikeMenInfo) == 204, "person record is 204 bytes");
