// Frames per second through TarnelDll's frame cutting (length prefix, head
// checks, head rebuild, delivery to a callback) for 10,000 small answers
// arriving in one read, against a plain memcpy of the same bytes in the same
// run; the counter "x_memcpy" is the ratio per pass.
#include "tarneldll.h"
#include "tarnelheader.h"

#include "BaseClass/bytereader.h"
#include "linkcore/lengthprefixframe.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

long g_delivered = 0;
void Count(void *, unsigned int, QByteArray message)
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
    constexpr int kRefPasses = 20;
    const auto r0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRefPasses; ++i) {
        std::memcpy(dst.data(), stream.constData(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    const double reference =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - r0).count() / kRefPasses;

    TarnelDll link;
    link.RegisterMsgFilter(nullptr, &Count);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        g_delivered = 0;
        link.HandleRecvBytes(stream);
        if (g_delivered != kFrames)
            state.SkipWithError("frames lost");
    }
    const double perPass =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
        double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["x_memcpy"] = reference > 0 ? perPass / reference : 0;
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
