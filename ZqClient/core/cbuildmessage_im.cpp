// Request builders of the authentication link (1) and the login and IM link (2).

#include "cbuildmessage.h"
#include "loginuserconfig.h"
#include "personalinforecord.h"
#include "searchkeyword.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"
#include "linkcore/commonnotify.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr quint8 kVersion = 1;
constexpr quint8 kPlain = 0;
constexpr quint8 kEncrypted = 1;
constexpr quint8 kBusinessIm = 1;
constexpr quint8 kBusinessRoom = 5;
constexpr int kIdWidth = 12;

// The logged-in user's id; empty before a login.
QString OwnId()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetZqId() : QString();
}

#pragma pack(push, 1)

struct AuthConnectBody
{
    char AuthInfo[28];
    quint16 Number;
    char CrcInfo[20];
};
static_assert(sizeof(AuthConnectBody) == 50, "auth connect body");

struct AuthLoginBody
{
    quint32 FirstValue;
    quint32 AccountType;
    char Account[128];
    char Password[33];
};
static_assert(sizeof(AuthLoginBody) == 169, "auth login body");

struct IdBody
{
    char Id[kIdWidth];
};
static_assert(sizeof(IdBody) == 12, "id body");

struct STRUCT_MESSAGE_LOGIN_REQUEST
{
    char Account[128];
    quint32 Status;
};
static_assert(sizeof(STRUCT_MESSAGE_LOGIN_REQUEST) == 132, "login request");

struct OwnIdValuesBody
{
    char Id[kIdWidth];
    quint32 Value1;
    quint32 Value2;
    quint32 Value3;
};
static_assert(sizeof(OwnIdValuesBody) == 24, "message 6 body");

struct STRUCT_MESSAGE_LINESTATUS_CHANGE_REQUEST
{
    char Id[kIdWidth];
    quint8 Status;
    quint8 Flag;
};
static_assert(sizeof(STRUCT_MESSAGE_LINESTATUS_CHANGE_REQUEST) == 14, "status change");

struct TwoIdBody
{
    char Id1[kIdWidth];
    char Id2[kIdWidth];
};
static_assert(sizeof(TwoIdBody) == 24, "two-id body");

struct STRUCT_MESSAGE_FRIEND_ADD_REQUEST
{
    char OwnId[kIdWidth];
    char FriendId[kIdWidth];
    char Name[32];
    quint8 Value1;
    quint8 Value2;
    quint16 GroupId;
    quint8 Value3;
    char Verification[128];
};
static_assert(sizeof(STRUCT_MESSAGE_FRIEND_ADD_REQUEST) == 189, "add friend");

struct IdNumberBody
{
    char Id[kIdWidth];
    quint32 Number;
};
static_assert(sizeof(IdNumberBody) == 16, "id + number body");

struct STRUCT_MESSAGE_VAGUEQUERY_REQUEST_
{
    char Id[kIdWidth];
    char SearchText[32];
    quint32 Value3;
    quint32 Value4;
    quint32 Value5;
    quint32 Value1;
    quint32 Value2;
};
static_assert(sizeof(STRUCT_MESSAGE_VAGUEQUERY_REQUEST_) == 64, "vague query");

struct STRUCT_MESSAGE_FRIEND_DEL_REQUEST
{
    char OwnId[kIdWidth];
    char FriendId[kIdWidth];
    quint8 Value;
};
static_assert(sizeof(STRUCT_MESSAGE_FRIEND_DEL_REQUEST) == 25, "delete friend");

struct STRUCT_ROOM_ROOMMSG_MODIFYUSERINFO_REQ_
{
    char Id[kIdWidth];
    PersonalInfoRecord Record;
};
static_assert(sizeof(STRUCT_ROOM_ROOMMSG_MODIFYUSERINFO_REQ_) == 406, "modify personal info");

struct STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST
{
    char OwnId[kIdWidth];
    char FriendId[kIdWidth];
    quint16 FirstGroup;
    quint16 SecondGroup;
    char Text[32];
    quint8 Value;
};
static_assert(sizeof(STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST) == 61, "friend info change");

