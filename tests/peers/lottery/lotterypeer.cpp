#include "lotterypeer.h"

#include "lereader.h"
#include "lewriter.h"
#include "peercipher.h"

#include "ciphrel.h"

namespace {

constexpr int kIdSize = 12;
constexpr int kAuthSize = 30;
constexpr int kCheckSize = 20;

QByteArray Pad(const QByteArray &text, int width)
{
    QByteArray b = text.left(width);
    b.append(QByteArray(width - b.size(), '\0'));
    return b;
}

} // namespace

LotteryPeer::LotteryPeer(QObject *parent) : ServerPeer(9, parent) {}

QByteArray LotteryPeer::Head(quint32 command, quint8 encrypt, quint32 result, quint32 sequence)
{
    LeWriter w;
    PeerHead::Write(w, command, encrypt, result, sequence);
    return w.data();
}

QByteArray LotteryPeer::DrawRecord(quint32 lotteryId, const QByteArray &issue, const QByteArray &numbers,
                                   const QByteArray &extra)
{
    return LeWriter()
        .u32(lotteryId)
        .bytes(Pad(issue, 20))
        .bytes(Pad(numbers, 128))
        .bytes(Pad(extra, 20))
        .data();
}

QByteArray LotteryPeer::Encrypt(const QByteArray &plain) const
{
    return PeerCipher::Encrypt(m_key, plain);
}

QByteArray LotteryPeer::Decrypt(const QByteArray &cipher) const
{
    return PeerCipher::Decrypt(m_key, cipher);
}

void LotteryPeer::Answer(quint32 command, const QByteArray &plainBody, bool encrypt)
{
    const bool crypt = encrypt && !plainBody.isEmpty();
    m_peer.SendFrame(Head(command, crypt ? 1 : 0, 0, NextSequence()) +
                     (crypt ? Encrypt(plainBody) : plainBody));
}

QByteArray LotteryPeer::ListBody(const QByteArray &id, int recordSize) const
{
    LeWriter w;
    w.bytes(Pad(id, kIdSize)).u32(0).u32(quint32(m_listCount));
    for (int i = 0; i < m_listCount; ++i) {
        // Record i: its id, then bytes that name it, so each lands where it belongs.
        w.u32(quint32(1000 + i));
        w.bytes(QByteArray(recordSize - 4, char('A' + i % 26)));
    }
    return w.data();
}

void LotteryPeer::SendDrawPush(int n)
{
    LeWriter w;
    w.u32(quint32(n));
    for (int i = 0; i < n; ++i)
        w.bytes(DrawRecord(quint32(50 + i), "2026" + QByteArray::number(i), "01,02,03", "07"));
    Answer(11, w.data());
}

void LotteryPeer::SendPush5()
{
    Answer(5, QByteArray("ignored"), false);
}

