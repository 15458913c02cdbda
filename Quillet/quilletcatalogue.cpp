#include "quilletcatalogue.h"

#include "quillet.h"

namespace {

// Client id, server command, handler. Ids 21 and 287 share a row: the entry
// rewrites 287 to 21 before the table is consulted.
const QuilletRequestRow kRequests[] = {
    {2, 2, &Quillet::HandleConnectReq},
    {5, 5, &Quillet::HandleOnlineFriendReq},
    {7, 7, nullptr},
    {8, 8, nullptr},
    {9, 9, nullptr},
    {10, 10, nullptr},
    {11, 11, nullptr},
    {12, 12, nullptr},
    {17, 17, nullptr},
    {18, 18, nullptr},
    {19, 19, nullptr},
    {20, 20, nullptr},
    {21, 21, nullptr},
    {22, 22, &Quillet::HandleSendChatMsgReq},
    {24, 24, nullptr},
    {25, 25, nullptr},
    {26, 26, nullptr},
    {37, 37, nullptr},
    {38, 38, nullptr},
    {39, 97, nullptr},
    {40, 134, nullptr},
    {41, 42, nullptr},
    {42, 43, nullptr},
    {48, 48, nullptr},
    {49, 49, nullptr},
    {55, 39, nullptr},
    {56, 40, nullptr},
    {57, 41, nullptr},
    {58, 160, nullptr},
    {82, 82, nullptr},
    {88, 88, nullptr},
    {89, 89, nullptr},
    {114, 129, nullptr},
    {116, 131, nullptr},
    {4112, 4112, nullptr},
};

// Server command, client id, handler, dropped without a log.
const QuilletReplyRow kReplies[] = {
    {13, 13, nullptr, false},
    {16, 16, nullptr, false},
    {21, 21, nullptr, false},
    {22, 4118, &Quillet::HandleSendChatMsgResp, false},
    {48, 48, nullptr, false},
    {129, 114, nullptr, false},
    {176, 4155, nullptr, false},
    {4098, 4354, &Quillet::HandleConnectResp, false},
    {4101, 4101, nullptr, false},
    {4103, 4103, nullptr, true},
    {4104, 4104, nullptr, false},
    {4105, 4105, nullptr, false},
    {4106, 4106, nullptr, false},
    {4107, 4107, nullptr, false},
    {4108, 4108, nullptr, false},
    {4112, 4112, nullptr, false},
    {4113, 4113, nullptr, false},
    {4114, 4114, nullptr, false},
    {4115, 4115, nullptr, false},
    {4116, 4116, nullptr, false},
    {4122, 4122, nullptr, false},
    {4134, 4134, nullptr, false},
    {4135, 4151, nullptr, false},
    {4136, 4152, nullptr, false},
    {4137, 4153, nullptr, false},
    {4138, 4137, nullptr, false},
    {4139, 4138, nullptr, false},
    {4145, 4145, nullptr, true},
    {4178, 4178, nullptr, false},
    {4184, 4184, nullptr, false},
    {4185, 4185, nullptr, false},
    {4193, 4135, nullptr, false},
    {4227, 4212, nullptr, false},
    {4228, 4131, nullptr, false},
    {4229, 4132, nullptr, false},
    {4230, 4136, nullptr, false},
    {4256, 4154, nullptr, false},
};

} // namespace

const QuilletRequestRow* FindQuilletRequest(quint32 clientId)
{
    for (const QuilletRequestRow& row : kRequests) {
        if (row.clientId == clientId)
            return &row;
    }
    return nullptr;
}

const QuilletReplyRow* FindQuilletReply(quint32 command)
{
    for (const QuilletReplyRow& row : kReplies) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

const QuilletReplyRow* FindQuilletReplyByClientId(quint32 clientId)
{
    if (clientId == 0)
        return nullptr;
    for (const QuilletReplyRow& row : kReplies) {
        if (row.clientId == clientId)
            return &row;
    }
    return nullptr;
}
