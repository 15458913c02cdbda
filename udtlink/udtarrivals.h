#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

/**
 * @brief Lets a receive thread sleep without a time-out while its UDT links
 * are quiet, and wakes it when a data packet arrives on one of them.
 *
 * A waiting UDT call cannot be left idle on its own: UDT's epoll wait looks
 * at its sets every 10 ms, and a blocking receive holds the socket's receive
 * lock, so nothing but data, a close or a break ends it. The receive thread
 * therefore runs its bounded rounds only after a packet arrived, and sleeps
 * on this object otherwise.
 *
 * Packets are counted by the congestion control that WatchUdtArrivals()
 * installs: libudt calls it for every data packet before the packet is
 * acknowledged, and only the acknowledgement makes the bytes readable. libudt
 * may hold that acknowledgement until its next timer check, so the thread
 * keeps reading for kSettleMs after the last arrival it saw; control packets
 * (keep-alives, acknowledgements of our own sends) are not counted and wake
 * nobody.
 *
 * NoteArrival() and Wake() may be called from any thread; Settled() and
 * Sleep() only from the one receive thread.
 */
class UdtArrivalWaiter
{
public:
    /**
     * @brief How long after the last arrival seen the thread still reads:
     * above the longest libudt holds an acknowledgement on a port whose
     * receive thread sleeps between packets (its 110 ms wait plus the up to
     * 100 ms before it looks at a socket's timers again).
     */
    static constexpr int kSettleMs = 300;

    explicit UdtArrivalWaiter(int settleMs = kSettleMs) : m_settle(settleMs) {}

    /** @brief A data packet arrived on a watched socket (libudt's receive thread). Cheap. */
    void NoteArrival();
    /** @brief Wakes the sleeping thread (or makes its next sleep return at once) to look at its flags. */
    void Wake();
    /** @brief Data packets noted so far. */
    quint64 Arrivals() const { return m_arrivals.load(); }

    /**
     * @brief True when no round is due: the last round read nothing (@p gotData
     * false) and began at least the settle time after the last arrival seen.
     * Called after every round, and before the first.
     */
    bool Settled(bool gotData);
    /**
     * @brief Sleeps until a packet arrives that Settled() has not seen yet,
     * or Wake(), or (with @p limitMs not negative) that long has passed;
     * returns at once for a Wake() given since the last sleep.
     */
    void Sleep(int limitMs = -1);
    /** @brief Test view: the receive thread sleeps in Sleep(). */
    bool IsAsleep() const { return m_asleep.load(); }

    /**
     * @brief Lets the UDT port whose UDP socket (BindUdtToOwnPort()) is
     * @p udpSocket sleep longer (SetUdtPortAsleep()) while this waiter's
     * thread sleeps; the first arrival or wake-up sets its usual time-out
     * again. For ports whose data packets all count into this waiter.
     */
    void PacePort(int udpSocket);
    /**
     * @brief Stops pacing @p udpSocket and leaves it at its usual time-out;
     * called before the port goes (its number could be reused) or when its
     * owner times it itself.
     */
    void UnpacePort(int udpSocket);

private:
    using Clock = std::chrono::steady_clock;

    const std::chrono::milliseconds m_settle;
    std::atomic<quint64> m_arrivals{0};
    std::atomic<bool> m_asleep{false};
    std::mutex m_lock;
    std::condition_variable m_cond;
    bool m_woken = false; // guarded by m_lock

    void SleepPorts();
    void WakePorts();
    std::mutex m_portLock;
    std::vector<int> m_ports;               // guarded by m_portLock
    std::atomic<bool> m_portsAsleep{false}; // written under m_portLock

    // Receive thread only.
    quint64 m_seen = 0;
    bool m_settling = false;
    Clock::time_point m_lastArrival;
    Clock::time_point m_roundStart;
};

/**
 * @brief Installs on the unconnected UDT socket @p socket a congestion
 * control that is UDT's default algorithm and notes every data packet that
 * arrives on the socket to @p waiter. Sockets that a listener accepts take it
 * over. False when UDT refuses it (a socket connecting or connected).
 *
 * The control lives inside libudt until the socket is gone and holds the
 * waiter by a shared pointer, so the waiter outlives every socket that counts
 * into it.
 */
bool WatchUdtArrivals(int socket, const std::shared_ptr<UdtArrivalWaiter> &waiter);
