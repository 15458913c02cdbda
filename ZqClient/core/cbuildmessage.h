#pragma once

#include "imchatsch.h"

#include "BaseClass/messagehead.h"

#include <QByteArray>
#include <QString>

/**
 * @brief Frames the client's requests: puts the 28-byte message head in front
 * of a body and hands the bytes to the scheduler's send entry.
 *
 * The argument order of each framer differs, and the request builders are
 * written against exactly these orders, so they must not be "tidied".
 */
class CBuildMessage
{
public:
    CBuildMessage() = delete;

    /** @brief Authentication link (1): head + body + one zero byte. */
    static bool SendAuthMessage(quint32 msgId, quint8 version, const void *body, quint32 bodyLength,
                                quint8 encryptFlag, quint8 businessId);

    /** @brief Login and IM link (2): head + body + one zero byte; the id is widened to 32 bits. */
    static bool SendCmdMessage(quint16 msgId, quint8 version, const void *body, quint32 bodyLength,
                               quint8 encryptFlag, quint8 businessId);

    /** @brief Chat-room link (5): head + body, SequenceId from the chat-room counter, business 5. */
    static bool SendRoomMessage(quint32 msgId, quint8 version, quint32 bodyLength, const void *body);

    /** @brief Lottery link (8): head + body, business 2. */
    static bool SendLotteryMessage(quint32 msgId, quint8 version, quint8 encryptFlag, quint32 bodyLength,
                                   const void *body);

    /** @brief Advertising link (10): head + body, business 1. */
    static bool SendAdvertMessage(quint32 msgId, quint8 version, quint8 encryptFlag, quint32 bodyLength,
                                  const void *body);

    /**
     * @brief The message id under which the answer to request @p requestId
     * sent on @p link arrives: the id plus 0x1000, except the login link's
     * connect request 2, which is answered as 4354.
     */
    static quint32 ReplyMsgId(unsigned link, quint32 requestId);

    /**
     * @brief Copies @p text as UTF-8 into the fixed-width field: the field is
     * zero-filled and the first min(n, width) bytes are copied, so a text of
     * exactly @p width bytes has no terminator. Fields that must keep a
     * terminator pass one byte less than their width.
     */
    static void CopyTextField(char *field, int width, const QString &text);

    /** @brief Builds the framed bytes without sending them (shared by every framer). */
    static QByteArray Frame(const STRUCT_MESSAGE_HEAD &head, const void *body, quint32 bodyLength,
                            bool trailingZero);

    /** @brief Test seam: sets the chat-room counter (the next request carries value + 1). */
    static void SetRoomSequenceForTest(quint32 value);

private:
    static bool Hand(unsigned link, const STRUCT_MESSAGE_HEAD &head, const void *body, quint32 bodyLength,
                     bool trailingZero);
};
