// Wexlin frames per second with the rings wrapping, for payloads of 1 KB to
// 64 KB, client to server over loopback; the counter "x_tcp_copy" compares
// the time with a plain loopback TCP copy of the same bytes.
#include "clienthander.h"
#include "serverhander.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSendRing = 300000;
constexpr int kServerRing = 1 << 20;

double Seconds(const std::chrono::steady_clock::time_point &t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Receives the server's connection event and keeps the client's id for the benchmark. The id stays
// -1 until event 256 arrives; other events leave it alone. It is atomic so that one thread can
// poll it while another stores it.
struct Connected
{
    std::atomic<int> id{-1};
    static void Callback(void *user, const quint32 &clientId, const quint32 &event)
    {
        if (event == 256)
            static_cast<Connected *>(user)->id.store(int(clientId));
    }
};

// Sends from the calling thread while a second thread receives, and returns the seconds until the
// reader has ended. Thread start and connection set-up count in that time.
double PlainCopySeconds(qint64 total)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
    // The bind left the port at 0, so the system picked one; it is read back into the address that
    // the connect below uses.
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
    ::listen(listener, 1);
    const auto t0 = std::chrono::steady_clock::now();
    std::thread reader([&] {
        const int s = ::accept(listener, nullptr, nullptr);
        std::vector<char> buffer(1 << 16);
        qint64 got = 0;
        while (got < total) {
            const ssize_t n = ::recv(s, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            got += n;
        }
        ::close(s);
    });
    const int c = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
    std::vector<char> chunk(1 << 16, 'x');
    qint64 sent = 0;
    while (sent < total) {
        // The last send is cut to what remains, so exactly the total crosses: for 67106816 bytes,
        // 1023 full chunks and then 63488 bytes.
        const ssize_t n = ::send(c, chunk.data(), size_t(qMin<qint64>(chunk.size(), total - sent)), 0);
        if (n <= 0)
            break;
        sent += n;
    }
    reader.join();
    ::close(c);
    ::close(listener);
    return Seconds(t0);
}

void BM_WexlinFrames(benchmark::State &state)
{
    const int payload = int(state.range(0));
    // About 64 MiB of payload whatever the frame size: 65536 frames of 1024 bytes, 1024 frames of
    // 65530.
    const int frames = int((64LL << 20) / payload);
    WexlinTiming timing;
    timing.acceptPauseMs = 0;
    CServerHander server(2, 16, 1 << 20, kServerRing, timing);
    Connected connected;
    // Registered before the port opens, so that the connection event the wait below depends on
    // cannot come too early.
    server.RegisterMsgFilter(&connected, &Connected::Callback);
    server.OpenSrvPort(0, 0);
    CClientHander client(kSendRing, 65536, timing);
    const char *ip = "127.0.0.1";
    client.ConnectTo(ip, server.LocalPort(), 0);
    while (connected.id.load() < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::vector<char> data(size_t(payload), 'w');
    double measured = 0;
    double reference = 0;
    for (auto _ : state) {
        // The copy carries the same 4 bytes per frame that the in-flight limit below counts.
        reference += PlainCopySeconds(qint64(frames) * (payload + 4));
        const auto t0 = std::chrono::steady_clock::now();
        int sent = 0, received = 0;
        bool broken = false;
        // One thread both sends and drains, at most one frame sent per pass. With 65530-byte
        // payloads the ring limit allows 8 frames in flight (8 * 65534 = 524272, under 524288),
        // with 1024-byte payloads 510.
        while (received < frames && !broken) {
            // Only frames that fit into the send ring (a refused frame breaks the connection), and
            // never more in flight than half the server's receive ring: a full receive ring closes it.
            if (sent < frames && client.SendBufferFree() > quint32(payload + 4 + 16) &&
                qint64(sent - received + 1) * (payload + 4) < kServerRing / 2) {
                if (client.SendPackToServer(data.data(), quint32(payload)) != 0)
                    broken = true;
                ++sent;
            }
            quint32 length = 0;
            while (server.GetPackFromClient(quint32(connected.id.load()), length) != nullptr)
                ++received;
        }
        if (broken)
            state.SkipWithError("the connection broke");
        const double s = Seconds(t0);
        measured += s;
        state.SetIterationTime(s);
        state.counters["frames_per_s"] = received / s;
    }
    // Above 1.0 means slower than the plain copy; 2.0 is twice its time.
    state.counters["x_tcp_copy"] = measured / reference;
}
// Manual time keeps the reference copy, run inside each iteration, out of the reported time.
BENCHMARK(BM_WexlinFrames)
    ->Arg(1024)
    ->Arg(8192)
    ->Arg(32768)
    ->Arg(65530)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
