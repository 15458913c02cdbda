// Request builders of the chat-room (5), file-transfer (4), lottery (8) and
// advertising (10) links.
#include "cbuildmessage.h"

#include "loginuserconfig.h"
#include "lotteryrequestbodies.h"
#include "roomconnecthead.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/monotick.h"
#include "linkcore/transfilerecords.h"

#include <QDebug>

#include <cstddef>
#include <cstring>

namespace {

constexpr quint8 kVersion = 1;
// The join request (message 97) is sent with this version byte; the other room messages keep the
// default version 1 of SendRoom.
constexpr quint8 kApplyAddRoomVersion = 97;
// BuildApplyAddChatRoom sends nothing for a room of this level and returns false.
constexpr quint32 kRefusedRoomLevel = 6;
constexpr quint8 kPlain = 0;
constexpr quint8 kEncrypted = 1;
constexpr qint32 kOfflineStatus = 2;

// Keeps the caller's maximum: fields that must keep their terminator are
// filled with one byte less than their width.
template <size_t N> void Put(char (&field)[N], const QString &text)
{
    // The width is deduced from the array itself, so a resized field needs no change here. A text
    // that fills all N bytes leaves no terminator.
    CBuildMessage::CopyTextField(field, static_cast<int>(N), text);
}

// Copies at most N - 1 bytes and then closes the field, so a 32-byte field holds up to 31 bytes of
// text and a reader can always treat it as a C string.
template <size_t N> void PutKeepingZero(char (&field)[N], const QString &text)
{
    CBuildMessage::CopyTextField(field, static_cast<int>(N) - 1, text);
    field[N - 1] = '\0';
}

// True when the UTF-8 form of a path fits its field (a full field has no
// terminator, as everywhere on these wires).
bool PathFits(const QString &path, int width)
{
    // Counts UTF-8 bytes, not characters: a 256-byte field holds 256 ASCII letters but only 85
    // Chinese characters of three bytes each. An exact fit passes.
    return path.toUtf8().size() <= width;
}

// Copies a zero-terminated byte string into a fixed field, stopping at the
// field's width. A null source leaves the field as it is.
template <size_t N> void PutBytes(char (&field)[N], const char *source, size_t width = N)
{
    if (source == nullptr)
        return;
    // Clearing the whole field first means a shorter text leaves nothing of an earlier value
    // behind it.
    std::memset(field, 0, N);
    // strnlen stops at the smaller of the two widths, so a source without a terminator is not read
    // beyond it. A width of N - 1 leaves the last byte at the zero set above.
    std::memcpy(field, source, strnlen(source, qMin(width, N)));
}

// Sends the bytes of body exactly as they lie in memory, with sizeof(T) as the length, so T has to
// be one of the packed structs. A container such as QByteArray would send its own internals;
// builders with a variable tail therefore call SendRoomMessage directly.
template <typename T> bool SendRoom(quint32 msgId, const T &body, quint8 version = kVersion)
{
    return CBuildMessage::SendRoomMessage(msgId, version, sizeof(T), &body);
}

// The caller picks the flag: messages 160 and 182 go out with kPlain, the other lottery messages
// with kEncrypted.
template <typename T> bool SendLottery(quint32 msgId, quint8 encryptFlag, const T &body)
{
    return CBuildMessage::SendLotteryMessage(msgId, kVersion, encryptFlag, sizeof(T), &body);
}

template <typename T> bool SendAdvert(quint32 msgId, const T &body)
{
    return CBuildMessage::SendAdvertMessage(msgId, kVersion, kPlain, sizeof(T), &body);
}

// Wraps a filled record with its operation number and hands it to the scheduler under
// MSG_LINK_FILE. True means the request was handed over, not that a transfer took place; false
// means there was no scheduler and the request is lost.
bool SendFileRequest(quint32 operation, const STRUCT_TRANSFILES_INFO &record)
{
    if (g_IMChatSch == nullptr) {
        qWarning() << "CBuildMessage: no scheduler, file request dropped; operation" << operation;
        return false;
    }
    STRUCT_TRANSFILES request;
    request.nOperType = operation;
    request.stInfo = record;
    g_IMChatSch->MsgDataEnterHander(MSG_LINK_FILE, RecordBytes(request));
    return true;
}

#pragma pack(push, 1)
// Bodies named after the fields the room server reads.
struct RoomUsersBody // 81, 105, 112, 119, 124
{
    quint32 Value = 0;
    quint32 RoomId = 0;
    char ZqID[12] = {};
};
// Here the account id stands before the room number, the reverse of RoomUsersBody. Member order is
// wire order in all these structs and must not be rearranged.
struct RenameRoomBody // 83
{
    quint32 Value = 0;
    char ZqID[12] = {};
    quint32 RoomId = 0;
    char NewName[32] = {};
};
// Has the same 20 bytes as RoomUsersBody but with RoomId behind the id. The size checks below
// cannot tell the two apart, so using the wrong one would compile and send the fields in the wrong
// places.
struct LeaveRoomBody // 92, 102
{
    quint32 Value = 0;
    char ZqID[12] = {};
    quint32 RoomId = 0;
};
struct SetManagerBody // 93
{
    quint32 Value = 0;
    char ZqID[12] = {};
    char UserId[12] = {};
    quint32 RoomId = 0;
    quint32 Role = 0;
};
struct RecvTypeBody // 96
{
    quint32 Value = 0;
    char ZqID[12] = {};
    quint32 RoomId = 0;
    quint32 ReceiveMode = 0;
};
// The fields add up to 4 + 12 + 32 + 4 + 4 + 128 + 16 + 4 + 4 = 208 bytes. Value2 comes well
// before Value1 here, so assign by name and not by position.
struct ApplyAddRoomBody // 97
{
    quint32 ClientType = 0;
    char ZqID[12] = {};
    char Text1[32] = {};
    quint32 Value2 = 0;
    quint32 RoomId = 0;
    char Text2[128] = {};
    char ShortText[16] = {};
    quint32 Value1 = 0;
    quint32 LevelMark = 0;
};
// Only the first 44 bytes of the message; TextLength tells the reader how many text bytes follow,
// since the text carries no terminator.
struct RoomChatFixedPart // 98, followed by the text
{
    quint32 Value = 0;
    quint32 RoomId = 0;
    char ZqID[12] = {};
    char TimeText[20] = {};
    quint32 TextLength = 0;
};
struct ThrowMemberBody // 99
{
    quint32 Value = 0;
    char ZqID[12] = {};
    char MemberId[12] = {};
    quint32 RoomId = 0;
};
struct MemberAliasBody // 100
{
    quint32 Value = 0;
    char ZqID[12] = {};
    quint32 RoomId = 0;
    char Alias[32] = {};
    char Text[128] = {};
};
struct PubTalkBody // 101
{
    quint32 Value = 0;
    char ZqID[12] = {};
    quint32 RoomId = 0;
    char Notice[256] = {};
};
struct OffLineMsgBody // 104
{
    quint32 Value = 0;
    char ZqID[12] = {};
    quint32 RoomId = 0;
    char Text1[20] = {};
    quint32 Value1 = 0;
    char Text2[20] = {};
    quint32 Value2 = 0;
};
// Names neither a room nor an account. Reserved is not assigned by the builder and goes out as
// zero.
struct ChangeUserInfoBody // 111
{
    quint32 HeadPicture = 0;
    quint32 OnlineStatus = 0;
    quint32 Reserved = 0;
    quint32 Value = 0;
};
struct RoomSettingBody // 123
{
    quint32 Reserved = 0;
    quint32 RoomId = 0;
    char ZqID[12] = {};
    quint32 Value1 = 0;
    quint32 Value2 = 0;
    quint32 Value3 = 0;
};
// The single byte at the end makes the size odd: 4 + 12 + 20 + 256 + 32 + 1 = 325. Without the
// one-byte packing the compiler would round it up to 328. The two reserved fields are sent as
// zeros.
struct ImageNotifyBody // 4452
{
    quint32 RoomId = 0;
    char ZqID[12] = {};
    char Reserved16[20] = {};
    char FilePath[256] = {};
    char Md5Text[32] = {};
    quint8 Reserved324 = 0;
};
struct AdvertIdBody // 208, 209
{
    char ZqID[12] = {};
};
struct AdvertGetBody // 210
{
    char ZqID[12] = {};
    quint32 Kind = 0;
};
#pragma pack(pop)

// These checks stop the build when a field is added, dropped or resized, or when the packing is
// lost where it matters. They compare totals only, so two swapped fields pass unnoticed.
static_assert(sizeof(RoomUsersBody) == 20, "room body size");
static_assert(sizeof(RenameRoomBody) == 52, "room body size");
static_assert(sizeof(LeaveRoomBody) == 20, "room body size");
static_assert(sizeof(SetManagerBody) == 36, "room body size");
static_assert(sizeof(RecvTypeBody) == 24, "room body size");
static_assert(sizeof(ApplyAddRoomBody) == 208, "room body size");
static_assert(sizeof(RoomChatFixedPart) == 44, "room body size");
static_assert(sizeof(ThrowMemberBody) == 32, "room body size");
static_assert(sizeof(MemberAliasBody) == 180, "room body size");
static_assert(sizeof(PubTalkBody) == 276, "room body size");
static_assert(sizeof(OffLineMsgBody) == 68, "room body size");
static_assert(sizeof(ChangeUserInfoBody) == 16, "room body size");
static_assert(sizeof(RoomSettingBody) == 32, "room body size");
static_assert(sizeof(ImageNotifyBody) == 325, "room body size");
static_assert(sizeof(AdvertIdBody) == 12, "advert body size");
static_assert(sizeof(AdvertGetBody) == 16, "advert body size");

// Shared by messages 81, 105, 112, 119 and 124, whose bodies are alike; only the message number
// tells the requests apart.
bool RoomUsers(quint32 msgId, const QString &accountId, quint32 roomId, quint32 value)
{
    RoomUsersBody body;
    body.Value = value;
    body.RoomId = roomId;
    Put(body.ZqID, accountId);
    return SendRoom(msgId, body);
}

// Shared by messages 106 and 107. The caller has already laid out the head and the room records;
// this function checks the length and sends the block unchanged.
bool RoomConnect(quint32 msgId, const QByteArray &block)
{
    // The count comes from a caller's buffer: the body length it implies must
    // match the bytes actually there, or the framer would read past them.
    if (block.size() < static_cast<int>(sizeof(RoomConnectHead))) {
        qWarning() << "Room connect block too short:" << block.size() << "bytes, MsgId" << msgId;
        return false;
    }
    RoomConnectHead head;
    // The head is copied out of the block instead of being read through a cast pointer, so the
    // buffer's alignment does not matter. The length test above guarantees that the whole head is
    // there.
    ByteReader(block).Record(0, head);
    // Both factors are widened to 64 bits before multiplying, so a huge count cannot wrap round to
    // a small length that happens to match. A count of zero is valid and gives just the head.
    const qint64 expected =
        qint64(sizeof(RoomConnectHead)) + qint64(head.RoomCount) * RoomConnectHead::kRoomRecordSize;
    // The match must be exact: surplus bytes behind the last room are refused just like missing
    // ones.
    if (expected != block.size()) {
        qWarning() << "Room connect block of" << block.size() << "bytes does not hold its" << head.RoomCount
                   << "rooms, MsgId" << msgId;
        return false;
    }
    // At this point expected equals block.size(), so narrowing it to 32 bits loses nothing.
    return CBuildMessage::SendRoomMessage(msgId, kVersion, static_cast<quint32>(expected), block.constData());
}

// Shared by messages 161, 162, 173 and 179, which carry nothing but the account id and go out with
// the encrypted flag.
bool IdOnlyLottery(quint32 msgId, const QString &accountId)
{
    _STRUCT_GETTICKETGROUP_REQ body;
    Put(body.ZqID, accountId);
    return SendLottery(msgId, kEncrypted, body);
}

} // namespace

