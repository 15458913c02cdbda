#pragma once

#include "brimleheader.h"
#include "brimlepumptimings.h"
#include "ibrimlepumpowner.h"

#include "BaseClass/cbasethread.h"
#include "cbasedll.h"
#include "roommessagehead.h"

#include "udtlink/udtarrivals.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/**
 * @brief The Brimle link's message pump: a send queue of whole frames with
 * its thread, a receive thread (on the socket of the one link up, else on a
 * UDT epoll set), per-socket reassembly of
 * frames, and the answers turned into room messages for the callback.
 *
 * Answers are delivered on the receive thread. Every reassembly buffer is
 * used only under its map's lock; frames found complete are processed after
 * the lock is let go.
 */
class ChatRoomMsgIntf : public CBaseThread
{
public:
    /** @brief Bytes read from a socket per receive call. */
    static constexpr int kRecvBufferBytes = 10240;

    explicit ChatRoomMsgIntf(IBrimlePumpOwner *owner, const BrimlePumpTimings &timings = BrimlePumpTimings());
    /** @brief Stops and joins both threads, releases the epoll set and every buffer. */
    ~ChatRoomMsgIntf() override;

    /** @brief Stops and joins the send and receive threads; nothing is sent or received afterwards. */
    void StopThreads();

    /** @brief Appends one whole frame (wire head + body); any thread. */
    void AddMsgToQueue(const QByteArray &frame);
    /**
     * @brief Wakes the receive thread, which sleeps while no data packet
     * arrives, to look at its flags (a stop, a link up).
     */
    void WakeReceiver();
    /** @brief The receive thread's waiter, which every link socket tells of its data packets. */
    std::shared_ptr<UdtArrivalWaiter> ArrivalWaiter() const { return m_arrivals; }
    /** @brief Replaces the reply callback pair. */
    void SetCallBack(void *context, PFN_ROOMLINK_CALLBACK callback);
    int GetEpoll() const { return m_epoll; }
    /** @brief Frees the reassembly buffer of @p socket; nothing when it has none. */
    void DeleteRecvCache(int socket);

    /** @brief Feeds one received run of bytes of @p socket into its reassembly. */
    void HandleInstReqEntry(int socket, const char *data, int length);
    /** @brief Handles one whole, checked frame. */
    void ProcessRecvMsg(const char *frame, int size);

    /** @brief Test view: bytes buffered or gathered for @p socket, -1 without a buffer. */
    int BufferedCount(int socket);
    /** @brief Test view: frames waiting in the send queue. */
    int QueuedCount();

protected:
    int Run() override;

private:
    struct RecvCache
    {
        std::unique_ptr<char[]> bytes{new char[kMaxBrimleFrame]};
        quint32 count = 0;
        // A frame that runs past the bytes received so far is gathered
        // straight into the message handed out, not first into the buffer.
        _STRUCT_UIMESSAGE_HEAD_ gatheredHead{};
        QByteArray gathered;       // 22-byte head + the frame's bytes after its own head
        quint32 gatheredTotal = 0; // the frame's length; 0: none being gathered
        quint32 gatheredHave = 0;  // frame bytes received, head included
    };

    void RecvMsgFromCRoomServers();
    /**
     * @brief Receive thread: reads what @p socket holds (a blocking socket is
     * first waited on up to its receive time-out); a closed or broken link is
     * handed to the link manager. False when nothing came.
     */
    bool ReceiveFrom(int socket, std::vector<char> &buffer);
    void HandleClosedSocket(int socket);
    void SendFrame(const QByteArray &frame);
    bool SendAll(int socket, const char *data, int length);
    struct CallbackPair
    {
        void *context;
        PFN_ROOMLINK_CALLBACK function;
    };
    /** @brief A frame finished in a reassembly buffer, rebuilt as the message to hand out. */
    struct BuiltAnswer
    {
        _STRUCT_UIMESSAGE_HEAD_ head;
        QByteArray message; // 22-byte head + body
    };
    CallbackPair Callback();
    /** @brief As ProcessRecvMsg(); @p traced: answers are logged at the debug level. */
    void ProcessRecvMsg(const char *frame, int size, const CallbackPair &callback, bool traced);
    /**
     * @brief Reads the head of a frame of @p total bytes, @p available of
     * them at @p frame; logs and returns false when the frame is dropped.
     */
    static bool ReadRecvHead(const char *frame, int available, quint32 total, _STRUCT_UIMESSAGE_HEAD_ &head);
    static void WarnHead(const char *what, const _STRUCT_UIMESSAGE_HEAD_ &head, bool withId);
    /** @brief What an answer means to the pump itself; false when it goes no further (echo). */
    bool NoteAnswer(const _STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodyLength, bool traced);
    void NoteConnectAnswer(const char *body, int bodyLength);
    void CallBackRespMsg(const _STRUCT_UIMESSAGE_HEAD_ &head, const char *body, int bodyLength,
                         const CallbackPair &callback);
    void CallBackBuilt(const BuiltAnswer &answer, const CallbackPair &callback, bool traced);
    /** @brief Copies what the frame being gathered still lacks from @p rest and moves past it. */
    static void GatherFrame(RecvCache &cache, const char *&rest, quint32 &restLength);
    /** @brief Checks the head at @p p; logs and returns false when it cannot start a frame. */
    static bool FrameHeadOk(int socket, const char *p, int available, quint32 &total);
    static void WarnBadLengths(int socket, quint32 command, quint32 total, quint32 body);

    IBrimlePumpOwner *const m_owner;
    const BrimlePumpTimings m_timings;

    std::mutex m_queueLock;
    QList<QByteArray> m_sendQueue;
    int m_epoll = -1;

    std::mutex m_callbackLock;
    void *m_context = nullptr;
    PFN_ROOMLINK_CALLBACK m_callback = nullptr;

    std::mutex m_cacheLock;
    QMap<int, RecvCache *> m_caches;

    std::atomic<bool> m_running{true};
    std::thread m_recvThread;
    const std::shared_ptr<UdtArrivalWaiter> m_arrivals = std::make_shared<UdtArrivalWaiter>();
    int m_waitSocket = -1; // receive thread: the socket last set up for a blocking receive
};
