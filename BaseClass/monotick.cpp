/*
 * Reads the steady clock unless a source is set; one mutex guards that source.
 */
#include "monotick.h"

#include <chrono>
#include <mutex>

namespace MonoTick {
namespace {
std::mutex g_sourceMutex;
std::function<quint32()> g_source;
} // namespace

quint32 Now()
{
    {
        std::lock_guard<std::mutex> lock(g_sourceMutex);
        // The source runs under the lock, so it must not call Now() or SetSourceForTest():
        // std::mutex is not recursive.
        if (g_source)
            return g_source();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // Keeps the low 32 bits: 4294967297 gives 1.
    return static_cast<quint32>(static_cast<quint64>(ms));
}

void SetSourceForTest(std::function<quint32()> source)
{
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    g_source = std::move(source);
}

} // namespace MonoTick