// ---------------------------------------------------------------- chat room

bool CBuildMessage::BuildAskForRoomUsers(const QString &accountId, quint32 roomId, quint32 value)
{
    return RoomUsers(81, accountId, roomId, value);
}

// The name may use all 32 bytes of its field and then has no terminator, unlike the member alias
// in BuildModRoomUserAlias, which keeps its last byte zero.
bool CBuildMessage::BuildModChatRoomAlias(const QString &accountId, quint32 roomId, const QString &newName,
                                          quint32 value)
{
    RenameRoomBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    Put(body.NewName, newName);
    return SendRoom(83, body);
}

bool CBuildMessage::BuildApplyLeaveChatRoom(const QString &accountId, quint32 roomId, quint32 value)
{
    LeaveRoomBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    return SendRoom(92, body);
}

// Two ids of equal width stand side by side: accountId goes first, then userId, the member whose
// role is set. Swapping them would still compile.
bool CBuildMessage::BuildSetChatRoomManager(const QString &accountId, const QString &userId, quint32 roomId,
                                            quint32 role, quint32 value)
{
    SetManagerBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    Put(body.UserId, userId);
    body.RoomId = roomId;
    body.Role = role;
    return SendRoom(93, body);
}

bool CBuildMessage::BuildSetChatRoomRecvMsgType(const QString &accountId, quint32 roomId, quint32 receiveMode,
                                                quint32 value)
{
    RecvTypeBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    body.ReceiveMode = receiveMode;
    return SendRoom(96, body);
}

