#include "mailboxrules.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"

#include <QDebug>

namespace {

// Body sizes of the records the links file for the main window: the common
// notice (1071), the file notice (595), the shake (48), the received room
// notice (192 + one member id), the room server's notice (164), the online
// list's fixed part (16), the room-picture answers (the first 317 bytes of
// the transfer answer), the joined room (352), the connect answer (32) and
// the picture notice (324 + a closing zero). The file link's notices 28 and
// 29 and its room-picture answers count the head in their length field.
constexpr MailboxRule kRules[] = {
    {21, 1071, false}, {28, 595, true},    {29, 595, true},   {48, 48, false},    {114, 204, false},
    {117, 164, false}, {118, 4, false},    {4101, 16, false}, {4103, 240, false}, {4146, 317, true},
    {4147, 317, true}, {4185, 352, false}, {4202, 32, false}, {4452, 325, false},
};

} // namespace

const MailboxRule *FindMailboxRule(quint32 msgId)
{
    for (const MailboxRule &rule : kRules) {
        if (rule.msgId == msgId)
            return &rule;
    }
    return nullptr;
}

MailboxBuffer CheckMailboxBuffer(const QByteArray &buffer)
{
    MailboxBuffer out;
    if (buffer.size() < kMessageHeadSize) {
        qWarning() << "UIMsgSch: buffer of" << buffer.size() << "bytes is shorter than its head, dropped";
        return out;
    }
    ByteReader head(buffer);
    out.msgId = head.U32(offsetof(STRUCT_MESSAGE_HEAD, MsgId));
    const quint32 lengthField = head.U32(offsetof(STRUCT_MESSAGE_HEAD, BodyLength));
    const qint64 present = buffer.size() - kMessageHeadSize;
    const MailboxRule *rule = FindMailboxRule(out.msgId);
    const bool countsHead = rule && rule->lengthCountsHead;
    const qint64 claimed = countsHead ? qint64(lengthField) - kMessageHeadSize : qint64(lengthField);
    if (claimed > present || claimed < 0) {
        qWarning().noquote() << QStringLiteral("UIMsgSch: msgId %1 claims %2 body bytes, %3 present; dropped")
                                    .arg(out.msgId)
                                    .arg(claimed)
                                    .arg(present);
        return out;
    }
    // The answers whose length field counts the head are read to the end of
    // the buffer; every other body ends where its length field says.
    const int bodySize = countsHead ? int(present) : int(claimed);
    if (rule && bodySize < rule->minBodySize) {
        qWarning().noquote() << QStringLiteral("UIMsgSch: msgId %1 body of %2 bytes, %3 needed; dropped")
                                    .arg(out.msgId)
                                    .arg(bodySize)
                                    .arg(rule->minBodySize);
        return out;
    }
    out.whole = buffer.left(kMessageHeadSize + bodySize);
    out.body = buffer.mid(kMessageHeadSize, bodySize);
    out.ok = true;
    return out;
}
