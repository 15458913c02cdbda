#pragma once

#include "ringbuffer.h"
#include "wexlintiming.h"
#include "zmultilist.h"

#include "BaseClass/cbasethread.h"

#include <QtGlobal>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CBaseNetwork;

/** @brief Connection states. */
namespace ZConnState {
constexpr int Free = 0;
constexpr int Ready = 1;
/** @brief Connected but held: data is received into the ring, no frame is handed out, nothing is sent. */
constexpr int Held = 2;
constexpr int Sending = 3;
/** @brief Broken, to be closed by the next operation on it (client) or the dispatcher (server). */
constexpr int Broken = 4;
} // namespace ZConnState

/** @brief One slot of the connection table. */
struct ZConnection
{
    int socket = -1;
    quint16 listNumber = 0;
    quint32 peerAddress = 0; // network order
    quint16 peerPort = 0;
    std::atomic<int> state{ZConnState::Free};
    quint32 generation = 0; // tells a reused slot from the one a poll pass saw
    /**
     * @brief The owner's thread receives (ReceiveNow()) and the worker only
     * sends what the socket did not take at once: a frame then reaches the
     * thread that answers it without a hand-over between threads.
     */
    std::atomic<bool> callerReceives{false};
    std::vector<char> spare;
    CRingBuffer sendRing;
    CRingBuffer recvRing;
    CBaseNetwork *owner = nullptr;

    /** @brief Marks the connection broken unless it is free. */
    void MarkBroken()
    {
        int s = state.load();
        while (s != ZConnState::Free && !state.compare_exchange_weak(s, ZConnState::Broken)) {
        }
    }
};

/** @brief The worker: polls every open socket, receives into and sends from the rings. */
class ZWorkThread : public CBaseThread
{
public:
    explicit ZWorkThread(CBaseNetwork *network) : m_network(network) {}
    ~ZWorkThread() override { StopAndWait(); }

protected:
    int Run() override;

private:
    CBaseNetwork *m_network;
};

/** @brief Accepts connections on one listening socket. */
class ZListenThread : public CBaseThread
{
public:
    ZListenThread(CBaseNetwork *network, int socket, quint16 listNumber)
        : m_network(network), m_socket(socket), m_listNumber(listNumber)
    {
    }
    ~ZListenThread() override { StopAndWait(); }

protected:
    int Run() override;

private:
    CBaseNetwork *m_network;
    int m_socket;
    quint16 m_listNumber;
};

/**
 * @brief The engine under both handle classes: a fixed table of connections
 * with a pair of rings each, one worker thread over every socket, the
 * listening entries and the queue of newly opened connections. Lock() guards
 * the table, the count and the queue.
 */
class CBaseNetwork : public ZMultiList<ZConnection>
{
public:
    static constexpr int kMaxListeners = 8;

    CBaseNetwork(int maxConnections, int spareSize, int sendSize, int recvSize, quint32 assemblySize,
                 const WexlinTiming &timing);
    ~CBaseNetwork();

    CBaseNetwork(const CBaseNetwork &) = delete;
    CBaseNetwork &operator=(const CBaseNetwork &) = delete;

    std::recursive_mutex &Lock() { return m_lock; }
    const WexlinTiming &Timing() const { return m_timing; }
    int MaxConnections() const { return SlotCount(); }
    int OpenCount() const { return m_openCount; }

    /**
     * @brief Under the lock: takes a slot for a connected socket, allocates its
     * rings and queues its number as new. -1 (socket left open) when the table
     * is full or a ring cannot be allocated.
     */
    int OpenConnection(int socket, quint16 listNumber, quint32 peerAddress, quint16 peerPort);
    /** @brief Under the lock: closes the socket, resets the rings, frees the slot. */
    void CloseConnection(int index);
    /** @brief Oldest newly opened connection number; -1 when none. */
    int TakeNewConnection();

    bool StartWorker();
    void StopWorker();
    bool WorkerRunning() const { return m_worker != nullptr; }
    /** @brief Wakes the worker's poll (new bytes to send, a connection closed). */
    void Wake();
    /**
     * @brief Sends on the calling thread what connection @p index holds, as far as
     * the socket takes it without waiting, so a request does not wait for the
     * worker to wake. True when everything left; otherwise the worker must be
     * woken for the rest (or for a break).
     */
    bool SendNow(int index);
    /**
     * @brief Receives on the calling thread into connection @p index's ring
     * what the socket holds, without waiting; false when the connection is
     * free or broke (a break is marked, as the worker would).
     */
    bool ReceiveNow(int index);
    /** @brief Called on the worker thread after bytes arrived or a connection broke. */
    void SetActivityNotify(std::function<void()> notify) { m_activity = std::move(notify); }

    /** @brief Opens a listening socket with its accept thread; the port actually bound, or -1. */
    int OpenListener(quint16 port, quint16 listNumber);
    void CloseListeners();
    /** @brief Counts one refused connection; true on the 1st, 101st, 201st ... */
    bool CountRefusal() { return m_refusals++ % 100 == 0; }

    quint32 SentTotal() const { return m_sentTotal.load(); }
    quint32 ReceivedTotal() const { return m_receivedTotal.load(); }

    /** @brief One pass of the worker: poll, then receive and send. */
    void WorkOnce();

private:
    struct Listener
    {
        int socket = -1;
        quint16 port = 0;
        quint16 listNumber = 0;
        std::unique_ptr<ZListenThread> thread;
    };

    /** @brief Whether the worker reads @p c (its owner does not receive, or it is held). */
    static bool WorkerReceives(const ZConnection &c);
    /** @brief Connection @p index while it holds a socket, else null; m_lock held. */
    ZConnection *OpenAt(int index);
    /** @brief One recv() into the ring; the byte count, 0 when nothing came or the connection broke. */
    quint32 Receive(ZConnection &c, bool notify = true);
    void Send(ZConnection &c);
    void Notify();

    WexlinTiming m_timing;
    int m_spareSize;
    int m_sendSize;
    int m_recvSize;
    quint32 m_assemblySize;
    std::recursive_mutex m_lock;
    int m_openCount = 0;
    std::deque<int> m_newConnections;
    std::unique_ptr<ZWorkThread> m_worker;
    int m_wakeFd = -1;
    std::function<void()> m_activity;
    Listener m_listeners[kMaxListeners];
    int m_listenerCount = 0;
    std::atomic<quint32> m_refusals{0};
    std::atomic<quint32> m_sentTotal{0};
    std::atomic<quint32> m_receivedTotal{0};
};
