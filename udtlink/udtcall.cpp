#include "udtcall.h"

#include <QDebug>

#include <cstring>
#include <exception>

namespace UdtCall {

namespace {

// libudt reports failures through its results, but some of its paths throw
// (a socket closed under a call, an allocation that fails); none of that may
// leave a link's thread.
template <typename R, typename Call> R Guarded(const char *what, R onError, Call &&call) noexcept
{
    try {
        return call();
    } catch (CUDTException &e) {
        qWarning() << "libudt:" << what << "failed with an exception:" << e.getErrorMessage();
    } catch (const std::exception &e) {
        qWarning() << "libudt:" << what << "failed with an exception:" << e.what();
    } catch (...) {
        qWarning() << "libudt:" << what << "failed with an unknown exception";
    }
    return onError;
}

} // namespace

int startup()
{
    return Guarded("startup", int(UDT::ERROR), [] { return UDT::startup(); });
}

int cleanup()
{
    return Guarded("cleanup", int(UDT::ERROR), [] { return UDT::cleanup(); });
}

UDTSOCKET socket(int af, int type, int protocol)
{
    return Guarded("socket", UDT::INVALID_SOCK, [&] { return UDT::socket(af, type, protocol); });
}

int bind(UDTSOCKET u, const struct sockaddr *name, int namelen)
{
    return Guarded("bind", int(UDT::ERROR), [&] { return UDT::bind(u, name, namelen); });
}

int bind2(UDTSOCKET u, UDPSOCKET udpsock)
{
    return Guarded("bind2", int(UDT::ERROR), [&] { return UDT::bind2(u, udpsock); });
}

int listen(UDTSOCKET u, int backlog)
{
    return Guarded("listen", int(UDT::ERROR), [&] { return UDT::listen(u, backlog); });
}

UDTSOCKET accept(UDTSOCKET u, struct sockaddr *addr, int *addrlen)
{
    // Asked for the peer's address, libudt looks the new socket up a second
    // time once it has let go of the listener, and reads through a null
    // pointer when the link broke in between (a peer that connects and goes
    // at once): take the socket alone, then ask for its address.
    const UDTSOCKET s =
        Guarded("accept", UDT::INVALID_SOCK, [&] { return UDT::accept(u, nullptr, nullptr); });
    if (s == UDT::INVALID_SOCK || addr == nullptr || addrlen == nullptr)
        return s;
    const int room = *addrlen;
    if (getpeername(s, addr, addrlen) == UDT::ERROR) {
        // Already gone: the socket is still the caller's, whose reads find it broken.
        if (room > 0)
            std::memset(addr, 0, size_t(room));
        *addrlen = 0;
    }
    return s;
}

int connect(UDTSOCKET u, const struct sockaddr *name, int namelen)
{
    return Guarded("connect", int(UDT::ERROR), [&] { return UDT::connect(u, name, namelen); });
}

int close(UDTSOCKET u)
{
    return Guarded("close", int(UDT::ERROR), [&] { return UDT::close(u); });
}

int getpeername(UDTSOCKET u, struct sockaddr *name, int *namelen)
{
    return Guarded("getpeername", int(UDT::ERROR), [&] { return UDT::getpeername(u, name, namelen); });
}

int getsockname(UDTSOCKET u, struct sockaddr *name, int *namelen)
{
    return Guarded("getsockname", int(UDT::ERROR), [&] { return UDT::getsockname(u, name, namelen); });
}

int getsockopt(UDTSOCKET u, int level, UDT::SOCKOPT optname, void *optval, int *optlen)
{
    return Guarded("getsockopt", int(UDT::ERROR),
                   [&] { return UDT::getsockopt(u, level, optname, optval, optlen); });
}

int setsockopt(UDTSOCKET u, int level, UDT::SOCKOPT optname, const void *optval, int optlen)
{
    return Guarded("setsockopt", int(UDT::ERROR),
                   [&] { return UDT::setsockopt(u, level, optname, optval, optlen); });
}

int send(UDTSOCKET u, const char *buf, int len, int flags)
{
    return Guarded("send", int(UDT::ERROR), [&] { return UDT::send(u, buf, len, flags); });
}

int recv(UDTSOCKET u, char *buf, int len, int flags)
{
    return Guarded("recv", int(UDT::ERROR), [&] { return UDT::recv(u, buf, len, flags); });
}

int epoll_create()
{
    return Guarded("epoll_create", int(UDT::ERROR), [] { return UDT::epoll_create(); });
}

int epoll_add_usock(int eid, UDTSOCKET u, const int *events)
{
    return Guarded("epoll_add_usock", int(UDT::ERROR), [&] { return UDT::epoll_add_usock(eid, u, events); });
}

int epoll_remove_usock(int eid, UDTSOCKET u)
{
    return Guarded("epoll_remove_usock", int(UDT::ERROR), [&] { return UDT::epoll_remove_usock(eid, u); });
}

int epoll_wait(int eid, std::set<UDTSOCKET> *readfds, std::set<UDTSOCKET> *writefds, int64_t msTimeOut)
{
    return Guarded("epoll_wait", int(UDT::ERROR),
                   [&] { return UDT::epoll_wait(eid, readfds, writefds, msTimeOut); });
}

int epoll_release(int eid)
{
    return Guarded("epoll_release", int(UDT::ERROR), [&] { return UDT::epoll_release(eid); });
}

UDTSTATUS getsockstate(UDTSOCKET u)
{
    return Guarded("getsockstate", NONEXIST, [&] { return UDT::getsockstate(u); });
}

int getlasterror_code()
{
    return Guarded("getlasterror_code", int(CUDTException::EUNKNOWN),
                   [] { return UDT::getlasterror_code(); });
}

const char *getlasterror_message()
{
    return Guarded("getlasterror", "unknown libudt error",
                   [] { return UDT::getlasterror().getErrorMessage(); });
}

} // namespace UdtCall
