#include "advertpeer.h"

#include "lereader.h"
#include "lewriter.h"

AdvertPeer::AdvertPeer(QObject *parent) : QObject(parent)
{
    m_peer.SetFrameHandler([this](LoopbackPeer &, const QByteArray &payload) { OnFrame(payload); });
}

QByteArray AdvertPeer::Payload(quint32 command, quint32 result, quint32 sequence, const QByteArray &body,
                               quint8 enterprise)
{
    return LeWriter()
        .u8(enterprise)                        // 0 enterprise id
        .u32(command)                          // 1 command
        .u32(1)                                // 5 version
        .u8(0)                                 // 9 encrypt flag
        .u32(result)                           // 10 result
        .u32(sequence)                         // 14 sequence
        .u32(quint32(kHeadSize + body.size())) // 18 total length
        .bytes(body)
        .data();
}

QByteArray AdvertPeer::ConnectAnswerBody(quint32 result, const QByteArray &id,
                                         const QList<QPair<quint32, quint32>> &entries)
{
    LeWriter w;
    w.u32(result);                                        // 0 result
    w.bytes(id.left(12)).zeros(12 - qMin(12, id.size())); // 4 account id
    w.u32(quint32(entries.size()));                       // 16 n
    for (const auto &e : entries)
        w.u32(e.first).u32(e.second); // 20 kind, version
    return w.data();
}

QByteArray AdvertPeer::PushBody(const QByteArray &id, quint32 version, quint32 kind,
                                const QByteArray &content)
{
    LeWriter w;
    w.u32(0x5A5A5A5Au);                                   // 0 not carried to the client
    w.bytes(id.left(12)).zeros(12 - qMin(12, id.size())); // 4 account id
    w.u32(version);                                       // 16 version
    w.u32(kind);                                          // 20 kind
    w.bytes(content).u8(0);                               // 24 zero-terminated content
    return w.data();
}

AdvertPeer::Request AdvertPeer::Parse(const QByteArray &payload)
{
    Request r;
    LeReader in(payload);
    r.enterprise = in.u8();
    r.command = in.u32();
    r.version = in.u32();
    r.encrypt = in.u8();
    r.result = in.u32();
    r.sequence = in.u32();
    r.totalLength = in.u32();
    r.body = payload.mid(kHeadSize);
    r.payloadSize = payload.size();
    return r;
}

int AdvertPeer::CountOf(quint32 command) const
{
    int n = 0;
    for (const Request &r : m_requests)
        n += r.command == command ? 1 : 0;
    return n;
}

void AdvertPeer::OnFrame(const QByteArray &payload)
{
    const Request r = Parse(payload);
    m_requests.append(r);
    const QByteArray id = LeReader(r.body).text(12);
    switch (r.command) {
    case 1:
        if (m_refusals > 0) {
            --m_refusals;
            m_peer.SendFrame(Payload(4097, 0, ++m_sequence, ConnectAnswerBody(m_refuseResult, id, {})));
        } else {
            m_peer.SendFrame(Payload(4097, 0, ++m_sequence, ConnectAnswerBody(0, id, m_versions)));
        }
        break;
    case 3: {
        const quint32 kind = LeReader(r.body, 12).u32();
        m_peer.SendFrame(Payload(4356, 0, ++m_sequence, PushBody(id, 7, kind, m_pushContent)));
        break;
    }
    case 5:
        if (!m_echoSilent)
            m_peer.SendFrame(Payload(4101, 0, ++m_sequence, QByteArray()));
        break;
    default:
        break;
    }
    emit requestReceived(r.command);
}
