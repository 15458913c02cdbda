// Frames per second through the receive split and a wire-head check, for
// 10,000 small frames arriving in one read and for 1 MiB frames (1, 8 and 100
// to a read), each against a reference that moves the same bytes, measured in
// the same run. The "Owned" runs take every payload as an array of its own
// (the one copy a caller that keeps payloads pays): their reference is a
// plain memcpy of the whole read, and "x_memcpy" the split's time per pass
// over the memcpy's ("speed_vs_memcpy" its inverse). The others read each
// payload in place, touching only each frame's length field and wire head:
// their reference walks the same read by hand, copying each length field and
// the 31-byte head it checks, and "x_heads" is the split's time per pass over
// that walk's ("speed_vs_heads" its inverse). Both sides are timed in the
// thread's own CPU time, so that a loaded machine's preemptions do not land
// on one side only; the reference is the median of five batches, each long
// enough to be timed, into a destination whose pages are already mapped.
#include "lengthprefixframe.h"

#include "BaseClass/bytereader.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kHeadSize = 31;

// A wire head like the login link's: 0xAA, business 1, total length at 19.
QByteArray makePayload(int size)
{
    QByteArray p(size, '\x5A');
    p[0] = char(0xAA);
    p[1] = 1;
    qToLittleEndian<quint32>(quint32(size), p.data() + 19);
    return p;
}

// The head of a payload of @p payloadSize bytes whose first @p size bytes lie at @p data.
bool headOk(const char *data, int size, int payloadSize)
{
    if (size < kHeadSize)
        return false;
    ByteReader r(data, size);
    const quint8 business = r.U8(1);
    return r.U8(0) == 0xAA && (business == 1 || business == 5) && r.U32(19) == quint32(payloadSize);
}

QByteArray makeStream(int frames, int payloadSize)
{
    const QByteArray frame = LengthPrefixFrame::Build(makePayload(payloadSize));
    QByteArray stream;
    stream.reserve(frame.size() * frames);
    for (int i = 0; i < frames; ++i)
        stream.append(frame);
    return stream;
}

