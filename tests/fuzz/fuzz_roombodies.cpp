// The room servers' protobuf bodies: the first four bytes (little-endian)
// name the message identifier, the rest is the body parsed with the schema
// message bound to it, as the room links and ZqBrimle parse what arrives. A
// body that parses is written back and read again.

#include "fuzzsupport.h"

#include "roommsgbinding.h"

#include "BaseClass/bytereader.h"

#include <google/protobuf/message.h>

#include <string>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::Bytes(data, size);
    ByteReader reader(input);
    const quint32 id = reader.U32(0);
    if (!reader.Ok())
        return 0;
    const QByteArray body = input.mid(4);
    std::unique_ptr<google::protobuf::Message> message =
        RoomMsg::ParseBody(id, body.constData(), body.size());
    if (!message)
        return 0;
    std::string wire;
    if (!message->SerializeToString(&wire))
        return 0;
    std::unique_ptr<google::protobuf::Message> again(message->New());
    if (!again->ParseFromString(wire))
        __builtin_trap(); // what was written must read back
    return 0;
}
