#pragma once

#include <udt/udt.h>

#include <set>

/**
 * @brief The calls into libudt that the links make, each guarded where it is
 * made: an exception that libudt lets out of a call becomes the call's error
 * result (UDT::ERROR, UDT::INVALID_SOCK, NONEXIST) with a log line naming the
 * call, instead of ending the process. Same names and arguments as UDT's own.
 */
namespace UdtCall {

int startup();
int cleanup();
UDTSOCKET socket(int af, int type, int protocol);
int bind(UDTSOCKET u, const struct sockaddr *name, int namelen);
int bind2(UDTSOCKET u, UDPSOCKET udpsock);
int listen(UDTSOCKET u, int backlog);
UDTSOCKET accept(UDTSOCKET u, struct sockaddr *addr, int *addrlen);
int connect(UDTSOCKET u, const struct sockaddr *name, int namelen);
int close(UDTSOCKET u);
int getpeername(UDTSOCKET u, struct sockaddr *name, int *namelen);
int getsockname(UDTSOCKET u, struct sockaddr *name, int *namelen);
int getsockopt(UDTSOCKET u, int level, UDT::SOCKOPT optname, void *optval, int *optlen);
int setsockopt(UDTSOCKET u, int level, UDT::SOCKOPT optname, const void *optval, int optlen);
int send(UDTSOCKET u, const char *buf, int len, int flags);
int recv(UDTSOCKET u, char *buf, int len, int flags);
int epoll_create();
int epoll_add_usock(int eid, UDTSOCKET u, const int *events = nullptr);
int epoll_remove_usock(int eid, UDTSOCKET u);
int epoll_wait(int eid, std::set<UDTSOCKET> *readfds, std::set<UDTSOCKET> *writefds, int64_t msTimeOut);
int epoll_release(int eid);
UDTSTATUS getsockstate(UDTSOCKET u);
/** @brief The error code of this thread's last failed call. */
int getlasterror_code();
/** @brief The text of this thread's last failed call. */
const char *getlasterror_message();

} // namespace UdtCall
