#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

// The head in front of every message between ZqBrimle and its two room links,
// in both directions. It never travels on a network; the links translate it
// into their own wire heads. Packed, fixed-width fields, little-endian host.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the room message head is laid out for a little-endian host");

/** @brief First byte of every room request. */
constexpr quint8 kRoomEnterpriseId = 0xAA;

#pragma pack(push, 1)
/** @brief The 22-byte room message head; the body follows at once. */
struct _STRUCT_UIMESSAGE_HEAD_
{
    quint8 EnterpriseId; // 0xAA in every request
    quint32 MsgId;       // the message id in ZqBrimle's numbering
    quint8 EncryptFlag;  // 1: the room-list link enciphers (requests) or deciphers (answers) the body
    quint32 ClientType;  // 0 in requests; in answers the server's word at the same place
    quint32 SeqId;       // the handle's request number, returned in the answer
    quint32 MsgLen;      // body length
    quint32 BodyLen;     // body length: the bytes that follow the head
};
#pragma pack(pop)

static_assert(sizeof(_STRUCT_UIMESSAGE_HEAD_) == 22, "room message head is 22 bytes");
static_assert(offsetof(_STRUCT_UIMESSAGE_HEAD_, MsgId) == 1, "room message head layout");
static_assert(offsetof(_STRUCT_UIMESSAGE_HEAD_, EncryptFlag) == 5, "room message head layout");
static_assert(offsetof(_STRUCT_UIMESSAGE_HEAD_, ClientType) == 6, "room message head layout");
static_assert(offsetof(_STRUCT_UIMESSAGE_HEAD_, SeqId) == 10, "room message head layout");
static_assert(offsetof(_STRUCT_UIMESSAGE_HEAD_, MsgLen) == 14, "room message head layout");
static_assert(offsetof(_STRUCT_UIMESSAGE_HEAD_, BodyLen) == 18, "room message head layout");

constexpr int kUiMessageHeadSize = static_cast<int>(sizeof(_STRUCT_UIMESSAGE_HEAD_));

/** @brief A request head as every room sender fills it: both lengths the body size, the rest 0. */
inline _STRUCT_UIMESSAGE_HEAD_ MakeUiRequestHead(quint32 msgId, quint32 bodyLength, quint8 encryptFlag = 0)
{
    _STRUCT_UIMESSAGE_HEAD_ head;
    std::memset(&head, 0, sizeof head);
    head.EnterpriseId = kRoomEnterpriseId;
    head.MsgId = msgId;
    head.EncryptFlag = encryptFlag;
    head.MsgLen = bodyLength;
    head.BodyLen = bodyLength;
    return head;
}

/**
 * @brief Fills a link's wire head from a request's room head: command, flags,
 * sequence and body length as they stand; the total adds the link head's size.
 */
template <typename LinkHead>
void FillLinkHeadFromUi(const _STRUCT_UIMESSAGE_HEAD_ &ui, quint32 command, int linkHeadSize, LinkHead &head)
{
    head.CmdId = command;
    head.EncryptFlag = ui.EncryptFlag;
    head.ClientType = ui.ClientType;
    head.SeqId = ui.SeqId;
    head.BodyLen = ui.BodyLen;
    head.TotalLen = ui.MsgLen + quint32(linkHeadSize);
}

/**
 * @brief Fills an answer's room head from a link's wire head: @p uiId for the
 * command, flags, sequence and body length as they stand; the message length
 * is the total less the link head's size (0 for a total shorter than it).
 */
template <typename LinkHead>
void FillUiHeadFromLink(const LinkHead &wire, quint32 uiId, int linkHeadSize, _STRUCT_UIMESSAGE_HEAD_ &head)
{
    std::memset(&head, 0, sizeof head);
    head.EnterpriseId = wire.EnterpriseId;
    head.MsgId = uiId;
    head.EncryptFlag = wire.EncryptFlag;
    head.ClientType = wire.ClientType;
    head.SeqId = wire.SeqId;
    head.MsgLen = wire.TotalLen >= quint32(linkHeadSize) ? wire.TotalLen - quint32(linkHeadSize) : 0;
    head.BodyLen = wire.BodyLen;
}

