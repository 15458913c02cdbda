#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class CUdtLinkIntf;

/**
 * @brief Sockets given up while libudt may still be completing their connect.
 *
 * libudt completes a handshake on its own receive thread and ends the process
 * (an exception out of a function that may not throw) when the socket was
 * closed under it. It gives a connect 3 s, which its thread notices only on
 * its next pass (a port may sleep a second between packets), and it shows
 * nothing of it: the socket stays CONNECTING. A socket given up while
 * connecting is therefore closed once it has left that state, or once
 * kConnectOverMs have passed since it was given up; any other is closed at
 * once. (Such a socket must not wait in a UDT epoll set either: libudt
 * crashes when the deadline of a connect in one passes.)
 */
class UdtClosingSockets
{
public:
    /** @brief libudt's connect deadline, the pass that notices it, and a margin. */
    static constexpr int kConnectOverMs = 5000;

    UdtClosingSockets() = default;
    /** @brief Closes what is still kept, at once. */
    ~UdtClosingSockets();
    UdtClosingSockets(const UdtClosingSockets &) = delete;
    UdtClosingSockets &operator=(const UdtClosingSockets &) = delete;

    /** @brief Closes @p socket without linger now, or keeps it for CloseDue() while it is connecting. */
    void Release(int socket);
    /**
     * @brief Closes the kept sockets that may be closed now; with @p wait,
     * waits for all of them (at most kConnectOverMs). True while some are kept.
     */
    bool CloseDue(bool wait);
    bool IsEmpty() const;

private:
    using Clock = std::chrono::steady_clock;
    mutable std::mutex m_lock;
    std::map<int, Clock::time_point> m_kept; // socket, when libudt is surely done with it
};

/** @brief What the room pumps and the file endpoint do alike with one UDT socket. */
namespace UdtSocket {

/**
 * @brief Closes @p socket at once. UDT's default linger keeps close() waiting
 * for a peer that may be gone; links are made with it off, and it is set only
 * when still on, since setting an option waits for a receive under way on the
 * socket while close() ends that receive.
 */
void CloseWithoutLinger(int socket);

/** @brief True when @p socket is broken, closing, closed or unknown. */
bool IsGone(int socket);

/**
 * @brief The socket of the only link @p links holds up, or UDT::INVALID_SOCK
 * with none, several or no manager. The first time a socket is handed out
 * (remembered in @p waitSocket) it is made blocking with a receive time-out
 * of @p timeoutMs, so that the caller's thread waits on that socket alone
 * (UDT's epoll wait looks at its sets every 10 ms) and a round still ends
 * once the data stops.
 */
int SingleLinkForWaiting(CUdtLinkIntf *links, int *waitSocket, int timeoutMs);

enum class ReadResult
{
    Data,
    Nothing,
    Gone
};

/**
 * @brief Reads what @p socket holds into @p buffer, handing each piece to
 * @p handle; on a blocking socket the first receive waits up to its time-out,
 * the rest only take what is there. Gone when the socket closed or broke.
 */
ReadResult ReadAvailable(int socket, std::vector<char> &buffer,
                         const std::function<void(const char *data, int size)> &handle);

/**
 * @brief One round of a room pump's receive thread. With one link up (the
 * usual case) it waits on that socket alone (SingleLinkForWaiting): UDT's
 * epoll wait is woken by every event of the library and polls every 10 ms
 * besides, which costs every UDT link of the process throughput and keeps an
 * idle process awake, while a receive on one socket wakes only for its data.
 * With none or several it waits on @p epoll. Both waits are bounded by
 * @p timeoutMs: a pump runs these rounds only after data packets arrived
 * (UdtArrivalWaiter) and sleeps otherwise, and the bound lets it see that the
 * packets stopped. @p read reads one socket and is true when data came; the
 * result is true when any came.
 */
bool ReceiveRound(CUdtLinkIntf *links, int *waitSocket, int epoll, int timeoutMs,
                  const std::function<bool(int socket)> &read);

} // namespace UdtSocket
