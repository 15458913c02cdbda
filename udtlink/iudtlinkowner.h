#pragma once

#include <QtGlobal>

#include <memory>

class UdtArrivalWaiter;

/**
 * @brief What the UDT link manager needs of the library that owns it: the
 * epoll set that receives on the connected sockets, the word that a server's
 * link is up, and the word that a socket was dropped.
 *
 * The calls come from the link manager's connect thread and from whichever
 * thread reports a broken socket; an owner must be safe for both.
 */
class IUdtLinkOwner
{
public:
    /** @brief The UDT epoll id to which every connected socket is added. */
    virtual int GetEpoll() = 0;
    /** @brief The link to @p address (network order) : @p port is up. */
    virtual int HandleUDTBusinessLink(quint32 address, quint16 port) = 0;
    /** @brief @p socket was dropped; free whatever was kept for it. */
    virtual void DeleteUDTSOCKETCacheStream(int socket) = 0;
    /**
     * @brief The waiter of the thread that reads the links, told of every data
     * packet that arrives on them (WatchUdtArrivals()); null: none is told.
     */
    virtual std::shared_ptr<UdtArrivalWaiter> ArrivalWaiter() { return nullptr; }

protected:
    ~IUdtLinkOwner() = default;
};
