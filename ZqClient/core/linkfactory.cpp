#include "linkfactory.h"

#include "Drovek/drovek.h"
#include "Olvane/olvane.h"
#include "Parvane/parvane.h"
#include "Pindrel/pindrel.h"
#include "Quillet/quillet.h"
#include "Sarnow/sarnow.h"

#include <QDebug>
#include <QObject>

namespace {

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
    return new Parvane();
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
    else if (auto *parvane = qobject_cast<Parvane *>(link))
        parvane->SetCallBack(context, callback);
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
    if (auto *parvane = qobject_cast<Parvane *>(link))
        parvane->Init(path);
}

void LinkFactory::GetServerUDTAddrAndPort(QObject *link, quint32 &address, quint16 &port)
{
    address = 0;
    port = 0;
    if (auto *parvane = qobject_cast<Parvane *>(link))
        parvane->GetServerUDTAddrAndPort(address, port);
}

void LinkFactory::SetP2PSeverIPAndPort(QObject *link, const QString &ip, int port)
{
    if (auto *parvane = qobject_cast<Parvane *>(link))
        parvane->SetP2PSeverIPAndPort(ip, port);
}

QString LinkFactory::GetLocalIp(QObject *link)
{
    auto *quillet = qobject_cast<Quillet *>(link);
    return quillet ? quillet->GetLocalIp() : QString();
}
