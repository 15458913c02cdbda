/*
 * Lays out a request as a 28-byte head followed by its body, and reads such a head back into
 * fields. Both functions walk the same offsets in the same order, so a change to one needs the
 * same change in the other.
 */
#include "clientrequest.h"

#include "lereader.h"
#include "lewriter.h"

QByteArray ClientRequest(quint32 msgId, const QByteArray& body, quint8 encrypt, quint8 business,
                         quint32 sequence, quint8 enterprise)
{
    return LeWriter()
        .u32(sequence)             // 0 SequenceId
        .u8(enterprise)            // 4 EnterpriseId
        .u8(encrypt)               // 5 EncryptFlag
        .u8(business)              // 6 BusinessId
        .u32(msgId)                // 7 MsgId
        .u8(1)                     // 11 Version
        .u32(0)                    // 12 Result
        .u32(0)                    // 16 Reserved1
        .u32(0)                    // 20 Reserved2
        .u32(quint32(body.size())) // 24 BodyLength
        .bytes(body)
        .data();
}

ClientHead ReadClientHead(const QByteArray& bytes)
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
    // Skips both reserved words, 16 + 8 = 24, so that the next read lands on the body length.
    r.skip(8);              // 16 reserved
    h.bodyLength = r.u32(); // 24
    return h;
}
