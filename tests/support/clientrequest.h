#pragma once

#include "lereader.h"
#include "lewriter.h"

#include <QByteArray>

/**
 * @brief A request as the client core hands it to a link: the 28-byte head
 * written field by field (u32 sequence, u8 enterprise, u8 encrypt flag, u8
 * business, u32 message id, u8 version 1, u32 result (0), two reserved u32,
 * u32 body length), then the body. Header-only, like the peers' reader and
 * writer it uses, so that a test needs no more than the include path.
 */
inline QByteArray ClientRequest(quint32 msgId, const QByteArray &body, quint8 encrypt = 0,
                                quint8 business = 1, quint32 sequence = 0, quint8 enterprise = 0xAA,
                                quint32 result = 0)
{
    return LeWriter()
        .u32(sequence)             // 0 SequenceId
        .u8(enterprise)            // 4 EnterpriseId
        .u8(encrypt)               // 5 EncryptFlag
        .u8(business)              // 6 BusinessId
        .u32(msgId)                // 7 MsgId
        .u8(1)                     // 11 Version
        .u32(result)               // 12 Result
        .u32(0)                    // 16 Reserved1
        .u32(0)                    // 20 Reserved2
        .u32(quint32(body.size())) // 24 BodyLength
        .bytes(body)
        .data();
}

/** @brief The fields of a client head (28 bytes) as a test reads them back. */
struct ClientHead
{
    quint32 sequence = 0;
    quint8 enterprise = 0;
    quint8 encrypt = 0;
    quint8 business = 0;
    quint32 msgId = 0;
    quint8 version = 0;
    quint32 result = 0;
    quint32 bodyLength = 0;
};

/** @brief Reads the head a link delivered, field by field; a short array leaves zeros. */
inline ClientHead ReadClientHead(const QByteArray &bytes)
{
    LeReader r(bytes);
    ClientHead h;
    h.sequence = r.u32();   // 0
    h.enterprise = r.u8();  // 4
    h.encrypt = r.u8();     // 5
    h.business = r.u8();    // 6
    h.msgId = r.u32();      // 7
    h.version = r.u8();     // 11
    h.result = r.u32();     // 12
    r.skip(8);              // 16 reserved
    h.bodyLength = r.u32(); // 24
    return h;
}