// Refuses one room level before anything is built, and otherwise sends message 97 under its own
// version. The parameters come in a different order from the fields of the body.
bool CBuildMessage::BuildApplyAddChatRoom(const QString &shortText, quint32 value1, const QString &accountId,
                                          quint32 value2, quint32 roomId, const QString &text1,
                                          const QString &text2, quint32 roomLevel, quint32 clientType)
{
    if (roomLevel == kRefusedRoomLevel) {
        qWarning().noquote() << QStringLiteral("Applay Room Level Error, RoomId=%1").arg(roomId);
        return false;
    }
    ApplyAddRoomBody body;
    body.ClientType = clientType;
    Put(body.ZqID, accountId);
    Put(body.Text1, text1);
    body.Value2 = value2;
    body.RoomId = roomId;
    Put(body.Text2, text2);
    Put(body.ShortText, shortText);
    body.Value1 = value1;
    // The level itself is not sent, only one of two marks: level 0 gives 0xFFFFFFFF, while level 1
    // or any other level that got past the test above gives 0xFFFFFFFE.
    body.LevelMark = roomLevel == 0 ? 0xFFFFFFFFu : 0xFFFFFFFEu;
    return SendRoom(97, body, kApplyAddRoomVersion);
}

// Sends the fixed part followed directly by the text. An empty text is not refused and gives a
// body of 44 bytes with TextLength 0.
bool CBuildMessage::BuildChatRoomMsgSend(const QString &accountId, quint32 roomId, const QString &text,
                                         const QString &timeText, quint32 value)
{
    // Converted once and before the length is stored, because TextLength counts UTF-8 bytes and
    // not QString characters. Two Chinese characters of three bytes each give TextLength 6 and a
    // body of 50 bytes.
    const QByteArray utf8 = text.toUtf8();
    RoomChatFixedPart fixed;
    fixed.Value = value;
    fixed.RoomId = roomId;
    Put(fixed.ZqID, accountId);
    Put(fixed.TimeText, timeText);
    fixed.TextLength = static_cast<quint32>(utf8.size());
    // The buffer starts at exactly the size of the fixed part, so the text appended later begins
    // at byte 44 with no gap.
    QByteArray body(static_cast<int>(sizeof(fixed)), '\0');
    std::memcpy(body.data(), &fixed, sizeof(fixed));
    body.append(utf8);
    // The length is known only at run time, so the SendRoom template, which sends sizeof(T) bytes,
    // cannot be used.
    return SendRoomMessage(98, kVersion, static_cast<quint32>(body.size()), body.constData());
}

