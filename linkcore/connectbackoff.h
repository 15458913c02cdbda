#pragma once

#include <QtGlobal>

/**
 * @brief The delay before the next connect attempt after a failed or refused
 * one: it starts at the first delay and doubles per failure up to a ceiling,
 * so a dead or refusing server is never asked in a tight loop.
 */
class ConnectBackoff
{
public:
    constexpr ConnectBackoff(int firstMs, int maxMs)
        : m_nFirstMs(firstMs), m_nMaxMs(maxMs), m_nNextMs(firstMs)
    {
    }

    /** @brief New first delay and ceiling; the next delay starts over at @p firstMs. */
    void SetDelays(int firstMs, int maxMs)
    {
        m_nFirstMs = firstMs;
        m_nMaxMs = maxMs;
        m_nNextMs = firstMs;
    }
    /** @brief After a success the next failure waits the first delay again. */
    void Reset() { m_nNextMs = m_nFirstMs; }
    /** @brief The delay the next failure will wait. */
    int NextDelayMs() const { return m_nNextMs; }
    /** @brief Returns the delay for this failure and doubles the next one, up to the ceiling. */
    int Take()
    {
        const int delay = m_nNextMs;
        // Compared before doubling, so that a large ceiling cannot overflow.
        m_nNextMs = m_nNextMs > m_nMaxMs / 2 ? m_nMaxMs : qMin(m_nNextMs * 2, m_nMaxMs);
        return delay;
    }

private:
    int m_nFirstMs;
    int m_nMaxMs;
    int m_nNextMs;
};
