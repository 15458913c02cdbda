#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

/**
 * @brief The one check every routed room message passes before a module sees
 * it: the 22-byte head is there and the body it announces lies within the
 * bytes. Fields are read through the shared bounded reader only.
 */
namespace RoomMessageCheck {

/** @brief The head fields that routing and the modules use. */
struct Head
{
    quint32 msgId = 0;
    quint32 seqId = 0;
    quint32 bodyLen = 0;
};

/**
 * @brief True when @p message holds a head and its whole body; fills @p head.
 * Otherwise logs a line naming @p where and returns false.
 */
bool Check(const QByteArray &message, Head *head, const char *where);

/**
 * @brief Parses exactly the announced body of a checked @p message into
 * @p body; false when the message fails Check() or the body does not parse.
 */
bool ParseBody(const QByteArray &message, google::protobuf::Message &body);

/** @brief Writes @p seq into the head's sequence field; false when there is no head. */
bool StampSequence(QByteArray &message, quint32 seq);

} // namespace RoomMessageCheck
