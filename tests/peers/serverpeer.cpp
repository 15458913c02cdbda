#include "serverpeer.h"

#include "lereader.h"
#include "lewriter.h"

void PeerHead::Read(LeReader &in)
{
    enterprise = in.u8();
    command = in.u32();
    version = in.u32();
    encrypt = in.u8();
    result = in.u32();
    sequence = in.u32();
}

void PeerHead::Write(LeWriter &out, quint32 command, quint8 encrypt, quint32 result, quint32 sequence,
                     quint8 enterprise)
{
    out.u8(enterprise)  // 0 enterprise id
        .u32(command)   // 1 command
        .u32(1)         // 5 version
        .u8(encrypt)    // 9 encrypt flag
        .u32(result)    // 10 result
        .u32(sequence); // 14 sequence
}

ServerPeer::ServerPeer(quint32 defaultRefuseResult, QObject *parent)
    : QObject(parent), m_defaultRefuseResult(defaultRefuseResult)
{
    m_peer.SetFrameHandler([this](LoopbackPeer &, const QByteArray &payload) { OnFrame(payload); });
}

bool ServerPeer::TakeRefusal(quint32 &result)
{
    if (m_refusals <= 0)
        return false;
    --m_refusals;
    result = m_refuseResult;
    return true;
}

void ServerPeer::Received(quint32 command)
{
    m_commands.append(command);
    emit requestReceived(command);
}
