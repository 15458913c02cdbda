// The P2P server in a process of its own, for trying the client by hand.
// Usage: p2pserverpeer_server <port> [silent] [hidelan] [hidewan]; prints
// "PORT <n>" once it listens and runs until SIGTERM.
#include "p2pserverpeer.h"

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
    P2PServerPeer peer;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "silent") == 0)
            peer.SetAnswering(false);
        else if (std::strcmp(argv[i], "hidelan") == 0)
            peer.SetHideLan(true);
        else if (std::strcmp(argv[i], "hidewan") == 0)
            peer.SetHideWan(true);
    }
    bool listening = false;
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
    std::signal(SIGINT, OnTerm);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    peer.Kill();
    return 0;
}
