#pragma once

#include <QtGlobal>

/**
 * @brief Binds the fresh UDT socket @p udtSocket to a UDP socket of our own,
 * bound to @p address (network order, 0 for any) and @p port (0: the system
 * chooses), and lets UDT's receive thread for that port sleep
 * kUdtPortWaitMs between packets instead of about 10 ms.
 *
 * UDT runs one receive thread per local port. That thread reads the port's
 * UDP socket with the receive time-out libudt gives it (100 microseconds,
 * which the kernel rounds up to one tick) and, each time it wakes, drives the
 * timers of the port's UDT sockets; but it looks at the timers of a socket
 * only once 100 ms have passed since it last did. A time-out a little over
 * those 100 ms therefore keeps every timer (keep-alive, ACK, NAK,
 * retransmission, broken-link detection, connect retries) on the beat it had,
 * while the thread stops waking a hundred times a second for nothing. Packets
 * still wake it at once.
 *
 * Other UDT sockets that bind the same port with address reuse (and the same
 * segment size) share the thread. Returns false, with @p udtSocket unbound,
 * when the port cannot be had. @p udpSocket, when given, receives the UDP
 * socket (owned by libudt, valid while a UDT socket holds the port).
 */
bool BindUdtToOwnPort(int udtSocket, quint32 address, quint16 port, int *udpSocket = nullptr);

/**
 * @brief Sets the receive time-out of a port bound by BindUdtToOwnPort():
 * kUdtPortWaitMs when @p idle, else libudt's own (one kernel tick), for an
 * owner that wants libudt's timing unchanged while data moves.
 */
void SetUdtPortIdle(int udpSocket, bool idle);

/**
 * @brief Sets the receive time-out of a port bound by BindUdtToOwnPort() to
 * kUdtPortSleepMs, for the time its owner's receive thread sleeps because no
 * data packet arrived for a while (UdtArrivalWaiter). Then only keep-alives
 * and the broken-link check need the port's timers, and both run on a
 * period of a second or more; the peer's keep-alives wake the thread anyway.
 * The first data packet that arrives sets kUdtPortWaitMs again before libudt
 * acknowledges it, so data is still made readable on the usual beat.
 */
void SetUdtPortAsleep(int udpSocket);

/** @brief Receive time-out of the UDP socket under a UDT port bound by BindUdtToOwnPort(). */
constexpr int kUdtPortWaitMs = 110;
/** @brief The same while the owner's receive thread sleeps (SetUdtPortAsleep()). */
constexpr int kUdtPortSleepMs = 1000;
