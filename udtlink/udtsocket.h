#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class CUdtLinkIntf;
struct sockaddr;

/**
 * @brief The connects of one owner, from their start until libudt is done
 * with them, and the sockets it gives up.
 *
 * libudt gives a non-blocking connect kUdtConnectDeadlineMs from its start.
 * When that passes unanswered, its port's receive thread stops trying but
 * keeps the connect on the port's list, and the socket stays CONNECTING for
 * good; a close after that leaves the connect listed, libudt frees the
 * socket about a second later, and the port's receive thread then reads the
 * freed socket on every pass until it faults (the port lives on while other
 * sockets share it). A close before the deadline takes the connect off the
 * list. On the other side, libudt completes a handshake on that same thread
 * and ends the process (an exception out of a function that may not throw)
 * when the socket was closed under it.
 *
 * So every connect starts through Connect(), and a socket still connecting
 * kCloseConnectingMs after its start is closed then, whether its holder gave
 * it up or not: well inside libudt's deadline, and long after a server that
 * answers at all has completed the handshake. A connect given up earlier
 * (Release()) is kept until then, or closed as soon as it has left that
 * state; any other socket released is closed at once. A connect found still
 * connecting past libudt's deadline (its closer held up that long) is left
 * open for good, as closing it could only bring the fault on.
 *
 * The answer may still come late: libudt's collector holds the library's
 * global lock while it waits for the receive threads of the ports it removes,
 * which can stop every call into libudt, a connect's start and the completing
 * handshake included, for seconds. A connect that libudt has begun completing
 * when it is due (UdtSocket::IsCompleting()) is therefore not closed but
 * kept, released or not, until it has left the connecting state, and closed
 * then if released. What cannot be seen from outside are the few
 * microseconds in which libudt takes the answer in before it makes the
 * socket's buffers (no long wait falls there): a close may still meet those.
 *
 * On a loaded machine a thread may lose the processor for a good part of a
 * second anywhere, also between its look at the clock and the close: so the
 * clock is read for each socket again right before its close, which needs
 * nothing else of libudt by then (linger is turned off as the connect
 * starts), and a connect older than kLatestCloseMs is left open rather than
 * closed.
 */
class UdtClosingSockets
{
public:
    /** @brief libudt's own deadline of a connect, from its start. */
    static constexpr int kUdtConnectDeadlineMs = 3000;
    /** @brief A socket still connecting this long after its start is closed. */
    static constexpr int kCloseConnectingMs = 2500;
    /** @brief The longest a holder lets a connect run before it gives it up. */
    static constexpr int kLongestConnectMs = 2000;
    /**
     * @brief A connect is closed only while younger than this: the rest of
     * libudt's deadline covers the close call itself.
     */
    static constexpr int kLatestCloseMs = 2800;

    using Clock = std::chrono::steady_clock;
    /** @brief @p now is the clock (tests hold it still or move it on between reads). */
    explicit UdtClosingSockets(std::function<Clock::time_point()> now = &Clock::now) : m_now(std::move(now))
    {
    }
    /** @brief Closes at once what is given up and may still be closed (not a connect being completed). */
    ~UdtClosingSockets();
    UdtClosingSockets(const UdtClosingSockets &) = delete;
    UdtClosingSockets &operator=(const UdtClosingSockets &) = delete;

    /**
     * @brief Starts a non-blocking connect of @p socket to @p name and keeps
     * watch over it; false when libudt refuses it (the socket is left as it was).
     */
    bool Connect(int socket, const struct sockaddr *name, int namelen);
    /** @brief Closes @p socket without linger now, or keeps it for CloseDue() while it is connecting. */
    void Release(int socket);
    /**
     * @brief Closes the given-up sockets that may be closed now and the
     * connects that ran out of time; with @p wait, waits until no connect is
     * left (kCloseConnectingMs, or longer for one that libudt is completing
     * until it is done). True while any connect is watched.
     */
    bool CloseDue(bool wait);
    /** @brief True when no connect is watched and no socket is kept. */
    bool IsEmpty() const;
    /** @brief True while @p socket is a connect under way or a given-up socket not yet closed. */
    bool Holds(int socket) const;

private:
    struct Watched
    {
        Clock::time_point started; // taken before libudt's, so never later than it
        bool released = false;     // given up by its holder
    };
    /** @brief Closes @p socket when it is due; true when it needs no more watching. Lock held. */
    bool Settle(const Watched &watched, int socket);
    /** @brief Closes the connect @p socket if still in time by a fresh look at the clock, else leaves it
     * open. Lock held. */
    void CloseConnecting(const Watched &watched, int socket);
    bool Young(const Watched &watched, int ms) const
    {
        return m_now() - watched.started < std::chrono::milliseconds(ms);
    }

    const std::function<Clock::time_point()> m_now;

    mutable std::mutex m_lock;
    std::map<int, Watched> m_watched; // connects under way, and given-up sockets still connecting
    std::set<int> m_stranded;         // left open for good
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

/** @brief Turns UDT's linger off on @p socket where it is on (see CloseWithoutLinger()). */
void LingerOff(int socket);

/** @brief True when @p socket is broken, closing, closed or unknown. */
bool IsGone(int socket);

/**
 * @brief True while libudt completes the connect of @p socket: the
 * handshake's answer came in and libudt has made the socket's buffers, but
 * has not yet counted it connected. Closing it then would end the process.
 */
bool IsCompleting(int socket);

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
