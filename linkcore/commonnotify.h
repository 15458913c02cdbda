#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstring>

#pragma pack(push, 1)
/**
 * @brief The 1071-byte common notice: the body of message 21 between two
 * clients and of message 287 from the file link. What the content holds
 * depends on the notice type.
 */
struct STRUCT_MESSAGE_COMMOM_NOTIFY_
{
    static constexpr int kContentSize = 1023;

    char szSrcZqId[12];
    char szDstZqId[12];
    char szTime[20];
    quint32 ulNotifyType;
    char szContent[kContentSize];

    STRUCT_MESSAGE_COMMOM_NOTIFY_() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }
};
#pragma pack(pop)

static_assert(sizeof(STRUCT_MESSAGE_COMMOM_NOTIFY_) == 1071, "common notice is 1071 bytes");
static_assert(offsetof(STRUCT_MESSAGE_COMMOM_NOTIFY_, szTime) == 24, "common notice layout");
static_assert(offsetof(STRUCT_MESSAGE_COMMOM_NOTIFY_, ulNotifyType) == 44, "common notice layout");
static_assert(offsetof(STRUCT_MESSAGE_COMMOM_NOTIFY_, szContent) == 48, "common notice layout");
