#pragma once

#include <QtGlobal>

#pragma pack(push, 1)
/** @brief One entry of the follow-lotteries request 167 (12 bytes). */
struct FollowedLotteryRecord
{
    quint32 LotteryId = 0;
    quint32 GroupId = 0;
    quint32 Reserved = 0;
};
#pragma pack(pop)

static_assert(sizeof(FollowedLotteryRecord) == 12, "followed-lottery entry is 12 bytes");
