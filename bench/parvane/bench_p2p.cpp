// Peer-to-peer file transfer between two endpoints on loopback through the
// P2P server peer, against a minimal UDT send/receive loop with the same
// segment size that reads and writes the same files the same way. Each
// repetition measures the raw loop and then the transfer, so that its ratio
// "vs_raw" (1.0 = as fast as the raw loop) pairs two figures of one moment;
// run with repetitions, the median and range of the ratios are reported.
// "first" is the first transfer of a new pair (its connection procedure
// included), "later" one of a pair that has sent a file before. cpu_per_mb is
// process CPU seconds per MiB moved (raw_cpu_per_mb the raw loop's, its
// connect included); setup_ms the time until the receiver had the first bytes
// (connection procedure, offer, answer); resent_pct and raw_resent_pct the
// data packets each sender sent again, in per cent of those it sent.
#include "p2pserverpeer.h"
#include "p2ptestendpoint.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr quint32 kA = 100001;
constexpr quint32 kB = 200002;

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

// The share of the data packets that @p sock sent since the last look that
// were sent again (lost on the way, mostly dropped at a full receive port);
// it starts a new count. -1 when the socket is gone.
double RetransmittedShare(int sock)
{
    UDT::TRACEINFO t;
    if (sock < 0 || UDT::perfmon(sock, &t, true) == UDT::ERROR || t.pktSent <= 0)
        return -1;
    return double(t.pktRetrans) / double(t.pktSent);
}

// Two UDT sockets on loopback with the path's segment size and the same file
// work as the transfer: the sender reads @p source in pieces of the transfer's
// data size and sends each whole, the receiver writes what arrives into a
// QSaveFile at @p target and commits it (flushed to the disk, then renamed)
// before the clock stops. Only the links, the messages and the digests are
// left out. The seconds taken, or -1.
double RawUdtSeconds(qint64 total, const QString &source, const QString &target, double *resent)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return -1;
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
    const UDTSOCKET client = UDT::socket(AF_INET, SOCK_STREAM, 0);
    UDT::setsockopt(client, 0, UDT_MSS, &mss, sizeof mss);
    double seconds = -1;
    if (UDT::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != UDT::ERROR) {
        sockaddr_in peer;
        int plen = sizeof peer;
        const UDTSOCKET server = UDT::accept(listener, reinterpret_cast<sockaddr *>(&peer), &plen);
        const double t0 = Now();
        bool kept = false;
        std::thread reader([&] {
            std::vector<char> buf(10240);
            qint64 got = 0;
            while (got < total) {
                const int n = UDT::recv(server, buf.data(), int(buf.size()), 0);
                if (n <= 0 || out.write(buf.data(), n) != n)
                    break;
                got += n;
            }
            kept = got == total && out.commit();
            if (!kept)
                UDT::close(server); // a sender still sending stops
        });
        std::vector<char> piece(kP2PDataMax);
        qint64 sent = 0;
        while (sent < total) {
            const qint64 n = in.read(piece.data(), qMin<qint64>(kP2PDataMax, total - sent));
            if (n <= 0)
                break;
            int off = 0;
            while (off < n) {
                const int m = UDT::send(client, piece.data() + off, int(n) - off, 0);
                if (m <= 0)
                    break;
                off += m;
            }
            if (off < n)
                break;
            sent += n;
        }
        if (sent < total)
            UDT::close(client); // the reader waiting for the rest stops
        reader.join();
        if (resent)
            *resent = RetransmittedShare(client);
        if (kept)
            seconds = Now() - t0;
        UDT::close(server);
    }
    UDT::close(client);
    UDT::close(listener);
    UDT::cleanup();
    QFile::remove(target);
    return seconds;
}

