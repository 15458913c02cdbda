#include "recwindowsmessage.h"

#include "cbuildmessage.h"
#include "iwinmsgmainwindow.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "platform/winmsg/winmsgendpoint.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

#include <cstring>

namespace {

constexpr int kIdWidth = 12;
constexpr int kRoomInfoSize = 384;
constexpr int kAnswerBodySize = 20;
constexpr int kRoomFileBodySize = 305;
constexpr int kPathWidth = 256;
constexpr int kMd5Width = 33;

// 0x100008: fixed part, then n ids of 12 bytes.
constexpr int kInviteCountOffset = 48;
constexpr int kInviteIdsOffset = 184;
// 0x100009: fixed part, then n ids of 12 bytes.
constexpr int kSelfishTextWidth = 1024;
constexpr int kSelfishCountOffset = 1040;
constexpr int kSelfishIdsOffset = 1044;

/** Bytes every message of the id needs before any field is read; -1 for ids without a handler. */
int MinBodySize(quint32 msgId)
{
    switch (msgId) {
    case RecWindowsMessage::kMsgAddFriend:
    case RecWindowsMessage::kMsgChatWithUser:
    case RecWindowsMessage::kMsgShowFriendInfo:
    case RecWindowsMessage::kMsgExit:
    case RecWindowsMessage::kMsgAddRoomHost:
    case RecWindowsMessage::kMsgTicSelf:
        return 28;
    case RecWindowsMessage::kMsgRequestAdd:
        return kRoomInfoSize;
    case RecWindowsMessage::kMsgUpdateIcon:
    case RecWindowsMessage::kMsgExitChairman:
    case RecWindowsMessage::kMsgHello:
    case RecWindowsMessage::kMsgUpdateRole:
        return 20;
    case RecWindowsMessage::kMsgInviteFriend:
        return kInviteIdsOffset;
    case RecWindowsMessage::kMsgSelfishMessage:
        return kSelfishIdsOffset;
    case RecWindowsMessage::kMsgUpdateName:
    case RecWindowsMessage::kMsgUpdatePubTalk:
        return 16;
    case RecWindowsMessage::kMsgUploadFile:
        return 536;
    case RecWindowsMessage::kMsgDownloadFile:
        return kRoomFileBodySize;
    default:
        return -1;
    }
}

// An offset past the bytes reads 0.
quint32 U32(const QByteArray &body, int offset)
{
    return ByteReader(body).U32(offset);
}

/** A UTF-8 text field: up to its first zero byte, never past @p width or the bytes present. */
QString Text(const QByteArray &body, int offset, int width)
{
    if (offset < 0 || offset >= body.size() || width <= 0)
        return QString();
    const int avail = qMin(width, body.size() - offset);
    const char *start = body.constData() + offset;
    const void *zero = memchr(start, 0, size_t(avail));
    const int n = zero ? int(static_cast<const char *>(zero) - start) : avail;
    return QString::fromUtf8(start, n);
}

/** A text that runs to its zero byte or to the end of the body. */
QString TextToEnd(const QByteArray &body, int offset)
{
    return Text(body, offset, body.size() - offset);
}

QString RoomText(quint32 room)
{
    return QString("%1").arg(room, 0, 10, QLatin1Char(' '));
}

// A zeroed body of @p size with two integers at 0 and 4.
QByteArray BodyWith(int size, quint32 first, quint32 second)
{
    ByteWriter writer(size);
    writer.U32(0, first);
    writer.U32(4, second);
    return writer.Data();
}

} // namespace

RecWindowsMessage::RecWindowsMessage(IWinMsgMainWindow *owner, const QString &accountId, QObject *parent,
                                     IWinMsgEndpoint *endpoint)
    : QObject(parent), m_owner(owner), m_ownId(accountId),
      m_endpoint(endpoint ? endpoint : new WinMsgEndpoint(this))
{
    setObjectName(accountId);
    connect(m_endpoint, &IWinMsgEndpoint::MessageReceived, this, &RecWindowsMessage::OnCopyData);
    if (!m_endpoint->ListenAsAccount(accountId))
        qWarning().noquote() << "RecWindowsMessage: cannot open the endpoint of account" << accountId;
    connect(&m_timer, &QTimer::timeout, this, &RecWindowsMessage::HandleRecWindowMessage);
    // The timer runs while messages wait; an arriving message starts it.
}

