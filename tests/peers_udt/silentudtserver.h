#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

/**
 * @brief A server port that reads what comes and never answers: a UDT server
 * that is down or cut off, as a client's connects see it.
 *
 * It counts the UDT connection requests that reach it by the socket id each
 * carries, so that a test sees how many connects a client started.
 */
class SilentUdtServer
{
public:
    SilentUdtServer();
    ~SilentUdtServer();
    SilentUdtServer(const SilentUdtServer &) = delete;
    SilentUdtServer &operator=(const SilentUdtServer &) = delete;

    bool IsOpen() const { return m_port != 0; }
    /** @brief The UDP port on 127.0.0.1 (and every other address). */
    quint16 Port() const { return m_port; }
    /** @brief Connects seen: distinct socket ids of the connection requests. */
    int Attempts() const;
    /** @brief Connection requests seen, repeats included. */
    int Requests() const { return m_requests.load(); }

private:
    void Run();

    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_lock;
    std::set<qint32> m_ids;
    std::thread m_thread;
};
