#pragma once

#include "iudtlinkowner.h"
#include "udtsocket.h"

#include "BaseClass/cbasethread.h"

#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>

/** @brief One server link: where to, its socket, and whether it is up. */
struct STRUCT_UDTCONNECTINFO_
{
    quint32 address = 0; ///< IPv4 address in network byte order, as inet_addr gives it
    quint16 port = 0;
    int socket = -1;       ///< UDT socket, -1 (UDT::INVALID_SOCK) while there is none
    quint8 connected = 0;  ///< 1 once connected; 0 asks the connect loop for a (re)connection
    qint32 echoExempt = 0; ///< non-zero: neither used nor checked by the echo
};

/** @brief Timing of the connect loop; tests shorten it. */
struct UdtLinkTimings
{
    int idleSleepMs = 100;       ///< longest retry pause; with nothing to connect the loop sleeps until woken
    int perLinkSleepMs = 10;     ///< per kept server: the wait before a failed link is tried again
    int connectTimeoutMs = 2000; ///< longest wait for one connect (2000 at most, inside libudt's own)
    int connectPollMs = 5;       ///< how often a connect in progress is looked at
    int sendTimeoutMs = 5000;    ///< longest a send on a link may block
};

/**
 * @brief Keeps one UDT connection to every server it is asked for, reconnects
 * those that break, and tells its owner once per (re)connection.
 *
 * A worker thread runs the connect loop. Connects are started without
 * blocking and watched with short polls, so no lock is held across a connect,
 * a dead server does not hold up the others, and a stop request is honoured
 * within one poll. Sockets are handed out connected, with non-blocking
 * receive (the owner reads what its epoll set reports) and a bounded send.
 * All links leave from one shared local port, so UDT runs one receive thread
 * for them instead of one per link.
 */
class CUdtLinkIntf : public CBaseThread
{
public:
    /** @brief Starts UDT and the connect thread. */
    explicit CUdtLinkIntf(IUdtLinkOwner *owner, const UdtLinkTimings &timings = UdtLinkTimings());
    /** @brief Stops and joins the thread, closes every socket without lingering, then lets go of UDT. */
    ~CUdtLinkIntf() override;

    /** @brief The key of one server: the address as decimal number, then the port. */
    static QString LinkKey(quint32 address, quint16 port);

    /** @brief Asks for a link to a server; false for address or port 0 or a server already kept. */
    bool AddConnect(quint32 address, quint16 port, int echoExempt);
    /** @brief The socket of a connected server, or -1. */
    int GetSocket(const QString &linkKey) const;
    /** @brief Sockets for the echo; links found no longer connected are reset. */
    QList<int> GetLiveSockets();
    /** @brief The sockets of every connected server, as they are (nothing is reset). */
    QList<int> ConnectedSockets() const;
    /** @brief Forgets a server for good and closes its socket. */
    void RemoveConnect(quint32 address, quint16 port);
    /** @brief A socket was seen closed or broken: drop it and reconnect its server. */
    void HandleSocketBroken(int socket);
    /** @brief true stops the connect thread (and waits for it); false starts it again. */
    void SetReLinkState(bool stop);

    /** @brief A new UDT socket bound to the manager's shared local port, or -1. */
    int CreateUDTSocket();
    /**
     * @brief The local UDP port every link of this manager leaves from (0 when
     * it cannot be bound: each link then takes a free port of its own).
     */
    quint16 SharedPort();
    /** @brief A free local port from the system, 65535 when the probe fails. */
    static quint16 GetFreeLocalPort();

    /** @brief Test view: number of servers kept. */
    int PendingCount() const;
    /** @brief Test view: number of servers connected. */
    int ConnectedCount() const;
    /** @brief Test view: connect attempts started so far (a test waits for one to be under way). */
    int StartedAttempts() const { return m_startedAttempts.load(); }

protected:
    int Run() override;

private:
    struct Attempt
    {
        QString key;
        STRUCT_UDTCONNECTINFO_ info;
        bool inProgress = false;
        bool ok = false;
        qint64 startedMs = 0;
    };

    bool StartConnect(Attempt &attempt);
    bool FinishConnect(Attempt &attempt);
    void CommitAttempt(Attempt &attempt);
    void OnLinksConnected(const QList<Attempt> &connected);
    void ResetBrokenLinks(const QList<QPair<QString, int>> &broken);
    void StartThread();
    static void CloseSocket(int socket);
    int BindAnchorLocked();

    IUdtLinkOwner *const m_owner;
    const UdtLinkTimings m_timings;

    mutable std::mutex m_pendingLock;
    QMap<QString, STRUCT_UDTCONNECTINFO_> PendingLinks;
    mutable std::mutex m_socketLock;
    QMap<int, STRUCT_UDTCONNECTINFO_> SocketLinks;
    mutable std::mutex m_businessLock;
    QMap<QString, STRUCT_UDTCONNECTINFO_> BusinessLinks;
    std::mutex m_relinkLock; // one switch of the connect thread at a time
    std::atomic<int> m_startedAttempts{0};
    std::mutex m_portLock; // guards the shared port and its holder
    int m_anchor = -1;     // unconnected socket holding the shared port, -1 until the first link
    quint16 m_sharedPort = 0;
    int m_anchorUdp = -1; // the shared port's UDP socket (libudt owns it), -1 when libudt made it
    std::shared_ptr<UdtArrivalWaiter> m_pacer; // the waiter that paces that port (its links count into it)
    UdtClosingSockets m_connects;              // connects under way and given up, closed in time
};
