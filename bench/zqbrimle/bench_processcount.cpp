// Counting the user's running copies of a data program, as a click on a data
// tile does: the desktop platform reads the process table from a /proc
// folder and the count walks it. Two tables: a /proc-shaped folder of 2,000
// processes made for the run (half of them the user's with an "exe" link,
// half named by "cmdline" alone and, when the run may give them away as root
// can, another user's; 21 are "Nolvex"), and the machine's own /proc. The reference walks the same
// folder with the same system calls and nothing else (readdir, readlink of
// "exe", a read of "cmdline" where that fails, stat of the folder), in plain
// POSIX. Each repetition times the count and the walk back to back, in turns
// first, over the same folder. x_walk is the count's time over the walk's,
// the median and range over the repetitions; us_per_process the count's
// median time per process.
//
// The count logs the id of each copy it finds; the benchmark makes those
// lines and drops them.
//
// Run it in Release, e.g. build-rel/bench/zqbrimle/bench_processcount.

#include "ui/cviprecommendappbll.h"

#include "benchstats.h"
#include "linuxdesktopplatform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kProcesses = 2000;
constexpr int kRepetitions = 21;
const char *const kProgram = "Nolvex.exe";
const char *const kNativeProgram = "Nolvex";

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A /proc of kProcesses: "<id>/exe" for the user's own, "<id>/cmdline" and "<id>/comm" for all; the others
// belong to another user where the run may give them away (as root), as /proc shows them.
bool MakeProcTree(const QString &root)
{
    QDir dir(root);
    bool ok =
        dir.mkpath(QStringLiteral("sys/kernel")) && Write(root + QStringLiteral("/meminfo"), "MemTotal:\n");
    for (int i = 0; ok && i < kProcesses; ++i) {
        const QString id = QString::number(1000 + i);
        const QString folder = root + QLatin1Char('/') + id;
        const QByteArray name = i % 97 == 0 ? QByteArray(kNativeProgram) : "proc-" + QByteArray::number(i);
        ok = dir.mkpath(id) && Write(folder + QStringLiteral("/comm"), name.left(15) + '\n') &&
             Write(folder + QStringLiteral("/cmdline"), "/usr/lib/zq/" + name + QByteArray("\0--room\0", 8));
        if (!ok)
            break;
        if (i % 2 == 0)
            ok = QFile::link(QStringLiteral("/usr/lib/zq/") + QString::fromLatin1(name),
                             folder + QStringLiteral("/exe"));
        else if (::geteuid() == 0)
            ok = ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
    }
    return ok;
}

// The same walk in plain POSIX: the process count of @p root whose program name contains kNativeProgram.
int PlainWalk(const QByteArray &root)
{
    int count = 0;
    DIR *dir = ::opendir(root.constData());
    if (!dir)
        return -1;
    const uid_t me = ::geteuid();
    char path[PATH_MAX];
    char target[PATH_MAX];
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (*name < '1' || *name > '9' || std::strspn(name, "0123456789") != std::strlen(name))
            continue;
        std::snprintf(path, sizeof path, "%s/%s/exe", root.constData(), name);
        ssize_t n = ::readlink(path, target, sizeof target - 1);
        if (n <= 0) {
            std::snprintf(path, sizeof path, "%s/%s/cmdline", root.constData(), name);
            const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
            n = fd >= 0 ? ::read(fd, target, sizeof target - 1) : -1;
            if (fd >= 0)
                ::close(fd);
        }
        if (n <= 0)
            continue;
        target[n] = '\0';
        std::snprintf(path, sizeof path, "%s/%s", root.constData(), name);
        struct stat st;
        if (::stat(path, &st) == 0 && st.st_uid == me && std::strstr(target, kNativeProgram))
            ++count;
    }
    ::closedir(dir);
    return count;
}

void Count(benchmark::State &state, const QString &root)
{
    // The count logs each copy it finds; the lines are made but not printed.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    LinuxDesktopPlatform platform(root);
    const QByteArray nativeRoot = QFile::encodeName(root);
    const int processes = platform.ProcessSnapshot().size();
    std::vector<double> ratios;
    std::vector<double> perProcess;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            double counted = 0;
            double walked = 0;
            int count = 0;
            int plain = 0;
            for (int turn = 0; turn < 2; ++turn) {
                const Clock::time_point start = Clock::now();
                if ((turn == 0) == (r % 2 == 0)) {
                    CVipRecommendAppBll::CountProcesses(platform, count, QString::fromLatin1(kProgram));
                    counted = Since(start);
                } else {
                    plain = PlainWalk(nativeRoot);
                    walked = Since(start);
                }
            }
            benchmark::DoNotOptimize(count);
            benchmark::DoNotOptimize(plain);
            if (plain < 0) {
                state.SkipWithError("the process folder could not be read");
                break;
            }
            ratios.push_back(counted / walked);
            perProcess.push_back(counted / processes * 1e6);
        }
    }
    qInstallMessageHandler(nullptr);
    state.counters["processes"] = processes;
    state.counters["us_per_process"] = BenchStats::Median(perProcess);
    BenchStats::SetRatioCounters(state, "x_walk", ratios);
}

void BM_CountOver2000Processes(benchmark::State &state)
{
    QTemporaryDir proc;
    if (!proc.isValid() || !MakeProcTree(proc.path())) {
        state.SkipWithError("the process folder could not be made");
        return;
    }
    // The tree is the count's input: its Nolvex copies of the user are those it must find.
    int expected = 0;
    for (int i = 0; i < kProcesses; i += 97)
        expected += i % 2 == 0 ? 1 : ::geteuid() == 0 ? 0 : 1;
    LinuxDesktopPlatform platform(proc.path());
    int found = 0;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    CVipRecommendAppBll::CountProcesses(platform, found, QString::fromLatin1(kProgram));
    qInstallMessageHandler(nullptr);
    if (found != expected || PlainWalk(QFile::encodeName(proc.path())) != expected) {
        state.SkipWithError("the count or the walk missed the user's copies");
        return;
    }
    Count(state, proc.path());
}
BENCHMARK(BM_CountOver2000Processes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CountOverThisMachine(benchmark::State &state)
{
    Count(state, QStringLiteral("/proc"));
}
BENCHMARK(BM_CountOverThisMachine)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
