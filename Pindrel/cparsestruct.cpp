/*
 * Translates lottery messages in both directions: client requests become server heads and bodies,
 * and server answers become client records. A request passes through HandleMsgHeadReq for its head
 * and ConvertRequest for its body, an answer through HandleMsgHeadResp and then ConvertAnswer.
 * Both head converters swap message ids through fixed tables, with 0 meaning that no row matched.
 * The methods are static and share one pass phrase and one set of key material. A connect request
 * renews that material during its conversion, so a caller who encrypts must convert first and read
 * KeyMaterial() afterwards.
 */
#include "cparsestruct.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/unknownidlog.h"

#include <QDebug>

#include <climits>
#include <cstring>

namespace {

using namespace LotteryLayout;

// One message under its two numbers: the id the client side switches on and the command in the
// wire head. The tables are searched from the top, so row order is free as long as no number
// occurs twice in the searched column.
struct IdPair
{
    quint32 client;
    quint32 server;
};

// An id added here needs a case in ConvertRequest too; without one its head converts but its body
// is refused.
constexpr IdPair kRequests[] = {{160, 2},  {161, 3},  {162, 4},  {164, 6},  {165, 7},
                                {166, 8},  {167, 9},  {168, 16}, {170, 18}, {171, 19},
                                {173, 21}, {178, 80}, {179, 10}, {180, 12}, {182, 13}};

// Answers are their request rows with 4096 added on both sides: request 160/2 is answered by
// 4256/4098. Rows 163/5 and 181/11 have no request row, as the server sends them unasked.
constexpr IdPair kReplies[] = {{163, 5},     {181, 11},    {4256, 4098}, {4257, 4099}, {4258, 4100},
                               {4260, 4102}, {4261, 4103}, {4262, 4104}, {4263, 4105}, {4275, 4106},
                               {4276, 4108}, {4278, 4109}, {4264, 4112}, {4266, 4114}, {4267, 4115},
                               {4269, 4117}, {4274, 4176}};

const char kDefaultPassPhrase[] = "2071384965027318";

QByteArray &PassPhrase()
{
    // Built on first use, so the phrase can be set or read even while other static objects are
    // still being constructed.
    static QByteArray phrase(kDefaultPassPhrase);
    return phrase;
}

// One set per loaded library, as the server expects: renewed by every
// connect request, read by every later body.
DesKeyMaterial &Material()
{
    static DesKeyMaterial material;
    return material;
}

// Looks at the first byte only: an id field that begins with a zero counts as empty, whatever
// follows it.
bool HasId(const QByteArray &clientBody)
{
    return !clientBody.isEmpty() && clientBody.at(0) != '\0';
}

// A list whose count is the u32 at @p countAt and whose records start at
// @p headSize. A count beyond the records present is cut to them.
bool ListRecord(const QByteArray &body, int headSize, int countAt, int recordSize, QByteArray &record,
                const char *what)
{
    if (body.size() < headSize)
        return false;
    quint32 count = ByteReader(body).U32(countAt);
    // The size check above keeps the difference from going negative before the cast. With a
    // 20-byte head, 10-byte records and a 45-byte body, 25 / 10 gives 2 whole records, so a
    // claimed count of 5 becomes 2.
    const quint32 present = quint32(body.size() - headSize) / quint32(recordSize);
    if (count > present) {
        qWarning().noquote() << QStringLiteral("%1 claims %2 records but holds %3; keeping those")
                                    .arg(QString::fromLatin1(what))
                                    .arg(count)
                                    .arg(present);
        count = present;
    }
    // Head plus counted records, 20 + 2 * 10 = 40 bytes in the same case, so a partial record or
    // padding at the end falls off. The cut count keeps this sum within the body's size, and so
    // within an int.
    ByteWriter list(headSize + int(count) * recordSize);
    list.Bytes(0, body.left(list.Size()));
    // Written after the copy, which brings the body's own count along; the other way round the
    // uncut number would return.
    list.U32(countAt, count);
    record = list.Data();
    return true;
}

// Accepts a longer body and drops its tail. On failure the record stays untouched, which for
// ConvertAnswer means empty.
bool Fixed(const QByteArray &body, int size, QByteArray &record)
{
    if (body.size() < size)
        return false;
    record = body.left(size);
    return true;
}

} // namespace

