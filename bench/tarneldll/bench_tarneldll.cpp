// Frames per second through TarnelDll's frame cutting (length prefix, head
// checks, head rebuild, delivery to a callback) for 10,000 small answers
// arriving in one read, against a plain memcpy of the same bytes in the same
// run; the counter "x_memcpy" is the median of the ratios per pass, with its
// _min and _max.
#include "tarneldll.h"
#include "tarnelheader.h"

#include "BaseClass/bytereader.h"
#include "linkcore/lengthprefixframe.h"

#include "benchstats.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

long g_delivered = 0;
void Count(void *, unsigned int, const QByteArray &message)
{
    g_delivered += message.isEmpty() ? 0 : 1;
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray MakeStream(int frames, int bodySize)
{
    _TARNELHEADER head;
    std::memset(&head, 0, sizeof head);
    head.EnterpriseId = 0xAA;
    head.CmdId = 4105;
    head.BodyLen = quint32(bodySize);
    head.TotalLen = quint32(kTarnelHeadSize + bodySize);
    const QByteArray frame = LengthPrefixFrame::Build(RecordBytes(head) + QByteArray(bodySize, 'p'));
    QByteArray stream;
    stream.reserve(frame.size() * frames);
    for (int i = 0; i < frames; ++i)
        stream.append(frame);
    return stream;
}

void BM_Cut10000SmallFramesOneRead(benchmark::State &state)
{
    constexpr int kFrames = 10000;
    qInstallMessageHandler(Quiet);
    const QByteArray stream = MakeStream(kFrames, 40);

    std::vector<char> dst(size_t(stream.size()));
    TarnelDll link;
    link.RegisterMsgFilter(nullptr, &Count);
    // Each pass is paired with a memcpy pass just before it, so that a busy
    // machine slows both sides of a ratio alike.
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto r0 = std::chrono::steady_clock::now();
        std::memcpy(dst.data(), stream.constData(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        const auto t0 = std::chrono::steady_clock::now();
        g_delivered = 0;
        link.HandleRecvBytes(stream);
        const auto t1 = std::chrono::steady_clock::now();
        if (g_delivered != kFrames)
            state.SkipWithError("frames lost");
        const double reference = std::chrono::duration<double>(t0 - r0).count();
        if (reference > 0)
            ratios.push_back(std::chrono::duration<double>(t1 - t0).count() / reference);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * stream.size());
    BenchStats::SetRatioCounters(state, "x_memcpy", ratios);
}

} // namespace

BENCHMARK(BM_Cut10000SmallFramesOneRead);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
