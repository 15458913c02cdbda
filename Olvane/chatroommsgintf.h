#pragma once

#include "ichatroompumpowner.h"
#include "roomheader.h"
#include "roomrequestbuilder.h"

#include "BaseClass/cbasethread.h"
#include "BaseClass/requestcache.h"
#include "linkcore/iimmsg.h"
#include "udtlink/udtarrivals.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct RoomOffLineItem;

/** @brief Timing of the pump; tests shorten it. */
struct RoomPumpTimings
{
    int sendIdleMs = -1;     ///< send thread's wait on an empty queue; negative: until an item or the stop
    int recvPauseMs = 0;     ///< receive thread's pause after each wait (0: none)
    int epollWaitMs = 100;   ///< longest single wait of a round that reads after packets arrived
    int resendScanMs = 5000; ///< period of the scan for unanswered connects and applies
    int resendAgeMs = 5000;  ///< age past which such a request is sent again
};

/**
 * @brief The chat-room message pump: a send queue with its thread, a receive
 * thread on one UDT epoll set, per-socket reassembly, the cache of connects
 * and applies awaiting an answer, and the replies turned into client messages.
 *
 * Built and destroyed on the library's thread, which also runs the resend
 * scan. Replies are delivered on the receive thread through the callback.
 */
class ChatRoomMsgIntf : public QObject, public CBaseThread, public IRoomQueueSink
{
    Q_OBJECT
public:
    /** @brief Longest run of buffered bytes per socket; a message must fit in it. */
    static constexpr quint32 kMaxStreamBytes = 1048576;
    /** @brief Bytes read from a socket per receive call. */
    static constexpr int kRecvBufferBytes = 10240;
    /**
     * @brief Result a member list over kMaxStreamBytes is answered with
     * ("内存不足"): the list is not loaded, and the client can say so.
     */
    static constexpr quint32 kResultListTooLarge = 8;

    explicit ChatRoomMsgIntf(IChatRoomPumpOwner *owner, const RoomPumpTimings &timings = RoomPumpTimings());
    /** @brief Stops the timer, then the send and receive threads, then releases the epoll set. */
    ~ChatRoomMsgIntf() override;
    /** @brief Stops and joins both threads; the owner calls it while the pump is still reachable through it.
     */
    void StopThreads();

    /** @brief Keeps the first non-null context and the first non-null function ever given. */
    void SetCallBack(IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback);
    void SetLoginUserId(const QString &userId);
    /** @brief Keeps the folder and makes its "/data" subfolder. */
    void SetLoginUserPath(const QString &userPath);
    int GetEpoll() const { return m_epoll; }

    /** @brief Appends one queue item (prefix, head, body) to the send queue. */
    void EnqueueRequest(const QByteArray &item) override;
    /**
     * @brief Wakes the receive thread, which sleeps without a time-out while
     * no data packet arrives, to look at its flags (a stop, a link up or gone).
     */
    void WakeReceiver();
    /** @brief The receive thread's waiter, which every link socket tells of its data packets. */
    std::shared_ptr<UdtArrivalWaiter> ArrivalWaiter() const { return m_arrivals; }

    /** @brief Frees the socket's reassembly buffer (from another thread: at the receive thread's next turn).
     */
    void DeleteStream(int socket);

    /** @brief Feeds one received run of bytes into the socket's reassembly. */
    void HandleInstReqEntry(int socket, const char *data, quint32 length);
    /** @brief Dispatches one whole message of @p total bytes by its wire type. */
    void ProcessRecvMsg(int socket, const char *message, quint32 total);
    /** @brief Sends one queued item. */
    void SendReqMsgContent(const QByteArray &item);

    /** @brief Test view: number of requests waiting for their answer. */
    int PendingAnswerCount() const { return m_cache.Count(); }
    /** @brief Test view: bytes buffered for a socket, -1 without a stream. */
    int StreamCount(int socket);

public slots:
    /** @brief Sends again every connect and apply unanswered for too long. */
    void GetTimeOutDataFromMyIOBuffer();

protected:
    int Run() override;

private:
    struct RecvStream
    {
        std::unique_ptr<char[]> bytes{new char[kMaxStreamBytes]};
        quint32 count = 0;
        quint64 skip = 0; ///< bytes of a refused message still to come, dropped unread
    };

    void RecvNormalRoomServer();
    /**
     * @brief Receive thread: reads what @p socket holds (a blocking socket is
     * first waited on up to its receive time-out); a closed or broken link is
     * handed to the link manager. False when nothing came.
     */
    bool ReceiveFrom(int socket, std::vector<char> &buffer);
    void HandleClosedSocket(int socket);
    void SendEchoMsg(const char *wire, int length);
    bool SendAll(int socket, const char *data, int length);
    void FreeMarkedStreams();
    RecvStream *GetStream(int socket);
    void AddStream(int socket, RecvStream *stream);
    void NotifyClient(unsigned int windowCode, int key, const QByteArray &bytes);
    /** @brief Logs a message over kMaxStreamBytes; a member list is answered as not loaded. */
    void RefuseOversize(const char *message, quint32 present);

    // Reply handlers; each gets the whole message and its total length.
    void HandleBuildConnectResp(const char *msg, quint32 total);
    void HandleBuildUserListMsgResp(const char *msg, quint32 total, int recordSize, int minIdLength,
                                    quint32 clientId, unsigned windowCode);
    void HandleBuildSetRoomManagerResp(const char *msg, quint32 total);
    void HandleBuildRequestRoomResp(const char *msg, quint32 total);
    void HandleBuildGetOffLineChatMsgResp(const char *msg, quint32 total);
    void HandleOffLineChatMsgItem(const RoomOffLineItem &item, const _ROOMHEADER &summaryHead);
    void HandleGetCreateTimeResp(const char *msg, quint32 total);
    void HandleGetRoomSettingResp(const char *msg, quint32 total);
    void HandleRoomLevelUpNotify(const char *msg, quint32 total);
    void HandlePicTransferNotify(const char *msg, quint32 total);
    void HandleBuildRoomNotify(const char *msg, quint32 total);
    void HandleBuildChatMsgNotify(const char *msg, quint32 total);

    IChatRoomPumpOwner *const m_owner;
    const RoomPumpTimings m_timings;

    std::mutex m_queueLock;
    QList<QByteArray> m_sendQueue;
    int m_epoll = -1;
    std::atomic<IMChatSch *> m_context{nullptr};
    std::atomic<PFN_ROOM_RECV_CALLBACK> m_callback{nullptr};
    std::mutex m_userLock;
    QString m_userId;
    QString m_userPath;
    std::mutex m_streamLock;
    QMap<int, RecvStream *> m_streams;
    QList<int> m_streamsToFree; // marked by other threads, freed by the receive thread
    std::atomic<std::thread::id> m_recvThreadId{};
    std::atomic<bool> m_recvRunning{true};
    const std::shared_ptr<UdtArrivalWaiter> m_arrivals = std::make_shared<UdtArrivalWaiter>();
    int m_waitSocket = -1; // receive thread: the socket last set up for a blocking receive
    std::thread m_recvThread;
    RequestCache m_cache{64};
    QTimer m_timeoutTimer;
};
