#pragma once

#include "ilinkfactory.h"

/**
 * @brief The link factory of the program: makes the objects of the link
 * libraries that the client is built with. A kind whose library is not part
 * of the build yields null with a log line, and the scheduler runs without
 * that link.
 */
class LinkFactory : public ILinkFactory
{
public:
    QObject *CreateAuthLink() override;
    QObject *CreateCmdLink() override;
    QObject *CreateFileLink() override;
    QObject *CreateChatRoomLink() override;
    QObject *CreateLotteryLink() override;
    QObject *CreateAdvertLink() override;

    void SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback) override;
    void SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback) override;
    void ConnectTcp(QObject *link) override;
    void InitFileLink(QObject *link, const QString &path) override;
    void GetServerUDTAddrAndPort(QObject *link, quint32 &address, quint16 &port) override;
    void SetP2PSeverIPAndPort(QObject *link, const QString &ip, int port) override;
    QString GetLocalIp(QObject *link) override;
};