bool CBuildMessage::BuildThrowChatRoom(const QString &accountId, const QString &memberId, quint32 roomId,
                                       quint32 value)
{
    ThrowMemberBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    Put(body.MemberId, memberId);
    body.RoomId = roomId;
    return SendRoom(99, body);
}

bool CBuildMessage::BuildModRoomUserAlias(const QString &accountId, const QString &alias, quint32 roomId,
                                          const QString &text, quint32 value)
{
    MemberAliasBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    // Alias keeps at most 31 bytes and Text at most 127; longer input is cut without a warning and
    // the request is still sent.
    PutKeepingZero(body.Alias, alias);
    PutKeepingZero(body.Text, text);
    return SendRoom(100, body);
}

bool CBuildMessage::BuildModRoomPubTalk(const QString &accountId, quint32 roomId, const QString &notice,
                                        quint32 value)
{
    PubTalkBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    // At most 255 bytes of the notice are sent; the rest is dropped and the return value does not
    // show it.
    PutKeepingZero(body.Notice, notice);
    return SendRoom(101, body);
}

// Uses the same body as BuildApplyLeaveChatRoom. The message number alone, 102 instead of 92,
// turns leaving a room into dismissing it.
bool CBuildMessage::BuildDisMissRoom(const QString &accountId, quint32 roomId, quint32 value)
{
    LeaveRoomBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    return SendRoom(102, body);
}