// The content of a common notice (message 21): the child message whose id is
// the notice type.
struct CommonNotifyChild
{
    quint32 Value2;
    quint32 Value1;
    char ChildSenderId[kIdWidth];
    char Name[32];
    char SecondText[32];
    char Message[900];
    char Reserved[39];
};
static_assert(sizeof(CommonNotifyChild) == STRUCT_MESSAGE_COMMOM_NOTIFY_::kContentSize,
              "common notice content");

struct STRUCT_MESSAGE_CHAT_REQUEST
{
    char OwnId[kIdWidth];
    char PeerId[kIdWidth];
    char TimeText[20];
    quint32 TextLength;
};
static_assert(sizeof(STRUCT_MESSAGE_CHAT_REQUEST) == 48, "chat request");

struct STRUCT_MESSAGE_FRIENDGROUP_REQUEST
{
    char OwnId[kIdWidth];
    quint16 GroupId;
    char GroupName[20];
};
static_assert(sizeof(STRUCT_MESSAGE_FRIENDGROUP_REQUEST) == 34, "friend group");

struct STRUCT_MESSAGE_FEEDBACK_NOTIFY_
{
    char Id[kIdWidth];
    char Contact[32];
    char Feedback[1024];
};
static_assert(sizeof(STRUCT_MESSAGE_FEEDBACK_NOTIFY_) == 1068, "feedback");

struct STRUCT_MESSAGE_INTERESTED_REQUEST
{
    quint32 Value;
    char Id[kIdWidth];
};
static_assert(sizeof(STRUCT_MESSAGE_INTERESTED_REQUEST) == 16, "interested rooms");

struct STRUCT_MESSAGE_INTERACTIVE_NORMAL
{
    char PeerId[kIdWidth];
    char OwnId[kIdWidth];
    char TimeText[20];
    quint32 Reserved;
};
static_assert(sizeof(STRUCT_MESSAGE_INTERACTIVE_NORMAL) == 48, "shake");

struct STRUCT_MESSAGE_ALTER_USER_AUTOGRAPH
{
    char Id[kIdWidth];
    char Signature[128];
};
static_assert(sizeof(STRUCT_MESSAGE_ALTER_USER_AUTOGRAPH) == 140, "signature");

struct _STRUCT_USERSCREEN_REQ
{
    char Id[kIdWidth];
    quint32 Operation;
    char UserId[kIdWidth];
};
static_assert(sizeof(_STRUCT_USERSCREEN_REQ) == 28, "screen friend");

struct STRUCT_ROOMMSG_CREATROOM_REQUEST_
{
    char Id[kIdWidth];
    char RoomName[32];
    char Notice[256];
    quint8 Value1;
    quint16 Value2;
    quint16 Value3;
    quint32 Value4;
};
static_assert(sizeof(STRUCT_ROOMMSG_CREATROOM_REQUEST_) == 309, "create room");

struct STRUCT_ROOM_MESSAGE_FINDROOM_REQUEST_
{
    char Id[kIdWidth];
    char Keyword[128];
};
static_assert(sizeof(STRUCT_ROOM_MESSAGE_FINDROOM_REQUEST_) == 140, "find room");

struct STRUCT_ROOM_MESSAGE_ADDROOM_REQUEST_
{
    char Id[kIdWidth];
    quint32 RoomNumber;
    quint32 Operation;
};
static_assert(sizeof(STRUCT_ROOM_MESSAGE_ADDROOM_REQUEST_) == 20, "add room");

struct STRUCT_ROOM_MESSAGE_NOTIFY_
{
    char Id[kIdWidth];
    quint32 RoomNumber;
    char RoomName[32];
    quint32 NoticeType;
    quint32 Zero;
    char Text[128];
    quint32 Value;
    quint32 Count;
    // Count ids of 12 bytes follow.
};
static_assert(sizeof(STRUCT_ROOM_MESSAGE_NOTIFY_) == 192, "room notice");

