#include "linkfactory.h"

#include "Olvane/olvane.h"

#include <QDebug>
#include <QObject>

namespace {

QObject *NotBuilt(const char *library)
{
    qWarning().noquote() << QStringLiteral("Link library %1 is not part of this build").arg(QLatin1String(library));
    return nullptr;
}

} // namespace

QObject *LinkFactory::CreateAuthLink()
{
    return NotBuilt("Drovek");
}

QObject *LinkFactory::CreateCmdLink()
{
    return NotBuilt("Quillet");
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
    return NotBuilt("Pindrel");
}

QObject *LinkFactory::CreateAdvertLink()
{
    return NotBuilt("Sarnow");
}

void LinkFactory::SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback)
{
    Q_UNUSED(link)
    Q_UNUSED(context)
    Q_UNUSED(callback)
}

void LinkFactory::SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback)
{
    if (auto *olvane = qobject_cast<Olvane *>(link))
        olvane->SetCallBack(context, callback);
}

void LinkFactory::ConnectTcp(QObject *link)
{
    Q_UNUSED(link)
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
    Q_UNUSED(link)
    return QString();
}
