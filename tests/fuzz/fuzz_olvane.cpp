// The chat-room pump's receive side: a room server's byte stream, arriving in
// pieces, reassembled per socket and dispatched to the reply handlers, with
// the room callback reading every byte delivered. The pump (and its threads)
// is made once; each input gets a socket number of its own, so no input sees
// another's bytes.

#include "fuzzsupport.h"

#include "chatroommsgintf.h"

#include <cstring>
#include <memory>

namespace {

/** Every room has a link record (an apply record for some), so the handlers that need one run too. */
class FuzzOwner : public IChatRoomPumpOwner
{
public:
    int GetSendSocket(int, quint32) override { return -1; }
    _ROOMLINK_ GetLinkRoomInfo(int roomId) override
    {
        _ROOMLINK_ r;
        std::memset(&r, 0, sizeof r);
        r.RoomId = static_cast<quint32>(roomId);
        const int kind = roomId % 3;
        r.UserStatus = kind == 0 ? 1 : -kind;
        return r;
    }
    void DelRoomInfoByID(int) override {}
    void ChangeBuinessLinkInfo(int, int) override {}
    CUdtLinkIntf *GetLinkManager() override { return nullptr; }
};

FuzzOwner g_owner;
ChatRoomMsgIntf *g_pump = nullptr;
int g_socket = 1000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    RoomPumpTimings timings;
    timings.epollWaitMs = 1; // the receive thread frees a finished input's stream within a few ms
    timings.recvPauseMs = 1;
    g_pump = new ChatRoomMsgIntf(&g_owner, timings);
    g_pump->SetCallBack(fuzz::Context(), &fuzz::RoomCallback);
    g_pump->SetLoginUserId(QStringLiteral("300003"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int socket = ++g_socket;
    // The first byte picks the piece size of the stream (0: one piece).
    const int piece = data[0];
    const char *stream = reinterpret_cast<const char *>(data + 1);
    const quint32 length = quint32(size - 1);
    if (piece == 0) {
        g_pump->HandleInstReqEntry(socket, stream, length);
    } else {
        for (quint32 at = 0; at < length; at += quint32(piece))
            g_pump->HandleInstReqEntry(socket, stream + at, qMin(quint32(piece), length - at));
    }
    // A partial message leaves a stream behind; the receive thread frees it
    // at its next turn. No later input uses this socket number.
    g_pump->DeleteStream(socket);
    fuzz::Settle();
    return 0;
}
