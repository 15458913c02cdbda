#pragma once

#include "linkcore/iimmsg.h"

#include <QString>
#include <QtGlobal>

class QObject;

/**
 * @brief How the scheduler makes its link objects and reaches the operations
 * each link library exports beside IIMMsg.
 *
 * Every create function returns a new object that is a QObject implementing
 * IIMMsg, or null when that kind of link is not available. The scheduler owns
 * what it gets and deletes it through its QObject part. The other operations
 * take such an object; an object of another kind makes them do nothing.
 * All of them are called on the GUI thread only.
 */
class ILinkFactory
{
public:
    virtual ~ILinkFactory() = default;

    virtual QObject *CreateAuthLink() = 0;     ///< authentication link (TCP)
    virtual QObject *CreateCmdLink() = 0;      ///< login and instant-message link (TCP)
    virtual QObject *CreateFileLink() = 0;     ///< file-transfer link (UDT)
    virtual QObject *CreateChatRoomLink() = 0; ///< chat-room link (UDT)
    virtual QObject *CreateLotteryLink() = 0;  ///< lottery link (TCP)
    virtual QObject *CreateAdvertLink() = 0;   ///< advertising link (TCP)

    /** @brief The keyed callback of the TCP links and the file link. */
    virtual void SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback) = 0;
    /** @brief The room callback of the chat-room link. */
    virtual void SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback) = 0;
    /** @brief Connects a TCP link (or starts its connect timer); never waits. */
    virtual void ConnectTcp(QObject *link) = 0;
    /** @brief The file link's Init with the per-user path text. */
    virtual void InitFileLink(QObject *link, const QString &path) = 0;
    /** @brief The file link's UDT receive server: address (lowest byte = first part) and port. */
    virtual void GetServerUDTAddrAndPort(QObject *link, quint32 &address, quint16 &port) = 0;
    /** @brief Hands the peer-to-peer server's address to the file link. */
    virtual void SetP2PSeverIPAndPort(QObject *link, const QString &ip, int port) = 0;
    /** @brief The login link's local address text. */
    virtual QString GetLocalIp(QObject *link) = 0;
};
