#pragma once

#include <udt/ccc.h>

#include <cstdint>
#include <mutex>

/**
 * @brief Held through every call libudt makes into a control or a control
 * factory of ours, constructors and destructors included (never nested).
 *
 * libudt creates these objects on one of its threads, calls them from its
 * receive and send threads and deletes them on its collector thread, and
 * orders those calls only by locks of its own. This one lock of ours, alive
 * before any of them, hands their state from one thread to the next
 * whatever libudt's inner order. Taken for the length of a callback, which
 * never calls back into libudt.
 */
std::unique_lock<std::mutex> TakeUdtCallbackTurn();

/**
 * @brief UDT's default congestion control (rate-based, with slow start and
 * randomised decrease on loss), as libudt runs it when no other is set.
 *
 * libudt's shared library does not export its own class for it, so a control
 * that only wants to add a hook cannot derive from it; this carries the same
 * algorithm, step for step, for such controls to derive from. Sending on a
 * socket that uses it is paced exactly as with libudt's default.
 */
class UdtDefaultCC : public CCC
{
public:
    UdtDefaultCC();
    ~UdtDefaultCC() override;

    void init() override;
    void onACK(int32_t ack) override;
    void onLoss(const int32_t *losses, int count) override;
    void onTimeout() override;

    /** @brief Test view: the sending period (microseconds) and window (packets) the algorithm set. */
    double SendPeriod() const { return m_dPktSndPeriod; }
    double Window() const { return m_dCWndSize; }

protected:
    /** @brief Microseconds on a monotonic clock; only differences are used. */
    virtual uint64_t NowMicroseconds() const;

private:
    int m_rcInterval = 0;       // rate control interval, microseconds
    uint64_t m_lastRcTime = 0;  // last rate increase
    bool m_slowStart = false;   // still in slow start
    int32_t m_lastAck = 0;      // last acknowledged sequence number
    bool m_loss = false;        // a loss since the last rate increase
    int32_t m_lastDecSeq = 0;   // highest sequence number sent at the last decrease
    double m_lastDecPeriod = 0; // sending period at the last decrease
    int m_nakCount = 0;         // loss reports in this congestion period
    int m_decRandom = 0;        // random threshold of decreases, in loss reports
    int m_avgNakNum = 0;        // average loss reports per congestion period
    int m_decCount = 0;         // decreases in this congestion period
};
