#pragma once

#include "ip2precvowner.h"
#include "p2pmessages.h"
#include "partialfile.h"
#include "p2preassembly.h"
#include "p2pthread.h"
#include "p2ptimings.h"
#include "parvanerecords.h"

#include "platform/lanaddress/lanaddress.h"
#include "udtlink/udtarrivals.h"
#include "udtlink/udtsocket.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

/**
 * @brief The peer-to-peer endpoint of the file link: one shared UDP port for
 * every UDT socket of the path (its receive server, its link to the P2P
 * server, senders' public attempts and reverse connects), the accept loop,
 * one receive thread reading every link, the link to the P2P server with its
 * 10 s check, the peer address cache and the writing of received files.
 *
 * Idle threads wait without polling: the accept loop blocks in accept() until
 * the listener closes; the receive thread sleeps while no data packet arrives
 * on its links (every socket of the port tells it of its packets), and after
 * one reads in bounded rounds: on the socket itself while it watches one (the
 * server link while no file moves), on a UDT epoll set while it watches several.
 *
 * All shared-port sockets are bound to the same address and port with
 * address reuse and one segment size, so they share one UDT multiplexer
 * (one receive worker for the port). The first, the listener, takes the port
 * on a UDP socket of our own (BindUdtToOwnPort()), so that worker does not
 * wake every few milliseconds while at most the server link is watched;
 * with more (a file moving) it keeps libudt's own timing.
 *
 * Every link the receive server accepts gets a receive record. A link that
 * ends, or offers no file within P2PTimings::namelessLinkSeconds, is closed
 * and its record removed; of the links that have offered nothing, at most
 * P2PTimings::maxNamelessLinks are kept (the oldest go first). libudt
 * gives every link it accepts buffers of a few hundred KiB before anyone
 * can see whether it will offer anything, and cannot shrink them on a
 * connected link; once links without an offer were dropped in numbers, the
 * memory libudt freed for them is handed back to the system. A received
 * file lies under a temporary name until its last packet brings it whole.
 *
 * The object starts UDT and cleans it up once its threads are joined and
 * its sockets closed. Senders (CSendFile) of this endpoint must be deleted
 * before it.
 */
class CRecvFile : public CBaseThread
{
public:
    /** @brief Segment size of every UDT socket of the path. */
    static constexpr int kUdtMss = 1024;
    /** @brief Largest single read of one socket. */
    static constexpr int kReadSize = 10240;
    /** @brief libudt's receive buffer, in packets: the most a link ever lets in flight towards it. */
    static constexpr int kFlightPackets = 8192;
    /** @brief Links without an offer dropped, after which the memory they held is given back. */
    static constexpr int kTrimAfterDrops = 16;
    /** @brief How long after that the memory is given back: libudt frees a closed link within two seconds. */
    static constexpr int kTrimDelayMs = 3000;

    CRecvFile(IP2PRecvOwner *owner, const ILanAddressSource &lan, const P2PTimings &timings = P2PTimings());
    /** @brief Stops and joins every thread, closes every socket without lingering, then lets go of UDT. */
    ~CRecvFile() override;

    /** @brief False when set-up failed: the peer-to-peer path is dead. */
    bool IsReady() const { return m_ready; }

    /** @brief The account id (decimal digits) and the per-user folder. */
    void SetZqId(const QString &zqId);
    QString ZqId() const;
    void ISetLoginUserPath(const QString &folder);
    void SetP2PServerIpPort(const QString &ip, int port);
    /** @brief Starts the link-check thread once; later calls do nothing. */
    void StartP2PThread();
    /** @brief The adapter address (network order) and the shared port. */
    void GetRecvServerAddr(quint32 &address, quint16 &port) const;
    /**
     * @brief Binds @p sock to the shared port (segment size and address reuse
     * set first); its data packets, and those of the sockets it accepts, wake
     * the receive thread.
     */
    bool BindToSharedPort(int sock);
    /**
     * @brief Lets the data packets of the unconnected @p sock (and of the
     * sockets it accepts) wake the receive thread, which sleeps while they do
     * not come: every socket given to WatchSocket() needs it. False when UDT
     * refuses it.
     */
    bool WakeOnArrivals(int sock) { return WatchUdtArrivals(sock, m_arrivals); }
    void SetKeepLinkOnDelete() { m_keepLink = true; }
    const P2PTimings &Timings() const { return m_timings; }