void LotteryPeer::OnFrame(const QByteArray &payload)
{
    Request r;
    LeReader in(payload);
    r.Read(in);
    r.wireBody = payload.mid(kHeadSize);
    r.plainBody = r.encrypt == 1 ? Decrypt(r.wireBody) : r.wireBody;
    const QByteArray id = LeReader(r.plainBody).text(kIdSize);

    switch (r.command) {
    case 2: {
        LeReader body(r.plainBody, kIdSize + 4);
        const QByteArray auth = body.bytes(kAuthSize);
        const QByteArray check = body.bytes(kCheckSize);
        // The key from the random text and number the auth block carries.
        QByteArray randText = auth.left(kCiphrelRandSize);
        const quint16 number = LeReader(auth, kCiphrelRandSize).u16();
        QByteArray phrase = m_passPhrase.left(kCiphrelPassPhraseMax);
        phrase.append('\0');
        QByteArray madeAuth(kAuthSize, '\0');
        QByteArray key(kCiphrelKeySize, '\0');
        QByteArray madeCheck(kCheckSize, '\0');
        Mak_DesKey(phrase.data(), number, randText.data(), madeAuth.data(), key.data(), madeCheck.data());
        r.keyMatches = madeAuth == auth && madeCheck == check;
        m_key = key;
        quint32 result = 0;
        TakeRefusal(result);
        const QByteArray answer = LeWriter()
                                      .bytes(Pad(id, kIdSize)) // 0 account id
                                      .u32(result)             // 12 result
                                      .u32(0)                  // 16 not read
                                      .u32(11)                 // 20 group version
                                      .u32(22)                 // 24 list version
                                      .u32(33)                 // 28 class version
                                      .data();
        Answer(4098, answer, false);
        break;
    }
    case 80:
        if (!EchoSilent())
            Answer(4176, QByteArray());
        break;
    case 3:
        Answer(4099, ListBody(id, 36));
        break;
    case 4:
        Answer(4100, ListBody(id, 209));
        break;
    case 21:
        Answer(4117, ListBody(id, 333));
        break;
    case 6:
    case 7:
    case 8: {
        LeReader body(r.plainBody, kIdSize);
        const quint32 operation = body.u32();
        const quint32 group = body.u32();
        const QByteArray name = body.text(32);
        const QByteArray answer = LeWriter()
                                      .bytes(Pad(id, kIdSize)) // 0 account id
                                      .u32(operation)          // 12 operation
                                      .u32(group)              // 16 group id
                                      .bytes(Pad(name, 20))    // 20 group name
                                      .u32(m_groupResult)      // 40 result
                                      .data();
        Answer(4096 + r.command, answer);
        break;
    }
    case 9: // follow or leave lotteries: the followed list as it now stands
        Answer(4105, ListBody(id, 209));
        break;
    case 10: // lottery-class version
        Answer(4106, LeWriter().bytes(Pad(id, kIdSize)).u32(0).u32(33).data());
        break;
    case 12: { // draw numbers: one draw record for each lottery asked for
        LeReader body(r.plainBody, kIdSize);
        const quint32 n = body.u32();
        QList<quint32> lotteries;
        for (quint32 i = 0; i < n && i < 64; ++i) {
            const quint32 lottery = body.u32();
            if (!body.ok())
                break;
            lotteries << lottery;
        }
        LeWriter w;
        w.bytes(Pad(id, kIdSize)).u32(quint32(lotteries.size()));
        for (int i = 0; i < lotteries.size(); ++i)
            w.bytes(DrawRecord(lotteries.at(i), "2026" + QByteArray::number(i), "01,02,03", "07"));
        Answer(4108, w.data());
        break;
    }
    case 13: { // omitted numbers of one lottery: two entries
        LeReader body(r.plainBody, kIdSize);
        const quint32 lottery = body.u32();
        Answer(4109, LeWriter()
                         .bytes(Pad(id, kIdSize))   // 0 account id
                         .u32(0)                    // 12 result
                         .u32(lottery)              // 16 lottery id
                         .bytes(Pad("2026001", 20)) // 20
                         .bytes(Pad("01,02", 128))  // 40
                         .bytes(Pad("3,4", 40))     // 168
                         .u32(2)                    // 208 entries
                         .u8(1)
                         .u8(2)
                         .u32(30)
                         .u8(3)
                         .u8(4)
                         .u32(40)
                         .data());
        break;
    }
    case 16: { // delete a followed lottery
        LeReader body(r.plainBody, kIdSize);
        Answer(4112, LeWriter().bytes(Pad(id, kIdSize)).u32(0).u32(body.u32()).data());
        break;
    }
    case 18: { // move a lottery: the two ids in the order of the request
        LeReader body(r.plainBody, kIdSize);
        const quint32 first = body.u32();
        const quint32 second = body.u32();
        Answer(4114, LeWriter().bytes(Pad(id, kIdSize)).u32(0).u32(first).u32(second).data());
        break;
    }
    case 19: { // play explanation: one lottery-class record
        LeReader body(r.plainBody, kIdSize);
        const quint32 lottery = body.u32();
        Answer(4115, LeWriter()
                         .bytes(Pad(id, kIdSize))        // 0 account id
                         .u32(0)                         // 12 result
                         .u32(lottery)                   // 16 record: lottery id
                         .u32(1)                         // 20 type
                         .u8(1)                          // 24 video flag
                         .u32(99)                        // 25 hot value
                         .bytes(Pad("lottery", 32))      // 29 name
                         .bytes(Pad("key", 32))          // 61 query key
                         .bytes(Pad("how to play", 256)) // 93 explanation
                         .data());
        break;
    }
    default:
        break;
    }
    m_requests.append(r);
    Received(r.command);
}
