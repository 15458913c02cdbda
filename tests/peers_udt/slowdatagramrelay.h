#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

/**
 * @brief A datagram relay that slows one direction down, for tests that must
 * act while a peer-to-peer transfer is still under way.
 *
 * A client sends to Port(); the relay passes what it sends on to the target
 * from a port of its own at no more than the given bytes per second, and
 * passes the target's datagrams back to the last client address unslowed.
 * Datagrams beyond a bounded queue are dropped, as a slow line drops them;
 * the transport resends them.
 */
class SlowDatagramRelay
{
public:
    SlowDatagramRelay(quint32 targetIp, quint16 targetPort, int bytesPerSecond);
    ~SlowDatagramRelay();
    SlowDatagramRelay(const SlowDatagramRelay &) = delete;
    SlowDatagramRelay &operator=(const SlowDatagramRelay &) = delete;

    bool IsOpen() const { return m_port != 0; }
    quint16 Port() const { return m_port; }
    /** @brief Datagrams passed on towards the target. */
    int Forwarded() const { return m_forwarded; }

private:
    void Run(quint32 targetIp, quint16 targetPort, int bytesPerSecond);

    int m_front = -1; ///< what the client talks to
    int m_back = -1;  ///< what the target sees
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_forwarded{0};
    std::thread m_thread;
};
