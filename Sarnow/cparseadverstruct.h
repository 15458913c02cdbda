#pragma once

#include "adheader.h"

#include "BaseClass/messagehead.h"

#include <QByteArray>

class UnknownIdLog;

/** @brief Converters between the advertising server's messages and the client's records. */
class CParseAdverStruct
{
public:
    CParseAdverStruct() = delete;

    /**
     * @brief Fills @p head from the 22-byte wire head at the front of
     * @p payload. Only a payload starting with 0xAA is taken; an unknown
     * command is noted in @p unknownCommands (logged, without one) and
     * leaves @p head as it was. False in both cases and for a payload
     * shorter than the head.
     */
    static bool ParseMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload,
                                 UnknownIdLog *unknownCommands = nullptr);

    /** @brief Client id of a server command, 0 when the command is not answered to the client. */
    static quint32 ReplyClientId(quint32 command);
    /** @brief Server command of a client id, 0 when the link does not carry it. */
    static quint32 RequestCommand(quint32 clientId);

    /**
     * @brief The connect answer's record: the fixed part and the entries the
     * body actually holds (a count claiming more is cut to them, and the
     * record's count says so). False when the body lacks the fixed part.
     */
    static bool ConnectAnswer(const QByteArray &body, QByteArray &record);
    /**
     * @brief The 280-byte push record. The content stops at its zero, at the
     * end of the body, or at 256 bytes, and a cut never splits a UTF-8
     * character. False when the body lacks the 24-byte fixed part.
     */
    static bool AdvertPush(const QByteArray &body, _ADVERTPUSH_RESP &record);
};