struct STRUCT_ROOM_MESSAGE_GETUSERCARD_REQ_
{
    char Id[kIdWidth];
    char UserId[kIdWidth];
    quint32 RoomNumber;
};
static_assert(sizeof(STRUCT_ROOM_MESSAGE_GETUSERCARD_REQ_) == 28, "user card");

struct _STRUCT_FRIENDCHECK_RESP
{
    char Id[kIdWidth];
    char RequesterId[kIdWidth];
    char Text[32];
    quint32 Answer;
};
static_assert(sizeof(_STRUCT_FRIENDCHECK_RESP) == 60, "friend check answer");

struct AppointSeversHead
{
    char Id[kIdWidth];
    quint32 Count;
};
static_assert(sizeof(AppointSeversHead) == 16, "chosen servers");

#pragma pack(pop)

// Every body starts zero-filled, so nothing of an earlier request survives.
template <typename T> T Zeroed()
{
    T body;
    std::memset(static_cast<void *>(&body), 0, sizeof body);
    return body;
}

template <int N> void CopyText(char (&field)[N], const QString &text)
{
    CBuildMessage::CopyTextField(field, N, text);
}

// Fields that always keep a terminating zero take one byte less.
template <int N> void CopyTextKeepZero(char (&field)[N], const QString &text)
{
    std::memset(field, 0, N);
    CBuildMessage::CopyTextField(field, N - 1, text);
}

template <typename T>
bool SendAuth(quint32 msgId, const T &body, quint8 encryptFlag, quint8 businessId = kBusinessIm)
{
    return CBuildMessage::SendAuthMessage(msgId, kVersion, &body, sizeof body, encryptFlag, businessId);
}

template <typename T>
bool SendCmd(quint16 msgId, const T &body, quint8 encryptFlag = kPlain, quint8 businessId = kBusinessIm,
             quint8 version = kVersion)
{
    return CBuildMessage::SendCmdMessage(msgId, version, &body, sizeof body, encryptFlag, businessId);
}

bool SendAuthId(quint32 msgId, const QString &accountId, quint8 encryptFlag, quint8 businessId = kBusinessIm)
{
    auto body = Zeroed<IdBody>();
    CopyText(body.Id, accountId);
    return SendAuth(msgId, body, encryptFlag, businessId);
}

bool SendCmdId(quint16 msgId, const QString &accountId, quint8 businessId = kBusinessIm)
{
    auto body = Zeroed<IdBody>();
    CopyText(body.Id, accountId);
    return SendCmd(msgId, body, kPlain, businessId);
}

bool RefuseEmptyId()
{
    qWarning() << "strZqId is null";
    return false;
}

} // namespace

// ---- Authentication link ----------------------------------------------------

bool CBuildMessage::BuildAuthConnect()
{
    // The link replaces this body with its own key blocks.
    return SendAuth(144, Zeroed<AuthConnectBody>(), kPlain);
}

bool CBuildMessage::BuildAuthLogin(quint32 firstValue, quint32 accountType, const QString &account,
                                   const QString &passwordText)
{
    auto body = Zeroed<AuthLoginBody>();
    body.FirstValue = firstValue;
    body.AccountType = accountType;
    CopyText(body.Account, account);
    CopyText(body.Password, passwordText);
    return SendAuth(145, body, kEncrypted);
}

bool CBuildMessage::BuildGetFriendGroups(const QString &accountId)
{
    return SendAuthId(146, accountId, kEncrypted);
}

bool CBuildMessage::BuildGetFriends(const QString &accountId)
{
    return SendAuthId(147, accountId, kEncrypted);
}

bool CBuildMessage::BuildGetUserRooms(const QString &accountId)
{
    return SendAuthId(148, accountId, kEncrypted, kBusinessRoom);
}

bool CBuildMessage::BuildGetServerList(const QString &accountId)
{
    return SendAuthId(149, accountId, kEncrypted);
}

bool CBuildMessage::BuildGetScreenUsers(const QString &accountId)
{
    return SendAuthId(151, accountId, kEncrypted);
}

bool CBuildMessage::BuildAuthDisconnect(const QString &accountId)
{
    return SendAuthId(150, accountId, kPlain);
}

