/*
 * Plays the room-list server for a client link: a frame with a whole head is split into head and
 * body, deciphered if flagged, recorded, signalled and then answered according to its command. The
 * connect request sets the key, which serves for later bodies until another connect replaces it.
 * Answers to the list and Flash requests come from stored state that the setters fill and accepted
 * change requests alter, so a later query shows the effect of an earlier change.
 */
#include "tarnelpeer.h"

#include "lereader.h"
#include "lewriter.h"
#include "peercipher.h"
#include "pbwire.h"

#include "ciphrel.h"

#include <QCryptographicHash>

namespace {
constexpr int kHeadSize = 23;

QByteArray HashOf(QCryptographicHash::Algorithm algorithm, const QByteArray &data)
{
    return QCryptographicHash::hash(data, algorithm);
}
} // namespace

TarnelPeer::TarnelPeer(const QByteArray &passPhrase, QObject *parent)
    : QObject(parent), m_passPhrase(passPhrase)
{
    m_link.SetFrameHandler([this](LoopbackPeer &, const QByteArray &payload) { OnFrame(payload); });
}

QList<TarnelPeer::Request> TarnelPeer::RequestsOf(quint32 command) const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.command == command)
            out << r;
    return out;
}

QByteArray TarnelPeer::Head(quint32 command, quint8 encryptFlag, quint32 sequence, quint32 bodyLength,
                            quint32 total, quint8 lead)
{
    // The fields add up to kHeadSize (1+1+4+1+4+4+4+4 = 23). OnFrame reads them in this same
    // order, so the two must change together. The caller supplies both lengths; nothing is
    // measured here.
    return LeWriter()
        .u8(lead)        // 0 lead byte
        .u8(1)           // 1 business
        .u32(command)    // 2 command
        .u8(encryptFlag) // 6 encrypt flag
        .u32(0)          // 7 client type
        .u32(sequence)   // 11 sequence
        .u32(bodyLength) // 15 plain body length
        .u32(total)      // 19 head + body bytes sent
        .data();
}

QByteArray TarnelPeer::Encrypt(const QByteArray &plain) const
{
    return PeerCipher::Encrypt(m_key, plain);
}

QByteArray TarnelPeer::Decrypt(const QByteArray &cipher) const
{
    return PeerCipher::Decrypt(m_key, cipher);
}

// The head carries the plain length while the total counts what travels: a 10-byte body enciphered
// with a 16-byte key goes out as 16 bytes, with body length 10 and total 39, so the receiver can
// cut the padding. An empty body goes out with flag 0.
QByteArray TarnelPeer::Answer(quint32 command, quint32 sequence, const QByteArray &body) const
{
    const bool encrypt = m_encryptAnswers && !body.isEmpty();
    const QByteArray wire = encrypt ? Encrypt(body) : body;
    return Head(command, encrypt ? 1 : 0, sequence, quint32(body.size()), quint32(kHeadSize + wire.size())) +
           wire;
}

QByteArray TarnelPeer::ListBody(quint32 command)
{
    // A result word and one entry naming the answer: enough for the link,
    // which passes list bodies on unread.
    return PbWriter().varint(1, 0).bytes(3, QByteArray("list-") + QByteArray::number(command)).data();
}

QByteArray TarnelPeer::PlanEntryBytes(const PlanEntry &entry)
{
    return PbWriter()
        .varint(1, entry.planId)
        .bytes(2, entry.planName)
        .varint(3, entry.pictureId)
        .bytes(4, entry.pictureMd5)
        .bytes(5, entry.planUrl)
        .varint(6, entry.type)
        .data();
}

QByteArray TarnelPeer::RecommendListBody(quint32 result, quint32 roomId, const QByteArray &zqid,
                                         quint32 total, quint32 sent, const QList<PlanEntry> &entries)
{
    PbWriter body;
    body.varint(1, result).varint(2, roomId).bytes(3, zqid).varint(4, total).varint(5, sent);
    for (const PlanEntry &entry : entries)
        body.bytes(6, PlanEntryBytes(entry));
    return body.data();
}

// Each page states how many entries went before it: 5 entries at page size 2 make three pages with
// sent 0, 2 and 4, each claiming total 5 when totalDelta is 0. The loop tests at its end, so an
// empty list still yields one page and the request gets an answer.
QList<QByteArray> TarnelPeer::RecommendPages(const RecommendLists &lists, const QList<PlanEntry> &entries,
                                             const QByteArray &zqid)
{
    QList<QByteArray> pages;
    const int size = lists.pageSize > 0 ? lists.pageSize : qMax(1, entries.size());
    const quint32 total = quint32(qint64(entries.size()) + lists.totalDelta);
    int sent = 0;
    do {
        const QList<PlanEntry> page = entries.mid(sent, size);
        QByteArray body = RecommendListBody(lists.result, lists.roomId, zqid, total, quint32(sent), page);
        if (lists.brokenBody)
            body = QByteArray("\x0a\xff\xff", 3); // a length that runs past the end
        pages << body;
        sent += page.size();
    } while (sent < entries.size());
    return pages;
}

// Entries apply in order, so removing an id and then adding it in one list moves it to the end
// with its new data. An absent field 7 reads as 0 and therefore counts as an addition.
void TarnelPeer::ApplyVipChanges(const QList<QByteArray> &entries)
{
    for (const QByteArray &bytes : entries) {
        const PbReader plan(bytes);
        const quint32 id = quint32(plan.number(1));
        if (plan.number(7) == 1) {
            // Walks backwards because removeAt shifts the entries behind the removed one.
            for (int i = m_lists.vip.size() - 1; i >= 0; --i)
                if (m_lists.vip.at(i).planId == id)
                    m_lists.vip.removeAt(i);
            continue;
        }
        bool known = false;
        for (const PlanEntry &entry : qAsConst(m_lists.vip))
            known = known || entry.planId == id;
        // An id already listed keeps its old data; a repeated addition has no effect.
        if (!known)
            m_lists.vip << PlanEntry{id,           plan.text(2), quint32(plan.number(3)),
                                     plan.text(4), plan.text(5), quint32(plan.number(6))};
    }
}

