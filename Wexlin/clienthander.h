#pragma once

#include "wexlintiming.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CBaseNetwork;

/**
 * @brief One outgoing TCP connection that carries length-prefixed frames.
 *
 * Frames are written into a send ring under the handle's lock, so several
 * threads may send on one connection; a worker thread does the socket work.
 * Events 256 (connected) and 257 (closed) reach the registered callback on
 * the thread that called the operation.
 */
class CClientHander
{
public:
    static constexpr quint32 kEventConnected = 256;
    static constexpr quint32 kEventClosed = 257;
    /** @brief Size of the buffer a received payload is copied into. */
    static constexpr int kOutputBufferSize = 262143;
    /** @brief Size of the buffer a frame that wraps the ring's end is joined in. */
    static constexpr int kAssemblySize = 65537;

    typedef void (*PFN_CLIENT_EVENT)(void *user, void *hander, const quint32 &event);

    CClientHander(int sendBufferSize, int recvBufferSize, const WexlinTiming &timing = WexlinTiming());
    ~CClientHander();

    CClientHander(const CClientHander &) = delete;
    CClientHander &operator=(const CClientHander &) = delete;

    /** @brief Nothing to start on this platform; kept for the callers. Returns 0. */
    static int Startup();
    /** @brief Closes the connection; returns 0. */
    int Cleanup();

    void RegisterMsgFilter(void *user, PFN_CLIENT_EVENT callback);

    /**
     * @brief Connects to a dotted IPv4 address; a refused port is tried again
     * every few milliseconds within a bounded window. 0 on success (event 256
     * has been reported) or when a connection is already open; -1 otherwise.
     */
    int ConnectTo(const char *const &ip, unsigned short port, int listNumber);
    /** @brief Makes a ConnectTo() running on another thread give up soon; for owners that stop. */
    void AbortConnect() { m_abort.store(true); }

    /** @brief Writes one frame with @p data as its payload; 0, or -1 (and the connection broken). */
    int SendPackToServer(const void *data, const quint32 &length);
    /**
     * @brief The payload of the next whole frame (valid until the next call)
     * with its length, or null.
     */
    void *GetPackFromServer(quint32 &length);

    /** @brief Free bytes of the send ring (0 without a connection): a frame of n payload bytes needs n + 4
     * and more than 16. */
    quint32 SendBufferFree();

    /**
     * @brief Waits up to @p timeoutMs for the frames written so far to leave
     * the send ring; true when it is empty (or there is no connection).
     */
    bool WaitSendDrained(int timeoutMs);

    /** @brief Stops the worker thread for good and closes the connection. */
    void Close();
    /** @brief Closes the connection and keeps the worker; -1 without a connection. */
    int Shutdown();

    /**
     * @brief From now on the caller's thread receives: GetPackFromServer()
     * reads the socket itself when no whole frame is stored, and the worker
     * only sends what the socket did not take at once. A frame then reaches
     * the thread that answers it with no hand-over between threads. Set
     * before ConnectTo().
     */
    void SetCallerReceives(bool on);
    /**
     * @brief For a caller that receives: waits up to @p timeoutMs for bytes
     * (or a break) on the connection; false on time-out or without one.
     */
    bool WaitReadable(int timeoutMs);

    /** @brief Called on the worker thread when bytes arrived or the connection broke. */
    void SetRecvNotify(std::function<void()> notify);

    /** @brief Bytes handed to send and received so far. */
    void GetDataLength(double &sent, double &received) const;

private:
    void CloseCurrent(bool report);
    bool ConnectSocket(const char *ip, unsigned short port, int &socketOut);
    void MarkBroken();

    WexlinTiming m_timing;
    std::unique_ptr<CBaseNetwork> m_network;
    std::recursive_mutex m_mutex;
    int m_conn = -1;
    bool m_workerEnded = false;
    bool m_callerReceives = false;
    void *m_user = nullptr;
    PFN_CLIENT_EVENT m_callback = nullptr;
    std::atomic<bool> m_abort{false};
    std::vector<char> m_output;
};