    /**
     * @brief Makes @p sock read by the receive thread; sets its options first
     * (non-blocking receive, send time-out, no linger). Nothing for a watched socket.
     */
    void WatchSocket(int sock);
    /** @brief The reverse of WatchSocket(); the receive thread forgets the link's bytes. */
    void UnwatchSocket(int sock);
    /**
     * @brief Connects @p sock to @p address (host order) and @p port within the
     * time-out (at most UdtClosingSockets::kLongestConnectMs); false on stop.
     * A socket still connecting when that ends is closed by the receive thread
     * at UdtClosingSockets::kCloseConnectingMs, whether released or not,
     * unless libudt is completing it then (see UdtClosingSockets).
     */
    bool ConnectBounded(int sock, quint32 address, quint16 port, const std::atomic<bool> *abort = nullptr);
    /**
     * @brief Sends all of @p bytes; each wait is bounded by the socket's send
     * time-out (set by WatchSocket()), false on an error or once @p abort is set.
     */
    static bool SendAll(int sock, const QByteArray &bytes, const std::atomic<bool> *abort = nullptr);
    /** @brief Closes a UDT socket without UDT's linger, at once. */
    static void CloseSocket(int sock);
    /**
     * @brief Closes @p sock like CloseSocket(), except while UDT may still be
     * completing a connect on it: then it is closed once it has left that state
     * or in time before UDT's own connect deadline (see UdtClosingSockets).
     */
    void ReleaseSocket(int sock);
    /** @brief Stops reading @p sock and closes it once what was sent on it is acknowledged (bounded). */
    void CloseWhenSent(int sock);
    /** @brief Closes the parked sockets that may be closed now; with @p wait, waits (bounded) for all. */
    void CloseParked(bool wait);

    bool CreateP2PConnection();
    bool GetUserInfoFromServer(quint32 peerId);
    bool SendCreateHoleReqToServer(quint32 peerId);
    void SendMsgToP2PServer(STRUCT_TRANSFILES job, quint8 msgId);
    /** @brief Sends the answer @p msgId (110, 112 or 113) to the sender of @p job. */
    void HandleRecvMsg(quint8 msgId, const STRUCT_TRANSFILES &job);
    bool DeleteServerUDTInfo(const QString &senderId, const QString &fileName);

    bool GetUserInfoFromCache(quint32 peerId, _PEERUSERINFO &out) const;
    /** @brief Stores what is known of a peer and wakes the threads that wait for it. */
    void SetUserInfoToCache(const _PEERUSERINFO &info);
    /** @brief Grows with every store of @p peerId's entry; 0 while there is none. */
    quint64 PeerInfoStamp(quint32 peerId) const;
    /** @brief While registered, @p thread is woken (NotifyWork()) by every store into the peer cache. */
    void WakeOnPeerInfo(CP2PThread *thread, bool on);

    bool AddRecvSocket(int sock);
    bool GetRecvRecord(int sock, _RecvFileInfo &out) const;
    bool SetRecvRecord(int sock, const _RecvFileInfo &record);
    /** @brief Snapshot of every receive record, for the library entry's poll. */
    QList<QPair<int, _RecvFileInfo>> RecvRecords() const;
    /**
     * @brief Removes a record, drops a file not complete and closes the link
     * (unless a local stop kept it open): the poll's removal of a finished record.
     */
    bool RemoveRecvRecord(int sock);

    /** @brief Framing of one link; public for the message-level tests. */
    static int IsFullMsgBlock(const char *data, int len) { return ::IsFullMsgBlock(data, len); }
    /** @brief One read of a link: reassembly and dispatch, as on the receive thread. */
    void HandleInstReqEntry(int sock, const char *data, int len);

    QString GetSaveFilePath() const;
    QString MakeUserFolder();

    /** @brief Test view: receives on a watched link that found nothing to read. */
    quint64 EmptyReads() const { return m_emptyReads.load(); }

protected:
    /** @brief The accept loop. */
    int Run() override;

private:
    struct RecvRecord
    {
        _RecvFileInfo info;
        std::unique_ptr<CPartialFile> file; // open from the first packet until complete or broken
        qint64 since = 0;                   // when the link came (m_clock)
        quint64 arrival = 0;                // order of coming: links of one millisecond differ
        bool offered = false;               // a file was offered on this link
        bool keepLink = false;              // a local stop kept the link open
        bool agreed = false;                // this user agreed to an offer on this link
        QByteArray agreedName;              // the file name of that offer
        qint64 offeredSize = 0;             // the size the sender offered: the most this link may write
        bool openFailed = false;
    };

