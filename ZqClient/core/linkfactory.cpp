#include "linkfactory.h"

#include "Drovek/drovek.h"
#include "Olvane/olvane.h"
#include "Pindrel/pindrel.h"
#include "Quillet/quillet.h"
#include "Sarnow/sarnow.h"

#include <QDebug>
#include <QObject>

namespace {

QObject *NotBuilt(const char *library)
{
    qWarning().noquote()
        << QStringLiteral("Link library %1 is not part of this build").arg(QLatin1String(library));
    return nullptr;
}

// The shared frame of a TCP link, reached through the concrete class so
// that the cast never depends on which copy of the frame's type data a
// library carries.
TcpLinkBase *AsTcpLink(QObject *link)
{
    if (auto *quillet = qobject_cast<Quillet *>(link))
        return quillet;
    if (auto *drovek = qobject_cast<Drovek *>(link))
        return drovek;
    if (auto *pindrel = qobject_cast<Pindrel *>(link))
        return pindrel;
    if (auto *sarnow = qobject_cast<Sarnow *>(link))
        return sarnow;
    return nullptr;
}

} // namespace

QObject *LinkFactory::CreateAuthLink()
{
    return new Drovek();
}

QObject *LinkFactory::CreateCmdLink()
{
    return new Quillet();
}

QObject *LinkFactory::CreateFileLink()
{
    return NotBuilt("Parvane");
}

QObject *LinkFactory::CreateChatRoomLink()
{
    return new Olvane();
}

QObject *LinkFactory::CreateLotteryLink()
{
    return new Pindrel();
}

QObject *LinkFactory::CreateAdvertLink()
{
    return new Sarnow();
}

void LinkFactory::SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback)
{
    if (TcpLinkBase *tcp = AsTcpLink(link))
        tcp->SetCallBack(context, callback);
}

void LinkFactory::SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback)
{
    if (auto *olvane = qobject_cast<Olvane *>(link))
        olvane->SetCallBack(context, callback);
}

void LinkFactory::ConnectTcp(QObject *link)
{
    if (TcpLinkBase *tcp = AsTcpLink(link))
        tcp->ConnectTcp();
}

void LinkFactory::InitFileLink(QObject *link, const QString &path)
{
    Q_UNUSED(link)
    Q_UNUSED(path)
}

void LinkFactory::GetServerUDTAddrAndPort(QObject *link, quint32 &address, quint16 &port)
{
    Q_UNUSED(link)
    address = 0;
    port = 0;
}

void LinkFactory::SetP2PSeverIPAndPort(QObject *link, const QString &ip, int port)
{
    Q_UNUSED(link)
    Q_UNUSED(ip)
    Q_UNUSED(port)
}

QString LinkFactory::GetLocalIp(QObject *link)
{
    auto *quillet = qobject_cast<Quillet *>(link);
    return quillet ? quillet->GetLocalIp() : QString();
}
