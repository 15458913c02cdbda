#include "cparseadverstruct.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr quint8 kEnterprise = 0xAA;

struct IdPair
{
    quint32 client;
    quint32 server;
};

constexpr IdPair kRequests[] = {{208, 1}, {209, 2}, {210, 3}, {212, 5}};
constexpr IdPair kReplies[] = {{4304, 4097}, {4306, 4099}, {4308, 4101}, {4563, 4356}};

// Copies a text field up to its first zero, never past @p width bytes of
// @p source; the destination is zero-filled first.
void CopyBoundedText(char *dest, int width, const char *source, int available)
{
    std::memset(dest, 0, size_t(width));
    const int limit = qMin(width, available);
    int n = 0;
    while (n < limit && source[n] != '\0')
        ++n;
    std::memcpy(dest, source, size_t(n));
}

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

bool CParseAdverStruct::ParseMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload)
{
    if (payload.size() < int(sizeof(_ADHEADER)))
        return false;
    _ADHEADER wire;
    std::memcpy(&wire, payload.constData(), sizeof(wire));
    if (wire.EnterpriseId != kEnterprise)
        return false;
    const quint32 clientId = ReplyClientId(wire.Command);
    if (clientId == 0) {
        qWarning().noquote() << QStringLiteral("AdvertiseSever Resp's MsgId is Error: %1").arg(wire.Command);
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
    if (body.size() < int(sizeof(_ADCONNECT_RESP)))
        return false;
    _ADCONNECT_RESP fixed;
    std::memcpy(&fixed.Result, body.constData(), sizeof(fixed.Result));
    CopyBoundedText(fixed.ZqID, int(sizeof(fixed.ZqID)), body.constData() + 4, 12);
    std::memcpy(&fixed.Count, body.constData() + 16, sizeof(fixed.Count));
    const quint32 present = quint32(body.size() - int(sizeof(fixed))) / sizeof(_ADVERSION_ENTRY);
    if (fixed.Count > present) {
        qWarning().noquote() << QStringLiteral(
                                    "Advert connect answer claims %1 versions but holds %2; keeping those")
                                    .arg(fixed.Count)
                                    .arg(present);
        fixed.Count = present;
    }
    const int entriesSize = int(fixed.Count * sizeof(_ADVERSION_ENTRY));
    record = QByteArray(int(sizeof(fixed)) + entriesSize, '\0');
    std::memcpy(record.data(), &fixed, sizeof(fixed));
    std::memcpy(record.data() + sizeof(fixed), body.constData() + sizeof(fixed), size_t(entriesSize));
    return true;
}

bool CParseAdverStruct::AdvertPush(const QByteArray &body, _ADVERTPUSH_RESP &record)
{
    constexpr int kFixed = int(offsetof(_ADVERTPUSH_RESP, Content));
    if (body.size() < kFixed)
        return false;
    record = _ADVERTPUSH_RESP();
    CopyBoundedText(record.ZqID, int(sizeof(record.ZqID)), body.constData() + 4, 12);
    std::memcpy(&record.Version, body.constData() + 16, sizeof(record.Version));
    std::memcpy(&record.Kind, body.constData() + 20, sizeof(record.Kind));
    const char *content = body.constData() + kFixed;
    const int available = body.size() - kFixed;
    const int width = int(sizeof(record.Content));
    int n = 0;
    while (n < available && n < width && content[n] != '\0')
        ++n;
    if (n == width && available > width && content[width] != '\0')
        n = Utf8Boundary(content, n);
    std::memcpy(record.Content, content, size_t(n));
    return true;
}