void RecWindowsMessage::SetTiming(const Timing &timing)
{
    m_timing = timing;
    m_timer.setInterval(timing.tickMs);
}

RecWindowsMessage::~RecWindowsMessage()
{
    // Queued messages are discarded with the object.
    if (m_timer.isActive())
        m_timer.stop();
}

void RecWindowsMessage::OnCopyData(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    // What is queued was sent by ZqBrimle before it learned anything newer, so
    // a full queue refuses the newcomer and keeps the order of what it holds.
    if (m_queue.size() >= qMax(1, m_timing.maxQueued)) {
        const quint64 dropped = ++m_queueDropped;
        if (dropped == 1 || dropped % 1000 == 0)
            qWarning().noquote() << QStringLiteral("RecWindowsMessage: queue full at %1 messages, message "
                                                   "dropped (%2 so far)")
                                        .arg(qMax(1, m_timing.maxQueued))
                                        .arg(dropped);
        return;
    }
    m_queue.append(message);
    if (!m_timer.isActive())
        m_timer.start(m_timing.tickMs);
}

void RecWindowsMessage::HandleRecWindowMessage()
{
    if (m_handling)
        return;
    // One at a time and in order, but as many as the budget allows: one a
    // tick let a backlog delay every later message by minutes.
    const QPointer<RecWindowsMessage> alive(this);
    QElapsedTimer spent;
    spent.start();
    while (true) {
        m_handling = true;
        const bool handled = HandleNextQueued();
        if (!alive)
            return;
        m_handling = false;
        if (!handled) {
            // Nothing waits: sleep until the next message arrives.
            m_timer.stop();
            return;
        }
        if (spent.elapsed() >= m_timing.budgetMs)
            return;
    }
}

bool RecWindowsMessage::HandleNextQueued()
{
    if (m_queue.isEmpty())
        return false;
    const QByteArray message = m_queue.takeFirst();
    if (message.isEmpty()) {
        qWarning().noquote() << "Windows Msg is Empty";
        return true;
    }
    if (message.size() < kMessageHeadSize) {
        qWarning().noquote() << "RecWindowsMessage: message of" << message.size()
                             << "bytes is shorter than its head, dropped";
        return true;
    }
    STRUCT_MESSAGE_HEAD head;
    ByteReader(message).Record(0, head);
    if (head.BodyLength > quint32(message.size() - kMessageHeadSize)) {
        qWarning().noquote() << "RecWindowsMessage: body length" << head.BodyLength
                             << "of message 0x" + QString::number(head.MsgId, 16) << "exceeds the"
                             << message.size() - kMessageHeadSize << "bytes present, dropped";
        return true;
    }
    Dispatch(head.SequenceId, head.MsgId, message.mid(kMessageHeadSize, int(head.BodyLength)));
    return true;
}

