// Chat-room messages through Olvane to a UDT peer on loopback, against raw
// UDT sends of the same bytes to the same peer in the same run. The ratio is
// reported as the counter "vs_raw" (1.0 = as fast as raw UDT).
#include "olvane.h"
#include "udtroompeer.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace {

using W = UdtRoomPeer::Writer;

std::atomic<int> g_connected{0};
int g_contextTag;
std::map<int, double> g_rawRate; // text size -> raw messages per second

void OnDelivery(IMChatSch *, unsigned int, int, QByteArray bytes)
{
    if (UdtRoomPeer::ReadU32(bytes, 7) == 4202)
        ++g_connected;
}

QByteArray Request(quint32 msgId, const QByteArray &body)
{
    return W()
        .u32(0)
        .u8(0xAA)
        .u8(0)
        .u8(5)
        .u32(msgId)
        .u8(1)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(static_cast<quint32>(body.size()))
        .raw(body);
}

bool WaitFor(const std::function<bool()> &done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

constexpr quint32 kRoom = 11;

// Pairs the library's start with its clean-up, so that its own threads are
// joined before its globals go at exit; the socket closes first.
struct RawUdtSocket
{
    RawUdtSocket()
    {
        UDT::startup();
        s = UDT::socket(AF_INET, SOCK_STREAM, 0);
    }
    ~RawUdtSocket()
    {
        UDT::close(s);
        UDT::cleanup();
    }
    UDTSOCKET s;
};

void BM_RawUdt(benchmark::State &state)
{
    const int textSize = static_cast<int>(state.range(0));
    UdtRoomPeer peer;
    peer.SetRecording(false);
    peer.Start();
    RawUdtSocket raw;
    const UDTSOCKET s = raw.s;
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(peer.Port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (UDT::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == UDT::ERROR) {
        state.SkipWithError("raw connect failed");
        return;
    }
    const QByteArray frame = UdtRoomPeer::Frame(7, 1,
                                                W().u32(0)
                                                    .u32(kRoom)
                                                    .text("100001", 12)
                                                    .u32(static_cast<quint32>(textSize))
                                                    .raw(QByteArray(textSize, 't')));
    qint64 sent = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int done = 0;
        while (done < frame.size()) {
            const int n = UDT::send(s, frame.constData() + done, frame.size() - done, 0);
            if (n <= 0) {
                state.SkipWithError("raw send failed");
                return;
            }
            done += n;
        }
        ++sent;
    }
    if (!WaitFor([&] { return peer.ReceivedCount() >= sent; }, 60000))
        state.SkipWithError("peer did not receive everything");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_rawRate[textSize] = sent / seconds;
    state.SetItemsProcessed(sent);
    state.SetBytesProcessed(sent * frame.size());
    state.counters["msgs_per_s"] = sent / seconds;
}

void BM_OlvaneChat(benchmark::State &state)
{
    const int textSize = static_cast<int>(state.range(0));
    UdtRoomPeer peer;
    peer.SetRecording(false);
    peer.Start();
    OlvaneTimings timings;
    timings.links.idleSleepMs = 5;
    timings.links.perLinkSleepMs = 1;
    timings.pump.sendIdleMs = 1;
    timings.pump.recvPauseMs = 1;
    Olvane olvane(timings);
    g_connected = 0;
    olvane.SetCallBack(reinterpret_cast<IMChatSch *>(&g_contextTag), &OnDelivery);
    const QByteArray roomList = W().u32(0)
                                    .text("100001", 12)
                                    .u32(0)
                                    .u32(1)
                                    .text("nick", 32)
                                    .u32(1)
                                    .u32(0)
                                    .u32(kRoom)
                                    .text("127.0.0.1", 16)
                                    .zeros(4)
                                    .u16(peer.Port())
                                    .zeros(330);
    olvane.IEntryObjMsgHandler(Request(106, roomList));
    if (!WaitFor([] { return g_connected.load() >= 1; }, 10000)) {
        state.SkipWithError("room did not connect");
        return;
    }
    const int base = peer.ReceivedCount(); // the connect message
    const QByteArray chat = Request(98, W().u32(0)
                                            .u32(kRoom)
                                            .text("100001", 16)
                                            .zeros(16)
                                            .u32(static_cast<quint32>(textSize))
                                            .raw(QByteArray(textSize, 't')));
    const int wireSize = 31 + 24 + textSize;
    qint64 sent = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        olvane.IEntryObjMsgHandler(chat);
        ++sent;
    }
    if (!WaitFor([&] { return peer.ReceivedCount() - base >= sent; }, 60000))
        state.SkipWithError("peer did not receive everything");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(sent);
    state.SetBytesProcessed(sent * wireSize);
    state.counters["msgs_per_s"] = sent / seconds;
    const auto raw = g_rawRate.find(textSize);
    if (raw != g_rawRate.end() && raw->second > 0)
        state.counters["vs_raw"] = (sent / seconds) / raw->second;
}

} // namespace

// The reference runs first for each size, so that the ratio is from this run.
BENCHMARK(BM_RawUdt)->Arg(64)->Arg(1024)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OlvaneChat)->Arg(64)->Arg(1024)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
