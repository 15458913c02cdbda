#include "udtdefaultcc.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

// UDT's data sequence numbers: 31 bits, compared within half their range.
constexpr int32_t kSeqNoThreshold = 0x3FFFFFFF;
constexpr int32_t kMaxSeqNo = 0x7FFFFFFF;

int SeqCmp(int32_t a, int32_t b)
{
    return std::abs(a - b) < kSeqNoThreshold ? a - b : b - a;
}

int SeqLen(int32_t first, int32_t last)
{
    return first <= last ? last - first + 1 : last - first + kMaxSeqNo + 2;
}

int32_t DecSeq(int32_t seq)
{
    return seq == 0 ? kMaxSeqNo : seq - 1;
}

// Constant-initialised, so it exists before any thread can take it.
std::mutex g_udtCallbackTurn;

} // namespace

std::unique_lock<std::mutex> TakeUdtCallbackTurn()
{
    return std::unique_lock<std::mutex>(g_udtCallbackTurn);
}

UdtDefaultCC::UdtDefaultCC()
{
    // Releases the members set above to whichever thread calls first.
    TakeUdtCallbackTurn();
}

UdtDefaultCC::~UdtDefaultCC()
{
    // Takes over what the last call left. A derived control takes the turn
    // in its own destructor already: this one starts by rewriting the
    // object's virtual table pointer.
    TakeUdtCallbackTurn();
}

uint64_t UdtDefaultCC::NowMicroseconds() const
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

void UdtDefaultCC::init()
{
    const auto turn = TakeUdtCallbackTurn();
    m_rcInterval = m_iSYNInterval;
    m_lastRcTime = NowMicroseconds();
    setACKTimer(m_rcInterval);

    m_slowStart = true;
    m_lastAck = m_iSndCurrSeqNo;
    m_loss = false;
    m_lastDecSeq = DecSeq(m_lastAck);
    m_lastDecPeriod = 1;
    m_avgNakNum = 0;
    m_nakCount = 0;
    m_decRandom = 1;

    m_dCWndSize = 16;
    m_dPktSndPeriod = 1;
}

void UdtDefaultCC::onACK(int32_t ack)
{
    const auto turn = TakeUdtCallbackTurn();
    // The smallest increase of the sending rate per interval, in packets.
    const double minIncrease = 0.01;

    const uint64_t now = NowMicroseconds();
    if (now - m_lastRcTime < static_cast<uint64_t>(m_rcInterval))
        return;
    m_lastRcTime = now;

    if (m_slowStart) {
        m_dCWndSize += SeqLen(m_lastAck, ack);
        m_lastAck = ack;
        if (m_dCWndSize > m_dMaxCWndSize) {
            m_slowStart = false;
            if (m_iRcvRate > 0)
                m_dPktSndPeriod = 1000000.0 / m_iRcvRate;
            else
                m_dPktSndPeriod = (m_iRTT + m_rcInterval) / m_dCWndSize;
        }
    } else {
        m_dCWndSize = m_iRcvRate / 1000000.0 * (m_iRTT + m_rcInterval) + 16;
    }

    if (m_slowStart) // no rate increase during slow start
        return;
    if (m_loss) {
        m_loss = false;
        return;
    }

    int64_t spare = static_cast<int64_t>(m_iBandwidth - 1000000.0 / m_dPktSndPeriod);
    if (m_dPktSndPeriod > m_lastDecPeriod && (m_iBandwidth / 9) < spare)
        spare = m_iBandwidth / 9;
    double increase = 0;
    if (spare <= 0) {
        increase = minIncrease;
    } else {
        // max(10 ^ ceil(log10(spare * MSS * 8)) * 1.5e-6 / MSS, minimum)
        increase = std::pow(10.0, std::ceil(std::log10(spare * m_iMSS * 8.0))) * 0.0000015 / m_iMSS;
        if (increase < minIncrease)
            increase = minIncrease;
    }
    m_dPktSndPeriod = (m_dPktSndPeriod * m_rcInterval) / (m_dPktSndPeriod * increase + m_rcInterval);
}

void UdtDefaultCC::onLoss(const int32_t *losses, int)
{
    const auto turn = TakeUdtCallbackTurn();
    if (m_slowStart) {
        m_slowStart = false;
        if (m_iRcvRate > 0) {
            // Send at the rate the peer receives.
            m_dPktSndPeriod = 1000000.0 / m_iRcvRate;
            return;
        }
        // No receiving rate yet: start from the window, then decrease below.
        m_dPktSndPeriod = m_dCWndSize / (m_iRTT + m_rcInterval);
    }

    m_loss = true;

    if (SeqCmp(losses[0] & 0x7FFFFFFF, m_lastDecSeq) > 0) {
        // A new congestion period.
        m_lastDecPeriod = m_dPktSndPeriod;
        m_dPktSndPeriod = std::ceil(m_dPktSndPeriod * 1.125);

        m_avgNakNum = static_cast<int>(std::ceil(m_avgNakNum * 0.875 + m_nakCount * 0.125));
        m_nakCount = 1;
        m_decCount = 1;

        m_lastDecSeq = m_iSndCurrSeqNo;

        // Randomised, so that flows sharing a bottleneck do not slow down together.
        std::srand(static_cast<unsigned>(m_lastDecSeq));
        m_decRandom = static_cast<int>(std::ceil(m_avgNakNum * (double(std::rand()) / RAND_MAX)));
        if (m_decRandom < 1)
            m_decRandom = 1;
    } else if ((m_decCount++ < 5) && (0 == (++m_nakCount % m_decRandom))) {
        // 0.875^5 = 0.51: not more than half within one congestion period.
        m_dPktSndPeriod = std::ceil(m_dPktSndPeriod * 1.125);
        m_lastDecSeq = m_iSndCurrSeqNo;
    }
}

void UdtDefaultCC::onTimeout()
{
    const auto turn = TakeUdtCallbackTurn();
    if (!m_slowStart)
        return;
    m_slowStart = false;
    if (m_iRcvRate > 0)
        m_dPktSndPeriod = 1000000.0 / m_iRcvRate;
    else
        m_dPktSndPeriod = m_dCWndSize / (m_iRTT + m_rcInterval);
}
