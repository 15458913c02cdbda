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

    if (m_useData && AnswerFromData(r, id)) {
        m_requests.append(r);
        Received(r.command);
        return;
    }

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
        Answer(4098,
               m_useData ? LeWriter()
                               .bytes(Pad(id, kIdSize))
                               .u32(result)
                               .u32(0)
                               .u32(m_data.groupVer)
                               .u32(m_data.listVer)
                               .u32(m_data.classVer)
                               .data()
                         : answer,
               false);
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

// ---- Lottery data block ------------------------------------------------------

LotteryPeer::LotteryData LotteryPeer::DemoLotteryData()
{
    LotteryData d;
    d.groups = {{1, "开奖号码"}};
    const char *names[] = {"晨光球",   "云海乐",   "星河码",       "青竹码", "明月号",
                           "落霞三星", "白鹭五星", "锦鲤七乐",     "翠微彩", "山岚二码",
                           "松涛一码", "春江数",   "满天星二十二", "流云数", "锦绣牌局"};
    for (int i = 0; i < 15; ++i) {
        Kind k;
        k.id = quint32(101 + i);
        k.type = quint32(1 + i % 4);
        k.video = k.id == 106 ? 1 : 0;
        k.hot = quint32((i + 1) % 4); // recommended, hot, new, none in turn
        k.name = names[i];
        k.key = "k" + QByteArray::number(k.id);
        k.explain = "https://lottery.example.org/explain/" + QByteArray::number(k.id) + ".html";
        d.kinds << k;
    }
    d.followed = {101, 102, 103, 106, 108, 110, 113, 115};
    d.draws = {
        {101, "2026145", "03,11,17,22,26,31", "07"},
        {102, "2026146", "05,12,19,28,33", "02,09"},
        {103, "2026340", "4,7,1", ""},
        {106, "2026088", "02,08,15,21,27,30", "11"},
        {108, "2026201", "1,5,8,2,6,3,9", ""},
        {110, "2026340", "6,2", ""},
        {113, "2026341", "01,03,05,08,11,14,17,20,23,26,29,32,35,38,41,44,47,50,53,56,59,62", ""},
        {115, "2026512", "613,712,901", ""},
        {104, "2026342", "07,12,25,31,33", "05"}, // not followed at first: for a kind added later
    };
    QList<Omit> digits;
    for (quint8 place = 6; place <= 8; ++place)
        for (quint8 n = 0; n <= 9; ++n)
            digits << Omit{place, n, quint32((n * 7 + place * 3) % 23)};
    for (quint8 n = 0; n <= 9; ++n)
        digits << Omit{51, n, quint32((n * 5) % 9)};
    d.omits.insert(103, digits);
    QList<Omit> balls;
    for (quint8 n = 1; n <= 33; ++n)
        balls << Omit{quint8(21 + (n - 1) / 11), n, quint32((n * 13) % 17)};
    for (quint8 n = 1; n <= 16; ++n)
        balls << Omit{31, n, quint32((n * 3) % 11)};
    d.omits.insert(101, balls);
    QList<Omit> cards;
    for (quint8 suit = 53; suit <= 56; ++suit)
        for (quint8 n = 1; n <= 13; ++n)
            cards << Omit{suit, n, quint32((n * suit) % 19)};
    d.omits.insert(115, cards);
    return d;
}

void LotteryPeer::UseLotteryData(const LotteryData &data)
{
    m_useData = true;
    m_data = data;
}

QByteArray LotteryPeer::KindRecord(const Kind &kind)
{
    return LeWriter()
        .u32(kind.id)                  // 0 lottery id
        .u32(kind.type)                // 4 type
        .u8(kind.video)                // 8 video flag
        .u32(kind.hot)                 // 9 hot value, unaligned
        .bytes(Pad(kind.name, 32))     // 13 name
        .bytes(Pad(kind.key, 32))      // 45 query key
        .bytes(Pad(kind.explain, 256)) // 77 explanation address
        .data();
}

