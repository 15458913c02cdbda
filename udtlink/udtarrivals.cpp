#include "udtarrivals.h"
#include "udtdefaultcc.h"
#include "udtownport.h"
#include "udtcall.h"

#include <udt/udt.h>

#include <QDebug>

#include <algorithm>

void UdtArrivalWaiter::NoteArrival()
{
    // Both sides use sequentially consistent operations: either the sleeper
    // sees the new count before it waits, or this sees it asleep and wakes it.
    m_arrivals.fetch_add(1);
    // libudt's receive thread calls this before it acknowledges the packet,
    // so its port is back on the usual beat before the data becomes readable.
    if (m_portsAsleep.load())
        WakePorts();
    if (m_asleep.load()) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_cond.notify_all();
    }
}

void UdtArrivalWaiter::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_woken = true;
    }
    m_cond.notify_all();
}

bool UdtArrivalWaiter::Settled(bool gotData)
{
    const Clock::time_point now = Clock::now();
    const quint64 arrivals = m_arrivals.load();
    if (arrivals != m_seen) {
        // Seen now, so it arrived no later: a conservative start of the settle time.
        m_seen = arrivals;
        m_lastArrival = now;
        m_settling = true;
    }
    // A round that began after the settle time found readable all that had
    // arrived, so nothing read there means nothing is left.
    const bool settled = !gotData && (!m_settling || m_roundStart - m_lastArrival >= m_settle);
    if (settled)
        m_settling = false;
    else
        m_roundStart = now;
    return settled;
}

void UdtArrivalWaiter::Sleep(int limitMs)
{
    // The ports sleep first: an arrival after this wakes them itself, and one
    // before it is seen by the wait below, which then returns at once.
    SleepPorts();
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_asleep.store(true);
        const auto due = [this] { return m_woken || m_arrivals.load() != m_seen; };
        if (limitMs < 0)
            m_cond.wait(lock, due);
        else
            m_cond.wait_for(lock, std::chrono::milliseconds(limitMs), due);
        m_asleep.store(false);
        m_woken = false;
    }
    WakePorts();
}

void UdtArrivalWaiter::PacePort(int udpSocket)
{
    if (udpSocket < 0)
        return;
    std::lock_guard<std::mutex> lock(m_portLock);
    if (std::find(m_ports.begin(), m_ports.end(), udpSocket) == m_ports.end())
        m_ports.push_back(udpSocket);
}

void UdtArrivalWaiter::UnpacePort(int udpSocket)
{
    std::lock_guard<std::mutex> lock(m_portLock);
    const auto it = std::find(m_ports.begin(), m_ports.end(), udpSocket);
    if (it == m_ports.end())
        return;
    if (m_portsAsleep.load())
        SetUdtPortIdle(udpSocket, true);
    m_ports.erase(it);
}

void UdtArrivalWaiter::SleepPorts()
{
    std::lock_guard<std::mutex> lock(m_portLock);
    if (m_ports.empty() || m_portsAsleep.load())
        return;
    m_portsAsleep.store(true);
    for (int udp : m_ports)
        SetUdtPortAsleep(udp);
}

void UdtArrivalWaiter::WakePorts()
{
    std::lock_guard<std::mutex> lock(m_portLock);
    if (!m_portsAsleep.load())
        return;
    m_portsAsleep.store(false);
    for (int udp : m_ports)
        SetUdtPortIdle(udp, true);
}

namespace {

/** UDT's default congestion control that also tells a waiter of every data packet. */
class ArrivalCC : public UdtDefaultCC
{
public:
    explicit ArrivalCC(std::shared_ptr<UdtArrivalWaiter> waiter) : m_waiter(std::move(waiter))
    {
        TakeUdtCallbackTurn();
    }
    // A link that ends is something for the receive thread to look at as
    // well: a peer's close or a broken link comes as control packets, which
    // wake nobody, but libudt closes the control when it reaps such a socket
    // (about a second or two later) or when we close it, so a round then
    // finds the socket gone and its owner hears of it.
    ~ArrivalCC() override
    {
        const auto turn = TakeUdtCallbackTurn();
        m_waiter->NoteArrival();
    }
    void onPktReceived(const CPacket *) override
    {
        const auto turn = TakeUdtCallbackTurn();
        // libudt makes received bytes readable only when it acknowledges
        // them: on its 10 ms timer, which it looks at when the next packet
        // comes or, on a quiet link, up to 100 ms later. A request or an
        // answer is mostly all there is, so what arrives on a quiet link is
        // acknowledged at once, packet by packet, for a short while; a flow
        // that goes on is acknowledged on the timer again.
        const Clock::time_point now = Clock::now();
        if (now - m_lastPacket >= kQuiet)
            m_promptUntil = now + kPrompt;
        m_lastPacket = now;
        setACKInterval(now < m_promptUntil ? 1 : 0);
        m_waiter->NoteArrival();
    }
    void close() override
    {
        const auto turn = TakeUdtCallbackTurn();
        m_waiter->NoteArrival();
    }

private:
    using Clock = std::chrono::steady_clock;
    /** @brief A gap between data packets at least this long makes the link quiet (libudt's ACK period). */
    static constexpr std::chrono::milliseconds kQuiet{10};
    /** @brief How long after a quiet spell every packet is acknowledged at once. */
    static constexpr std::chrono::milliseconds kPrompt{5};

    const std::shared_ptr<UdtArrivalWaiter> m_waiter;
    Clock::time_point m_lastPacket; // libudt's receive thread only, under the callback turn
    Clock::time_point m_promptUntil;
};

class ArrivalCCFactory : public CCCVirtualFactory
{
public:
    explicit ArrivalCCFactory(std::shared_ptr<UdtArrivalWaiter> waiter) : m_waiter(std::move(waiter))
    {
        TakeUdtCallbackTurn();
    }
    ~ArrivalCCFactory() override { TakeUdtCallbackTurn(); }
    CCC *create() override { return new ArrivalCC(Waiter()); }
    CCCVirtualFactory *clone() override { return new ArrivalCCFactory(Waiter()); }

private:
    // The new object's constructor takes the turn itself.
    std::shared_ptr<UdtArrivalWaiter> Waiter()
    {
        const auto turn = TakeUdtCallbackTurn();
        return m_waiter;
    }

    const std::shared_ptr<UdtArrivalWaiter> m_waiter;
};

} // namespace

bool WatchUdtArrivals(int socket, const std::shared_ptr<UdtArrivalWaiter> &waiter)
{
    if (!waiter)
        return false;
    // UDT keeps a clone of the factory; this one goes when the call returns.
    std::unique_ptr<ArrivalCCFactory> factory(new ArrivalCCFactory(waiter));
    if (UdtCall::setsockopt(socket, 0, UDT_CC, factory.get(), sizeof *factory) == UDT::ERROR) {
        qWarning() << "UDT socket" << socket
                   << "refuses its congestion control:" << UdtCall::getlasterror_message();
        return false;
    }
    return true;
}
