// Chat-room messages through Olvane to a UDT peer on loopback, against raw
// UDT sends of the same bytes to a peer of the same kind. Each repetition
// sends the same number of messages both ways, one right after the other,
// and times each from the first send until the peer has received the last;
// the counter "vs_raw" is the median over the repetitions of raw time
// divided by Olvane's time (1.0 = as fast as raw UDT).
#include "olvane.h"
#include "udtroompeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <udt/udt.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <algorithm>
#include <cstdio>
#include <map>
#include <functional>
#include <vector>
#include <thread>

namespace {

using W = UdtRoomPeer::Writer;

std::atomic<int> g_connected{0};
int g_contextTag;
constexpr int kRepetitions = 5;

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

// Data packets the socket sent since it was made (retransmissions included).
double PacketsSent(UDTSOCKET s)
{
    UDT::TRACEINFO info;
    return UDT::perfmon(s, &info, false) == UDT::ERROR ? 0 : double(info.pktSentTotal);
}

// Seconds for @p count chat frames of @p textSize bytes sent with raw UDT
// calls on a blocking socket; negative on failure. Data packets per message
// in @p packets.
double RawSeconds(int textSize, int count, double *packets)
{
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
    if (UDT::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == UDT::ERROR)
        return -1;
    const QByteArray frame = UdtRoomPeer::Frame(7, 1,
                                                W().u32(0)
                                                    .u32(kRoom)
                                                    .text("100001", 12)
                                                    .u32(static_cast<quint32>(textSize))
                                                    .raw(QByteArray(textSize, 't')));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        int done = 0;
        while (done < frame.size()) {
            const int n = UDT::send(s, frame.constData() + done, frame.size() - done, 0);
            if (n <= 0)
                return -1;
            done += n;
        }
    }
    if (!WaitFor([&] { return peer.ReceivedCount() >= count; }, 120000))
        return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *packets = PacketsSent(s) / count;
    return seconds;
}

OlvaneTimings BenchTimings()
{
    OlvaneTimings timings;
    timings.links.perLinkSleepMs = 1;
    return timings;
}

// Hands @p olvane a room list naming one room on @p peer and waits for its link.
bool ConnectOneRoom(Olvane &olvane, UdtRoomPeer &peer)
{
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
    return WaitFor([] { return g_connected.load() >= 1; }, 10000);
}

// Seconds for @p count chat requests of @p textSize bytes through Olvane to
// a room on the peer; negative on failure. Data packets per message in @p packets.
double OlvaneSeconds(int textSize, int count, double *packets)
{
    UdtRoomPeer peer;
    peer.SetRecording(false);
    peer.Start();
    Olvane olvane(BenchTimings());
    if (!ConnectOneRoom(olvane, peer))
        return -1;
    const int base = peer.ReceivedCount(); // the connect message
    const QByteArray chat = Request(98, W().u32(0)
                                            .u32(kRoom)
                                            .text("100001", 16)
                                            .zeros(16)
                                            .u32(static_cast<quint32>(textSize))
                                            .raw(QByteArray(textSize, 't')));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        olvane.IEntryObjMsgHandler(chat);
    if (!WaitFor([&] { return peer.ReceivedCount() - base >= count; }, 120000))
        return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *packets = PacketsSent(olvane.GetSendSocket(int(kRoom), 7)) / count;
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// One iteration = one repetition: raw UDT, then Olvane, the same messages.
void BM_OlvaneVsRawUdt(benchmark::State &state)
{
    const int textSize = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    std::vector<double> ratios;
    std::vector<double> rawRates;
    std::vector<double> olvaneRates;
    std::vector<double> rawPacketRates;
    std::vector<double> olvanePacketRates;
    for (auto _ : state) {
        double rawPackets = 0;
        double olvanePackets = 0;
        const double raw = RawSeconds(textSize, count, &rawPackets);
        const double olvane = OlvaneSeconds(textSize, count, &olvanePackets);
        if (raw <= 0 || olvane <= 0) {
            state.SkipWithError("a run did not deliver every message");
            return;
        }
        state.SetIterationTime(raw + olvane);
        ratios.push_back(raw / olvane);
        rawRates.push_back(count / raw);
        olvaneRates.push_back(count / olvane);
        rawPacketRates.push_back(rawPackets);
        olvanePacketRates.push_back(olvanePackets);
    }
    state.SetItemsProcessed(state.iterations() * count * 2);
    state.counters["raw_msgs_per_s"] = Median(rawRates);
    state.counters["olvane_msgs_per_s"] = Median(olvaneRates);
    state.counters["vs_raw"] = Median(ratios);
    state.counters["raw_packets_per_msg"] = Median(rawPacketRates);
    state.counters["olvane_packets_per_msg"] = Median(olvanePacketRates);
    state.counters["vs_raw_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["vs_raw_max"] = *std::max_element(ratios.begin(), ratios.end());
}

// Context switches (voluntary and not) of every thread of this process, by thread id.
std::map<QString, qint64> ContextSwitches()
{
    std::map<QString, qint64> counts;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        qint64 total = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        counts[tid] = total;
    }
    return counts;
}

// Wake-ups per second of this process while Olvane keeps one idle link to a
// room server (the peer's own threads included: the same on every build),
// and those of the busiest threads, which are printed.
void BM_IdleOneLinkWakeups(benchmark::State &state)
{
    for (auto _ : state) {
        UdtRoomPeer peer;
        peer.SetRecording(false);
        peer.Start();
        Olvane olvane(BenchTimings());
        if (!ConnectOneRoom(olvane, peer)) {
            state.SkipWithError("no link");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto before = ContextSwitches();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const auto after = ContextSwitches();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        std::vector<std::pair<double, QString>> rates;
        double total = 0;
        for (const auto &entry : after) {
            const auto it = before.find(entry.first);
            const double rate = double(entry.second - (it == before.end() ? 0 : it->second)) / seconds;
            total += rate;
            rates.emplace_back(rate, entry.first);
        }
        std::sort(rates.rbegin(), rates.rend());
        std::fprintf(stderr, "idle one link: %.1f wake-ups/s; busiest threads:", total);
        for (size_t i = 0; i < rates.size() && i < 8; ++i)
            std::fprintf(stderr, " %.1f", rates[i].first);
        std::fprintf(stderr, "\n");
        state.counters["wakeups_per_s"] = total;
    }
}

} // namespace

// Arguments: text bytes per message, messages per run.
BENCHMARK(BM_OlvaneVsRawUdt)
    ->Args({64, 200000})
    ->Args({1024, 50000})
    ->Iterations(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_IdleOneLinkWakeups)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
