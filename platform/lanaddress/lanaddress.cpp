#include "lanaddress.h"

#include <QFile>
#include <QList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

QString LinuxLanAddressSource::DefaultRouteInterface(const QByteArray &routeTable, quint32 *gateway)
{
    // Columns: Iface Destination Gateway Flags ...; numbers are hexadecimal
    // renderings of the values as they lie in memory (network order).
    const QList<QByteArray> lines = routeTable.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cols = lines.at(i).simplified().split(' ');
        if (cols.size() < 4)
            continue;
        bool okDest = false, okGw = false, okFlags = false;
        const quint32 dest = cols.at(1).toUInt(&okDest, 16);
        const quint32 gw = cols.at(2).toUInt(&okGw, 16);
        const quint32 flags = cols.at(3).toUInt(&okFlags, 16);
        if (okDest && okGw && okFlags && dest == 0 && (flags & 0x1) != 0) { // RTF_UP
            if (gateway)
                *gateway = gw;
            return QString::fromLatin1(cols.at(0));
        }
    }
    return QString();
}

LanAdapterInfo LinuxLanAddressSource::FirstLanAdapter() const
{
    QByteArray routes;
    QFile routeFile(QStringLiteral("/proc/net/route"));
    if (routeFile.open(QIODevice::ReadOnly))
        routes = routeFile.read(64 * 1024);
    quint32 gateway = 0;
    const QString routeIface = DefaultRouteInterface(routes, &gateway);

    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return LanAdapterInfo();
    LanAdapterInfo first;
    LanAdapterInfo routed;
    for (ifaddrs *it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
            continue;
        if ((it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        LanAdapterInfo info;
        info.address = reinterpret_cast<const sockaddr_in *>(it->ifa_addr)->sin_addr.s_addr;
        if (it->ifa_netmask != nullptr)
            info.mask = reinterpret_cast<const sockaddr_in *>(it->ifa_netmask)->sin_addr.s_addr;
        const bool isRouted = !routeIface.isEmpty() && routeIface == QString::fromLocal8Bit(it->ifa_name);
        if (isRouted && !routed.IsValid()) {
            info.gateway = gateway;
            routed = info;
        }
        if (!first.IsValid())
            first = info;
    }
    freeifaddrs(list);
    return routed.IsValid() ? routed : first;
}

LanAdapterInfo FixedLanAddressSource::Loopback()
{
    LanAdapterInfo info;
    info.address = htonl(INADDR_LOOPBACK);
    info.mask = htonl(0xFF000000u);
    return info;
}
