// Peer-to-peer file transfer between two endpoints on loopback through the
// P2P server peer, against a minimal UDT send/receive loop with the same
// segment size in the same run. The ratio to the reference is the counter
// "vs_raw" (1.0 = as fast as the raw loop); cpu_per_mb is process CPU
// seconds per MiB moved.
#include "p2pserverpeer.h"
#include "p2ptestendpoint.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

std::map<qint64, double> g_rawRate; // bytes -> raw MiB/s

double CpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Report(benchmark::State &state, qint64 bytes, double seconds, double cpu)
{
    const double mib = double(bytes) / (1 << 20);
    state.SetBytesProcessed(bytes);
    state.counters["MiB_per_s"] = mib / seconds;
    state.counters["cpu_per_mb"] = cpu / mib;
}

// Two UDT sockets on loopback with the path's segment size, one sending
// 8192-byte pieces back to back, the other draining them.
void BM_RawUdtLoop(benchmark::State &state)
{
    const qint64 total = state.range(0) << 20;
    UDT::startup();
    int mss = CRecvFile::kUdtMss;
    const UDTSOCKET listener = UDT::socket(AF_INET, SOCK_STREAM, 0);
    UDT::setsockopt(listener, 0, UDT_MSS, &mss, sizeof mss);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    UDT::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    int len = sizeof addr;
    UDT::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    UDT::listen(listener, 1);
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const UDTSOCKET client = UDT::socket(AF_INET, SOCK_STREAM, 0);
        UDT::setsockopt(client, 0, UDT_MSS, &mss, sizeof mss);
        if (UDT::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == UDT::ERROR) {
            state.SkipWithError("raw connect failed");
            break;
        }
        sockaddr_in peer;
        int plen = sizeof peer;
        const UDTSOCKET server = UDT::accept(listener, reinterpret_cast<sockaddr *>(&peer), &plen);
        const double t0 = Now(), c0 = CpuSeconds();
        std::thread reader([&] {
            std::vector<char> buf(10240);
            qint64 got = 0;
            while (got < total) {
                const int n = UDT::recv(server, buf.data(), int(buf.size()), 0);
                if (n <= 0)
                    break;
                got += n;
            }
        });
        std::vector<char> piece(8192, 'r');
        for (qint64 sent = 0; sent < total;) {
            const int n = UDT::send(client, piece.data(), int(piece.size()), 0);
            if (n <= 0)
                break;
            sent += n;
        }
        reader.join();
        seconds += Now() - t0;
        cpu += CpuSeconds() - c0;
        UDT::close(client);
        UDT::close(server);
    }
    UDT::close(listener);
    UDT::cleanup();
    Report(state, total * state.iterations(), seconds, cpu);
    g_rawRate[total] = double(total * state.iterations()) / (1 << 20) / seconds;
}

void BM_P2PTransfer(benchmark::State &state)
{
    const qint64 total = state.range(0) << 20;
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("A"));
    QDir(root.path()).mkpath(QStringLiteral("B"));
    QFile file(root.path() + QStringLiteral("/big.bin"));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(total)) {
        state.SkipWithError("cannot make the file");
        return;
    }
    file.close();
    P2PServerPeer server;
    server.Start();
    P2PTimings timings;
    timings.linkCheckMs = 200;
    P2PTestEndpoint a(100001, root.path() + QStringLiteral("/A"), timings);
    P2PTestEndpoint b(200002, root.path() + QStringLiteral("/B"), timings);
    a.ConnectServer(server.Port());
    b.ConnectServer(server.Port());
    while (!server.HasAccount(100001) || !server.HasAccount(200002))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    double seconds = 0, cpu = 0;
    int round = 0;
    for (auto _ : state) {
        const QByteArray name = "big" + QByteArray::number(++round) + ".bin";
        const double t0 = Now(), c0 = CpuSeconds();
        CSendFile *s = a.Send(200002, file.fileName(), name, total);
        for (;;) {
            const quint8 st = a.SendInfo(s).ucTransState;
            if (st == TransState::SendEnded || st == TransState::SendFailed || st == TransState::P2PNoLink)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Done once the receiver has written the last byte.
        bool complete = false;
        while (!complete) {
            for (const auto &r : b.recv.RecvRecords())
                if (fixedfield::Bytes(r.second.szFileName) == name &&
                    r.second.ucTransState != TransState::RecvCreated &&
                    r.second.ucTransState != TransState::Receiving)
                    complete = true;
            if (!complete)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seconds += Now() - t0;
        cpu += CpuSeconds() - c0;
        if (a.SendInfo(s).ucTransState != TransState::SendEnded) {
            state.SkipWithError("transfer failed");
            break;
        }
        QFile::remove(root.path() + QStringLiteral("/B/RecvFiles/") + QString::fromUtf8(name));
    }
    Report(state, total * state.iterations(), seconds, cpu);
    const auto raw = g_rawRate.find(total);
    if (raw != g_rawRate.end() && raw->second > 0)
        state.counters["vs_raw"] = (double(total * state.iterations()) / (1 << 20) / seconds) / raw->second;
}

} // namespace

// The reference runs first for each size, so that the ratio is from this run.
BENCHMARK(BM_RawUdtLoop)->Arg(64)->Arg(256)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_P2PTransfer)->Arg(64)->Arg(256)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
