/*
 * Translates between the advertising server's packed messages and the client's records, keeping no
 * state. Two id tables map client ids to server commands and back. A reply takes two steps: its
 * head is decoded first, and the client id found there decides whether the body goes through the
 * connect or the push converter. Both converters copy no more than the bytes that arrived.
 */
#include "cparseadverstruct.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/unknownidlog.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr quint8 kEnterprise = 0xAA;

struct IdPair
{
    quint32 client;
    quint32 server;
};

// Requests are searched by client id, replies by server command. No row holds 0, so a lookup can
// return 0 for not found; new rows must keep that true.
constexpr IdPair kRequests[] = {{208, 1}, {209, 2}, {210, 3}, {212, 5}};
constexpr IdPair kReplies[] = {{4304, 4097}, {4306, 4099}, {4308, 4101}, {4563, 4356}};

// Shortens a UTF-8 cut so that it ends on a character boundary.
int Utf8Boundary(const char *text, int n)
{
    int start = n;
    // Step back over continuation bytes to the lead byte of the last character.
    while (start > 0 && (quint8(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return n; // no lead byte: not UTF-8, leave the cut as it is
    const quint8 lead = quint8(text[start - 1]);
    int need = 1;
    if ((lead & 0xE0) == 0xC0)
        need = 2;
    else if ((lead & 0xF0) == 0xE0)
        need = 3;
    else if ((lead & 0xF8) == 0xF0)
        need = 4;
    // Compares the bytes the last character has inside the cut with what its lead byte asks for.
    // If E2 82 end a 256-byte cut, 2 bytes are present and 3 needed, so the cut moves back to 254.
    return (n - (start - 1)) >= need ? n : start - 1;
}

} // namespace

quint32 CParseAdverStruct::RequestCommand(quint32 clientId)
{
    for (const IdPair &p : kRequests)
        if (p.client == clientId)
            return p.server;
    return 0;
}

quint32 CParseAdverStruct::ReplyClientId(quint32 command)
{
    for (const IdPair &p : kReplies)
        if (p.server == command)
            return p.client;
    return 0;
}

bool CParseAdverStruct::ParseMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload,
                                         UnknownIdLog *unknownCommands)
{
    _ADHEADER wire;
    if (!ByteReader(payload).Record(0, wire))
        return false;
    if (wire.EnterpriseId != kEnterprise)
        return false;
    const quint32 clientId = ReplyClientId(wire.Command);
    if (clientId == 0) {
        if (unknownCommands)
            unknownCommands->Note(wire.Command);
        else
            qWarning().noquote()
                << QStringLiteral("AdvertiseSever Resp's MsgId is Error: %1").arg(wire.Command);
        return false;
    }
    head.MsgId = clientId;
    head.Result = wire.Result;
    head.SequenceId = wire.Sequence;
    head.BodyLength = wire.TotalLength;
    head.Version = quint8(wire.Version);
    head.EncryptFlag = wire.EncryptFlag;
    head.EnterpriseId = wire.EnterpriseId;
    return true;
}

bool CParseAdverStruct::ConnectAnswer(const QByteArray &body, QByteArray &record)
{
    ByteReader r(body);
    _ADCONNECT_RESP wire;
    if (!r.Record(0, wire))
        return false;
    _ADCONNECT_RESP fixed;
    fixed.Result = wire.Result;
    fixedfield::CopyText(fixed.ZqID, wire.ZqID);
    fixed.Count = wire.Count;
    // The fixed part was read, so the subtraction cannot go negative. A 40-byte body gives (40 -
    // 20) / 8 = 2 whole entries; the 4 bytes left over are not copied.
    const quint32 present = quint32(body.size() - int(sizeof(fixed))) / sizeof(_ADVERSION_ENTRY);
    if (fixed.Count > present) {
        qWarning().noquote() << QStringLiteral(
                                    "Advert connect answer claims %1 versions but holds %2; keeping those")
                                    .arg(fixed.Count)
                                    .arg(present);
        fixed.Count = present;
    }
    const int entriesSize = int(fixed.Count * sizeof(_ADVERSION_ENTRY));
    record = RecordBytes(fixed) + r.Bytes(int(sizeof(fixed)), entriesSize);
    return true;
}

bool CParseAdverStruct::AdvertPush(const QByteArray &body, _ADVERTPUSH_RESP &record)
{
    constexpr int kFixed = int(offsetof(_ADVERTPUSH_RESP, Content));
    ByteReader r(body);
    if (!r.Has(0, kFixed))
        return false;
    // Reserved is not taken from the body and only n content bytes are copied below, so the rest
    // must already be zero.
    record = _ADVERTPUSH_RESP();
    fixedfield::Set(record.ZqID, r.FieldBytes(4, 12));
    record.Version = r.U32(16);
    record.Kind = r.U32(20);
    const QByteArray rest = r.Rest(kFixed);
    const char *content = rest.constData();
    const int available = rest.size();
    const int width = int(sizeof(record.Content));
    int n = 0;
    while (n < available && n < width && content[n] != '\0')
        ++n;
    // Only text running on past 256 bytes was really cut. Text of exactly 256 bytes is kept whole
    // and leaves no terminating zero in Content.
    if (n == width && available > width && content[width] != '\0')
        n = Utf8Boundary(content, n);
    std::memcpy(record.Content, content, size_t(n));
    return true;
}
