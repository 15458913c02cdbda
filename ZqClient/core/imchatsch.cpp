#include "imchatsch.h"

#include <QDebug>

#include <utility>

IMChatSch *g_IMChatSch = nullptr;

bool IMChatSch::IsKnownLink(unsigned link)
{
    switch (link) {
    case MSG_LINK_AUTH:
    case MSG_LINK_CMD:
    case MSG_LINK_CMD_ALT:
    case MSG_LINK_FILE:
    case MSG_LINK_CHATROOM:
    case MSG_LINK_LOTTERY:
    case MSG_LINK_ADVERT:
        return true;
    default:
        return false;
    }
}

void IMChatSch::MsgDataEnterHander(unsigned link, QByteArray message)
{
    if (!IsKnownLink(link)) {
        qDebug().noquote() << QStringLiteral("ERR 该消息发送需要的模块编号不存在 ModuleId=[%1]").arg(link);
        return;
    }
    if (m_sendSink)
        m_sendSink(link, message);
}

void IMChatSch::SetSendSink(SendSink sink)
{
    m_sendSink = std::move(sink);
}