bool CBuildMessage::BuildGetAppointSevers(const QString &accountId, const QList<quint32> &severTypes)
{
    auto head = Zeroed<AppointSeversHead>();
    CopyText(head.Id, accountId);
    head.Count = quint32(severTypes.size());
    ByteWriter writer(int(sizeof head) + severTypes.size() * 4);
    writer.Record(0, head);
    for (int i = 0; i < severTypes.size(); ++i)
        writer.U32(int(sizeof head) + i * 4, severTypes.at(i));
    const QByteArray body = writer.Data();
    return SendAuthMessage(152, kVersion, body.constData(), quint32(body.size()), kEncrypted, kBusinessIm);
}

// ---- Login and IM link ------------------------------------------------------

bool CBuildMessage::BuildCmdLoginMessage(const QString &accountId, quint32 status)
{
    auto body = Zeroed<STRUCT_MESSAGE_LOGIN_REQUEST>();
    CBuildMessage::CopyTextField(body.Account, kIdWidth, accountId);
    body.Status = status;
    return SendCmd(2, body);
}

bool CBuildMessage::BuildLoginMessage(const QString &account, quint32 status)
{
    auto body = Zeroed<STRUCT_MESSAGE_LOGIN_REQUEST>();
    CopyText(body.Account, account);
    body.Status = status;
    SendCmd(2, body);
    return false;
}

bool CBuildMessage::BuildOwnIdRequest(quint16 msgId, quint8 version)
{
    auto body = Zeroed<IdBody>();
    CopyText(body.Id, OwnId());
    return SendCmd(msgId, body, kPlain, kBusinessIm, version);
}

bool CBuildMessage::BuildGetOnlineFriends()
{
    return BuildOwnIdRequest(5, 1);
}

bool CBuildMessage::BuildOwnIdValuesRequest()
{
    auto body = Zeroed<OwnIdValuesBody>();
    CopyText(body.Id, OwnId());
    body.Value1 = 1;
    body.Value2 = 43793;
    body.Value3 = 1;
    return SendCmd(6, body);
}

bool CBuildMessage::BuildSelfStatusChange(quint8 status, quint8 flag)
{
    auto body = Zeroed<STRUCT_MESSAGE_LINESTATUS_CHANGE_REQUEST>();
    CopyText(body.Id, OwnId());
    body.Status = status;
    body.Flag = flag;
    return SendCmd(7, body);
}

bool CBuildMessage::BuildExactQueryFriend(const QString &idToFind, int mode)
{
    Q_UNUSED(mode) // every caller passes 0; the body has no place for it
    auto body = Zeroed<TwoIdBody>();
    CopyText(body.Id1, OwnId());
    CopyText(body.Id2, idToFind);
    return SendCmd(8, body);
}

bool CBuildMessage::BuildAddFriend(const QString &friendId, const QString &nameText, quint8 value1,
                                   quint8 value2, quint16 groupId, const QString &verificationText,
                                   quint8 value3)
{
    auto body = Zeroed<STRUCT_MESSAGE_FRIEND_ADD_REQUEST>();
    CopyText(body.OwnId, OwnId());
    CopyText(body.FriendId, friendId);
    CopyText(body.Name, nameText);
    body.Value1 = value1;
    body.Value2 = value2;
    body.GroupId = groupId;
    body.Value3 = value3;
    CopyText(body.Verification, verificationText);
    return SendCmd(9, body);
}

bool CBuildMessage::BuildModifyHeadPic(const QString &accountId, quint32 headPicture)
{
    auto body = Zeroed<IdNumberBody>();
    CopyText(body.Id, accountId);
    body.Number = headPicture;
    return SendCmd(10, body);
}

bool CBuildMessage::BuildGetPersonalInfo(const QString &accountId, const QString &idAskedFor)
{
    auto body = Zeroed<TwoIdBody>();
    CopyText(body.Id1, accountId);
    CopyText(body.Id2, idAskedFor);
    return SendCmd(11, body);
}

