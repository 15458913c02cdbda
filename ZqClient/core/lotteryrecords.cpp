/*
 * Turns raw lottery message bodies into typed replies by reading fields at fixed byte offsets.
 * Each reader first checks the body against the minimum size for its message, then takes the fixed
 * fields, and list readers go on to cut the announced count down to the whole records that are
 * really there. A false result means the body was not decoded; a count that is too large only
 * shortens the list and is logged.
 */
#include "lotteryrecords.h"

#include <QDebug>

#include <cstring>

namespace LotteryReplies {

namespace {

/** @brief The count at @p countAt clamped to the whole records of @p recordSize behind @p headSize. */
int ClampedCount(const QByteArray &body, int countAt, int headSize, int recordSize, quint32 msgId)
{
    const qint32 sent = ByteReader(body).I32(countAt);
    // Whole records only, as the division drops a partial one at the end: 100 bytes with a head of
    // 20 and records of 30 hold 2, so a claimed 5 becomes 2. Callers must have checked that the
    // body covers the head, otherwise the difference is negative.
    const int present = (body.size() - headSize) / recordSize;
    if (sent < 0) {
        qWarning().noquote()
            << QStringLiteral("Lottery message %1: negative count %2, no records read").arg(msgId).arg(sent);
        return 0;
    }
    if (sent > present) {
        qWarning().noquote() << QStringLiteral(
                                    "Lottery message %1 claims %2 records but holds %3; keeping those")
                                    .arg(msgId)
                                    .arg(sent)
                                    .arg(present);
        return present;
    }
    return sent;
}

bool LongEnough(const QByteArray &body, quint32 msgId)
{
    // A message id without an entry in MinBodySize needs 0 bytes, so every body passes for it.
    const int need = MinBodySize(msgId);
    if (body.size() >= need)
        return true;
    qWarning().noquote() << QStringLiteral("Lottery message %1 of %2 bytes is shorter than %3, dropped")
                                .arg(msgId)
                                .arg(body.size())
                                .arg(need);
    return false;
}

// Expects a count already limited by ClampedCount, since it reserves memory for that many records
// up front. Record i starts at from + i * sizeof(T), so T must have exactly the size of the record
// in the message.
template <class T> QVector<T> ReadRecords(const QByteArray &body, int from, int count)
{
    QVector<T> out;
    out.reserve(count);
    ByteReader r(body);
    for (int i = 0; i < count; ++i) {
        T record;
        // Stops at the first record that cannot be read, so the result holds an unbroken run from
        // the start and may be shorter than count.
        if (!r.Record(from + i * int(sizeof(T)), record))
            break;
        out.append(record);
    }
    return out;
}

} // namespace

// Covers the fixed part up to the first record or variable name. The readers take their fixed
// offsets from this promise: the last connect field starts at 28 and takes 4 bytes, hence 32.
int MinBodySize(quint32 msgId)
{
    switch (msgId) {
    case kConnectResp:
        return 32;
    case kGroupResp:
    case kGroupAddResp:
    case kGroupDeleteResp:
    case kGroupModifyResp:
    case kMoveResp:
        return 24;
    case kAttentionResp:
    case kManagerResp:
    case kDeleteResp:
    case kAllKindsResp:
    case kClassVerResp:
        return 20;
    case kPlayExplainResp:
        return 16 + int(sizeof(LotteryClassRecord));
    case kLatestDrawResp:
        return 16;
    case kDrawPush:
        return 4;
    case kOmitNumsResp:
        return int(sizeof(_STRUCT_OMITSNUM_RESP));
    default:
        return 0;
    }
}

bool ReadConnect(const QByteArray &body, ConnectReply &out)
{
    if (!LongEnough(body, kConnectResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.groupVer = r.I32(20);
    out.listVer = r.I32(24);
    out.classVer = r.I32(28);
    return true;
}

bool ReadGroup(const QByteArray &body, GroupReply &out)
{
    if (!LongEnough(body, kGroupResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.count = r.I32(16);
    out.groupId = r.U32(20);
    // The name of the first group: up to its first zero, within 32 bytes and the body.
    out.groupName = r.Utf8Field(24, qMin(32, body.size() - 24));
    // Uses the count as sent, so zero and negative counts both mean that there is no group.
    out.hasGroup = out.count > 0;
    return true;
}

bool ReadItemList(const QByteArray &body, ItemListReply &out)
{
    if (!LongEnough(body, kAttentionResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    // Keeps the number the server claimed, while items holds what was really read. Loop over
    // items, not up to count; ReadClassList does the same.
    out.count = r.I32(16);
    const int n = ClampedCount(body, 16, 20, int(sizeof(LotteryItemRecord)), kAttentionResp);
    out.items = ReadRecords<LotteryItemRecord>(body, 20, n);
    return true;
}

bool ReadClassList(const QByteArray &body, ClassListReply &out)
{
    if (!LongEnough(body, kAllKindsResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.count = r.I32(16);
    const int n = ClampedCount(body, 16, 20, int(sizeof(LotteryClassRecord)), kAllKindsResp);
    out.items = ReadRecords<LotteryClassRecord>(body, 20, n);
    return true;
}

bool ReadGroupOper(const QByteArray &body, ZqLottery::_STRUCT_TICKETGROUPOPER_RESP &out)
{
    if (!LongEnough(body, kGroupAddResp))
        return false;
    // Fields not filled below stay zero instead of keeping what the caller's structure held
    // before.
    std::memset(&out, 0, sizeof(out));
    ByteReader r(body);
    out.Operation = r.U32(12);
    out.GroupId = r.U32(16);
    out.Result = r.U32(20);
    // The name may be cut short by the end of the body: one of 34 bytes leaves 10 for it, and one
    // of 24 leaves none. The size check above keeps the length from going negative.
    fixedfield::Set(out.GroupName, r.FieldBytes(24, qMin(32, body.size() - 24)));
    return true;
}

bool ReadDelete(const QByteArray &body, ResultIdReply &out)
{
    if (!LongEnough(body, kDeleteResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.value = r.U32(16);
    return true;
}

bool ReadMove(const QByteArray &body, ResultIdReply &out)
{
    if (!LongEnough(body, kMoveResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.value = r.U32(16);
    out.value2 = r.U32(20);
    return true;
}

bool ReadPlayExplain(const QByteArray &body, LotteryClassRecord &out)
{
    if (!LongEnough(body, kPlayExplainResp))
        return false;
    // The minimum size for this message already includes one full record after the 16 bytes in
    // front.
    return ByteReader(body).Record(16, out);
}

bool ReadClassVer(const QByteArray &body, ResultIdReply &out)
{
    if (!LongEnough(body, kClassVerResp))
        return false;
    ByteReader r(body);
    out.result = r.U32(12);
    out.value = r.U32(16);
    return true;
}

bool ReadDraws(quint32 msgId, const QByteArray &body, QVector<LotteryDrawRecord> &out)
{
    // Cleared before the checks, so a refused message leaves an empty list rather than the draws
    // of an earlier call.
    out.clear();
    if (msgId != kLatestDrawResp && msgId != kDrawPush)
        return false;
    if (!LongEnough(body, msgId))
        return false;
    // The push starts directly with its count, so its records begin at 4; the reply has 12 bytes
    // before the count, so its records begin at 16.
    const int countAt = msgId == kDrawPush ? 0 : 12;
    const int from = countAt + 4;
    const int n = ClampedCount(body, countAt, from, int(sizeof(LotteryDrawRecord)), msgId);
    out = ReadRecords<LotteryDrawRecord>(body, from, n);
    return true;
}

bool ReadOmitNums(const QByteArray &body, OmitNumsReply &out)
{
    if (!LongEnough(body, kOmitNumsResp))
        return false;
    ByteReader r(body);
    if (!r.Record(0, out.head))
        return false;
    const int n = ClampedCount(body, 208, int(sizeof(_STRUCT_OMITSNUM_RESP)),
                               int(sizeof(_STRUCT_OMITSNUM_ITEM)), kOmitNumsResp);
    // Replaces the count as sent with the limited one, so code that goes by the head does not run
    // past the records present.
    out.head.Count = n;
    out.items = ReadRecords<_STRUCT_OMITSNUM_ITEM>(body, int(sizeof(_STRUCT_OMITSNUM_RESP)), n);
    return true;
}

} // namespace LotteryReplies