void RecWindowsMessage::Dispatch(quint32 sequenceId, quint32 msgId, const QByteArray &body)
{
    const int need = MinBodySize(msgId);
    if (need < 0) {
        qWarning().noquote() << "default. msgId Error:" << msgId;
        return;
    }
    if (body.size() < need) {
        qWarning().noquote() << "RecWindowsMessage: message 0x" + QString::number(msgId, 16) << "has"
                             << body.size() << "body bytes, needs" << need << "- dropped";
        return;
    }
    switch (msgId) {
    case kMsgAddFriend:
        BrimleSendAddFriend(body);
        break;
    case kMsgChatWithUser:
        BrimleSendChatMessage(body);
        break;
    case kMsgShowFriendInfo:
        BrimleSendShowFriendInfo(body);
        break;
    case kMsgRequestAdd:
        BrimleRequestAdd(body);
        break;
    case kMsgUpdateIcon:
        BrimleUpdateIcon(body);
        break;
    case kMsgExit:
        BrimleExit(sequenceId, body);
        break;
    case kMsgExitChairman:
        BrimleExitChairman(sequenceId, body);
        break;
    case kMsgInviteFriend:
        BrimleSendInviteFriend(body);
        break;
    case kMsgSelfishMessage:
        BrimleSendSelfishMessage(body);
        break;
    case kMsgUpdateName:
        BrimleUpdateName(body);
        break;
    case kMsgHello:
        BrimleHello(body);
        break;
    case kMsgUploadFile:
        BrimleUploadFile(sequenceId, body);
        break;
    case kMsgDownloadFile:
        BrimleDownloadFile(sequenceId, body);
        break;
    case kMsgAddRoomHost:
        BrimleAddRoomHost(body);
        break;
    case kMsgUpdatePubTalk:
        BrimleUpdatePubTak(body);
        break;
    case kMsgTicSelf:
        BrimleTicSelf(body);
        break;
    case kMsgUpdateRole:
        BrimleUpdateRole(body);
        break;
    default:
        qWarning().noquote() << "default. msgId Error:" << msgId;
        break;
    }
}

bool RecWindowsMessage::Ready(const char *handler) const
{
    if (!m_owner) {
        qWarning().noquote() << handler << "point is null!!!";
        return false;
    }
    return true;
}

void RecWindowsMessage::BrimleSendAddFriend(const QByteArray &body)
{
    if (!Ready("BrimleSendAddFriend") || Text(body, 4, kIdWidth) != m_ownId)
        return;
    m_owner->ShowSearchDlg(false, Text(body, 16, kIdWidth), 0, 0, QString());
}

void RecWindowsMessage::BrimleSendChatMessage(const QByteArray &body)
{
    const QString ownId = Text(body, 4, kIdWidth);
    if (!Ready("BrimleSendChatMessage") || ownId != m_ownId)
        return;
    m_owner->OpenChatFromBrimle(ownId, Text(body, 16, kIdWidth));
}

void RecWindowsMessage::BrimleSendShowFriendInfo(const QByteArray &body)
{
    const QString ownId = Text(body, 4, kIdWidth);
    if (!Ready("BrimleSendShowFriendInfo") || ownId != m_ownId)
        return;
    m_owner->ShowBrimleFriendInfo(RoomText(U32(body, 0)), ownId, Text(body, 16, kIdWidth));
}

void RecWindowsMessage::BrimleRequestAdd(const QByteArray &body)
{
    if (!Ready("BrimleRequestAdd"))
        return;
    m_owner->ApplyRoomFromBrimle(body.left(kRoomInfoSize));
}

void RecWindowsMessage::BrimleUpdateIcon(const QByteArray &body)
{
    if (!Ready("BrimleUpdateIcon") || Text(body, 8, kIdWidth) != m_ownId)
        return;
    m_owner->BrimleUpdateIcon(RoomText(U32(body, 0)), QString::number(U32(body, 4)));
}

void RecWindowsMessage::BrimleExit(quint32 sequenceId, const QByteArray &body)
{
    const QString ownId = Text(body, 4, kIdWidth);
    if (!Ready("BrimleExit") || ownId != m_ownId)
        return;
    m_owner->BrimleExit(RoomText(U32(body, 0)), ownId);
    SendWindowAnswer(sequenceId, m_ownId, kMsgExit + kReplyIdOffset);
}

void RecWindowsMessage::BrimleExitChairman(quint32 sequenceId, const QByteArray &body)
{
    const QString ownId = Text(body, 4, kIdWidth);
    if (!Ready("BrimleExitChairman") || ownId != m_ownId)
        return;
    m_owner->BrimleExit(RoomText(U32(body, 0)), ownId, int(U32(body, 16)));
    SendWindowAnswer(sequenceId, m_ownId, kMsgExitChairman + kReplyIdOffset);
}

