/*
 * Parses a received chat body by resetting the output, refusing a body under 48 bytes, and then
 * reading the fields at fixed offsets and the text behind them.
 */
#include "chattextmessage.h"

#include "BaseClass/bytereader.h"

namespace {

constexpr int kIdWidth = 12;
constexpr int kReceiverOffset = 0;
constexpr int kSenderOffset = 12;
constexpr int kTimeOffset = 24;
constexpr int kTimeWidth = 20;
constexpr int kLengthOffset = 44;

} // namespace

bool ChatTextMessage::Read(const QByteArray &body, ChatTextMessage *out)
{
    *out = ChatTextMessage();
    if (body.size() < kFixedBytes)
        return false;
    ByteReader reader(body);
    out->receiver = reader.Utf8Field(kReceiverOffset, kIdWidth);
    out->sender = reader.Utf8Field(kSenderOffset, kIdWidth);
    out->time = reader.Utf8Field(kTimeOffset, kTimeWidth);
    out->statedLength = reader.U32(kLengthOffset);
    out->presentLength = body.size() - kFixedBytes;
    out->cut = out->statedLength > quint32(out->presentLength);
    // With 10 bytes stated and 6 present, 6 are taken. The choice also keeps a huge stated length
    // from being converted to int.
    const int take = out->cut ? out->presentLength : int(out->statedLength);
    QByteArray bytes = reader.Bytes(kFixedBytes, take);
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    out->text = QString::fromUtf8(bytes);
    return reader.Ok();
}
