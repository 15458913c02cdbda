#include "quilletcatalogue.h"

#include "quillet.h"

namespace {

// Client id, server command, handler. Ids 21 and 287 share a row: the entry
// rewrites 287 to 21 before the table is consulted.
const QuilletRequestRow kRequests[] = {
    {2, 2, &Quillet::HandleConnectReq},
    {5, 5, &Quillet::HandleOnlineFriendReq},
    {7, 7, &Quillet::HandleSelfStatusChangeReq},
    {8, 8, &Quillet::HandleQueryFriendexactReq},
    {9, 9, &Quillet::HandleAddFriendReq},
    {10, 10, &Quillet::HandleModfyPersonalHeadPicReq},
    {11, 11, &Quillet::HandleGetPersonalInfoReq},
    {12, 12, &Quillet::HandleQueryFriendVagueReq},
    {17, 17, &Quillet::HandleDeleteFriendNotify},
    {18, 18, &Quillet::HandleModPersonalInfoReq},
    {19, 19, &Quillet::HandleModFriendCommentReq},
    {20, 20, &Quillet::HandleMoveFriendGroupReq},
    {21, 21, &Quillet::HandleChatCommonNotifyReq},
    {22, 22, &Quillet::HandleSendChatMsgReq},
    {24, 24, &Quillet::HandleAddModGroupReq},
    {25, 25, &Quillet::HandleAddModGroupReq},
    {26, 26, &Quillet::HandleDeleteGroupReq},
    {37, 37, &Quillet::HandleFeedBackNotify},
    {38, 38, &Quillet::HandleSearchInerestPersonReq},
    {39, 97, &Quillet::HandleSearchInerestRoomReq},
    {40, 134, &Quillet::HandleGetRoomManagerReq},
    {41, 42, &Quillet::HandleGetScreenUserReq},
    {42, 43, &Quillet::HandleGetUrlsReq},
    {48, 48, &Quillet::HandleShakeNotify},
    {49, 49, &Quillet::HandleSetSingnatureReq},
    {55, 39, &Quillet::HandleGetSystemInfoReq},
    {56, 40, &Quillet::HandleSaveSystemInfoReq},
    {57, 41, &Quillet::HandleUserScreenReq},
    {58, 160, &Quillet::HandleGetBrimleLevelInfoReq},
    {82, 82, &Quillet::HandleCreateChatRoomReq},
    {88, 88, &Quillet::HandleFindRoomReq},
    {89, 89, &Quillet::HandleAddRoomReq},
    {114, 129, &Quillet::HandleRoomCommonMsgNotify},
    {116, 131, &Quillet::HandleGetUserCardReq},
    {4112, 4112, &Quillet::HandleAddFriendAuthReq},
};

// Server command, client id, handler, dropped without a log.
const QuilletReplyRow kReplies[] = {
    {13, 13, &Quillet::HandleReLogin, false},
    {16, 16, &Quillet::HandleAddFriendAuthResp, false},
    {21, 21, &Quillet::HandleChatCommonNotify, false},
    {22, 4118, &Quillet::HandleSendChatMsgResp, false},
    {48, 48, &Quillet::HandleFriendShakeMsg, false},
    {129, 114, &Quillet::HandleWebNotifyResp, false},
    {176, 4155, &Quillet::HandleGetBrimleNotify, false},
    {4098, 4354, &Quillet::HandleConnectResp, false},
    {4101, 4101, &Quillet::HandleOnlineFriendResp, false},
    {4103, 4103, nullptr, true},
    {4104, 4104, &Quillet::HandleQueryFriendexactResp, false},
    {4105, 4105, &Quillet::HandleAddFriendResp, false},
    {4106, 4106, &Quillet::HandleChangeUserInfoResp, false},
    {4107, 4107, &Quillet::HandleUserInfoResp, false},
    {4108, 4108, &Quillet::HandleQueryFriendVagueResp, false},
    {4112, 4112, &Quillet::HandleAddFriendAuthReply, false},
    {4113, 4113, &Quillet::HandleAddFriendNotify, false},
    {4114, 4114, &Quillet::HandleChangeUserInfoResp, false},
    {4115, 4115, &Quillet::HandleModFriendCommentResp, false},
    {4116, 4116, &Quillet::HandleModFriendGroupResp, false},
    {4122, 4122, &Quillet::HandleFriendGroupOperResp, false},
    {4134, 4134, &Quillet::HandleQueryFriendVagueResp, false},
    {4135, 4151, &Quillet::HandleGetSystemInfoResp, false},
    {4136, 4152, &Quillet::HandleSaveSystemInfoResp, false},
    {4137, 4153, &Quillet::HandleUserScreenResp, false},
    {4138, 4137, &Quillet::HandleGetScreenUserResp, false},
    {4139, 4138, &Quillet::HandleGetUrlsResp, false},
    {4145, 4145, nullptr, true},
    {4178, 4178, &Quillet::HandleCreatNewRoomResp, false},
    {4184, 4184, &Quillet::HandleQueryRoomResp, false},
    {4185, 4185, &Quillet::HandleAddTheRoomResp, false},
    {4193, 4135, &Quillet::HandleQueryInterestedRoomResp, false},
    {4227, 4212, &Quillet::HandleGetUserCardInfoResp, false},
    {4228, 4131, nullptr, false},
    {4229, 4132, nullptr, false},
    {4230, 4136, &Quillet::HandleGetRoomManagerResp, false},
    {4256, 4154, &Quillet::HandleGetBrimleLevelInfoResp, false},
};

} // namespace

const QuilletRequestRow *FindQuilletRequest(quint32 clientId)
{
    for (const QuilletRequestRow &row : kRequests) {
        if (row.clientId == clientId)
            return &row;
    }
    return nullptr;
}

const QuilletReplyRow *FindQuilletReply(quint32 command)
{
    for (const QuilletReplyRow &row : kReplies) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

const QuilletReplyRow *FindQuilletReplyByClientId(quint32 clientId)
{
    if (clientId == 0)
        return nullptr;
    for (const QuilletReplyRow &row : kReplies) {
        if (row.clientId == clientId)
            return &row;
    }
    return nullptr;
}