// On the wire the pairs are interleaved as text1, value1, text2, value2, whereas the parameters
// list both numbers before both texts.
bool CBuildMessage::BuildGetRoomOffLineMsg(const QString &accountId, quint32 value1, quint32 value2,
                                           const QString &text1, const QString &text2, quint32 roomId,
                                           quint32 value)
{
    OffLineMsgBody body;
    body.Value = value;
    Put(body.ZqID, accountId);
    body.RoomId = roomId;
    Put(body.Text1, text1);
    body.Value1 = value1;
    Put(body.Text2, text2);
    body.Value2 = value2;
    return SendRoom(104, body);
}

bool CBuildMessage::BuildGetCreatTime(const QString &accountId, quint32 roomId, quint32 value)
{
    return RoomUsers(105, accountId, roomId, value);
}

bool CBuildMessage::BuildRoomConnect(const QByteArray &block)
{
    return RoomConnect(106, block);
}

bool CBuildMessage::BuildNewRoomConnect(const QByteArray &block)
{
    return RoomConnect(107, block);
}

bool CBuildMessage::BuildChangeRoomUserInfo(quint32 headPicture, quint32 onlineStatus, quint32 value)
{
    ChangeUserInfoBody body;
    body.HeadPicture = headPicture;
    body.OnlineStatus = onlineStatus;
    body.Value = value;
    return SendRoom(111, body);
}

bool CBuildMessage::BuildGetRoomMembers(const QString &accountId, quint32 roomId, quint32 value)
{
    return RoomUsers(112, accountId, roomId, value);
}

bool CBuildMessage::BuildGetRoomUserList(const QString &accountId, quint32 roomId, quint32 value)
{
    return RoomUsers(119, accountId, roomId, value);
}

bool CBuildMessage::BuildSetRoomSetting(const QString &accountId, quint32 roomId, quint32 value1,
                                        quint32 value2, quint32 value3)
{
    RoomSettingBody body;
    body.RoomId = roomId;
    Put(body.ZqID, accountId);
    body.Value1 = value1;
    body.Value2 = value2;
    body.Value3 = value3;
    return SendRoom(123, body);
}