bool CBuildMessage::BuildVagueQueryFriend(quint32 value1, quint32 value2, const QString &accountId,
                                          const QString &searchText, quint32 value3, quint32 value4,
                                          quint32 value5)
{
    auto body = Zeroed<STRUCT_MESSAGE_VAGUEQUERY_REQUEST_>();
    CopyText(body.Id, accountId);
    // Cut between whole characters and escape pairs, never inside one.
    const QByteArray keyword = SearchKeywordBytes(searchText, int(sizeof body.SearchText));
    std::memcpy(body.SearchText, keyword.constData(), size_t(keyword.size()));
    body.Value3 = value3;
    body.Value4 = value4;
    body.Value5 = value5;
    body.Value1 = value1;
    body.Value2 = value2;
    return SendCmd(12, body);
}

bool CBuildMessage::BuildDeleteFriend(const QString &friendId, quint8 value)
{
    auto body = Zeroed<STRUCT_MESSAGE_FRIEND_DEL_REQUEST>();
    CopyText(body.OwnId, OwnId());
    CopyText(body.FriendId, friendId);
    body.Value = value;
    return SendCmd(17, body);
}

bool CBuildMessage::BuildModifyPersonalInfo(const QString &accountId, PersonalInfoRecord record)
{
    auto body = Zeroed<STRUCT_ROOM_ROOMMSG_MODIFYUSERINFO_REQ_>();
    CopyText(body.Id, accountId);
    body.Record = record;
    return SendCmd(18, body, kEncrypted);
}

bool CBuildMessage::BuildFriendInfoMod(int kind, const QString &friendId, const QString &text, quint8 value,
                                       quint16 firstGroup, quint16 secondGroup)
{
    auto body = Zeroed<STRUCT_MESSAGE_FRIENDINFO_MOD_REQUEST>();
    CopyText(body.OwnId, OwnId());
    CopyText(body.FriendId, friendId);
    body.FirstGroup = firstGroup;
    body.SecondGroup = secondGroup;
    CopyText(body.Text, text);
    body.Value = value;
    return SendCmd(kind == 0 ? 19 : 20, body);
}

bool CBuildMessage::BuildCommonNotify(const QString &senderId, const QString &receiverId, quint32 noticeType,
                                      quint32 value1, const QString &nameText, const QString &messageText,
                                      const QString &timeText, const QString &secondText, quint32 value2)
{
    STRUCT_MESSAGE_COMMOM_NOTIFY_ body;
    CopyText(body.szSrcZqId, senderId);
    CopyText(body.szDstZqId, receiverId);
    CopyText(body.szTime, timeText);
    body.ulNotifyType = noticeType;
    auto child = Zeroed<CommonNotifyChild>();
    child.Value2 = value2;
    child.Value1 = value1;
    CopyText(child.ChildSenderId, senderId);
    CopyText(child.Name, nameText);
    CopyText(child.SecondText, secondText);
    CopyText(child.Message, messageText);
    std::memcpy(body.szContent, &child, sizeof child);
    return SendCmd(21, body);
}

bool CBuildMessage::BuildChatMessage(const QString &peerId, const QString &timeText, const QString &text)
{
    auto fixed = Zeroed<STRUCT_MESSAGE_CHAT_REQUEST>();
    CopyText(fixed.OwnId, OwnId());
    CopyText(fixed.PeerId, peerId);
    CopyText(fixed.TimeText, QStringLiteral("1970-01-01 00:00:00"));
    if (!timeText.isEmpty())
        CopyText(fixed.TimeText, timeText);
    const QByteArray utf8 = text.toUtf8();
    fixed.TextLength = quint32(utf8.size());
    QByteArray body(reinterpret_cast<const char *>(&fixed), sizeof fixed);
    body.append(utf8);
    // Same head as the link 2 framer writes: id 22, encrypted, business 1, version 1.
    return SendCmdMessage(22, kVersion, body.constData(), quint32(body.size()), kEncrypted, kBusinessIm);
}