void RecWindowsMessage::BrimleSendInviteFriend(const QByteArray &body)
{
    const QString ownId = Text(body, 0, kIdWidth);
    if (!Ready("BrimleSendInviteFriend") || ownId != m_ownId)
        return;
    const quint32 count = U32(body, kInviteCountOffset);
    const quint32 room = quint32(body.size() - kInviteIdsOffset) / kIdWidth;
    if (count > room) {
        qWarning().noquote() << "BrimleSendInviteFriend: count" << count << "but room for" << room
                             << "ids, dropped";
        return;
    }
    QList<QString> ids;
    for (int i = 0; i < int(count); ++i)
        ids.append(Text(body, kInviteIdsOffset + i * kIdWidth, kIdWidth));
    m_owner->SendRoomNotify(ownId, U32(body, 12), Text(body, 16, 32), kInviteNoticeKind, count,
                            Text(body, 52, 128), ids, U32(body, 180));
}

void RecWindowsMessage::BrimleSendSelfishMessage(const QByteArray &body)
{
    if (!Ready("BrimleSendSelfishMessage") || Text(body, 4, kIdWidth) != m_ownId)
        return;
    const quint32 count = U32(body, kSelfishCountOffset);
    const quint32 room = quint32(body.size() - kSelfishIdsOffset) / kIdWidth;
    if (count > room) {
        qWarning().noquote() << "BrimleSendSelfishMessage: count" << count << "but room for" << room
                             << "ids, dropped";
        return;
    }
    const QString text = Text(body, 16, kSelfishTextWidth);
    for (int i = 0; i < int(count); ++i)
        m_owner->SendChatFromBrimle(Text(body, kSelfishIdsOffset + i * kIdWidth, kIdWidth), text);
}

void RecWindowsMessage::BrimleUpdateName(const QByteArray &body)
{
    if (!Ready("BrimleUpdateName") || Text(body, 4, kIdWidth) != m_ownId)
        return;
    m_owner->BrimleUpdateName(RoomText(U32(body, 0)), TextToEnd(body, 16));
}

void RecWindowsMessage::BrimleHello(const QByteArray &body)
{
    if (!Ready("BrimleHello"))
        return;
    m_peerWindow = U32(body, 0);
    m_peerRoom = U32(body, 4);
}

void RecWindowsMessage::BrimleUploadFile(quint32 sequenceId, const QByteArray &body)
{
    if (!Ready("BrimleUploadFile") || Text(body, 4, kIdWidth) != m_ownId)
        return;
    const quint32 sizeLow = U32(body, 528);
    const quint32 sizeHigh = U32(body, 532);
    m_owner->UploadRoomPicture(U32(body, 0), Text(body, 16, kPathWidth), Text(body, 272, kPathWidth), sizeLow,
                               sizeHigh);
    SendWindowAnswer(sequenceId, m_ownId, kMsgUploadFile + kReplyIdOffset);
}

void RecWindowsMessage::BrimleDownloadFile(quint32 sequenceId, const QByteArray &body)
{
    if (!Ready("BrimleDownloadFile"))
        return;
    // No id check here: the answer carries the body's id back instead.
    m_owner->DownloadRoomPicture(U32(body, 0), Text(body, 4, kPathWidth), m_ownId,
                                 Text(body, 272, kMd5Width));
    SendWindowAnswer(sequenceId, Text(body, 260, kIdWidth), kMsgDownloadFile + kReplyIdOffset);
}

void RecWindowsMessage::BrimleAddRoomHost(const QByteArray &body)
{
    if (!Ready("BrimleAddRoomHost"))
        return;
    m_owner->HandleBrimleRoomApply(int(U32(body, 0)), Text(body, 16, kIdWidth), Text(body, 4, kIdWidth),
                                   TextToEnd(body, 28));
}

void RecWindowsMessage::BrimleUpdatePubTak(const QByteArray &body)
{
    if (!Ready("BrimleUpdatePubTak") || Text(body, 4, kIdWidth) != m_ownId)
        return;
    m_owner->UpdateRoomPubTalk(int(U32(body, 0)), TextToEnd(body, 16));
}