/** @brief Two endpoints logged in to the P2P server, with a file to send. */
struct Pair
{
    explicit Pair(const QString &root, quint16 serverPort)
    {
        P2PTimings timings;
        timings.linkCheckMs = 200;
        a.reset(new P2PTestEndpoint(kA, root + QStringLiteral("/A"), timings));
        b.reset(new P2PTestEndpoint(kB, root + QStringLiteral("/B"), timings));
        a->ConnectServer(serverPort);
        b->ConnectServer(serverPort);
    }
    ~Pair()
    {
        a.reset();
        b.reset();
    }
    /**
     * @brief Sends @p path under @p name and waits until the receiver has it;
     * the seconds taken or -1. @p setup gets the seconds until the receiver
     * had the first bytes (the connection procedure, the offer and its answer).
     */
    double Transfer(const QString &path, const QByteArray &name, qint64 size, double *setup = nullptr,
                    double *resent = nullptr)
    {
        const double t0 = Now();
        CSendFile *s = a->Send(kB, path, name, size);
        double firstBytes = -1;
        for (;;) {
            const quint8 st = a->SendInfo(s).ucTransState;
            if (st == TransState::SendFailed || st == TransState::P2PNoLink)
                return -1;
            bool complete = false;
            for (const auto &r : b->recv.RecvRecords()) {
                if (fixedfield::Bytes(r.second.szFileName) != name)
                    continue;
                if (firstBytes < 0 && r.second.i64TransSize > 0)
                    firstBytes = Now() - t0;
                complete |= r.second.ucTransState == TransState::RecvComplete;
            }
            if (complete) {
                // Read on every transfer, so that the next one of the pair counts its own.
                const double share = RetransmittedShare(s->UdtSocket());
                if (resent)
                    *resent = share;
                if (setup)
                    *setup = firstBytes < 0 ? Now() - t0 : firstBytes;
                return Now() - t0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::unique_ptr<P2PTestEndpoint> a, b;
};

void BM_P2PTransfer(benchmark::State &state)
{
    const bool first = state.range(0) == 1;
    const qint64 total = state.range(1) << 20;
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("A"));
    QDir(root.path()).mkpath(QStringLiteral("B"));
    QFile file(root.path() + QStringLiteral("/big.bin"));
    // Written out, not a sparse file: reading holes costs the reader work
    // (zeroed pages) that a real file does not.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char(i * 131 + (i >> 8));
    bool written = file.open(QIODevice::WriteOnly);
    for (qint64 left = total; written && left > 0; left -= chunk.size())
        written = file.write(chunk.constData(), qMin<qint64>(left, chunk.size())) > 0;
    if (!written || !file.flush() || file.size() != total) {
        state.SkipWithError("cannot make the file");
        return;
    }
    file.close();
    P2PServerPeer server;
    server.Start();
    double seconds = 0, raw = 0, cpu = 0, rawCpu = 0, setup = 0, resent = 0, rawResentSum = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double rc0 = CpuSeconds();
        double rawResent = -1;
        const double rawSeconds =
            RawUdtSeconds(total, file.fileName(), root.path() + QStringLiteral("/raw.bin"), &rawResent);
        rawCpu += CpuSeconds() - rc0;
        Pair pair(root.path(), server.Port());
        while (!server.HasAccount(kA) || !server.HasAccount(kB))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!first &&
            pair.Transfer(file.fileName(), "warm" + QByteArray::number(++round) + ".bin", total) < 0) {
            state.SkipWithError("the first transfer failed");
            break;
        }
        state.ResumeTiming();
        const double c0 = CpuSeconds();
        double setupSeconds = 0, resentShare = -1;
        const double s = pair.Transfer(file.fileName(), "big" + QByteArray::number(++round) + ".bin", total,
                                       &setupSeconds, &resentShare);
        cpu += CpuSeconds() - c0;
        setup += setupSeconds;
        resent += resentShare;
        rawResentSum += rawResent;
        if (s < 0 || rawSeconds <= 0) {
            state.SkipWithError("transfer failed");
            break;
        }
        state.SetIterationTime(s);
        seconds += s;
        raw += rawSeconds;
        QDir(root.path() + QStringLiteral("/B/RecvFiles")).removeRecursively();
    }
    if (seconds <= 0)
        return;
    const double mib = double(total * state.iterations()) / (1 << 20);
    state.SetBytesProcessed(total * state.iterations());
    state.counters["MiB_per_s"] = mib / seconds;
    state.counters["raw_MiB_per_s"] = mib / raw;
    state.counters["vs_raw"] = raw / seconds; // rate against the raw loop's rate, this repetition
    state.counters["cpu_per_mb"] = cpu / mib;
    state.counters["raw_cpu_per_mb"] = rawCpu / mib;
    state.counters["setup_ms"] = 1000 * setup / double(state.iterations());
    // Data packets sent again, in per cent of those sent (-100: not known).
    state.counters["resent_pct"] = 100 * resent / double(state.iterations());
    state.counters["raw_resent_pct"] = 100 * rawResentSum / double(state.iterations());
}

double Min(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

} // namespace

BENCHMARK(BM_P2PTransfer)
    ->ArgNames({"first", "MiB"})
    ->Args({1, 100})
    ->Args({0, 100})
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