bool CBuildMessage::BuildAddGroup(quint16 groupId, const QString &groupName, int operation)
{
    if (operation != 0 && operation != 1)
        return true;
    auto body = Zeroed<STRUCT_MESSAGE_FRIENDGROUP_REQUEST>();
    CopyText(body.OwnId, OwnId());
    body.GroupId = groupId;
    CopyText(body.GroupName, groupName);
    return SendCmd(operation == 0 ? 24 : 25, body);
}

bool CBuildMessage::BuildDeleteGroup(quint16 groupId)
{
    auto body = Zeroed<STRUCT_MESSAGE_FRIENDGROUP_REQUEST>();
    CopyText(body.OwnId, OwnId());
    body.GroupId = groupId;
    return SendCmd(26, body);
}

bool CBuildMessage::BuildFeedBack(const QString &accountId, const QString &contactText,
                                  const QString &feedbackText)
{
    auto body = Zeroed<STRUCT_MESSAGE_FEEDBACK_NOTIFY_>();
    CopyText(body.Id, accountId);
    CopyText(body.Contact, contactText);
    CopyText(body.Feedback, feedbackText);
    return SendCmd(37, body);
}

bool CBuildMessage::BuildSeachInterestedPerson(const QString &accountId)
{
    if (accountId.isEmpty())
        return RefuseEmptyId();
    return SendCmdId(38, accountId);
}

bool CBuildMessage::BuildSeachInterestedRoom(const QString &accountId, quint32 value)
{
    if (accountId.isEmpty())
        return RefuseEmptyId();
    auto body = Zeroed<STRUCT_MESSAGE_INTERESTED_REQUEST>();
    body.Value = value;
    CopyText(body.Id, accountId);
    return SendCmd(39, body);
}

bool CBuildMessage::BuildGetRoomManager(const QString &accountId, quint32 roomNumber)
{
    auto body = Zeroed<IdNumberBody>();
    CopyText(body.Id, accountId);
    body.Number = roomNumber;
    return SendCmd(40, body, kPlain, kBusinessRoom);
}

bool CBuildMessage::BuildGetShieldUsers(const QString &accountId)
{
    return SendCmdId(41, accountId);
}

bool CBuildMessage::BuildGetUrls(const QString &accountId)
{
    return SendCmdId(42, accountId);
}

bool CBuildMessage::BuildShakeMessage(quint16 msgId, quint8 version, const QString &peerId,
                                      const QString &timeText)
{
    auto body = Zeroed<STRUCT_MESSAGE_INTERACTIVE_NORMAL>();
    CopyText(body.PeerId, peerId);
    CopyText(body.OwnId, OwnId());
    CopyText(body.TimeText, timeText);
    return SendCmd(msgId, body, kPlain, kBusinessIm, version);
}

bool CBuildMessage::BuildSetSignature(const QString &accountId, const QString &signature)
{
    auto body = Zeroed<STRUCT_MESSAGE_ALTER_USER_AUTOGRAPH>();
    CopyText(body.Id, accountId);
    CopyText(body.Signature, signature);
    return SendCmd(49, body);
}

bool CBuildMessage::BuildGetSystemsetInfo(const QString &accountId)
{
    if (accountId.isEmpty())
        return RefuseEmptyId();
    return SendCmdId(55, accountId);
}

bool CBuildMessage::BuildSaveSysset(const QString &accountId, quint32 settings)
{
    if (accountId.isEmpty())
        return RefuseEmptyId();
    auto body = Zeroed<IdNumberBody>();
    CopyText(body.Id, accountId);
    body.Number = settings;
    return SendCmd(56, body);
}

bool CBuildMessage::BuildScreenFriend(const QString &accountId, const QString &userId, quint32 operation)
{
    if (accountId.isEmpty() || userId.isEmpty())
        return RefuseEmptyId();
    auto body = Zeroed<_STRUCT_USERSCREEN_REQ>();
    CopyText(body.Id, accountId);
    body.Operation = operation;
    CopyText(body.UserId, userId);
    return SendCmd(57, body);
}

bool CBuildMessage::BuildGetRoomLevels(const QString &accountId)
{
    return SendCmdId(58, accountId, kBusinessRoom);
}

