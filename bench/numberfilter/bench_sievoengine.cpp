// Sievo's filter engine against the literal reference filter, measured in the
// same run. Compare items_per_second (candidates per second) of the pairs;
// the literal filter runs on a sample where a full run would take minutes.
// The five-star engine runs also print "vs_literal": their median run time
// over the literal form's time for the same 100,000 numbers in this process.
#include "filterengine.h"
#include "literalfilter.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>

namespace {

QString randomNumbers(QRandomGenerator &rng, int count, int digits, const QString &separator)
{
    QString s;
    s.reserve(count * (digits + 1));
    for (int i = 0; i < count; ++i) {
        if (i)
            s += separator;
        for (int d = 0; d < digits; ++d)
            s += QChar('0' + int(rng.bounded(10u)));
    }
    return s;
}

struct Condition
{
    INDEX_TYPE kind;
    QString entry;
};

// A few entries in each kind, as a user sets them; the three-star kinds are
// stored too and skipped by the five-star play.
std::vector<Condition> typicalSet()
{
    const auto u = [](const char *s) { return QString::fromUtf8(s); };
    return {{INDEX_MATCH_FILTER, u("号码:0123 出数:1,2")},
            {INDEX_SUM_RANGE, u("0-5")},
            {INDEX_SUM_RANGE, u("40-45")},
            {INDEX_SUM, u("6")},
            {INDEX_SUM, u("39")},
            {INDEX_POS_KILL, u("12*0*789")},
            {INDEX_POS_FORMULA, u("百位 加 十位 大于 9")},
            {INDEX_POS_SIZE, u("百位 大于 个位")},
            {INDEX_SUM_TAIL, u("3")},
            {INDEX_SPAN, u("0")},
            {INDEX_SPAN, u("1")},
            {INDEX_ODD_EVEN, u("22222")},
            {INDEX_ODD_EVEN, u("33333")},
            {INDEX_PRIME_COMPOSITE, u("44444")},
            {INDEX_BIG_SMALL, u("00000")},
            {INDEX_BIG_SMALL, u("11111")},
            {INDEX_ROAD_012, u("00000")},
            {INDEX_ROAD_012, u("12012")},
            {INDEX_CONSECUTIVE, u("13")},
            {INDEX_CONSECUTIVE, u("12")},
            {INDEX_NUM_TYPE, u("6")},
            {INDEX_KILL_STRAIGHT, u("12345 54321 13579 24680 98765")},
            {INDEX_RUBBISH_COMPOUND, u("01*23*45*67*89 9*8*7*6*5")},
            {INDEX_KILL_TWO, u("12 35")},
            {INDEX_POS_KILL_TWO, u("1*3 *34")},
            {INDEX_AC, u("0")},
            {INDEX_AC, u("1")}};
}

// Kinds 14 and 15 with 50,000 items, kind 16 with 1,000 compounds.
std::vector<Condition> worstSet()
{
    QRandomGenerator rng(42);
    std::vector<Condition> set;
    set.push_back({INDEX_INTERSECTION, randomNumbers(rng, 50000, 5, QStringLiteral(" "))});
    set.push_back({INDEX_KILL_STRAIGHT, randomNumbers(rng, 50000, 5, QStringLiteral(" "))});
    QStringList compounds;
    for (int c = 0; c < 1000; ++c) {
        QStringList groups;
        for (int g = 0; g < 5; ++g)
            groups << randomNumbers(rng, 1, 1 + int(rng.bounded(3u)), QString());
        compounds << groups.join(QLatin1Char('*'));
    }
    set.push_back({INDEX_RUBBISH_COMPOUND, compounds.join(QLatin1Char(' '))});
    return set;
}

void apply(const std::vector<Condition> &set, FilterEngine &engine, LiteralFilter &oracle)
{
    for (const Condition &c : set) {
        if (c.kind >= INDEX_INTERSECTION && c.kind <= INDEX_POS_KILL_TWO) {
            engine.SetCondition(c.kind, c.entry);
            oracle.SetCondition(c.kind, c.entry);
        } else {
            engine.AddCondition(c.kind, c.entry);
            oracle.AddCondition(c.kind, c.entry);
        }
    }
}

// The literal filter over the first @p sample five-digit numbers: how many it keeps.
int literalPass(const LiteralFilter &oracle, int sample)
{
    int kept = 0;
    for (int v = 0; v < sample; ++v) {
        const QString number = QStringLiteral("%1").arg(v, 5, 10, QLatin1Char('0'));
        if (!oracle.IsExcluded(LiteralFilter::CandidateOf(number)))
            ++kept;
    }
    return kept;
}

// The literal filter's time for all 100,000 five-digit numbers under @p set,
// measured once per set in this process: the reference of the engine's runs.
double literalSecondsPerFullRun(const std::vector<Condition> &set, int sample)
{
    FilterEngine unused;
    LiteralFilter oracle;
    oracle.play = 1;
    apply(set, unused, oracle);
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(literalPass(oracle, sample));
    return double(clock.nsecsElapsed()) / 1e9 * (100000.0 / sample);
}

// A full five-star run over every digit at every position. A fresh engine
// with the conditions just set, so the run compiles them (cold); or the same
// engine run again with nothing changed, its answers kept (again).
void engineFiveStar(benchmark::State &state, const std::vector<Condition> &set, bool again,
                    double literalSeconds)
{
    const auto prepared = [&set]() {
        auto engine = std::make_unique<FilterEngine>();
        LiteralFilter unused;
        engine->SetPlay(1);
        apply(set, *engine, unused);
        for (int p = 0; p < 5; ++p)
            for (int d = 0; d < 10; ++d)
                engine->AddDigit(p, d);
        return engine;
    };
    std::unique_ptr<FilterEngine> engine = prepared();
    if (again)
        engine->Collate();
    QString out;
    std::vector<double> runSeconds;
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            engine = prepared();
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        engine->Collate();
        engine->GetResult(1, out);
        benchmark::DoNotOptimize(out.size());
        runSeconds.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.counters["survivors"] = double(out.count(QLatin1Char(' ')));
    std::sort(runSeconds.begin(), runSeconds.end());
    const double median = runSeconds.empty() ? 0 : runSeconds[runSeconds.size() / 2];
    state.counters["run_ms"] = median * 1e3;
    // The engine's run against the literal form's over the same numbers, same process.
    state.counters["vs_literal"] = literalSeconds > 0 ? median / literalSeconds : 0;
}

// The literal filter over the first @p sample five-digit numbers.
void oracleFiveStar(benchmark::State &state, const std::vector<Condition> &set, int sample)
{
    FilterEngine unused;
    LiteralFilter oracle;
    oracle.play = 1;
    apply(set, unused, oracle);
    for (auto _ : state) {
        benchmark::DoNotOptimize(literalPass(oracle, sample));
    }
    state.SetItemsProcessed(state.iterations() * sample);
}

void BM_Engine_FiveStar_NoConditions(benchmark::State &state)
{
    static const double literal = literalSecondsPerFullRun({}, 100000);
    engineFiveStar(state, {}, false, literal);
}
void BM_Oracle_FiveStar_NoConditions(benchmark::State &state)
{
    oracleFiveStar(state, {}, 100000);
}
// The figure of a user's run: 100,000 numbers under a typical set, compiled
// in the run; its goal is under 5 ms, about 0.005 of the literal form.
void BM_Engine_FiveStar_Typical(benchmark::State &state)
{
    static const double literal = literalSecondsPerFullRun(typicalSet(), 100000);
    engineFiveStar(state, typicalSet(), false, literal);
}
void BM_Engine_FiveStar_Typical_Again(benchmark::State &state)
{
    static const double literal = literalSecondsPerFullRun(typicalSet(), 100000);
    engineFiveStar(state, typicalSet(), true, literal);
}
void BM_Oracle_FiveStar_Typical(benchmark::State &state)
{
    oracleFiveStar(state, typicalSet(), 100000);
}
void BM_Engine_FiveStar_Worst(benchmark::State &state)
{
    static const double literal = literalSecondsPerFullRun(worstSet(), 50);
    engineFiveStar(state, worstSet(), false, literal);
}
void BM_Oracle_FiveStar_Worst(benchmark::State &state)
{
    oracleFiveStar(state, worstSet(), 50);
}

// A pasted list of 1,000,000 five-digit numbers: check, filter, result text.
void BM_Engine_BigBase_Million(benchmark::State &state)
{
    QRandomGenerator rng(7);
    const QString text = randomNumbers(rng, 1000000, 5, QStringLiteral(" "));
    FilterEngine engine;
    LiteralFilter unused;
    engine.SetPlay(1);
    engine.SetMode(1);
    apply(typicalSet(), engine, unused);
    engine.SetBigBaseText(text);
    QString out;
    for (auto _ : state) {
        if (engine.Collate())
            state.SkipWithError("list refused");
        engine.GetResult(1, out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_Oracle_BigBase_Sample(benchmark::State &state)
{
    QRandomGenerator rng(7);
    const QString text = randomNumbers(rng, 20000, 5, QStringLiteral(" "));
    FilterEngine unused;
    LiteralFilter oracle;
    oracle.play = 1;
    apply(typicalSet(), unused, oracle);
    QString out;
    for (auto _ : state) {
        oracle.FilterBigBase(text, 1, &out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}

} // namespace

BENCHMARK(BM_Engine_FiveStar_NoConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Oracle_FiveStar_NoConditions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Engine_FiveStar_Typical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_FiveStar_Typical_Again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Oracle_FiveStar_Typical)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Engine_FiveStar_Worst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Oracle_FiveStar_Worst)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Engine_BigBase_Million)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Oracle_BigBase_Sample)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
