#pragma once

#include "BaseClass/bytereader.h"
#include "BaseClass/utf8text.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>

class QTreeWidgetItem;

// The lottery kinds as the client keeps them and as the lottery windows (in
// the client and in the lottery data programs) read them: packed
// little-endian fields, texts zero-filled UTF-8 in fixed widths (a full field
// has no terminator).
#pragma pack(push, 1)

/** @brief One followed lottery kind (209 bytes): items of answers 4258 and 4263, a LotteryList row. */
struct LotteryItemRecord
{
    quint32 LotteryId = 0;
    quint32 GroupId = 0;
    quint8 ExitVideo = 0;
    char LotteryName[32] = {};
    char RedBoll[128] = {};
    char BlueBoll[20] = {};
    char TimeIssue[20] = {};
};

/** @brief One lottery kind of the full list (333 bytes); the hot value sits unaligned at 9. */
struct LotteryClassRecord
{
    quint32 LotteryId = 0;
    quint32 LotteryType = 0;
    quint8 ExitVideo = 0;
    quint32 HotValue = 0;
    char LotteryName[32] = {};
    char LotteryQueryKey[32] = {};
    char LotteryPlayExplain[256] = {};
};

#pragma pack(pop)

static_assert(sizeof(LotteryItemRecord) == 209, "followed lottery record");
static_assert(offsetof(LotteryItemRecord, LotteryName) == 9, "followed lottery record");
static_assert(offsetof(LotteryItemRecord, BlueBoll) == 169, "followed lottery record");
static_assert(offsetof(LotteryItemRecord, TimeIssue) == 189, "followed lottery record");
static_assert(sizeof(LotteryClassRecord) == 333, "lottery kind record");
static_assert(offsetof(LotteryClassRecord, HotValue) == 9, "lottery kind record");
static_assert(offsetof(LotteryClassRecord, LotteryName) == 13, "lottery kind record");
static_assert(offsetof(LotteryClassRecord, LotteryPlayExplain) == 77, "lottery kind record");

/** @brief Value of the tree's followed-lottery map: a word that is always 0, then the record. */
struct LotteryMapEntry
{
    int Reserved = 0;
    LotteryItemRecord Record;
};

/** @brief Entry of the tree's group map; the row belongs to the tree, not to the entry. */
struct LotteryGroupItem
{
    int GroupId = -1;
    QString GroupName;
    int Count = 0;
    QTreeWidgetItem *Row = nullptr;
};

/**
 * @brief Writes @p text into a fixed text field, cut at the last whole UTF-8
 * character that fits, the rest zero (a cut never leaves half a character).
 */
template <size_t N> void SetUtf8Field(char (&field)[N], const QString &text)
{
    const QByteArray bytes = Utf8Text::Prefix(text, int(N));
    fixedfield::Set(field, bytes);
}
