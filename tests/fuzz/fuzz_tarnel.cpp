// The room-list link's receive side: a server's byte stream, arriving in
// pieces, cut into frames, checked, deciphered where flagged and handed to
// the receiver, which reads every byte delivered. A new link for each input,
// so no input sees another's bytes.

#include "fuzzsupport.h"

#include "tarneldll.h"

namespace {

void Receive(void *, unsigned int, const QByteArray &message)
{
    fuzz::Touch(message);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    {
        TarnelDll link;
        link.RegisterMsgFilter(nullptr, &Receive);
        // The first byte picks the piece size of the stream (0: one piece).
        const int piece = data[0];
        const QByteArray stream = fuzz::Bytes(data + 1, size - 1);
        if (piece == 0) {
            link.HandleRecvBytes(stream);
        } else {
            for (int at = 0; at < stream.size(); at += piece)
                link.HandleRecvBytes(stream.mid(at, piece));
        }
    }
    fuzz::Settle();
    return 0;
}
