#pragma once

#include "cmdheader.h"

#include "messagehead.h"

#include <QByteArray>

class UnknownIdLog;

/**
 * @brief The static converters between ZqClient's records and the login
 * server's bodies. Every reader checks the bytes present before it copies:
 * a body shorter than its record is refused, never read past its end.
 */
class CParseMessageStruct
{
public:
    /**
     * @brief Fills @p head from a received payload (31-byte wire head first),
     * after presetting it. False when the payload is shorter than the wire
     * head; a command outside the reply table leaves the message id 0 and is
     * noted in @p unknownCommands (logged, without one).
     */
    static bool ParseRecvMsgHead(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload,
                                 UnknownIdLog *unknownCommands = nullptr);

    /**
     * @brief Fills @p header from a request's 28-byte head and takes the next
     * sequence number. A client id outside the request table leaves the
     * command 0. False when the request is shorter than its head.
     */
    static bool BuildSendMsgHead(quillet::_CMDHEADER &header, const QByteArray &request);

    /** @brief The connect request body from the client's login body. */
    static bool HandleConnectReq(const QByteArray &clientBody, const char *authInfo, const char *crcInfo,
                                 quillet::_ST_CMD_CONNECT_REQ &record);
    /** @brief The 22-byte login reply from a 24-byte connect answer; @p reply is preset by the caller. */
    static bool HandleConnectResp(const QByteArray &body, quillet::STRUCT_MESSAGE_LOGIN_REPLY &reply);

    /** @brief The server body of a chat message: the fixed part and exactly n text bytes. */
    static bool HandleSendChatMsgReq(const QByteArray &clientBody, QByteArray &serverBody);
    /**
     * @brief The 4118 record of a received chat message (ids swapped) and the
     * sender's id as @p senderKey.
     */
    static bool HandleSendChatMsgResp(const QByteArray &body, QByteArray &record, QByteArray &senderKey);

    /** @brief The sequence number the next request head will carry. */
    static quint32 NextSequenceForTest();
};