// Takes effect at the next MakeDesKey; material already made keeps the old phrase's key.
void CParseStruct::SetDesPassPhrase(const QByteArray &passPhrase)
{
    PassPhrase() = passPhrase;
}

QByteArray CParseStruct::DesPassPhrase()
{
    return PassPhrase();
}

// The reference is to the live set, so its content changes under a holder when the next connect
// request is converted.
const DesKeyMaterial &CParseStruct::KeyMaterial()
{
    return Material();
}

// Renews the shared set first and then copies from it, so the buffers and KeyMaterial() agree. A
// null buffer is skipped, as the connect request does with the key, which it does not put in its
// body.
bool CParseStruct::MakeDesKey(char *authInfo, char *key, char *crcInfo)
{
    DesKeyMaterial &material = Material();
    const bool made = MakeDesKeyMaterial(PassPhrase(), kDesKeyMakingNumber, material);
    if (!made)
        qWarning() << "彩票服务器创建认证密钥和校验密钥失败";
    if (authInfo)
        std::memcpy(authInfo, material.authInfo, sizeof(material.authInfo));
    if (key)
        std::memcpy(key, material.key, sizeof(material.key));
    if (crcInfo)
        std::memcpy(crcInfo, material.crcInfo, sizeof(material.crcInfo));
    return made;
}

quint32 CParseStruct::RequestCommand(quint32 clientId)
{
    for (const IdPair &p : kRequests)
        if (p.client == clientId)
            return p.server;
    // No row uses command 0, so it can stand for an unknown id.
    return 0;
}

quint32 CParseStruct::ReplyClientId(quint32 command)
{
    for (const IdPair &p : kReplies)
        if (p.server == command)
            return p.client;
    return 0;
}

// Ids 163, 178 and 4274 have no name; the code that logs names deals with them before asking. Ids
// 164 to 166 share one, as do their answers 4260 to 4262.
QString CParseStruct::MessageName(quint32 clientId)
{
    switch (clientId) {
    case 160:
        return QStringLiteral("LOTTERY_CONNECT_REQ");
    case 161:
        return QStringLiteral("LOTTERY_GETTICKETGROUP_REQ");
    case 162:
        return QStringLiteral("LOTTERY_GETATTENTIONTICKET_REQ");
    case 164:
    case 165:
    case 166:
        return QStringLiteral("LOTTERY_CREATETICKETGROUP_REQ");
    case 167:
        return QStringLiteral("LOTTERY_TICKETMANAGER_REQ");
    case 168:
        return QStringLiteral("LOTTERY_DELTICKET_REQ");
    case 170:
        return QStringLiteral("LOTTERY_MOVETICKET_REQ");
    case 171:
        return QStringLiteral("LOTTERY_PLAYEXPLAIN_REQ");
    case 173:
        return QStringLiteral("LOTTERY_GETALLTICKET_REQ");
    case 179:
        return QStringLiteral("LOTTERY_GETLOTTERYCLASSVER_REQ");
    case 180:
        return QStringLiteral("LOTTERY_UPDATEWINNUMS_REQ");
    case 182:
        return QStringLiteral("LOTTERY_OMITSNUMBER_REQ");
    case 181:
        return QStringLiteral("LOTTERY_PUSHNEWTICKETINFO_NOTIFY");
    case 4256:
        return QStringLiteral("LOTTERY_CONNECT_RESP");
    case 4257:
        return QStringLiteral("LOTTERY_GETTICKETGROUP_RESP");
    case 4258:
        return QStringLiteral("LOTTERY_GETATTENTIONTICKET_RESP");
    case 4260:
    case 4261:
    case 4262:
        return QStringLiteral("LOTTERY_CREATETICKETGROUP_RESP");
    case 4263:
        return QStringLiteral("LOTTERY_TICKETMANAGER_RESP");
    case 4264:
        return QStringLiteral("LOTTERY_DELTICKET_RESP");
    case 4266:
        return QStringLiteral("LOTTERY_MOVETICKET_RESP");
    case 4267:
        return QStringLiteral("LOTTERY_PLAYEXPLAIN_RESP");
    case 4269:
        return QStringLiteral("LOTTERY_GETALLTICKET_RESP");
    case 4275:
        return QStringLiteral("LOTTERY_GETLOTTERYCLASSVER_RESP");
    case 4276:
        return QStringLiteral("LOTTERY_UPDATEWINNUMS_RESP");
    case 4278:
        return QStringLiteral("LOTTERY_OMITSNUMBER_RESP");
    default:
        return QString();
    }
}

