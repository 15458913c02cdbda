/*
 * Turns a request body into framed bytes and passes them to the scheduler. Each Send function
 * fixes the link, the trailing zero and some head values, then goes through Hand, which calls
 * Frame and gives the result to g_IMChatSch. A false return means that nothing was handed over.
 * Room messages alone carry a running sequence number; the others send 0.
 */
#include "cbuildmessage.h"

#include <QDebug>

#include <atomic>
#include <cstring>
#include <limits>

namespace {

// Incremented before each chat-room request, so the first one carries 1.
// Atomic although only the GUI thread frames requests: it costs nothing and
// keeps a stray caller from tearing the value.
std::atomic<quint32> s_roomSequence{0};

constexpr quint32 kCmdConnectRequestId = 2;
// Plain addition of 0x1000 would give 4098 for request 2, but this answer arrives as 4354, hence
// its own constant.
constexpr quint32 kCmdConnectReplyId = 0x1102;

// Largest body that still fits a QByteArray together with head and trailer.
constexpr quint32 kMaxBodyLength =
    static_cast<quint32>(std::numeric_limits<int>::max()) - kMessageHeadSize - 1;

STRUCT_MESSAGE_HEAD MakeHead(quint32 sequenceId, quint8 encryptFlag, quint8 businessId, quint32 msgId,
                             quint8 version, quint32 bodyLength)
{
    STRUCT_MESSAGE_HEAD head;
    head.SequenceId = sequenceId;
    head.EncryptFlag = encryptFlag;
    head.BusinessId = businessId;
    head.MsgId = msgId;
    head.Version = version;
    head.BodyLength = bodyLength;
    return head;
}

} // namespace

// An empty array means refusal. It cannot be mistaken for a message, since even a request without
// a body yields the 28 head bytes. The trailing zero is not counted in the head's BodyLength: a
// 10-byte body with the zero gives 39 bytes while the head, as the senders fill it, says 10.
QByteArray CBuildMessage::Frame(const STRUCT_MESSAGE_HEAD &head, const void *body, quint32 bodyLength,
                                bool trailingZero)
{
    if (bodyLength > kMaxBodyLength) {
        qWarning() << "CBuildMessage: body too long, message dropped; MsgId" << head.MsgId << "length"
                   << bodyLength;
        return {};
    }
    // A null body is accepted only with length 0, where nothing is copied.
    if (bodyLength > 0 && body == nullptr) {
        qWarning() << "CBuildMessage: null body with length" << bodyLength << "MsgId" << head.MsgId
                   << ", message dropped";
        return {};
    }
    const int total = kMessageHeadSize + static_cast<int>(bodyLength) + (trailingZero ? 1 : 0);
    // The array starts out zero-filled, so the optional trailing byte needs no write of its own.
    QByteArray bytes(total, '\0');
    std::memcpy(bytes.data(), &head, kMessageHeadSize);
    if (bodyLength > 0)
        std::memcpy(bytes.data() + kMessageHeadSize, body, bodyLength);
    return bytes;
}

// Framing comes before the scheduler check, so a bad body is reported as such even when no
// scheduler exists.
bool CBuildMessage::Hand(unsigned link, const STRUCT_MESSAGE_HEAD &head, const void *body, quint32 bodyLength,
                         bool trailingZero)
{
    QByteArray bytes = Frame(head, body, bodyLength, trailingZero);
    if (bytes.isEmpty())
        return false;
    if (g_IMChatSch == nullptr) {
        qWarning() << "CBuildMessage: no scheduler, message dropped; link" << link << "MsgId" << head.MsgId;
        return false;
    }
    g_IMChatSch->MsgDataEnterHander(link, bytes);
    return true;
}

bool CBuildMessage::SendAuthMessage(quint32 msgId, quint8 version, const void *body, quint32 bodyLength,
                                    quint8 encryptFlag, quint8 businessId)
{
    return Hand(MSG_LINK_AUTH, MakeHead(0, encryptFlag, businessId, msgId, version, bodyLength), body,
                bodyLength, true);
}

bool CBuildMessage::SendCmdMessage(quint16 msgId, quint8 version, const void *body, quint32 bodyLength,
                                   quint8 encryptFlag, quint8 businessId)
{
    return Hand(MSG_LINK_CMD, MakeHead(0, encryptFlag, businessId, msgId, version, bodyLength), body,
                bodyLength, true);
}

bool CBuildMessage::SendRoomMessage(quint32 msgId, quint8 version, quint32 bodyLength, const void *body)
{
    // The room server sees the sequence numbers: one is taken only for a
    // message that goes out, so a dropped request leaves no gap.
    if (Frame(MakeHead(0, 0, 5, msgId, version, bodyLength), body, bodyLength, false).isEmpty())
        return false;
    // Hand makes this check as well, but by then the number would already be taken.
    if (g_IMChatSch == nullptr) {
        qWarning() << "CBuildMessage: no scheduler, message dropped; link" << MSG_LINK_CHATROOM << "MsgId"
                   << msgId;
        return false;
    }
    // The increment and the read are one atomic step, so two callers can't get the same number.
    // After 4294967295 the counter wraps to 0.
    const quint32 sequence = ++s_roomSequence;
    // The frame built above carried sequence 0 and served only as a check; Hand builds the one
    // that is sent.
    return Hand(MSG_LINK_CHATROOM, MakeHead(sequence, 0, 5, msgId, version, bodyLength), body, bodyLength,
                false);
}

bool CBuildMessage::SendLotteryMessage(quint32 msgId, quint8 version, quint8 encryptFlag, quint32 bodyLength,
                                       const void *body)
{
    return Hand(MSG_LINK_LOTTERY, MakeHead(0, encryptFlag, 2, msgId, version, bodyLength), body, bodyLength,
                false);
}

bool CBuildMessage::SendAdvertMessage(quint32 msgId, quint8 version, quint8 encryptFlag, quint32 bodyLength,
                                      const void *body)
{
    return Hand(MSG_LINK_ADVERT, MakeHead(0, encryptFlag, 1, msgId, version, bodyLength), body, bodyLength,
                false);
}

quint32 CBuildMessage::ReplyMsgId(unsigned link, quint32 requestId)
{
    // The exception covers both command links; request 2 on any other link follows the general
    // rule and gives 4098.
    if ((link == MSG_LINK_CMD || link == MSG_LINK_CMD_ALT) && requestId == kCmdConnectRequestId)
        return kCmdConnectReplyId;
    return requestId + kReplyIdOffset;
}

void CBuildMessage::CopyTextField(char *field, int width, const QString &text)
{
    if (field == nullptr || width <= 0)
        return;
    std::memset(field, 0, static_cast<size_t>(width));
    const QByteArray utf8 = text.toUtf8();
    // The limit counts bytes, not characters: five Chinese characters of 3 bytes each make 15
    // bytes, so a 12-byte field keeps the first four and has no room for a zero.
    const int n = qMin(utf8.size(), width);
    if (n > 0)
        std::memcpy(field, utf8.constData(), static_cast<size_t>(n));
}

void CBuildMessage::SetRoomSequenceForTest(quint32 value)
{
    s_roomSequence = value;
}