void RecWindowsMessage::BrimleTicSelf(const QByteArray &body)
{
    if (!Ready("BrimleTicSelf") || Text(body, 16, kIdWidth) != m_ownId)
        return;
    m_owner->HandleBrimleKickOut(int(U32(body, 0)), Text(body, 4, kIdWidth));
}

void RecWindowsMessage::BrimleUpdateRole(const QByteArray &body)
{
    if (!Ready("BrimleUpdateRole") || Text(body, 4, kIdWidth) != m_ownId)
        return;
    m_owner->UpdateBrimleRole(int(U32(body, 0)), int(U32(body, 16)));
}

void RecWindowsMessage::SendWindowMessage(quint32 sequenceId, quint32 msgId, quint32 length,
                                          const QByteArray &body)
{
    if (length > quint32(body.size())) {
        qWarning().noquote() << "RecWindowsMessage: body of message 0x" + QString::number(msgId, 16)
                             << "holds" << body.size() << "bytes, not" << length << "- not sent";
        return;
    }
    STRUCT_MESSAGE_HEAD head;
    head.SequenceId = sequenceId;
    head.EncryptFlag = 0;
    head.BusinessId = 1;
    head.MsgId = msgId;
    head.Version = 1;
    head.BodyLength = length;
    ByteWriter writer(kMessageHeadSize + int(length));
    writer.Record(0, head);
    if (length > 0)
        writer.Bytes(kMessageHeadSize, body.left(int(length)));
    HandleSendWindowMessage(writer.Data(), writer.Size());
}

void RecWindowsMessage::HandleSendWindowMessage(const QByteArray &bytes, int length)
{
    if (bytes.isEmpty()) {
        qWarning().noquote() << "data point is null!!!";
        return;
    }
    if (length <= 0 || length > bytes.size()) {
        qWarning().noquote() << "RecWindowsMessage: send length" << length << "for" << bytes.size()
                             << "bytes, not sent";
        return;
    }
    // No greeting yet, or ZqBrimle has gone: dropped silently, as with a vanished window.
    if (m_peerWindow == 0 || !m_endpoint->IsEndpointAlive(m_peerWindow))
        return;
    m_endpoint->SendToEndpoint(m_peerWindow, bytes.left(length));
}

void RecWindowsMessage::SendWindowAnswer(quint32 sequenceId, const QString &accountId, quint32 msgId)
{
    QByteArray body = BodyWith(kAnswerBodySize, 0, m_peerRoom);
    CBuildMessage::CopyTextField(body.data() + 8, kIdWidth, accountId);
    SendWindowMessage(sequenceId, msgId, quint32(body.size()), body);
}

void RecWindowsMessage::SendStatusChange(quint32 sequenceId, const QString &accountId, quint32 status)
{
    QByteArray body = BodyWith(kAnswerBodySize, m_peerRoom, status);
    CBuildMessage::CopyTextField(body.data() + 8, kIdWidth, accountId);
    SendWindowMessage(sequenceId, kMsgStatusChange, quint32(body.size()), body);
}

void RecWindowsMessage::SendRoomFileMessage(quint32 sequenceId, quint32 roomId, const QString &path,
                                            const QString &accountId, const QString &md5)
{
    ByteWriter writer(kRoomFileBodySize);
    writer.U32(0, roomId);
    QByteArray body = writer.Data();
    CBuildMessage::CopyTextField(body.data() + 4, kPathWidth, path);
    CBuildMessage::CopyTextField(body.data() + 4 + kPathWidth, kIdWidth, accountId);
    // The MD5 field keeps its terminating zero: 32 hex digits at most.
    CBuildMessage::CopyTextField(body.data() + 4 + kPathWidth + kIdWidth, kMd5Width - 1, md5);
    SendWindowMessage(sequenceId, kMsgRoomFile, quint32(body.size()), body);
}
