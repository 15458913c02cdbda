#pragma once

#include "BaseClass/bytereader.h"
#include "BaseClass/lotterykindrecords.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <cstddef>

// The records of the lottery link as the client reads them from its mailbox
// (window code 13): packed little-endian fields, texts zero-filled UTF-8 in
// fixed widths (a full field has no terminator).
#pragma pack(push, 1)

/** @brief The latest draw of one kind (172 bytes): items of answer 4276 and of push 181. */
struct LotteryDrawRecord
{
    quint32 LotteryId = 0;
    char TimeIssue[20] = {};
    char RedBoll[128] = {};
    char BlueBoll[20] = {};
};

/** @brief Fixed part of the omitted-numbers answer 4278 (212 bytes); Count entries follow. */
struct _STRUCT_OMITSNUM_RESP
{
    char ZqID[12] = {};
    quint32 Result = 0;
    quint32 LotteryId = 0;
    char TimeIssue[20] = {};
    char RedBoll[128] = {};
    char BlueBoll[40] = {};
    qint32 Count = 0;
};

/** @brief One entry of answer 4278 (6 bytes): omission type, number, issues since it last came. */
struct _STRUCT_OMITSNUM_ITEM
{
    quint8 OmitType = 0;
    quint8 Number = 0;
    quint32 OmitValue = 0;
};

#pragma pack(pop)

// The lottery link library has a 44-byte record of the same name for its own
// conversion; the client's 56-byte reading lives in its own namespace so the
// two never meet in one program under one name.
namespace ZqLottery {
#pragma pack(push, 1)
/** @brief Body of the group answers 4260 to 4262 (56 bytes). */
struct _STRUCT_TICKETGROUPOPER_RESP
{
    char ZqID[12];
    quint32 Operation;
    quint32 GroupId;
    quint32 Result;
    char GroupName[32];
};
#pragma pack(pop)
static_assert(sizeof(_STRUCT_TICKETGROUPOPER_RESP) == 56, "lottery group answer");
static_assert(offsetof(_STRUCT_TICKETGROUPOPER_RESP, GroupName) == 24, "lottery group answer");
} // namespace ZqLottery

static_assert(sizeof(LotteryDrawRecord) == 172, "lottery draw record");
static_assert(offsetof(LotteryDrawRecord, BlueBoll) == 152, "lottery draw record");
static_assert(sizeof(_STRUCT_OMITSNUM_RESP) == 212, "omitted-numbers answer");
static_assert(offsetof(_STRUCT_OMITSNUM_RESP, BlueBoll) == 168, "omitted-numbers answer");
static_assert(offsetof(_STRUCT_OMITSNUM_RESP, Count) == 208, "omitted-numbers answer");
static_assert(sizeof(_STRUCT_OMITSNUM_ITEM) == 6, "omitted-numbers entry");

/** @brief Operation of a group request and answer; 0 sends 164, 2 sends 165, 1 sends 166. */
enum e_MsgOper
{
    MsgOper_Add = 0,
    MsgOper_Delete = 1,
    MsgOper_Modify = 2
};

/** @brief Which stored lottery version AddLotteryVer changes. */
enum eLOTTERYVER
{
    LOTTERY_GROUP_VER = 0,
    LOTTERY_LIST_VER = 1,
    LOTTERY_CLASS_VER = 2,
    LOTTERY_NONE_VER = 3
};

/**
 * @brief Readers of every message of the lottery mailbox. Each checks the
 * body's minimum size, clamps a list's count to the whole records present
 * (a negative count to none, with a log line) and never reads past the body.
 * False, with a log line, for a body too short to carry its fixed part.
 */
namespace LotteryReplies {

/** @brief Message ids filed under window code 13. */
enum MsgId
{
    kConnectResp = 4256,
    kGroupResp = 4257,
    kAttentionResp = 4258,
    kGroupAddResp = 4260,
    kGroupDeleteResp = 4261,
    kGroupModifyResp = 4262,
    kManagerResp = 4263,
    kDeleteResp = 4264,
    kMoveResp = 4266,
    kPlayExplainResp = 4267,
    kAllKindsResp = 4269,
    kClassVerResp = 4275,
    kLatestDrawResp = 4276,
    kOmitNumsResp = 4278,
    kDrawPush = 181
};

/** @brief The smallest body a message can have; 0 for an id outside the lottery mailbox. */
int MinBodySize(quint32 msgId);

struct ConnectReply
{
    quint32 result = 0;
    int groupVer = 0;
    int listVer = 0;
    int classVer = 0;
};
struct GroupReply
{
    quint32 result = 0;
    int count = 0; ///< as sent (only the first group is read)
    bool hasGroup = false;
    quint32 groupId = 0;
    QString groupName;
};
struct ItemListReply
{
    quint32 result = 0;
    int count = 0; ///< as sent; a negative one marks a list that cannot be counted
    QVector<LotteryItemRecord> items;
};
struct ClassListReply
{
    quint32 result = 0;
    int count = 0; ///< as sent; 0 or more marks an answer whose version is taken
    QVector<LotteryClassRecord> items;
};
struct ResultIdReply
{
    quint32 result = 0;
    quint32 value = 0;  ///< lottery id (4264) or kind-list version (4275)
    quint32 value2 = 0; ///< group id (4266)
};
struct OmitNumsReply
{
    _STRUCT_OMITSNUM_RESP head;
    QVector<_STRUCT_OMITSNUM_ITEM> items;
};

bool ReadConnect(const QByteArray &body, ConnectReply &out);
bool ReadGroup(const QByteArray &body, GroupReply &out);
/** @brief 4258 and 4263. */
bool ReadItemList(const QByteArray &body, ItemListReply &out);
bool ReadClassList(const QByteArray &body, ClassListReply &out);
bool ReadGroupOper(const QByteArray &body, ZqLottery::_STRUCT_TICKETGROUPOPER_RESP &out);
bool ReadDelete(const QByteArray &body, ResultIdReply &out);
bool ReadMove(const QByteArray &body, ResultIdReply &out);
bool ReadPlayExplain(const QByteArray &body, LotteryClassRecord &out);
bool ReadClassVer(const QByteArray &body, ResultIdReply &out);
/** @brief 4276 (count at 12) and 181 (count at 0). */
bool ReadDraws(quint32 msgId, const QByteArray &body, QVector<LotteryDrawRecord> &out);
bool ReadOmitNums(const QByteArray &body, OmitNumsReply &out);

} // namespace LotteryReplies