QByteArray LotteryPeer::FollowedRecord(quint32 id, quint32 group) const
{
    Kind kind;
    for (const Kind &k : m_data.kinds)
        if (k.id == id)
            kind = k;
    Draw draw;
    for (const Draw &d : m_data.draws)
        if (d.id == id)
            draw = d;
    return LeWriter()
        .u32(id)                    // 0 lottery id
        .u32(group)                 // 4 group id
        .u8(kind.video)             // 8 video flag
        .bytes(Pad(kind.name, 32))  // 9 name
        .bytes(Pad(draw.red, 128))  // 41 normal numbers
        .bytes(Pad(draw.blue, 20))  // 169 special numbers
        .bytes(Pad(draw.issue, 20)) // 189 issue
        .data();
}

void LotteryPeer::SendDraws(const QList<Draw> &draws)
{
    LeWriter w;
    w.u32(quint32(draws.size()));
    for (const Draw &d : draws)
        w.bytes(DrawRecord(d.id, d.issue, d.red, d.blue));
    Answer(11, w.data());
}

bool LotteryPeer::AnswerFromData(const Request &r, const QByteArray &id)
{
    const quint32 group = m_data.groups.isEmpty() ? 1 : m_data.groups.first().first;
    auto list = [&](quint32 command, const QList<QByteArray> &records) {
        LeWriter w;
        w.bytes(Pad(id, kIdSize)).u32(m_data.listResult).u32(quint32(records.size() + m_data.extraCount));
        for (const QByteArray &record : records)
            w.bytes(record);
        Answer(command, m_data.shortBodies ? w.data().left(10) : w.data());
    };
    switch (r.command) {
    case 3: { // group list: u32 id and 32-byte name per group
        QList<QByteArray> records;
        for (const auto &g : m_data.groups)
            records << LeWriter().u32(g.first).bytes(Pad(g.second, 32)).data();
        list(4099, records);
        return true;
    }
    case 4: { // followed kinds with their latest draws
        QList<QByteArray> records;
        for (quint32 kind : Followed(id))
            records << FollowedRecord(kind, m_data.groupOf.value(kind, group));
        list(4100, records);
        return true;
    }
    case 9: { // newly followed kinds: the ones asked for
        LeReader body(r.plainBody, kIdSize);
        const quint32 n = body.u32();
        QList<QByteArray> records;
        for (quint32 i = 0; i < n && i < 64; ++i) {
            const quint32 kind = body.u32();
            const quint32 kindGroup = body.u32();
            body.u32();
            if (!body.ok())
                break;
            records << FollowedRecord(kind, kindGroup);
            if (m_data.listResult == 0 && !Followed(id).contains(kind)) {
                Followed(id).append(kind);
                if (kindGroup != group)
                    m_data.groupOf.insert(kind, kindGroup);
            }
        }
        list(4105, records);
        return true;
    }
    case 21: {
        QList<QByteArray> records;
        for (const Kind &k : m_data.kinds)
            records << KindRecord(k);
        list(4117, records);
        return true;
    }
    case 10:
        Answer(4106, LeWriter().bytes(Pad(id, kIdSize)).u32(m_data.listResult).u32(m_data.classVer).data());
        return true;
    case 12: { // latest draws of the kinds asked for
        LeReader body(r.plainBody, kIdSize);
        const quint32 n = body.u32();
        LeWriter w;
        QList<QByteArray> records;
        for (quint32 i = 0; i < n && i < 64; ++i) {
            const quint32 kind = body.u32();
            if (!body.ok())
                break;
            for (const Draw &d : m_data.draws)
                if (d.id == kind)
                    records << DrawRecord(d.id, d.issue, d.red, d.blue);
        }
        w.bytes(Pad(id, kIdSize)).u32(quint32(records.size() + m_data.extraCount));
        for (const QByteArray &record : records)
            w.bytes(record);
        Answer(4108, m_data.shortBodies ? w.data().left(10) : w.data());
        return true;
    }
    case 13: { // omitted numbers of one kind
        LeReader body(r.plainBody, kIdSize);
        const quint32 kind = body.u32();
        Draw draw;
        for (const Draw &d : m_data.draws)
            if (d.id == kind)
                draw = d;
        const QList<Omit> omits = m_data.omits.value(kind);
        LeWriter w;
        w.bytes(Pad(id, kIdSize))                            // 0 account id
            .u32(m_data.listResult)                          // 12 result
            .u32(kind)                                       // 16 lottery id
            .bytes(Pad(draw.issue, 20))                      // 20 issue
            .bytes(Pad(draw.red, 128))                       // 40 normal numbers
            .bytes(Pad(draw.blue, 40))                       // 168 special numbers
            .u32(quint32(omits.size() + m_data.extraCount)); // 208 entries
        for (const Omit &o : omits)
            w.u8(o.type).u8(o.number).u32(o.value);
        Answer(4109, m_data.shortBodies ? w.data().left(10) : w.data());
        return true;
    }
    default:
        return AnswerOperation(r, id);
    }
}

