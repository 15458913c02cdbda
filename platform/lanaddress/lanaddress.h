#pragma once

#include <QString>
#include <QtGlobal>

/** @brief One adapter's IPv4 values, each in network byte order (as inet_addr gives them). */
struct LanAdapterInfo
{
    quint32 address = 0;
    quint32 mask = 0;
    quint32 gateway = 0;
    /** @brief (address AND mask) OR NOT mask. */
    quint32 Broadcast() const { return (address & mask) | ~mask; }
    bool IsValid() const { return address != 0; }
};

/** @brief Where the LAN address of this machine comes from. */
class ILanAddressSource
{
public:
    virtual ~ILanAddressSource() = default;
    /** @brief The adapter the peer-to-peer path binds to; invalid when there is none. */
    virtual LanAdapterInfo FirstLanAdapter() const = 0;
};

/**
 * @brief The machine's own adapters: the interface with the default route
 * when it is up, IPv4 and not loopback, else the first interface that is.
 */
class LinuxLanAddressSource : public ILanAddressSource
{
public:
    LanAdapterInfo FirstLanAdapter() const override;

    /**
     * @brief The interface name and gateway (network order) of the default
     * route in a /proc/net/route text; empty name when there is none.
     */
    static QString DefaultRouteInterface(const QByteArray &routeTable, quint32 *gateway = nullptr);
};

/** @brief A fixed adapter, for tests (127.0.0.1 on loopback). */
class FixedLanAddressSource : public ILanAddressSource
{
public:
    explicit FixedLanAddressSource(const LanAdapterInfo &info) : m_info(info) {}
    /** @brief 127.0.0.1/8 with no gateway. */
    static LanAdapterInfo Loopback();
    LanAdapterInfo FirstLanAdapter() const override { return m_info; }

private:
    LanAdapterInfo m_info;
};