// Copies the other fields before looking up the id, so after an unknown id the wire head is filled
// but its Command is 0.
bool CParseStruct::HandleMsgHeadReq(_TICKETHEADER &wire, const QByteArray &request)
{
    STRUCT_MESSAGE_HEAD head;
    if (!ByteReader(request).Record(0, head)) {
        qWarning() << "Lottery request shorter than its head:" << request.size();
        return false;
    }
    wire.EnterpriseId = head.EnterpriseId;
    wire.Version = head.Version;
    wire.EncryptFlag = head.EncryptFlag;
    wire.Result = head.Result;
    wire.Sequence = head.SequenceId;
    wire.Command = RequestCommand(head.MsgId);
    if (wire.Command == 0) {
        qWarning().noquote() << QStringLiteral("Lottery Req MsgId[%1] is Wrong").arg(head.MsgId);
        return false;
    }
    return true;
}

void CParseStruct::HandleMsgHeadResp(STRUCT_MESSAGE_HEAD &head, const QByteArray &payload,
                                     UnknownIdLog *unknownCommands)
{
    _TICKETHEADER wire;
    if (!ByteReader(payload).Record(0, wire)) {
        qWarning() << "Lottery answer shorter than its head:" << payload.size();
        // Id 0 is in no table, so a caller that switches on it ends in its default case.
        head.MsgId = 0;
        return;
    }
    head.EnterpriseId = wire.EnterpriseId;
    head.EncryptFlag = wire.EncryptFlag;
    head.Version = quint8(wire.Version);
    head.Result = wire.Result;
    head.SequenceId = wire.Sequence;
    head.MsgId = ReplyClientId(wire.Command);
    if (head.MsgId != 0)
        return;
    // With a log object the command is only noted there; the warning is for callers without one.
    if (unknownCommands)
        unknownCommands->Note(wire.Command);
    else
        qWarning().noquote() << QStringLiteral("Lottery Resp MsgId[%1] is Wrong").arg(wire.Command);
}

CParseStruct::Convert CParseStruct::HandleLotteryConnectReq(const QByteArray &clientBody,
                                                            QByteArray &wireBody)
{
    wireBody.clear();
    _TICKET_CONNECT_REQ wire;
    // Runs before the checks below, so a connect request renews the key even when its id is empty
    // or its body refused.
    MakeDesKey(wire.AuthInfo, nullptr, wire.CrcInfo);
    // Tested before the length, unlike in ConvertRequest: an empty connect body is not refused but
    // goes out as a bare head.
    if (!HasId(clientBody)) {
        qWarning() << "LOTTERY_CONNECT_REQ Msg ZqID is Empty";
        return Convert::Body;
    }
    // The id's 12 bytes and the 4 of the tick count make 16; anything behind them is ignored.
    if (clientBody.size() < kIdSize + 4) {
        qWarning() << "LOTTERY_CONNECT_REQ body of" << clientBody.size() << "bytes is too short";
        return Convert::Refused;
    }
    ByteReader client(clientBody);
    client.Record(0, wire.ZqID);
    wire.TickCount = client.U32(kIdSize);
    qInfo().noquote() << QStringLiteral("LOTTERY_CONNECT_REQ Msg ZqID=[%1]").arg(IdText(clientBody));
    wireBody = RecordBytes(wire);
    return Convert::Body;
}