QList<quint32> &LotteryPeer::Followed(const QByteArray &account)
{
    auto it = m_data.followedOf.find(account);
    if (it == m_data.followedOf.end())
        it = m_data.followedOf.insert(account, m_data.followed);
    return *it;
}

QByteArray LotteryPeer::ExplainAddress(quint32 kind) const
{
    switch (m_data.explain) {
    case LotteryData::Explain::File:
        return "file:///etc/passwd";
    case LotteryData::Explain::Script:
        return "javascript:x";
    case LotteryData::Explain::Web:
        break;
    }
    if (!m_data.explainBase.isEmpty())
        return m_data.explainBase + "/explain/" + QByteArray::number(kind);
    for (const Kind &k : m_data.kinds)
        if (k.id == kind)
            return k.explain;
    return QByteArray();
}

bool LotteryPeer::AnswerOperation(const Request &r, const QByteArray &id)
{
    LeReader body(r.plainBody, kIdSize);
    switch (r.command) {
    case 6: // create, rename, delete a group: u32 operation, u32 group id, 32-byte name
    case 7:
    case 8: {
        const quint32 operation = body.u32();
        quint32 groupId = body.u32();
        const QByteArray name = body.text(32);
        const quint32 result = m_data.groupResults.value(operation, 0);
        if (result == 0) {
            if (operation == 0) {
                groupId = m_data.nextGroupId++;
                m_data.groups.append({groupId, name});
            }
            for (int i = 0; i < m_data.groups.size(); ++i) {
                if (m_data.groups.at(i).first != groupId)
                    continue;
                if (operation == 2)
                    m_data.groups[i].second = name;
                else if (operation == 1)
                    m_data.groups.removeAt(i);
                break;
            }
        }
        const quint32 named = m_data.answeredOperation >= 0 ? quint32(m_data.answeredOperation) : operation;
        Answer(4096 + r.command, LeWriter()
                                     .bytes(Pad(id, kIdSize)) // 0 account id
                                     .u32(named)              // 12 operation
                                     .u32(groupId)            // 16 group id
                                     .bytes(Pad(name, 20))    // 20 group name
                                     .u32(result)             // 40 result
                                     .data());
        return true;
    }
    case 16: { // stop following a kind: u32 lottery id
        const quint32 kind = body.u32();
        if (m_data.deleteResult == 0) {
            Followed(id).removeAll(kind);
            m_data.groupOf.remove(kind);
        }
        Answer(4112, LeWriter().bytes(Pad(id, kIdSize)).u32(m_data.deleteResult).u32(kind).data());
        return true;
    }
    case 18: { // move a kind: u32 lottery id, u32 group id
        const quint32 kind = body.u32();
        const quint32 target = body.u32();
        if (m_data.moveResult == 0)
            m_data.groupOf.insert(kind, target);
        Answer(4114, LeWriter().bytes(Pad(id, kIdSize)).u32(m_data.moveResult).u32(kind).u32(target).data());
        return true;
    }
    case 19: { // play explanation: one lottery-class record behind the result word
        const quint32 kind = body.u32();
        Kind record;
        for (const Kind &k : m_data.kinds)
            if (k.id == kind)
                record = k;
        record.id = kind;
        record.explain = ExplainAddress(kind);
        Answer(4115, LeWriter().bytes(Pad(id, kIdSize)).u32(0).bytes(KindRecord(record)).data());
        return true;
    }
    default:
        return false;
    }
}
