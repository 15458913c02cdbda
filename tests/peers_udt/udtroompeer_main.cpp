// A chat-room server in a process of its own, so that a test can end it and
// start it again on the same port at once (UDT keeps a closed listening port
// for seconds inside one process). SIGTERM closes its connections the way a
// server that goes down does; SIGKILL leaves them silent.
// Usage: udtroompeer_server <port> [brimle]; prints "PORT <n>" once it listens.
// With "brimle" it is the Brimle room server instead of the chat-room server.
#include "udtroompeer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnTerm(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char **argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    UdtRoomPeer peer;
    peer.SetBrimle(argc > 2 && std::strcmp(argv[2], "brimle") == 0);
    bool listening = false;
    // The port may still be held for a moment by the process that just died.
    for (int attempt = 0; attempt < 100 && !listening; ++attempt) {
        listening = peer.Start(static_cast<quint16>(port));
        if (!listening)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!listening)
        return 1;
    std::printf("PORT %u\n", static_cast<unsigned>(peer.Port()));
    std::fflush(stdout);
    std::signal(SIGTERM, OnTerm);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    peer.Kill();
    return 0;
}
