// Sievo's condition panel on the largest list a user pastes: one change of
// the five-star kill-straight edit holding 100,000 numbers (item check,
// store, publish into the real result area) against splitting the same text
// at white space alone, both timed in every iteration; and a repaint of the
// result area's condition table with that row against one with a one-item
// row. The counter "ratio" is the median of the per-iteration ratios.
#include "conditionselect.h"
#include "resultshowarea.h"

#include "compiledconditions.h"
#include "filterengine.h"
#include "widgetbenchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace {

QString FiveStarItems(int count)
{
    QRandomGenerator rng(11);
    QString s;
    s.reserve(count * 6);
    for (int i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(' ');
        for (int d = 0; d < 5; ++d)
            s += QChar('0' + int(rng.bounded(10u)));
    }
    return s;
}

const QString &Items()
{
    static const QString items = FiveStarItems(100000);
    return items;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Panel
{
    FilterEngine engine;
    ResultShowArea area{engine};
    ConditionSelect panel{engine};
    Panel()
    {
        engine.SetPlay(1);
        panel.SetPartners(nullptr, &area);
        area.SetConditionSelect(&panel);
    }
};

// The edit holds the text already; the change is what the panel does with it.
void BM_FiveStraightChange(benchmark::State &state)
{
    Panel p;
    auto *edit = p.panel.findChild<QPlainTextEdit *>(QStringLiteral("tE_FiveStraight"));
    edit->blockSignals(true);
    edit->setPlainText(Items());
    edit->blockSignals(false);
    std::vector<double> ratios;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        p.panel.on_tE_FiveStraight_textChanged();
        const qint64 change = t.nsecsElapsed();
        t.restart();
        const QStringList parts = CompiledConditions::SplitAtWhiteSpace(Items());
        benchmark::DoNotOptimize(parts.size());
        const qint64 split = t.nsecsElapsed();
        ratios.push_back(double(change) / double(std::max<qint64>(split, 1)));
        p.area.UpdateCondition(INDEX_KILL_STRAIGHT, QString()); // the next change adds the row anew
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["goal"] = 3;
}
BENCHMARK(BM_FiveStraightChange)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_ResultRowRepaint(benchmark::State &state)
{
    Panel big;
    Panel small;
    big.area.UpdateCondition(INDEX_KILL_STRAIGHT, Items());
    small.area.UpdateCondition(INDEX_KILL_STRAIGHT, QStringLiteral("12345"));
    auto *bigTable = big.area.findChild<QTableWidget *>(QStringLiteral("ShowSelCon"));
    auto *smallTable = small.area.findChild<QTableWidget *>(QStringLiteral("ShowSelCon"));
    big.area.show();
    small.area.show();
    std::vector<double> ratios;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(bigTable->viewport()->grab());
        const qint64 bigTime = t.nsecsElapsed();
        t.restart();
        benchmark::DoNotOptimize(smallTable->viewport()->grab());
        const qint64 smallTime = t.nsecsElapsed();
        ratios.push_back(double(bigTime) / double(std::max<qint64>(smallTime, 1)));
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["goal"] = 2;
}
BENCHMARK(BM_ResultRowRepaint)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