// Reuses the shared 20-byte body, with its leading value fixed at zero because this request has
// none to pass.
bool CBuildMessage::BuildGetRoomSetting(const QString &accountId, quint32 roomId)
{
    return RoomUsers(124, accountId, roomId, 0);
}

bool CBuildMessage::BuildImageTransferNotify(quint32 roomId, const QString &accountId,
                                             const QString &filePath, const QString &md5Text)
{
    ImageNotifyBody body;
    // A path that is too long is refused instead of cut, since a shortened path would name a
    // different file. 256 bytes still pass, 257 do not.
    if (!PathFits(filePath, static_cast<int>(sizeof(body.FilePath)))) {
        qWarning() << "Picture path longer than its field, notice not sent; room" << roomId;
        return false;
    }
    body.RoomId = roomId;
    Put(body.ZqID, accountId);
    Put(body.FilePath, filePath);
    // An MD5 written as 32 hex digits fills this field completely, so the reader must go by the
    // width and not look for a terminator.
    Put(body.Md5Text, md5Text);
    return SendRoom(4452, body);
}

// ---------------------------------------------------------------- file transfer

bool CBuildMessage::BuildUpLoadsFileMsg(const QString &roomIdText, const QString &filePath,
                                        const QString &fileName, quint32 sizeLow, quint32 sizeHigh)
{
    STRUCT_TRANSFILES_INFO record;
    // The path travels in szFileName and the bare name in szFilePath. Each text is therefore
    // measured against the field it really goes into; keep these checks in step with the copies
    // below.
    if (!PathFits(filePath, static_cast<int>(sizeof(record.szFileName))) ||
        !PathFits(fileName, static_cast<int>(sizeof(record.szFilePath)))) {
        qWarning() << "Upload path or file name longer than its field, request not sent";
        return false;
    }
    Put(record.szDstZqId, roomIdText);
    Put(record.szFileName, filePath);
    Put(record.szFilePath, fileName);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. With sizeHigh 1 and sizeLow 5 the size is 4294967301.
    record.i64FileSize = qint64((quint64(sizeHigh) << 32) | sizeLow);
    return SendFileRequest(50, record);
}

bool CBuildMessage::BuildDownLoadFileMsg(const QString &roomIdText, const QString &filePath,
                                         const QString &accountId, const QString &md5Text)
{
    STRUCT_TRANSFILES_INFO record;
    // Only the path can stop the request. The other texts are cut to their widths, and as with
    // uploads the path goes into szFileName.
    if (!PathFits(filePath, static_cast<int>(sizeof(record.szFileName)))) {
        qWarning() << "Download path longer than its field, request not sent";
        return false;
    }
    Put(record.szDstZqId, roomIdText);
    Put(record.szFileName, filePath);
    // The account id stands in the name field, at most 12 bytes.
    CopyTextField(record.szFilePath, 12, accountId);
    // The last byte stays zero here, so the digest can be read as a C string.
    PutKeepingZero(record.szFileMd5, md5Text);
    return SendFileRequest(51, record);
}