/** @brief Head and body as one message. */
inline QByteArray UiMessage(const _STRUCT_UIMESSAGE_HEAD_ &head, const QByteArray &body)
{
    QByteArray message(kUiMessageHeadSize, Qt::Uninitialized);
    std::memcpy(message.data(), &head, sizeof head);
    message.append(body);
    return message;
}

/**
 * @brief Writes @p head at @p to one field at a time. A head is filled one
 * field at a time just before it is written out; one wide copy of it would
 * have to wait until those narrow writes reached the cache.
 */
inline void StoreUiHead(char *to, const _STRUCT_UIMESSAGE_HEAD_ &head)
{
    const auto store = [to](size_t offset, auto value) { std::memcpy(to + offset, &value, sizeof value); };
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, EnterpriseId), head.EnterpriseId);
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, MsgId), head.MsgId);
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, EncryptFlag), head.EncryptFlag);
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, ClientType), head.ClientType);
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, SeqId), head.SeqId);
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, MsgLen), head.MsgLen);
    store(offsetof(_STRUCT_UIMESSAGE_HEAD_, BodyLen), head.BodyLen);
}

/**
 * @brief Makes @p out a message of @p size bytes and returns its bytes for
 * writing. Its storage is reused when nobody else holds it any more (the
 * receiver of the previous message let it go), so a steady run of answers
 * costs no allocation; a receiver that kept the previous message keeps it
 * unchanged. Storage beyond 64 KiB is not kept for a smaller message.
 */
inline char *UiMessageStorage(QByteArray &out, int size)
{
    constexpr int kKeptCapacity = 64 * 1024;
    // Read with acquire, not as isDetached() reads it: the receiver's last
    // read of the previous message must come before this thread writes over it.
    const bool ownOnly = out.data_ptr()->ref.atomic.loadAcquire() == 1;
    if (ownOnly && (out.capacity() <= kKeptCapacity || size > kKeptCapacity / 2)) {
        if (out.size() != size) // answers of one kind come in runs of one size
            out.resize(size);
    } else
        out = QByteArray(size, Qt::Uninitialized);
    // Either branch leaves storage of this array's own (for any size above
    // zero, and a message has its head): no second look at its reference
    // count, as data() would take.
    return out.data_ptr()->data();
}

/**
 * @brief memcpy for message bytes: up to 64 bytes, the usual answer, are
 * moved inline in overlapping 16-byte pieces, as a call into the C library
 * for each answer costs about as much as the copy. @p to and @p from do not
 * overlap.
 */
inline void CopyMessageBytes(char *to, const char *from, int length)
{
    const auto move16 = [](char *d, const char *s) { std::memcpy(d, s, 16); };
    if (length >= 16 && length <= 32) {
        move16(to, from);
        move16(to + length - 16, from + length - 16);
    } else if (length > 32 && length <= 64) {
        move16(to, from);
        move16(to + 16, from + 16);
        move16(to + length - 32, from + length - 32);
        move16(to + length - 16, from + length - 16);
    } else if (length > 0) {
        std::memcpy(to, from, size_t(length));
    }
}

/** @brief Writes @p head then @p body into @p out, reusing its storage as UiMessageStorage(). */
inline void FillUiMessage(QByteArray &out, const _STRUCT_UIMESSAGE_HEAD_ &head, const char *body,
                          int bodyLength)
{
    char *to = UiMessageStorage(out, kUiMessageHeadSize + bodyLength);
    StoreUiHead(to, head);
    CopyMessageBytes(to + kUiMessageHeadSize, body, bodyLength);
}

/** @brief A room request: the head filled as MakeUiRequestHead, then @p body. */
inline QByteArray BuildUiRequest(quint32 msgId, const QByteArray &body, quint8 encryptFlag = 0)
{
    return UiMessage(MakeUiRequestHead(msgId, static_cast<quint32>(body.size()), encryptFlag), body);
}
