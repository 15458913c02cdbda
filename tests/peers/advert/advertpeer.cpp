/*
 * Plays the server side of the advert protocol for tests. An incoming frame is parsed into a
 * Request, stored, and answered according to its command. Answers are built in two steps: a body
 * builder lays out the fields, then Payload puts the head and total length in front. Versions,
 * push content, refusals and silence are set beforehand and only read when a frame arrives.
 */
#include "advertpeer.h"

#include "lereader.h"
#include "lewriter.h"

AdvertPeer::AdvertPeer(QObject *parent) : ServerPeer(3, parent) {}

QByteArray AdvertPeer::Payload(quint32 command, quint32 result, quint32 sequence, const QByteArray &body,
                               quint8 enterprise)
{
    LeWriter w;
    PeerHead::Write(w, command, 0, result, sequence, enterprise);
    // The length covers head and body together, not the body alone.
    w.u32(quint32(kHeadSize + body.size())); // 18 total length
    w.bytes(body);
    return w.data();
}

QByteArray AdvertPeer::ConnectAnswerBody(quint32 result, const QByteArray &id,
                                         const QList<QPair<quint32, quint32>> &entries)
{
    LeWriter w;
    w.u32(result);                                        // 0 result
    // The id fills exactly 12 bytes: longer ones are cut, and a 5-byte id gets 7 zeros.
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
    // The common head must be read first, as the length field follows it.
    r.Read(in);
    r.totalLength = in.u32();
    r.body = payload.mid(kHeadSize);
    r.payloadSize = payload.size();
    return r;
}

void AdvertPeer::OnFrame(const QByteArray &payload)
{
    const Request r = Parse(payload);
    m_requests.append(r);
    const QByteArray id = LeReader(r.body).text(12);
    switch (r.command) {
    case 1: {
        quint32 refused = 0;
        if (TakeRefusal(refused))
            m_peer.SendFrame(Payload(4097, 0, NextSequence(), ConnectAnswerBody(refused, id, {})));
        else
            m_peer.SendFrame(Payload(4097, 0, NextSequence(), ConnectAnswerBody(0, id, m_versions)));
        break;
    }
    case 3: {
        // The kind comes right after the 12-byte id.
        const quint32 kind = LeReader(r.body, 12).u32();
        m_peer.SendFrame(Payload(4356, 0, NextSequence(), PushBody(id, 7, kind, m_pushContent)));
        break;
    }
    case 5:
        // When silenced, no reply goes out and no sequence number is used, but the request is
        // still recorded.
        if (!EchoSilent())
            m_peer.SendFrame(Payload(4101, 0, NextSequence(), QByteArray()));
        break;
    default:
        break;
    }
    // Runs for unknown commands too, and after any answer was handed to the connection.
    Received(r.command);
}
