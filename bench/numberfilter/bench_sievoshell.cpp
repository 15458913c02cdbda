// Sievo's result area and big-base box on the sizes users reach: 100,000
// five-star numbers shown, turned into groups and back, against the literal
// permutation-and-sort form measured in the same run; a 1 MB list, the
// largest the box takes (a larger file is refused with a prompt), loaded
// into the box. peak_MB is the resident high-water mark of one
// iteration (reset through /proc/self/clear_refs before it).
#include "groupconversion.h"
#include "literalconversion.h"
#include "resultshowarea.h"
#include "selectnumbertool.h"

#include "filterengine.h"
#include "widgetbenchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

QString FiveStarNumbers(int count)
{
    // The fixed seed makes every call with the same count give the same digits, so the fast and
    // literal forms work on identical input from run to run.
    QRandomGenerator rng(7);
    QString s;
    // Six characters per number: five digits and the separator, which also follows the last
    // number.
    s.reserve(count * 6);
    for (int i = 0; i < count; ++i) {
        for (int d = 0; d < 5; ++d)
            s += QChar('0' + int(rng.bounded(10u)));
        s += QLatin1Char(' ');
    }
    return s;
}

void ResetPeak()
{
    // Writing 5 lowers VmHWM to what is resident now, so memory already held still counts towards
    // the next peak. The temporary stream closes at the end of the statement, which gets the write
    // out before the measured body starts.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The kernel gives the figure in kB and stod stops at the unit, so a line with 20480 kB
    // returns 20. Without such a line the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Runs the body once per iteration and keeps the highest peak of them all. The reset and the
// reading of the peak lie inside the timed loop, so their small cost is part of the reported time.
template <typename Body> void Measure(benchmark::State &state, Body body)
{
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        body();
        peak = std::max(peak, PeakMegabytes());
    }
    state.counters["peak_MB"] = peak;
}

const QString &Numbers()
{
    // Built on the first call and shared by the benchmarks after that.
    static const QString numbers = FiveStarNumbers(100000);
    return numbers;
}

void BM_ShowResult(benchmark::State &state)
{
    FilterEngine engine;
    engine.SetPlay(1);
    ResultShowArea area(engine);
    Measure(state, [&] { area.ShowResult(Numbers()); });
}
BENCHMARK(BM_ShowResult)->Unit(benchmark::kMillisecond);

void BM_StraightToGroup_Bitmap(benchmark::State &state)
{
    // Trimmed outside the measured body, so neither the copy nor the removal of the trailing space
    // is timed.
    const QString text = Numbers().trimmed();
    Measure(state, [&] {
        QString out;
        int count = 0;
        // Splitting is timed too, because the literal form also starts from the unsplit text.
        Sievo::StraightToGroupFast(Sievo::SplitNumbers(text), &out, &count);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_StraightToGroup_Bitmap)->Unit(benchmark::kMillisecond);

void BM_StraightToGroup_Literal(benchmark::State &state)
{
    const QString text = Numbers().trimmed();
    Measure(state, [&] {
        int count = 0;
        benchmark::DoNotOptimize(LiteralConversion::StraightToGroup(text, &count));
    });
}
BENCHMARK(BM_StraightToGroup_Literal)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GroupToStraight_Bitmap(benchmark::State &state)
{
    const QString text = Numbers().trimmed();
    Measure(state, [&] {
        QString out;
        int count = 0;
        Sievo::GroupToStraightFast(Sievo::SplitNumbers(text), &out, &count);
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_GroupToStraight_Bitmap)->Unit(benchmark::kMillisecond);

// 12 million strings: one iteration is enough to see the difference.
void BM_GroupToStraight_Literal(benchmark::State &state)
{
    // Five different digits have 120 orders, so 100,000 numbers give at most 12 million; repeated
    // digits give fewer.
    const QString text = Numbers().trimmed();
    Measure(state, [&] {
        int count = 0;
        benchmark::DoNotOptimize(LiteralConversion::GroupToStraight(text, &count));
    });
}
BENCHMARK(BM_GroupToStraight_Literal)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole button, preview included.
void BM_GroupToStraight_Button(benchmark::State &state)
{
    FilterEngine engine;
    engine.SetPlay(1);
    ResultShowArea area(engine);
    auto *button = area.findChild<QPushButton *>(QStringLiteral("Btn_siftResult_GtoS"));
    Measure(state, [&] {
        state.PauseTiming();
        // The list is put back before each click, so every conversion starts from the same text.
        // This is left out of the time but not out of peak_MB, which was reset before the body.
        area.ShowResult(Numbers());
        state.ResumeTiming();
        button->click();
    });
}
BENCHMARK(BM_GroupToStraight_Button)->Unit(benchmark::kMillisecond);

void BM_LoadTextFile(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    {
        // The inner scope closes the file, so its buffered data is written before the box loads
        // it.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // For 1 MB this makes 174,762 numbers, one per line, or 1,048,572 bytes; the cut below
        // only caps the size.
        const QByteArray lines = FiveStarNumbers(megabytes * 1024 * 1024 / 6).replace(' ', '\n').toLatin1();
        file.write(lines.left(megabytes * 1024 * 1024));
    }
    FilterEngine engine;
    SelectNumberTool tool(engine);
    Sievo::FileDialogs dialogs;
    // Answers the file prompt with the prepared path, so the load runs without a user.
    dialogs.openFileName = [path](QWidget *, const QString &, const QString &) { return path; };
    tool.SetFileDialogs(dialogs);
    tool.GotoBigModelPage();
    auto *box = tool.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"));
    Measure(state, [&] {
        tool.LoadContent();
        benchmark::DoNotOptimize(box->document()->characterCount());
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * megabytes * 1024 * 1024);
}
BENCHMARK(BM_LoadTextFile)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
