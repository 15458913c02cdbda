#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

class IcmpEchoSocketFactory;

#pragma pack(push, 1)
/** @brief The 13-byte echo request the pinger sends. */
struct ICMP_ECHO_REQUEST
{
    quint8 Type;
    quint8 Code;
    quint16 Checksum;
    quint16 Identifier;
    quint16 Sequence;
    quint32 TimeStamp;
    quint8 Data;
};
#pragma pack(pop)
static_assert(sizeof(ICMP_ECHO_REQUEST) == 13, "echo request is 13 bytes");

/** @brief The timing of one ping; tests shorten the waits. */
struct IcmpEchoPingOptions
{
    /** @brief Echo requests per ping. */
    static constexpr int kDefaultTries = 4;
    /** @brief How long each try waits for its reply. */
    static constexpr int kDefaultReceiveTimeoutMs = 1000;
    /** @brief Pause before the socket is closed. */
    static constexpr int kDefaultCloseDelayMs = 1000;

    int tries = kDefaultTries;
    int receiveTimeoutMs = kDefaultReceiveTimeoutMs;
    int closeDelayMs = kDefaultCloseDelayMs;
};

/** @brief The data byte of every echo request. */
constexpr quint8 kIcmpEchoData = 0x45;

/** @brief The identifier of this process's requests: the low 16 bits of its id. */
quint16 IcmpEchoIdentifier();

/** @brief RFC 1071 checksum of @p length bytes, as it is stored in the little-endian field. */
quint16 IcmpChecksum(const char *data, int length);

/** @brief The 13-byte request, checksum filled in last. */
QByteArray BuildIcmpEchoRequest(quint16 identifier, quint16 sequence, quint32 timeStamp);

/**
 * @brief Pings @p address (IPv4, dotted text) through @p factory: up to
 * options.tries echo requests, each waiting for its own reply. Packets that
 * are not the reply to the current try (another type, another process's
 * identifier, an old sequence, another sender) are skipped. True as soon as
 * one try is answered. Blocks its thread: never call it on the GUI thread.
 * @p cancel, when given, ends the wait early with false.
 */
bool IcmpEchoPing(const QString &address, IcmpEchoSocketFactory &factory,
                  const IcmpEchoPingOptions &options = IcmpEchoPingOptions(),
                  const std::atomic<bool> *cancel = nullptr);

/** @brief As above, over the platform's own ICMP sockets. */
bool IcmpEchoPing(const QString &address);
