// Delivery of a burst of room messages through a feature module's queue
// (filed, then handed to the module by its ticks on the event loop, each
// message checked and logged) against a plain mutex-guarded queue that files
// the same messages and hands each, checked, to the same kind of handler in
// one loop, in the same run. One iteration is one repetition of both; the
// counters give the module's time as a multiple of the plain queue's
// (x_plain: median, min, max) and both delivery rates. The log lines go to a
// handler that drops them, so the file writer is not measured.
#include "core/cfunctionmodule.h"
#include "core/roommessagecheck.h"

#include "prooutfile/roommessagehead.h"

#include "benchstats.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kRepetitions = 7;

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QList<QByteArray> Burst(int count)
{
    QList<QByteArray> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        _STRUCT_UIMESSAGE_HEAD_ head = MakeUiRequestHead(65596, 40);
        head.SeqId = quint32(i + 1);
        out << UiMessage(head, QByteArray(40, 'c'));
    }
    return out;
}

/** A module that counts what its ticks hand it and checks the order. */
class CountingModule : public CFunctionModule
{
public:
    CountingModule() : CFunctionModule(E_MODULE_ROOMCHAT, nullptr, {}) {}
    int handled = 0;
    bool inOrder = true;

protected:
    bool DispatchModuleMsg(quint32, const QByteArray &message) override
    {
        RoomMessageCheck::Head head;
        RoomMessageCheck::Check(message, &head, "bench");
        inOrder = inOrder && head.seqId == quint32(handled + 1);
        ++handled;
        return true;
    }
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/** Files @p burst into a module and runs the event loop until the module has had all of it. */
double ModuleSeconds(const QList<QByteArray> &burst)
{
    CountingModule module;
    const auto start = std::chrono::steady_clock::now();
    for (const QByteArray &message : burst)
        module.HandleBllEvent(message);
    module.OnQueueTick(); // the period's tick finds the burst; the backlog calls for the next ones
    while (module.handled < burst.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = Seconds(start);
    return module.inOrder ? seconds : -1;
}

/** The same messages through a plain queue: filed under a lock, taken under a lock, checked, counted. */
double PlainSeconds(const QList<QByteArray> &burst)
{
    QMutex lock;
    QList<QByteArray> queue;
    int handled = 0;
    bool inOrder = true;
    const auto start = std::chrono::steady_clock::now();
    for (const QByteArray &message : burst) {
        QMutexLocker locker(&lock);
        queue.append(message);
    }
    for (;;) {
        QByteArray message;
        {
            QMutexLocker locker(&lock);
            if (queue.isEmpty())
                break;
            message = queue.takeFirst();
        }
        RoomMessageCheck::Head head;
        if (!RoomMessageCheck::Check(message, &head, "bench"))
            continue;
        inOrder = inOrder && head.seqId == quint32(handled + 1);
        ++handled;
    }
    benchmark::DoNotOptimize(handled);
    const double seconds = Seconds(start);
    return inOrder && handled == burst.size() ? seconds : -1;
}

void BM_ModuleQueueVsPlainQueue(benchmark::State &state)
{
    qInstallMessageHandler(Quiet);
    const QList<QByteArray> burst = Burst(int(state.range(0)));
    std::vector<double> ratios;
    std::vector<double> moduleRates;
    std::vector<double> plainRates;
    for (auto _ : state) {
        const double plain = PlainSeconds(burst);
        const double module = ModuleSeconds(burst);
        if (plain <= 0 || module <= 0) {
            state.SkipWithError("a queue lost or reordered messages");
            return;
        }
        state.SetIterationTime(plain + module);
        ratios.push_back(module / plain);
        moduleRates.push_back(burst.size() / module);
        plainRates.push_back(burst.size() / plain);
    }
    state.SetItemsProcessed(state.iterations() * burst.size() * 2);
    state.counters["module_msgs_per_s"] = BenchStats::Median(moduleRates);
    state.counters["plain_msgs_per_s"] = BenchStats::Median(plainRates);
    BenchStats::SetRatioCounters(state, "x_plain", ratios);
}

} // namespace

// Argument: messages in the burst.
BENCHMARK(BM_ModuleQueueVsPlainQueue)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
