#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

/**
 * @brief Message identifiers of the two room servers and the schema message
 * that is the body of each.
 *
 * A request N is answered under N + 0x1000; a notice of the Brimle server
 * about a request of kind N arrives under N + 0x10000 with a body of the same
 * kind, the join notice 69707 being the one exception. Builders frame each
 * request under its identifier and receivers parse each answer and notice with
 * the message bound here; the room links and ZqBrimle share this one table.
 */
namespace RoomMsg {

enum class Server : quint8
{
    RoomList,
    Brimle
};
enum class Kind : quint8
{
    Request,
    Answer,
    Notice
};

enum class BodyKind : quint8
{
    Message,   ///< the body is the bound schema message
    NoBody,    ///< nothing follows the head
    NotParsed, ///< a body may come, but no part of the system reads it
    NoneBound  ///< an accepted request for which no body is defined
};

constexpr quint32 AnswerOffset = 0x1000;
constexpr quint32 NoticeOffset = 0x10000;

constexpr quint32 AnswerId(quint32 request)
{
    return request + AnswerOffset;
}
constexpr quint32 NoticeId(quint32 request)
{
    return request + NoticeOffset;
}

// Room-list server requests.
constexpr quint32 TnConnect = 1;
constexpr quint32 TnGetAllPlans = 9;  ///< every application a host can recommend
constexpr quint32 TnSetVipPlans = 10; ///< the room's VIP recommendation list
constexpr quint32 TnGetVipPlans = 11;
constexpr quint32 TnSetFlashInfo = 12; ///< the room's lottery and video theme
constexpr quint32 TnGetFlashInfo = 13;
constexpr quint32 TnEcho = 15; ///< TarnelDll's keep-alive, no body

// Brimle server requests.
constexpr quint32 BmqConnect = 48;
constexpr quint32 BmqEcho = 49;
constexpr quint32 BmqGetBaseInfo = 50;
constexpr quint32 BmqSetBaseInfo = 51;
constexpr quint32 BmqGetManagerInfo = 52;
constexpr quint32 BmqSetFlashOk = 53;
constexpr quint32 BmqGetSeting = 54;
constexpr quint32 BmqSetSeting = 55;
constexpr quint32 BmqGetUserZqidList = 56;
constexpr quint32 BmqSetUserSpeak = 57;
constexpr quint32 BmqGetLastPubNote = 58;
constexpr quint32 BmqSetPubNote = 59;
constexpr quint32 BmqChatMsg = 60;
constexpr quint32 BmqUploadComplete = 61;
constexpr quint32 BmqSetManager = 62;
constexpr quint32 BmqGetRoleLimits = 63;
constexpr quint32 BmqSetRoleLimits = 64;
constexpr quint32 BmqRemoveMember = 65;
constexpr quint32 BmqModAlias = 66;
constexpr quint32 BmqUnbound67 = 67; ///< accepted, never sent, no body defined
constexpr quint32 BmqExitRoom = 68;
constexpr quint32 BmqSetTips = 71;
constexpr quint32 BmqChatMsgCount = 72; ///< accepted, never sent; its answer 4168 still comes
constexpr quint32 BmqGetVipMsgRecordNum = 73;
constexpr quint32 BmqGetOfflineMsg = 74;
constexpr quint32 BmqApplyJoin = 75;
constexpr quint32 BmqDissolveRoom = 76;
constexpr quint32 BmqChangeUserStatus = 77;
constexpr quint32 BmqGetUserInfo = 78;
constexpr quint32 BmqSetHeadPic = 79;
constexpr quint32 BmqMagicFace = 80;
constexpr quint32 BmqPrivateMsgSent = 81;
constexpr quint32 BmqCommonNotify = 82;
constexpr quint32 BmqAllUserInfoAsked = 83; ///< no answer is ever delivered

/// The one notice outside the N + 0x10000 rule: 0x10000 + 0x1000 + 75.
constexpr quint32 BmqJoinNotice = 69707;

/** @brief One identifier and the body it carries. */
struct Binding
{
    quint32 id;
    Server server;
    Kind kind;
    BodyKind body;
    /// The bound message's default instance when body is BodyKind::Message.
    const google::protobuf::Message *prototype;
    /// A second body the identifier may carry, tried when the first does not
    /// parse (65618: a room base-information change); null elsewhere.
    const google::protobuf::Message *alternate;
};

/** @brief Every identifier of both servers, requests first by server. */
const std::vector<Binding> &AllBindings();

/** @brief The binding of @p id, or null for an identifier of neither server. */
const Binding *FindBinding(quint32 id);

/** @brief The default instance of the body bound to @p id, or null. */
const google::protobuf::Message *BodyPrototype(quint32 id);

/** @brief A fresh, empty object of the body bound to @p id, or null. */
std::unique_ptr<google::protobuf::Message> NewBody(quint32 id);

/**
 * @brief Parses @p size bytes at @p data as the body bound to @p id.
 * Returns null when the identifier has no bound body or the bytes do not
 * parse as it (a required field missing included). For an identifier with an
 * alternate body the alternate is tried second and taken only when it reads
 * every field of the body; a failure is logged with the identifier.
 */
std::unique_ptr<google::protobuf::Message> ParseBody(quint32 id, const void *data, int size);

/**
 * @brief Whether a page of a list answer is its last: the entries of the
 * earlier pages (@p sent) plus this page's @p count make the whole list
 * (@p total). Counted wide, so a server's sent near 2^32 cannot wrap round to
 * a false last page.
 */
constexpr bool IsLastPage(quint32 total, quint32 sent, int count)
{
    return count >= 0 && quint64(sent) + quint64(count) == quint64(total);
}

/** @brief Whether the link to @p server accepts request identifier @p id. */
bool IsAcceptedRequest(Server server, quint32 id);

} // namespace RoomMsg
