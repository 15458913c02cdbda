#pragma once

#include "chatroommsgintf.h"
#include "ichatroompumpowner.h"
#include "roomheader.h"
#include "roomrequestbuilder.h"

#include "linkcore/iimmsg.h"
#include "udtlink/cudtlinkintf.h"
#include "udtlink/iudtlinkowner.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

struct RoomConnectClientHead;
struct RoomOfUserRecord;

/** @brief Timing of the chat-room link; tests shorten it. */
struct OlvaneTimings
{
    int echoMs = 10000;        ///< echo period after the first room connect
    int connectSpacingMs = 50; ///< pause between the connect messages of one server
    int applyDelayMs = 1000;   ///< wait before an apply that needed a new server link
    RoomPumpTimings pump;
    UdtLinkTimings links;
};

/**
 * @brief The chat-room link library: takes the client's chat-room requests,
 * keeps one link record per room, has the link manager keep one UDT link per
 * room server, connects each room once its server is reachable, and echoes.
 * Replies reach the client through the callback, on the pump's receive thread.
 *
 * Lives on the thread that created it (the client's GUI thread): requests and
 * the echo timer run there and never wait on the network.
 */
class Olvane : public QObject, public IIMMsg, public IUdtLinkOwner, public IChatRoomPumpOwner
{
    Q_OBJECT
    Q_INTERFACES(IIMMsg)
public:
    explicit Olvane(const OlvaneTimings &timings = OlvaneTimings());
    /** @brief Stops the connect thread, then the pump, then closes the links. */
    ~Olvane() override;

    /** @brief Registers the client callback; the first non-null context and function stay. */
    void SetCallBack(IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback);

    // IIMMsg
    void ISetParentObj(IMChatSch *parent) override;
    void ISetLoginUserId(const QString &userId) override;
    void ISetLoginUserPath(const QString &userPath) override;
    int IGetMessage(unsigned int id, QByteArray &message) override;
    /** @brief One chat-room request (28-byte head, business id 5, body); true when accepted. */
    bool IEntryObjMsgHandler(const QByteArray &request) override;

    // IUdtLinkOwner
    int GetEpoll() override;
    int HandleUDTBusinessLink(quint32 address, quint16 port) override;
    void DeleteUDTSOCKETCacheStream(int socket) override;
    std::shared_ptr<UdtArrivalWaiter> ArrivalWaiter() override;

    // IChatRoomPumpOwner
    int GetSendSocket(int roomId, quint32 msgType) override;
    _ROOMLINK_ GetLinkRoomInfo(int roomId) override;
    void DelRoomInfoByID(int roomId) override;
    void ChangeBuinessLinkInfo(int roomId, int state) override;
    CUdtLinkIntf *GetLinkManager() override { return m_links.get(); }

    /** @brief Same as DelRoomInfoByID. */
    void RemoveRoomInfoFromLinkMap(int roomId) { DelRoomInfoByID(roomId); }
    /** @brief Numeric value (network order) of a dotted IPv4 text field; 0 when it is none. */
    static quint32 AddressValue(const char *text, int width);

protected:
    void timerEvent(QTimerEvent *event) override;

    bool RoomReqMsgVerify(const QByteArray &request);
    bool HandleRoomConnectReq(const QByteArray &body);
    bool HandleNewRoomConnectReq(const QByteArray &body);
    bool HandleApplyAddChatRoomReq(const QByteArray &request, const QByteArray &body);
    bool HandleReLinkStateReq(const QByteArray &body);
    bool HandleChangeUserInfoReq(const QByteArray &body);
    bool BuildOlvaneEcho();

private:
    static _ROOMLINK_ MakeRoomLink(const RoomConnectClientHead &head, const RoomOfUserRecord &room);

    const OlvaneTimings m_timings;
    std::unique_ptr<ChatRoomMsgIntf> m_pump;
    std::unique_ptr<CUdtLinkIntf> m_links;
    RoomRequestBuilder m_builder;

    std::mutex m_linkLock; // guards the room link map and the user id
    QMap<int, _ROOMLINK_> m_roomLinks;
    QString m_userId;
    QString m_userPath;

    std::atomic<quint32> m_onlineStatus{0};
    std::atomic<quint32> m_headPic{0};
    std::atomic<quint32> m_extraValue1{0};
    std::atomic<quint32> m_extraValue2{0};
    int m_echoTimerId = 0;
    std::atomic<bool> m_closing{false};
};