// Builds a file request of any operation number from plain C strings. Any of the texts may be
// null, and its field then keeps the record's initial content. The numbers do not follow the
// parameter order: number594 and number598 together form the file size, while number590 is the
// pack count.
bool CBuildMessage::BuildFileTransRequest(quint8 operation, const char *idText, const char *timeText,
                                          const char *filePath, quint32 number594, quint32 number598,
                                          quint32 number602, const char *text611, quint16 number627,
                                          quint32 number590, quint8 number629, const char *nameText,
                                          const char *md5Text)
{
    STRUCT_TRANSFILES_INFO record;
    // Looking one byte past the width separates a path that just fills the field from one that is
    // too long, without scanning further. The null test must come first, as strnlen needs a real
    // pointer. The other texts are not measured and are cut to their fields.
    if (filePath != nullptr && strnlen(filePath, sizeof(record.szFileName) + 1) > sizeof(record.szFileName)) {
        qWarning() << "File path longer than its field, request not sent; operation" << operation;
        return false;
    }
    PutBytes(record.szDstZqId, idText);
    PutBytes(record.szFileName, filePath);
    PutBytes(record.szFilePath, nameText);
    PutBytes(record.szSendTime, timeText);
    // The width is one less than the field, so the last byte keeps the zero written by PutBytes.
    PutBytes(record.szFileMd5, md5Text, sizeof(record.szFileMd5) - 1);
    record.ulPackCount = number590;
    record.i64FileSize = qint64((quint64(number598) << 32) | number594);
    record.i64TransSize = number602;
    PutBytes(record.szExtra, text611);
    record.usExtra = number627;
    record.ucFileType = number629;
    // For operations 9, 10 and 11 the transfer is marked as stopped locally while the user's
    // status is offline. The configuration is tested for null before it is used; without one, the
    // record keeps its initial state and is still sent.
    if ((operation == 9 || operation == 10 || operation == 11) && g_LoginUserConfig != nullptr &&
        g_LoginUserConfig->GetUserBascInfo()->GetStatus() == kOfflineStatus)
        record.ucTransState = TransState::StopLocally;
    return SendFileRequest(operation, record);
}

// ---------------------------------------------------------------- lottery

bool CBuildMessage::BuildLotteryConnect(const QString &accountId)
{
    _STRUCT_TICKET_CONNECT_REQ body;
    Put(body.ZqID, accountId);
    body.TickCount = MonoTick::Now();
    return SendLottery(160, kPlain, body);
}

bool CBuildMessage::BuildGetLotteryGroup(const QString &accountId)
{
    return IdOnlyLottery(161, accountId);
}

bool CBuildMessage::BuildGetAttentionLottery(const QString &accountId)
{
    return IdOnlyLottery(162, accountId);
}

// Each operation has its own message number, and these do not run in step: 0 gives 164, 1 gives
// 166 and 2 gives 165. The body repeats the operation code, so the two must agree. An unknown code
// is refused before anything is built.
bool CBuildMessage::BuildLotteryGroupOper(const QString &accountId, quint32 operation, quint32 groupId,
                                          const QString &groupName)
{
    quint32 msgId = 0;
    switch (operation) {
    case 0:
        msgId = 164;
        break;
    case 1:
        msgId = 166;
        break;
    case 2:
        msgId = 165;
        break;
    default:
        qWarning() << "LotteryGroup Operate is Wrong!";
        return false;
    }
    _STRUCT_TICKETGROUPOPER_REQ body;
    Put(body.ZqID, accountId);
    body.Operation = operation;
    body.GroupId = groupId;
    Put(body.GroupName, groupName);
    return SendLottery(msgId, kEncrypted, body);
}

// Sends the fixed part with the count, then the records back to back. An empty list is still sent,
// as a count of 0 with nothing behind it.
bool CBuildMessage::BuildManagerLottery(const QString &accountId, QList<FollowedLotteryRecord> items)
{
    _STRUCT_TICKETMANAGER_REQ fixed;
    Put(fixed.ZqID, accountId);
    fixed.Count = static_cast<quint32>(items.size());
    QByteArray body(static_cast<int>(sizeof(fixed) + sizeof(FollowedLotteryRecord) * size_t(items.size())),
                    '\0');
    std::memcpy(body.data(), &fixed, sizeof(fixed));
    // The buffer already has its final size, so this pointer stays valid through the loop.
    // Resizing body after this point could move the data and leave entry dangling.
    char *entry = body.data() + sizeof(fixed);
    for (const FollowedLotteryRecord &item : items) {
        // The record is copied byte for byte, so its memory layout is the wire layout; it must
        // stay free of pointers and Qt containers.
        std::memcpy(entry, &item, sizeof(item));
        entry += sizeof(item);
    }
    return SendLotteryMessage(167, kVersion, kEncrypted, static_cast<quint32>(body.size()), body.constData());
}