// Finds the size the client layout must have, then checks the length and finally the id. Apart
// from the connect request, the wire body is the client body cut to that size, so both sides share
// the layout.
CParseStruct::Convert CParseStruct::ConvertRequest(quint32 clientId, const QByteArray &clientBody,
                                                   QByteArray &wireBody)
{
    wireBody.clear();
    int size = 0;
    switch (clientId) {
    case 160:
        return HandleLotteryConnectReq(clientBody, wireBody);
    case 178:
        return Convert::NoBody;
    case 161:
    case 162:
    case 173:
    case 179:
        size = kIdSize;
        break;
    case 164:
    case 165:
    case 166:
        size = 52;
        break;
    case 168:
    case 171:
        size = 16;
        break;
    case 170:
        size = 20;
        break;
    case 167:
    case 180: {
        // The count at offset 12 can be read only when 16 bytes are there.
        if (clientBody.size() < 16) {
            size = 16; // reported below
            break;
        }
        // The 64-bit entry size makes the product 64-bit, so a huge count cannot wrap to a small
        // size that passes the length check. A count of 3 needs 16 + 12 * 3 = 52 bytes for id 167
        // and 16 + 4 * 3 = 28 for id 180.
        const quint64 entry = clientId == 167 ? 12 : 4;
        size = int(qMin<quint64>(16 + entry * ByteReader(clientBody).U32(12), quint64(INT_MAX)));
        break;
    }
    case 182:
        size = 36;
        break;
    default:
        qWarning() << "Lottery Req Msg Is Wrong!!";
        return Convert::Refused;
    }
    const QString name = MessageName(clientId);
    if (clientBody.size() < size) {
        qWarning().noquote() << QStringLiteral("%1 body of %2 bytes is shorter than its %3")
                                    .arg(name)
                                    .arg(clientBody.size())
                                    .arg(size);
        return Convert::Refused;
    }
    if (!HasId(clientBody)) {
        qWarning().noquote() << QStringLiteral("%1 Msg ZqID is Empty").arg(name);
        // The omitted-numbers request keeps its body; every other goes bare.
        if (clientId == 182)
            wireBody = clientBody.left(size);
        return Convert::Body;
    }
    qInfo().noquote() << QStringLiteral("%1 Msg ZqID=[%2]").arg(name, IdText(clientBody));
    wireBody = clientBody.left(size);
    return Convert::Body;
}

// Picks the layout by id and clears the record first, so a false return leaves it empty. In the
// list calls the two numbers after the body are the head size and the offset of the count.
bool CParseStruct::ConvertAnswer(quint32 clientId, const QByteArray &body, QByteArray &record)
{
    record.clear();
    switch (clientId) {
    case 4256:
        return Fixed(body, kConnectAnswerSize, record);
    case 4257:
        return ListRecord(body, kListHeadSize, 16, kGroupRecordSize, record, "LOTTERY_GETTICKETGROUP_RESP");
    case 4258:
    case 4263:
        return ListRecord(body, kListHeadSize, 16, kLotteryListRecordSize, record, "lottery list answer");
    case 4269:
        return ListRecord(body, kListHeadSize, 16, kLotteryClassRecordSize, record,
                          "LOTTERY_GETALLTICKET_RESP");
    case 4260:
    case 4261:
    case 4262: {
        _TICKETGROUPOPER_RESP wire;
        if (!ByteReader(body).Record(0, wire))
            return false;
        // The client's record is a type of its own, so the fields are carried over one by one
        // instead of copying the bytes.
        _STRUCT_TICKETGROUPOPER_RESP client;
        fixedfield::Copy(client.ZqID, wire.ZqID);
        client.Operation = wire.Operation;
        client.GroupId = wire.GroupId;
        client.Result = wire.Result;
        fixedfield::Copy(client.GroupName, wire.GroupName);
        record = RecordBytes(client);
        return true;
    }
    case 4264:
    case 4275:
        return Fixed(body, 20, record);
    case 4266:
        return Fixed(body, 24, record);
    case 4267:
        // Five bytes are replaced by five zeros, at offsets 24 to 28, so the fields behind them
        // keep their places.
        if (!Fixed(body, kPlayExplainSize, record))
            return false;
        // The embedded record's video flag and hot value are not carried.
        record.replace(24, 5, QByteArray(5, '\0'));
        return true;
    case 4276:
        return ListRecord(body, 16, 12, kDrawRecordSize, record, "LOTTERY_UPDATEWINNUMS_RESP");
    // The count comes first, at offset 0, so this record has no account id at its front.
    case 181:
        return ListRecord(body, 4, 0, kDrawRecordSize, record, "LOTTERY_PUSHNEWTICKETINFO_NOTIFY");
    case 4278:
        return ListRecord(body, kOmitHeadSize, 208, kOmitEntrySize, record, "LOTTERY_OMITSNUMBER_RESP");
    default:
        return false;
    }
}

QString CParseStruct::IdText(const QByteArray &record)
{
    // A record shorter than the field has the text it holds.
    ByteReader r(record.left(kIdSize).leftJustified(kIdSize, '\0'));
    // The padding above makes this read fit: a 5-byte record gets seven zeros and yields its five
    // characters.
    return r.Utf8Field(0, kIdSize);
}
