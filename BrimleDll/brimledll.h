#pragma once

#include "brimleheader.h"
#include "brimlepumptimings.h"
#include "ibrimlepumpowner.h"

#include "cbasedll.h"
#include "roommessagehead.h"
#include "udtlink/cudtlinkintf.h"
#include "udtlink/iudtlinkowner.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

// The pump stays inside the library; its name is also the chat-room link's.
class ChatRoomMsgIntf;

/** @brief Timing of the Brimle link; tests shorten it. */
struct BrimleDllTimings
{
    int echoMs = 100;  ///< echo period while the (normally unused) echo timer runs
    int drainMs = 500; ///< longest wait at destruction for queued frames (the exit's state request) to leave
    BrimlePumpTimings pump;
    UdtLinkTimings links;
};

/**
 * @brief The Brimle server link: checks ZqBrimle's room requests, turns their
 * heads into the server's wire head and queues them for the pump; connects
 * the room through the UDT link manager and sends the room connect each time
 * the link comes up. Nothing but the room connect leaves before the server
 * accepted it. Answers reach the registered callback on the pump's receive
 * thread.
 *
 * Lives on the thread that created it (ZqBrimle's GUI thread); the request
 * entry is also called from the link manager's thread.
 */
class ROOMLINK_EXPORT BrimleDll : public QObject,
                                  public CBaseDll,
                                  public IUdtLinkOwner,
                                  public IBrimlePumpOwner
{
    Q_OBJECT
public:
    explicit BrimleDll(const BrimleDllTimings &timings = BrimleDllTimings());
    /** @brief Kills the echo timer, stops the connect thread, then the pump, then closes the links. */
    ~BrimleDll() override;
    /** @brief The destructor's steps, leaving the object alive and inert. */
    void DestroyedResource();

    // CBaseDll
    void SetUserZqId(const QString &userId) override;
    bool IEntryObjMsgHandler(const QByteArray &message) override;
    /** @brief Does nothing: the address comes with HandleRoomConnect. */
    void SetSeverIPAndPort(const QString &address, int port) override;

    /** @brief Replaces the reply callback pair; called on the receive thread for every answer. */
    void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback);
    /** @brief Records the room and asks for the link; false for an unusable address or port. */
    bool HandleRoomConnect(_BRIMLE_INFO_ info);
    /** @brief Queues the room connect request 48. */
    bool ApplyConnectReq(unsigned long address, unsigned short port);
    /** @brief Stores @p state as the business state when @p roomId is the recorded room. */
    void ChangeRoomBusinessState(int roomId, int state) override;
    /** @brief The socket for a frame of server command @p command, or -1. */
    int GetSendSocket(int command) override;
    void GetAllSocket(QList<int> &sockets);
    bool GetRelinkState() const { return true; }
    /** @brief The business state: 1 once the server accepted the room. */
    int BusinessState() const { return m_businessState.load(); }

    // IUdtLinkOwner
    int GetEpoll() override;
    int HandleUDTBusinessLink(quint32 address, quint16 port) override;
    void DeleteUDTSOCKETCacheStream(int socket) override;
    std::shared_ptr<UdtArrivalWaiter> ArrivalWaiter() override;

    // IBrimlePumpOwner
    CUdtLinkIntf *GetLinkManager() override { return m_links.get(); }

    /** @brief Frames waiting in the send queue. */
    int QueuedFrames() const;

signals:
    void StartBrimleEcho();
    void StopBrimleEcho();

public slots:
    void StartEchoTimer();
    void StopEchoTimer();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool RoomReqMsgVerify(const _STRUCT_UIMESSAGE_HEAD_ &head);
    bool AddMsgToQueue(const CLIENTHEADER &head, const QByteArray &body);
    void BuildEchoMsgReq();
    static quint32 AddressValue(const char *text, int width);

    const BrimleDllTimings m_timings;
    std::unique_ptr<ChatRoomMsgIntf> m_pump;
    std::unique_ptr<CUdtLinkIntf> m_links;

    std::mutex m_mutex; // guards the texts and the room record
    QString m_userId;
    QString m_reserved;
    _BRIMLE_INFO_ m_info;
    std::atomic<int> m_businessState{0};
    int m_echoTimerId = 0;
};
