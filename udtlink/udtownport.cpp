/*
 * Opens and binds a UDP socket itself and hands it to libudt, so the descriptor stays known and
 * its receive time-out can be changed later. Binding must succeed first; the two setters then
 * switch that time-out through one shared helper. Nothing is remembered here: the caller keeps the
 * descriptor.
 */
#include "udtownport.h"
#include "udtcall.h"

#include <QDebug>

#include <udt/udt.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace {

void SetPortWait(int udpSocket, int seconds, int microseconds)
{
    if (udpSocket < 0)
        return;
    timeval wait;
    wait.tv_sec = seconds;
    wait.tv_usec = microseconds;
    if (::setsockopt(udpSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0)
        qWarning() << "UDT port receive time-out not changed:" << std::strerror(errno);
}

} // namespace

void SetUdtPortIdle(int udpSocket, bool idle)
{
    // The remainder keeps tv_usec below one million: 110 ms becomes 0 s and 110000 us.
    if (idle)
        SetPortWait(udpSocket, kUdtPortWaitMs / 1000, (kUdtPortWaitMs % 1000) * 1000);
    else
        SetPortWait(udpSocket, 0, 100); // libudt's value
}

void SetUdtPortAsleep(int udpSocket)
{
    SetPortWait(udpSocket, kUdtPortSleepMs / 1000, (kUdtPortSleepMs % 1000) * 1000);
}

bool BindUdtToOwnPort(int udtSocket, quint32 address, quint16 port, int *udpSocket)
{
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udp < 0) {
        qWarning() << "UDP socket for a UDT port cannot be made:" << std::strerror(errno);
        return false;
    }
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    // Stored unconverted, while the host-order port goes through htons.
    addr.sin_addr.s_addr = address;
    addr.sin_port = htons(port);
    if (::bind(udp, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(udp);
        return false;
    }
    // Until this succeeds the descriptor is still ours, so both failure paths close it.
    if (UdtCall::bind2(udtSocket, udp) == UDT::ERROR) {
        qWarning() << "UDT cannot take its UDP socket:" << UdtCall::getlasterror_message();
        ::close(udp);
        return false;
    }
    // From here on libudt owns the UDP socket (it closes it with the port).
    // Its own receive time-out was set by bind2, so ours is set after it.
    SetUdtPortIdle(udp, true);
    // Written on success only; after a failure the caller's variable keeps its old value.
    if (udpSocket)
        *udpSocket = udp;
    return true;
}