double ThreadCpuNs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The median over five batches of @p pass's thread CPU time, each batch long enough (1 ms) to be timed.
template <typename Pass> double NsPerPass(Pass &&pass)
{
    pass(); // maps the destination's pages
    int passes = 1;
    for (;;) {
        const double t0 = ThreadCpuNs();
        for (int i = 0; i < passes; ++i)
            pass();
        if (ThreadCpuNs() - t0 >= 1e6 || passes >= (1 << 24))
            break;
        passes *= 2;
    }
    std::vector<double> batches;
    for (int b = 0; b < 5; ++b) {
        const double t0 = ThreadCpuNs();
        for (int i = 0; i < passes; ++i)
            pass();
        batches.push_back((ThreadCpuNs() - t0) / passes);
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

double memcpyNsPerPass(const QByteArray &stream)
{
    std::vector<char> dst(size_t(stream.size()));
    return NsPerPass([&] {
        std::memcpy(dst.data(), stream.constData(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    });
}

// The bytes an in-place split moves, by hand: each frame's length field and the head its check reads,
// copied out of the read and checked there.
double headsNsPerPass(const QByteArray &stream, int frames)
{
    std::vector<char> heads(size_t(frames) * kHeadSize);
    constexpr int kField = LengthPrefixFrame::kLengthFieldSize;
    return NsPerPass([&] {
        const char *at = stream.constData();
        const char *const end = at + stream.size();
        char *out = heads.data();
        int good = 0;
        while (end - at >= kField) {
            char field[kField];
            std::memcpy(field, at, kField);
            const quint32 total = ByteReader(field, kField).U32(0);
            if (total <= quint32(kField) || quint32(end - at) < total)
                break;
            const int size = int(total) - kField;
            if (size >= kHeadSize) {
                std::memcpy(out, at + kField, kHeadSize);
                good += headOk(out, kHeadSize, size) ? 1 : 0;
                out += kHeadSize;
            }
            at += total;
        }
        benchmark::DoNotOptimize(good);
        benchmark::DoNotOptimize(heads.data());
        benchmark::ClobberMemory();
    });
}

template <bool Owned> int splitAll(LengthPrefixFrame &splitter)
{
    int good = 0;
    if (Owned) {
        QByteArray payload;
        while (splitter.Next(payload) == LengthPrefixFrame::Status::Frame)
            good += headOk(payload.constData(), payload.size(), payload.size()) ? 1 : 0;
    } else {
        LengthPrefixFrame::View payload;
        while (splitter.Next(payload) == LengthPrefixFrame::Status::Frame)
            good += headOk(payload.data, payload.size, payload.size) ? 1 : 0;
    }
    return good;
}

template <bool Owned> void runSplit(benchmark::State &state, int frames, int payloadSize)
{
    const QByteArray stream = makeStream(frames, payloadSize);
    const double reference = Owned ? memcpyNsPerPass(stream) : headsNsPerPass(stream, frames);
    LengthPrefixFrame splitter(LengthPrefixFrame::kMaxFrameLength);
    const double t0 = ThreadCpuNs();
    for (auto _ : state) {
        splitter.Append(stream);
        const int good = splitAll<Owned>(splitter);
        if (good != frames)
            state.SkipWithError("split lost frames");
        benchmark::DoNotOptimize(good);
    }
    const double perPass =
        (ThreadCpuNs() - t0) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * stream.size());
    const std::string name = Owned ? "memcpy" : "heads";
    state.counters["x_" + name] = reference > 0 ? perPass / reference : 0;
    state.counters["speed_vs_" + name] = perPass > 0 ? reference / perPass : 0;
}

void runMemcpy(benchmark::State &state, int frames, int payloadSize)
{
    const QByteArray stream = makeStream(frames, payloadSize);
    std::vector<char> dst(size_t(stream.size()));
    for (auto _ : state) {
        std::memcpy(dst.data(), stream.constData(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

constexpr int kSmallFrames = 10000;
constexpr int kSmallPayload = 64;
constexpr int kLargePayload = int(LengthPrefixFrame::kMaxFrameLength) - LengthPrefixFrame::kLengthFieldSize;

void BM_Split10000SmallFramesOneRead(benchmark::State &state)
{
    runSplit<false>(state, kSmallFrames, kSmallPayload);
}
void BM_Split10000SmallFramesOneReadOwned(benchmark::State &state)
{
    runSplit<true>(state, kSmallFrames, kSmallPayload);
}
void BM_Memcpy10000SmallFrames(benchmark::State &state)
{
    runMemcpy(state, kSmallFrames, kSmallPayload);
}
// The argument is the number of 1 MiB frames in one read.
void BM_Split1MiBFrames(benchmark::State &state)
{
    runSplit<false>(state, int(state.range(0)), kLargePayload);
}
void BM_Split1MiBFramesOwned(benchmark::State &state)
{
    runSplit<true>(state, int(state.range(0)), kLargePayload);
}
void BM_Memcpy1MiBFrames(benchmark::State &state)
{
    runMemcpy(state, int(state.range(0)), kLargePayload);
}

} // namespace

BENCHMARK(BM_Split10000SmallFramesOneRead);
BENCHMARK(BM_Split10000SmallFramesOneReadOwned);
BENCHMARK(BM_Memcpy10000SmallFrames);
BENCHMARK(BM_Split1MiBFrames)->Arg(1)->Arg(8)->Arg(100);
BENCHMARK(BM_Split1MiBFramesOwned)->Arg(1)->Arg(8)->Arg(100);
BENCHMARK(BM_Memcpy1MiBFrames)->Arg(1)->Arg(8)->Arg(100);

BENCHMARK_MAIN();
