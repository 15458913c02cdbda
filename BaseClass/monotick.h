#pragma once

#include <QtGlobal>

#include <functional>

/**
 * @brief The process's millisecond tick: monotonic, truncated to 32 bits.
 *
 * It stands where the Windows tick count stood, so it wraps after about 49.7
 * days. Ages are computed with Elapsed(), which is correct across the wrap as
 * long as the interval itself is shorter than the wrap period.
 */
namespace MonoTick {

/** @brief Milliseconds since an arbitrary fixed point, modulo 2^32. */
quint32 Now();

/** @brief Milliseconds from @p since to @p now, wrap-safe. */
inline quint32 Elapsed(quint32 since, quint32 now)
{
    return now - since;
}

/** @brief Milliseconds from @p since to Now(). */
inline quint32 ElapsedSince(quint32 since)
{
    return Elapsed(since, Now());
}

/** @brief Test seam: replaces the clock; an empty function restores the real one. */
void SetSourceForTest(std::function<quint32()> source);

} // namespace MonoTick
