// What the three hot keys cost every native event of the GUI thread: 512 xcb
// events (16 KiB, in the first-level cache as an event just read from the
// socket is, so that other programs' use of the shared cache does not move
// the figure) offered 40,000 times over, some 40 ms a timed span, to the filters
// the three shortcuts install on the application (X11 back end, a keyboard
// map of its own, no server), against the same events offered to three
// filters that return false at once, timed in the same repetition, in turns
// first. Both sides are timed in the thread's own CPU time, so that a loaded
// machine's preemptions do not land on one side only.
// Counters: "other_over_reference" for events that are no key press (kept
// within 1.5), "keys_over_reference" for presses of keys no shortcut holds
// (kept within 2); each with its _min and _max over the repetitions.

#include "settings/myglobalshortcut.h"
#include "settings/mywineventfilter.h"

#include "benchstats.h"
#include "widgetbenchmain.h"
#include "x11hotkeybackend.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kEvents = 512;
constexpr int kPasses = 40000;
constexpr int kRepetitions = 21;
constexpr quint32 kRoot = 1;

class RefuseAll : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        benchmark::DoNotOptimize(eventType.size());
        benchmark::DoNotOptimize(message);
        return false;
    }
};

// A keyboard of 8 .. 255 with letters, digits and F-keys where a US keyboard has them.
X11HotKeyBackend::KeyMap Keyboard()
{
    X11HotKeyBackend::KeyMap map;
    map.minKeycode = 8;
    map.keysymsPerKeycode = 2;
    map.keysyms.fill(0, (256 - 8) * 2);
    const char *rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int starts[] = {24, 38, 52};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i]; ++i) {
            const int index = (starts[r] + i - 8) * 2;
            map.keysyms[index] = quint32(rows[r][i]);
            map.keysyms[index + 1] = quint32(rows[r][i] - 0x20);
        }
    }
    for (int i = 0; i < 10; ++i)
        map.keysyms[(10 + i - 8) * 2] = quint32(i < 9 ? '1' + i : '0');
    for (int f = 0; f < 10; ++f)
        map.keysyms[(67 + f - 8) * 2] = 0xffbe + quint32(f);
    map.numLockMask = XCB_MOD_MASK_2;
    map.loaded = true;
    return map;
}

std::vector<xcb_key_press_event_t> Events(bool keys)
{
    std::vector<xcb_key_press_event_t> events(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        xcb_key_press_event_t &e = events[size_t(i)];
        std::memset(&e, 0, sizeof e);
        if (keys) {
            e.response_type = XCB_KEY_PRESS;
            e.detail = xcb_keycode_t(24 + i % 10); // q .. p, none of them a hot key
            e.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
        } else {
            // Pointer motion, exposure and property changes: the traffic of a busy window.
            static const quint8 kinds[] = {XCB_MOTION_NOTIFY, XCB_EXPOSE, XCB_PROPERTY_NOTIFY,
                                           XCB_KEY_RELEASE};
            e.response_type = kinds[i % 4];
        }
        e.event = 0x400001;
        e.root = kRoot;
    }
    return events;
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Offer(std::vector<xcb_key_press_event_t> &events,
             const std::vector<QAbstractNativeEventFilter *> &filters)
{
    static const QByteArray type("xcb_generic_event_t");
    long result = 0;
    int claimed = 0;
    const double start = ThreadCpuSeconds();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (xcb_key_press_event_t &event : events) {
            for (QAbstractNativeEventFilter *filter : filters) {
                if (filter->nativeEventFilter(type, &event, &result)) {
                    ++claimed;
                    break;
                }
            }
        }
    }
    const double seconds = ThreadCpuSeconds() - start;
    benchmark::DoNotOptimize(claimed);
    return seconds;
}

// @p ours over @p reference, each offered @p events, in the order @p turn asks; the reference's span in
// @p referenceSeconds.
double Ratio(std::vector<xcb_key_press_event_t> &events,
             const std::vector<QAbstractNativeEventFilter *> &ours,
             const std::vector<QAbstractNativeEventFilter *> &reference, bool oursFirst,
             std::vector<double> &referenceSeconds)
{
    const double first = Offer(events, oursFirst ? ours : reference);
    const double second = Offer(events, oursFirst ? reference : ours);
    referenceSeconds.push_back(oursFirst ? second : first);
    return oursFirst ? first / second : second / first;
}

void BM_HotKeyFilters(benchmark::State &state)
{
    X11HotKeyBackend backend(nullptr, kRoot);
    backend.SetKeyMap(Keyboard());
    HotKeys::SetCurrent(&backend);
    std::vector<std::unique_ptr<MyGlobalShortCut>> shortcuts;
    const char *texts[] = {"Ctrl+Shift+X", "Ctrl+Shift+V", "Ctrl+Shift+C"};
    for (int i = 0; i < 3; ++i) {
        shortcuts.push_back(std::make_unique<MyGlobalShortCut>(nullptr));
        shortcuts.back()->SetShortCut(QString::fromLatin1(texts[i]));
        int key = 0;
        unsigned mods = 0;
        shortcuts.back()->RegisterShortCut(&key, &mods); // no server: fails, but the key table holds the pair
    }
    // What the application's event dispatcher asks for every event.
    const std::vector<QAbstractNativeEventFilter *> ours{MyWinEventFilter::Installed()};
    if (!ours.front()) {
        state.SkipWithError("the shortcuts installed no filter");
        return;
    }
    RefuseAll refuse[3];
    const std::vector<QAbstractNativeEventFilter *> reference{&refuse[0], &refuse[1], &refuse[2]};
    std::vector<xcb_key_press_event_t> other = Events(false);
    std::vector<xcb_key_press_event_t> keys = Events(true);
    std::vector<double> otherRatios;
    std::vector<double> keyRatios;
    std::vector<double> spans;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            otherRatios.push_back(Ratio(other, ours, reference, r % 2 == 0, spans));
            keyRatios.push_back(Ratio(keys, ours, reference, r % 2 == 1, spans));
        }
    }
    shortcuts.clear();
    HotKeys::SetCurrent(nullptr);
    BenchStats::SetRatioCounters(state, "other_over_reference", otherRatios);
    BenchStats::SetRatioCounters(state, "keys_over_reference", keyRatios);
    state.counters["reference_span_ms"] = BenchStats::Median(spans) * 1e3;
}
BENCHMARK(BM_HotKeyFilters)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