bool CBuildMessage::BuildDelLottery(const QString &accountId, quint32 lotteryId)
{
    _STRUCT_DELTICKET_REQ body;
    Put(body.ZqID, accountId);
    body.LotteryId = lotteryId;
    return SendLottery(168, kEncrypted, body);
}

// The numbers change places: value2 fills Value12 and value1 fills Value16. With value1 = 7 and
// value2 = 9 the body carries 9 first if its fields lie in the order of assignment here, so do not
// tidy this up.
bool CBuildMessage::BuildMoveLottery(const QString &accountId, quint32 value1, quint32 value2)
{
    _STRUCT_MOVETICKET_REQ body;
    Put(body.ZqID, accountId);
    body.Value12 = value2;
    body.Value16 = value1;
    return SendLottery(170, kEncrypted, body);
}

bool CBuildMessage::BuildGetPlayExplain(const QString &accountId, quint32 lotteryId)
{
    _STRUCT_GETPLAYEXPLAIN_REQ body;
    Put(body.ZqID, accountId);
    body.LotteryId = lotteryId;
    return SendLottery(171, kEncrypted, body);
}

bool CBuildMessage::BuildGetAllLottery(const QString &accountId)
{
    return IdOnlyLottery(173, accountId);
}

bool CBuildMessage::BuildGetLotteryClassVer(const QString &accountId)
{
    return IdOnlyLottery(179, accountId);
}

// Same pattern as BuildManagerLottery, with bare 32-bit ids as entries: three ids add 12 bytes
// behind the fixed part, and Count is 3.
bool CBuildMessage::BuildUpdateWinNums(const QString &accountId, QList<quint32> lotteryIds)
{
    _STRUCT_UPDATEWINNUMS_REQ fixed;
    Put(fixed.ZqID, accountId);
    fixed.Count = static_cast<quint32>(lotteryIds.size());
    QByteArray body(static_cast<int>(sizeof(fixed) + sizeof(quint32) * size_t(lotteryIds.size())), '\0');
    std::memcpy(body.data(), &fixed, sizeof(fixed));
    char *entry = body.data() + sizeof(fixed);
    for (quint32 id : lotteryIds) {
        // memcpy is used because entry need not be aligned for a 32-bit write. The id goes out in
        // the machine's own byte order.
        std::memcpy(entry, &id, sizeof(id));
        entry += sizeof(id);
    }
    return SendLotteryMessage(180, kVersion, kEncrypted, static_cast<quint32>(body.size()), body.constData());
}

// Goes out with the plain flag, unlike the other requests that name a lottery. The account id is
// the last parameter but is copied first.
bool CBuildMessage::BuildGetLotteryOmitNums(quint32 lotteryId, const QString &text, const QString &accountId)
{
    _STRUCT_OMITSNUM_REQ body;
    Put(body.ZqID, accountId);
    body.LotteryId = lotteryId;
    Put(body.Text, text);
    return SendLottery(182, kPlain, body);
}

// ---------------------------------------------------------------- advertising

bool CBuildMessage::BuildAdvertLogin(const QString &accountId)
{
    AdvertIdBody body;
    Put(body.ZqID, accountId);
    return SendAdvert(208, body);
}

// Has the same 12-byte body as the login; only message number 209 instead of 208 makes it a
// logout.
bool CBuildMessage::BuildAdvertLogout(const QString &accountId)
{
    AdvertIdBody body;
    Put(body.ZqID, accountId);
    return SendAdvert(209, body);
}

bool CBuildMessage::BuildGetAdvertise(const QString &accountId, quint32 kind)
{
    AdvertGetBody body;
    Put(body.ZqID, accountId);
    body.Kind = kind;
    return SendAdvert(210, body);
}