    bool CreateRecvServer();
    void RecvThread(CP2PThread &self);
    /** @brief Receive thread: reads what @p sock holds (a blocking socket is waited on first); true when
     * bytes came. */
    bool ReadLink(CP2PThread &self, int sock, std::vector<char> &buffer);
    /** @brief Wakes the receive thread, which sleeps without a time-out while it has nothing to read or
     * close. */
    void WakeRecvThread();
    void LinkCheckThread(CP2PThread &self);
    void CreateHoleThread(CP2PThread &self, _PEERUSERINFO peer);
    void Process(int sock, const char *msg, int len);
    void HandleSendFileReq(const char *msg, int len, int sock);
    void HandleGetPeerInfoResp(const char *msg, int len);
    void HandleHoleNotify(const char *msg, int len);
    void HandleLoginToPeer(int sock, const char *msg, int len);
    void WriteFile(int sock, const char *msg, int len);
    bool OpenRecvFile(CPartialFile &file, const QString &folder, const QByteArray &name);
    bool UpdateRecvFile(RecvRecord &record, const char *data, int len, quint8 flag);
    bool SendOnServerLink(const QByteArray &bytes);
    bool IsServerLink(int sock) const { return sock == m_serverLink.load(); }
    void ReapReverseConnects();
    /**
     * @brief Receive thread: closes the links that ended or waited too long
     * without an offer, and fails a file whose link ended mid-transfer.
     * Returns the milliseconds until the next link runs out of time (-1: none).
     */
    int ReapLinks();
    /** @brief Closes the oldest links without an offer beyond the cap (records lock held). */
    void CapNamelessLinks();
    /** @brief Removes a record without an offer and closes its link (records lock held). */
    void DropNamelessLink(int sock, const char *why);
    /**
     * @brief Gives the memory of dropped links back to the system once it is
     * due (records lock held); the milliseconds until it is due, -1: nothing due.
     */
    qint64 TrimIfDue(qint64 now);
    static bool Nameless(const RecvRecord &record)
    {
        return !record.offered && record.info.szFileName[0] == '\0';
    }
    quint32 OwnIdNumber() const;

    IP2PRecvOwner *const m_owner;
    const P2PTimings m_timings;
    LanAdapterInfo m_lan;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_quit{false};

    mutable std::mutex m_textLock; // guards the two texts below
    QString m_strZqId;
    QString m_userFolder;

    const std::shared_ptr<UdtArrivalWaiter> m_arrivals = std::make_shared<UdtArrivalWaiter>();
    int m_epoll = -1;
    std::atomic<quint64> m_emptyReads{0}; // written by the receive thread
    int m_listener = -1;
    int m_portUdp = -1;     // the shared port's UDP socket (libudt owns it), -1 when libudt made it
    std::mutex m_paceLock;  // the port's pacing against the quit flag
    bool m_portIdle = true; // receive thread: the port's UDT thread sleeps long between packets
    quint16 m_recvPort = 40000;
    std::atomic<int> m_serverLink{-1};
    std::atomic<quint32> m_serverAddress{0}; // host order
    std::atomic<quint16> m_serverPort{0};
    std::atomic<bool> m_linkFlag{false};
    std::atomic<bool> m_keepLink{false};
    std::mutex m_serverSendLock; // one message at a time on the server link

    // Lock order: records, then peer cache, then the library entry's own locks.
    mutable std::recursive_mutex m_recordsLock;
    QMap<int, RecvRecord *> m_records;
    std::mutex m_fileWriteLock;
    mutable std::recursive_mutex m_peerLock;
    std::map<quint32, _PEERUSERINFO> m_peers;
    std::map<quint32, quint64> m_peerStamps; // guarded by m_peerLock
    quint64 m_peerStamp = 0;                 // guarded by m_peerLock
    std::mutex m_peerWaitLock;
    std::vector<CP2PThread *> m_peerWaiters; // guarded by m_peerWaitLock

    // Sockets the receive thread reads; their bytes live on that thread only.
    std::mutex m_watchLock;
    std::set<int> m_watched;
    std::set<int> m_forget; // links whose bytes the receive thread drops
    std::map<int, P2PReassembly> m_streams;
    std::map<int, qint64> m_lingering; // links closed by the receive thread once their last answer left
    UdtClosingSockets m_givenUp;       // connects under way and given up, closed in time
    QElapsedTimer m_clock;
    quint64 m_linkArrivals = 0; // guarded by m_recordsLock
    int m_droppedSinceTrim = 0; // guarded by m_recordsLock
    qint64 m_trimDue = -1;      // m_clock time of the next trim, -1: none; guarded by m_recordsLock

    std::mutex m_threadLock; // guards the thread members below
    std::unique_ptr<CP2PThread> m_recvThread;
    std::unique_ptr<CP2PThread> m_linkThread;
    std::list<std::unique_ptr<CP2PThread>> m_reverseThreads;
};