bool CBuildMessage::BuildAccountRoomRequest(const QString &accountId)
{
    return SendCmdId(80, accountId, kBusinessRoom);
}

bool CBuildMessage::BuildCreateRoom(const QString &accountId, const QString &roomName,
                                    const QString &noticeText, quint8 value1, quint16 value2, quint16 value3,
                                    quint32 value4)
{
    auto body = Zeroed<STRUCT_ROOMMSG_CREATROOM_REQUEST_>();
    CopyText(body.Id, accountId);
    CopyTextKeepZero(body.RoomName, roomName);
    CopyTextKeepZero(body.Notice,
                     noticeText.isEmpty() ? QStringLiteral("欢迎大家加入该群交流!") : noticeText);
    body.Value1 = value1;
    body.Value2 = value2;
    body.Value3 = value3;
    body.Value4 = value4;
    return SendCmd(82, body, kPlain, kBusinessRoom);
}

bool CBuildMessage::BuildFindRoom(const QString &accountId, const QString &keyword)
{
    auto body = Zeroed<STRUCT_ROOM_MESSAGE_FINDROOM_REQUEST_>();
    CopyText(body.Id, accountId);
    // At most 127 bytes, so the field keeps its terminator.
    const QByteArray text = SearchKeywordBytes(keyword, int(sizeof body.Keyword) - 1);
    std::memcpy(body.Keyword, text.constData(), size_t(text.size()));
    return SendCmd(88, body, kPlain, kBusinessRoom);
}

bool CBuildMessage::BuildAddRoom(const QString &accountId, quint32 roomNumber, quint32 operation)
{
    auto body = Zeroed<STRUCT_ROOM_MESSAGE_ADDROOM_REQUEST_>();
    CopyText(body.Id, accountId);
    body.RoomNumber = roomNumber;
    body.Operation = operation;
    return SendCmd(89, body, kPlain, kBusinessRoom);
}

bool CBuildMessage::BuildRoomNotify(const QString &accountId, quint32 roomNumber, const QString &roomName,
                                    quint32 noticeType, quint32 count, const QString &text, quint32 value,
                                    const QList<QString> &userIds)
{
    if (quint32(userIds.size()) != count) {
        qWarning() << "通知消息出错，iMsgId = " << noticeType;
        return false;
    }
    auto fixed = Zeroed<STRUCT_ROOM_MESSAGE_NOTIFY_>();
    CopyText(fixed.Id, accountId);
    fixed.RoomNumber = roomNumber;
    CopyTextKeepZero(fixed.RoomName, roomName);
    fixed.NoticeType = noticeType;
    CopyTextKeepZero(fixed.Text, text);
    fixed.Value = value;
    fixed.Count = count;
    QByteArray body(reinterpret_cast<const char *>(&fixed), sizeof fixed);
    for (const QString &id : userIds) {
        IdBody entry = Zeroed<IdBody>();
        CopyText(entry.Id, id);
        body.append(entry.Id, kIdWidth);
    }
    return SendCmdMessage(114, kVersion, body.constData(), quint32(body.size()), kEncrypted, kBusinessRoom);
}

bool CBuildMessage::BuildGetUserCard(const QString &accountId, const QString &userId, quint32 roomNumber)
{
    auto body = Zeroed<STRUCT_ROOM_MESSAGE_GETUSERCARD_REQ_>();
    CopyText(body.Id, accountId);
    CopyText(body.UserId, userId);
    body.RoomNumber = roomNumber;
    return SendCmd(116, body, kPlain, kBusinessRoom);
}

bool CBuildMessage::BuildAddFriendAuth(const QString &accountId, const QString &requesterId,
                                       const QString &text, quint32 answer)
{
    if (accountId.isEmpty())
        return RefuseEmptyId();
    auto body = Zeroed<_STRUCT_FRIENDCHECK_RESP>();
    CopyText(body.Id, accountId);
    CopyText(body.RequesterId, requesterId);
    CopyText(body.Text, text);
    body.Answer = answer;
    return SendCmd(4112, body);
}