void TarnelPeer::MakeKey(const QByteArray &authBlock, const QByteArray &checkBlock)
{
    // auth block = rand(7) number(2) SHA-256(phrase||rand)[0..21); check block = SHA-1(key).
    const QByteArray rand = authBlock.mid(0, 7);
    const QByteArray number = authBlock.mid(7, 2);
    // The phrase ends after 16 bytes or at its first zero byte, whichever comes first.
    QByteArray phrase = m_passPhrase.left(16);
    const int zero = phrase.indexOf('\0');
    if (zero >= 0)
        phrase.truncate(zero);
    // The key is set even when the blocks fail the checks below; m_keyValid only records the
    // outcome, and the connect is answered either way.
    m_key = HashOf(QCryptographicHash::Sha256, phrase + number + rand).left(16);
    m_keyValid = authBlock.size() == 30 && checkBlock.size() == 20 &&
                 authBlock.mid(9, 21) == HashOf(QCryptographicHash::Sha256, phrase + rand).left(21) &&
                 checkBlock == HashOf(QCryptographicHash::Sha1, m_key);
}

void TarnelPeer::OnFrame(const QByteArray &payload)
{
    LeReader in(payload);
    Request r;
    r.lead = in.u8();
    r.business = in.u8();
    r.command = in.u32();
    r.encryptFlag = in.u8();
    r.clientType = in.u32();
    r.sequence = in.u32();
    r.bodyLength = in.u32();
    r.total = in.u32();
    r.frameSize = payload.size();
    if (!in.ok())
        return;
    r.wireBody = payload.mid(kHeadSize);
    // Deciphered blocks still hold their padding, so 16 bytes with a body length of 10 are cut to
    // 10. A connect body passes here before its own key is made.
    r.body = (r.encryptFlag == 1 ? Decrypt(r.wireBody) : r.wireBody).left(int(r.bodyLength));
    if (r.command == 1) {
        const PbReader connect(r.body);
        MakeKey(connect.text(1), connect.text(2));
    }
    m_requests << r;
    // Slots connected directly run before the answer is built, so they can still change the
    // settings it uses.
    emit requestReceived(r.command);

    switch (r.command) {
    case 1: {
        const PbReader connect(r.body);
        const QByteArray body = PbWriter().varint(1, m_connectResult).bytes(2, connect.text(3)).data();
        m_link.SendFrame(Answer(4097, r.sequence, body));
        break;
    }
    case 80:
        if (m_answerEchoes)
            m_link.SendFrame(Head(4176, 0, r.sequence, 0, kHeadSize));
        break;
    case kSetFlashCommand:
    case kGetFlashCommand: {
        // Both bodies: 1 room, 2 user id; the choice (client's 12) adds 3 lottery id, 4 Flash id.
        if (m_flashSilent)
            break;
        const PbReader request(r.body);
        QByteArray body;
        if (r.command == kSetFlashCommand) {
            // A refused choice leaves the stored pair alone, so 19 keeps serving the previous one.
            if (m_flashSetResult == 0) {
                m_lotteryId = quint32(request.number(3));
                m_flashId = quint32(request.number(4));
            }
            body = PbWriter()
                       .varint(1, m_flashSetResult)
                       .varint(2, request.number(1))
                       .bytes(3, request.text(2))
                       .data();
        } else {
            body = PbWriter()
                       .varint(1, m_flashResult)
                       .varint(2, request.number(1))
                       .bytes(3, request.text(2))
                       .varint(4, m_lotteryId)
                       .varint(5, m_flashId)
                       .data();
        }
        // 0x08 opens varint field 1 but no value follows, so parsing fails. A choice accepted
        // above stays stored.
        if (m_breakFlash)
            body = QByteArray("\x08", 1);
        m_link.SendFrame(Answer(4096 + r.command, r.sequence, body));
        break;
    }
    case 9:
    case 17:
        // The catalogue (9 -> 4105) and the VIP list (17 on the wire -> 4113), in pages when set.
        if (m_listsSet) {
            const PbReader ask(r.body);
            const QList<PlanEntry> &entries = r.command == 9 ? m_lists.catalogue : m_lists.vip;
            // Several frames may answer one request, all under its sequence number.
            for (const QByteArray &page : RecommendPages(m_lists, entries, ask.text(2)))
                m_link.SendFrame(Answer(4096 + r.command, r.sequence, page));
            break;
        }
        m_link.SendFrame(Answer(4096 + r.command, r.sequence, ListBody(4096 + r.command)));
        break;
    case kSetVipCommand: {
        // 1 room, 2 user id, 3 the change list; answered with 1 result, 2 room, 3 user id.
        if (!m_listsSet) {
            m_link.SendFrame(Answer(4096 + r.command, r.sequence, ListBody(4096 + r.command)));
            break;
        }
        const PbReader change(r.body);
        // Applied before the answer goes out, so a 17 that follows it already gets the new list.
        if (m_vipSetResult == 0)
            ApplyVipChanges(change.texts(3));
        const QByteArray body =
            PbWriter().varint(1, m_vipSetResult).varint(2, change.number(1)).bytes(3, change.text(2)).data();
        m_link.SendFrame(Answer(4096 + r.command, r.sequence, body));
        break;
    }
    default:
        break;
    }
}
