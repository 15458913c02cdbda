#pragma once

#include "ticketheader.h"

#include "BaseClass/messagehead.h"
#include "linkcore/descryptdata.h"

#include <QByteArray>
#include <QString>

class UnknownIdLog;

/**
 * @brief Converters between the client's lottery requests and records and
 * the lottery server's messages, and the library's key material.
 *
 * Every converter checks the bytes it is given: a client body shorter than
 * its layout is refused; an answer without its fixed part is refused, and a
 * count claiming more records than the answer holds is cut to the whole
 * records present (the record's count then says how many it carries).
 */
class CParseStruct
{
public:
    CParseStruct() = delete;

    enum class Convert
    {
        Body,   ///< the wire body was built (it may be empty: an empty account id)
        NoBody, ///< the message carries no body by design (the echo)
        Refused ///< no converter, or a client body shorter than its layout
    };

    /** @brief The pass phrase of the key maker, for every link of this library. */
    static void SetDesPassPhrase(const QByteArray &passPhrase);
    static QByteArray DesPassPhrase();
    /** @brief The library's key material; zeros before the first connect request. */
    static const DesKeyMaterial &KeyMaterial();
    /** @brief Makes new key material into the three buffers (30, 16, 20 bytes) and the library's own. */
    static bool MakeDesKey(char *authInfo, char *key, char *crcInfo);

    static quint32 RequestCommand(quint32 clientId);
    static quint32 ReplyClientId(quint32 command);
    /** @brief The name a message is logged under, empty for ids without one. */
    static QString MessageName(quint32 clientId);

    /** @brief The 18-byte head of a request (at least 28 bytes); false for an id outside the table. */
    static bool HandleMsgHeadReq(_TICKETHEADER &wire, const QByteArray &request);
    /**
     * @brief Fills @p head from the 18-byte head at the front of @p payload (at least 18 bytes);
     * a command no reply row names gives id 0 and is noted in @p unknownCommands (logged, without one).
     */
    static void HandleMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload,
                                  UnknownIdLog *unknownCommands = nullptr);

    /** @brief The wire body of request @p clientId from its client body. */
    static Convert ConvertRequest(quint32 clientId, const QByteArray &clientBody, QByteArray &wireBody);
    /** @brief The connect request's wire body; makes new key material first. */
    static Convert HandleLotteryConnectReq(const QByteArray &clientBody, QByteArray &wireBody);

    /**
     * @brief The client record of answer or push @p clientId from its
     * decrypted body. False when the body lacks the fixed part or the id has
     * no record.
     */
    static bool ConvertAnswer(quint32 clientId, const QByteArray &body, QByteArray &record);

    /** @brief The account id text of a record's first 12 bytes, up to its first zero. */
    static QString IdText(const QByteArray &record);
};
