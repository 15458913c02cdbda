/*
 * Plays a room server for clients on loopback UDT: it cuts their byte streams into messages with a
 * 31-byte head and replies in fixed binary layouts or, when m_brimle is set, in numbered fields
 * written by PbWriter. OnData() collects whole messages under m_mutex and passes them to Answer()
 * once the lock is free; Answer() picks the reply from the message type. The setters fill the
 * tables that later replies are built from, while the builders only turn their arguments into
 * bytes. m_mutex is not recursive, so the code here never sends or calls another locking method
 * while holding it. Room traffic finds its connections through two tables: m_chatRooms, filled by
 * member list requests, and m_socketRooms, filled by connect requests.
 */
#include "udtroompeer.h"

#include "lereader.h"
#include "pbwire.h"

#include <QDateTime>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Milliseconds on the steady clock, which never jumps when the system time is set. The start point
// is arbitrary, so the values only serve to be compared with each other, as for due times and
// arrival times; texts shown to clients take QDateTime instead.
qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The head common to both protocols: three single bytes and seven 32-bit words, 3 + 7 * 4 = 31.
// Frame(), BrimleFrame() and the offsets read in OnData() all depend on this layout and have to
// change together.
constexpr int kHeadSize = 31;

} // namespace

UdtRoomPeer::~UdtRoomPeer()
{
    Kill(); // the loop calls OnData() of this class until it stops
}

// The total counts the head as well: a 20-byte body gives 51. The word at offset 15, which carries
// the body length in BrimleFrame(), stays zero here, so a reader has to derive the body's size
// from the total.
QByteArray UdtRoomPeer::Frame(quint32 type, quint32 sequence, const QByteArray &body, quint32 version)
{
    const quint32 total = kHeadSize + static_cast<quint32>(body.size());
    return Writer()
        .u8(0xAA)      // 0 mark
        .u8(0)         // 1
        .u32(type)     // 2 type
        .u8(0)         // 6
        .u32(0)        // 7
        .u32(sequence) // 11 sequence
        .u32(0)        // 15
        .u32(total)    // 19 total length
        .u32(version)  // 23 version
        .u32(0)        // 27
        .raw(body);
}

// A negative override means the true size. An override changes only the number stated in the head,
// never the bytes sent: a 10-byte body normally states 10 and 41, and with totalOverride 100 it
// states 100 while 41 bytes still go out. That lets a caller send heads that disagree with their
// bodies.
QByteArray UdtRoomPeer::BrimleFrame(quint32 command, quint32 sequence, const QByteArray &body, quint8 lead,
                                    qint64 bodyLengthOverride, qint64 totalOverride)
{
    const quint32 bodyLength = bodyLengthOverride >= 0 ? quint32(bodyLengthOverride) : quint32(body.size());
    const quint32 total = totalOverride >= 0 ? quint32(totalOverride) : quint32(kHeadSize + body.size());
    return Writer()
        .u8(lead)        // 0 lead byte
        .u8(0)           // 1 business
        .u32(command)    // 2 command
        .u8(0)           // 6 encrypt flag
        .u32(0)          // 7 client type
        .u32(sequence)   // 11 sequence
        .u32(bodyLength) // 15 body length
        .u32(total)      // 19 total length
        .u32(0)          // 23
        .u32(0)          // 27
        .raw(body);
}

// Sets a fixed answer body for one command, replacing an earlier one. It is looked up in the
// m_brimle protocol only, after the chat and relay handlers have had their turn, so it has no
// effect on the commands they take. An empty body still makes AnswerRoomAdmin() step aside, but
// Answer() then sends the common answer.
void UdtRoomPeer::SetAnswerBody(quint32 command, const QByteArray &body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerBodies.insert(command, body);
}

// Sets a function that gets the request body and returns one body per answer frame. Answer() calls
// it on the loop's thread with m_mutex free, so it may use the setters. It takes precedence over a
// body from SetAnswerBody(), and an empty list means that no answer is sent.
void UdtRoomPeer::SetAnswerParts(quint32 command,
                                 const std::function<QList<QByteArray>(const QByteArray &)> &answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerParts.insert(command, answer);
}

// The total and sent numbers are the caller's and are not checked against the entries, so one long
// list can be spread over several answers, for example total 500 with 200 sent so far.
QByteArray UdtRoomPeer::MemberIdsAnswer(quint32 roomId, const QByteArray &userId, quint32 total, quint32 sent,
                                        const QList<MemberIdEntry> &entries)
{
    PbWriter w;
    w.varint(1, 0).varint(2, roomId).bytes(3, userId).varint(4, total).varint(5, sent);
    for (const MemberIdEntry &e : entries) {
        PbWriter entry;
        entry.bytes(1, e.id);
        // A negative time, flag or status leaves its field out, which keeps "absent" apart from a
        // real zero.
        if (e.time >= 0)
            entry.varint(2, quint64(e.time));
        if (e.flag >= 0)
            entry.varint(3, quint64(e.flag));
        if (e.status >= 0)
            entry.varint(4, quint64(e.status));
        w.bytes(6, entry.data());
    }
    return w.data();
}

// The numbering differs from MemberIdsAnswer(): total, sent and records are fields 5, 6 and 7
// here, but 4, 5 and 6 there. Empty texts are left out of a record, while the numbers are written
// even when they are zero.
QByteArray UdtRoomPeer::MemberDetailsAnswer(quint32 roomId, const QByteArray &userId, quint32 total,
                                            quint32 sent, const QList<MemberDetailEntry> &entries)
{
    PbWriter w;
    w.varint(1, 0).varint(2, roomId).bytes(3, userId).varint(5, total).varint(6, sent);
    for (const MemberDetailEntry &e : entries) {
        // 1 id, 2 nick, 3 card, 4 alias, 5 liveness, 6 role, 7 picture, 9 check type, 11 sex,
        // 12 client type, 15 last speaking time.
        PbWriter entry;
        entry.bytes(1, e.id);
        for (const auto &text :
             {qMakePair(2, e.nick), qMakePair(3, e.card), qMakePair(4, e.alias), qMakePair(5, e.liveness)})
            if (!text.second.isEmpty())
                entry.bytes(text.first, text.second);
        entry.varint(6, e.role)
            .varint(7, e.picture)
            .varint(9, e.checkType)
            .varint(11, e.sex)
            .varint(12, e.clientType);
        // A flag of its own decides here, not emptiness, so a time field that is present but empty
        // can be sent too.
        if (e.hasTime)
            entry.bytes(15, e.time);
        w.bytes(7, entry.data());
    }
    return w.data();
}

// The ids are the repeated field 3 of the request, returned as PbReader yields them. An answer
// function given to SetAnswerParts() can use this to reply with just the members that were asked
// for.
QList<QByteArray> UdtRoomPeer::AskedIds(const QByteArray &requestBody)
{
    return PbReader(requestBody).texts(3);
}

QByteArray UdtRoomPeer::BaseInfoAnswer(quint32 roomId, const QByteArray &userId, const QByteArray &name,
                                       quint32 pictureId)
{
    // The room record: 1 room id, 2 name, 3 picture number.
    const QByteArray info = PbWriter().varint(1, roomId).bytes(2, name).varint(3, pictureId).data();
    // The answer: 1 result, 2 user id, 3 the room record.
    return PbWriter().varint(1, 0).bytes(2, userId).bytes(3, info).data();
}

QByteArray UdtRoomPeer::ExitRoomAnswer(quint32 result, quint32 roomId, const QByteArray &sourceId,
                                       const QByteArray &targetId)
{
    // 1 result, 2 room id, 3 remover, 4 removed member.
    return PbWriter().varint(1, result).varint(2, roomId).bytes(3, sourceId).bytes(4, targetId).data();
}

QByteArray UdtRoomPeer::RoomInfoAnswer(quint32 roomId, const QByteArray &userId, const QByteArray &name,
                                       quint32 pictureId, quint32 level, const QByteArray &note,
                                       quint32 maxUser)
{
    // The room record: 1 id, 2 name, 3 picture, 6 level, 8 public note, 9 member limit (when given).
    PbWriter record;
    record.varint(1, roomId).bytes(2, name).varint(3, pictureId).varint(6, level).bytes(8, note);
    // Zero stands for "not given" and leaves the field out, so this builder cannot state a limit
    // of zero.
    if (maxUser != 0)
        record.varint(9, maxUser);
    const QByteArray info = record.data();
    return PbWriter().varint(1, 0).bytes(2, userId).bytes(3, info).data();
}

// The permission word is field 3 of a record, the same place where a request to set the limits
// carries it. Field 2, the role name in such a request, is not written here.
QByteArray UdtRoomPeer::RoleLimitsAnswer(quint32 roomId, const QByteArray &userId,
                                         const QList<QPair<quint32, quint32>> &limits)
{
    // 1 result, 2 room id, 3 user id, 4 one record per role: 1 role, 3 permission word.
    PbWriter w;
    w.varint(1, 0).varint(2, roomId).bytes(3, userId);
    for (const auto &role : limits)
        w.bytes(4, PbWriter().varint(1, role.first).varint(3, role.second).data());
    return w.data();
}

QByteArray UdtRoomPeer::ManagerInfoAnswer(quint32 roomId, const QByteArray &userId,
                                          const QList<ManagerEntry> &entries)
{
    // 1 result, 2 room id, 3 user id, 4 total, 5 sent, 6 one record per team member:
    // 1 zqid, 2 picture, 3 picture MD5, 4 role, 6 card, 7 nick.
    PbWriter w;
    // Total and sent are both the number of entries, so the answer always presents itself as
    // complete. PubNotesAnswer() does the same with its talks.
    w.varint(1, 0)
        .varint(2, roomId)
        .bytes(3, userId)
        .varint(4, quint64(entries.size()))
        .varint(5, quint64(entries.size()));
    for (const ManagerEntry &e : entries)
        w.bytes(6, PbWriter()
                       .bytes(1, e.zqid)
                       .varint(2, e.pictureId)
                       .bytes(3, e.pictureMd5)
                       .varint(4, e.role)
                       .bytes(6, e.card)
                       .bytes(7, e.nick)
                       .data());
    return w.data();
}

QByteArray UdtRoomPeer::PubNotesAnswer(quint32 roomId, const QByteArray &userId,
                                       const QList<QByteArray> &talks)
{
    // 1 result, 2 room id, 3 user id, 4 total, 5 sent, 6 the talks (repeated).
    PbWriter w;
    w.varint(1, 0)
        .varint(2, roomId)
        .bytes(3, userId)
        .varint(4, quint64(talks.size()))
        .varint(5, quint64(talks.size()));
    for (const QByteArray &talk : talks)
        w.bytes(6, talk);
    return w.data();
}

QByteArray UdtRoomPeer::JoinNotice(quint32 roomId, const QByteArray &userId, quint32 version,
                                   quint32 cardCond)
{
    // 1 room id, 2 user id, 3 version, 4 card condition.
    return PbWriter().varint(1, roomId).bytes(2, userId).varint(3, version).varint(4, cardCond).data();
}

QByteArray UdtRoomPeer::StateNotice(quint32 roomId, const QByteArray &userId, quint32 state)
{
    // 1 room id, 2 user id, 3 state.
    return PbWriter().varint(1, roomId).bytes(2, userId).varint(3, state).data();
}

QByteArray UdtRoomPeer::SpeakNotice(quint32 roomId, const QByteArray &sourceId, const QByteArray &targetId,
                                    quint32 enableSpeak, quint32 role)
{
    // 1 room id, 2 source, 3 target (absent for a role-wide ban), 4 may speak, 5 role kind.
    PbWriter w;
    w.varint(1, roomId).bytes(2, sourceId);
    if (!targetId.isEmpty())
        w.bytes(3, targetId);
    return w.varint(4, enableSpeak).varint(5, role).data();
}

QByteArray UdtRoomPeer::RoleNotice(quint32 roomId, const QByteArray &sourceId, const QByteArray &targetId,
                                   quint32 role)
{
    // 1 room id, 2 source, 3 target, 4 role.
    return PbWriter().varint(1, roomId).bytes(2, sourceId).bytes(3, targetId).varint(4, role).data();
}

// Queues bytes for SendDue(). The due time is on the clock of NowMs(), and entries go out in the
// order they were queued, not sorted by due time.
void UdtRoomPeer::Later(int socket, const QByteArray &bytes, qint64 dueMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paced.append({socket, bytes, dueMs});
}

// Both protocols send their connect answer through here, so one delay serves both. Without a delay
// the answer leaves at once and never enters the queue.
void UdtRoomPeer::SendConnectAnswer(int socket, const QByteArray &frame)
{
    if (m_connectDelayMs > 0)
        Later(socket, frame, NowMs() + m_connectDelayMs);
    else
        SendOn(socket, frame);
}

// Queues the bytes in pieces on every connection open now, piece i being due i * pauseMs from now.
// The sockets are copied out first because Later() takes the same mutex, and locking it twice on
// one thread would hang.
void UdtRoomPeer::SendSplit(const QByteArray &bytes, int parts, int pauseMs)
{
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_buffers)
            open.push_back(entry.first);
    }
    parts = qMax(1, parts);
    // Rounded up so that the pieces cover all the bytes: 10 bytes in 4 parts give a step of 3 and
    // pieces of 3, 3, 3 and 1. Rounding down would give 2 and lose the last two bytes.
    const int step = (bytes.size() + parts - 1) / parts;
    const qint64 now = NowMs();
    for (int s : open)
        for (int i = 0; i < parts; ++i)
            Later(s, bytes.mid(i * step, step), now + qint64(i) * pauseMs);
}

int UdtRoomPeer::PendingSends() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paced.size();
}

// Moves the due entries out under the lock and sends them after releasing it, so a slow send holds
// up neither the setters nor the readers. PendingSends() can therefore read 0 while the last
// pieces are still on their way out. An entry at the front that is not yet due holds back
// everything behind it, including entries for other connections.
void UdtRoomPeer::SendDue()
{
    QList<Paced> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const qint64 now = NowMs();
        // In order: a later piece never overtakes an earlier one on the same connection.
        while (!m_paced.isEmpty() && m_paced.first().dueMs <= now)
            due << m_paced.takeFirst();
    }
    for (const Paced &p : due)
        SendOn(p.socket, p.bytes);
}

QList<UdtRoomPeer::Received> UdtRoomPeer::ReceivedMessages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy of its own, made under the lock: a shared array would let the
    // loop thread append in place while the caller still reads it.
    QList<Received> copy = m_received;
    copy.detach();
    return copy;
}

// Filters the private copy made by ReceivedMessages(), so it needs no lock of its own and must not
// take one around that call. The list is empty unless recording was on when the messages came.
QList<UdtRoomPeer::Received> UdtRoomPeer::ReceivedOfType(quint32 type) const
{
    QList<Received> out;
    for (const Received &r : ReceivedMessages())
        if (r.type == type)
            out << r;
    return out;
}

QList<UdtRoomPeer::Application> UdtRoomPeer::Applications() const
{
    constexpr quint32 kApplyType = 10;
    // The fields read below add up to this size: 4 + 12 + 32 + 4 + 4 + 128 = 184. LeReader is read
    // front to back, so the reads have to stay in the order of the offsets noted beside them.
    constexpr int kApplySize = 184;
    QList<Application> out;
    for (const Received &r : ReceivedOfType(kApplyType)) {
        // A body that is too short to hold every field is left out of the result; a longer one is
        // accepted and its tail ignored.
        if (r.body.size() < kApplySize)
            continue;
        LeReader in(r.body);
        Application a;
        a.clientType = in.u32(); // 0
        a.zqid = in.text(12);    // 4
        a.name = in.text(32);    // 16
        a.value = in.u32();      // 48
        a.roomId = in.u32();     // 52
        a.text = in.text(128);   // 56
        out << a;
    }
    return out;
}

QList<UdtRoomPeer::CardChange> UdtRoomPeer::CardChanges() const
{
    constexpr quint32 kCardType = 12;
    // Again the sum of the fields, 4 + 12 + 4 + 32 + 128 = 180. The order is not that of an
    // application: the room id comes right after the user id, before the texts.
    constexpr int kCardSize = 180;
    QList<CardChange> out;
    for (const Received &r : ReceivedOfType(kCardType)) {
        if (r.body.size() < kCardSize)
            continue;
        LeReader in(r.body);
        CardChange c;
        c.value = in.u32();      // 0
        c.zqid = in.text(12);    // 4
        c.roomId = in.u32();     // 16
        c.card = in.text(32);    // 20
        c.remark = in.text(128); // 52
        out << c;
    }
    return out;
}

// Rebuilds messages from a stream that may be cut anywhere. If a 51-byte message arrives as 40 and
// 11 bytes, the first call finds a head with total 51, sees only 40 bytes and leaves them
// buffered; the second call completes it. Whole messages are collected first and answered after
// the lock is released, since Answer() locks m_mutex itself and sends.
void UdtRoomPeer::OnData(int socket, const char *data, int size)
{
    QList<Received> complete;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_buffers.find(socket);
        // Without a buffer the connection is not, or no longer, among the open ones, and its bytes
        // are dropped.
        if (it == m_buffers.end())
            return;
        QByteArray &buf = it->second;
        buf.append(data, size);
        int pos = 0;
        while (buf.size() - pos >= kHeadSize) {
            const quint32 total = ReadU32(buf, pos + 19);
            // The minimum on the total also keeps the loop moving: a total of 0 would never
            // advance pos, and one below 31 would give a negative body size. After garbage the
            // connection stays open, and messages already completed in this pass are still
            // answered.
            if (static_cast<quint8>(buf.at(pos)) != 0xAA || total < kHeadSize) {
                pos = buf.size(); // garbage from the client: drop what is buffered
                break;
            }
            if (static_cast<quint32>(buf.size() - pos) < total)
                break;
            Received r;
            r.type = ReadU32(buf, pos + 2);
            r.sequence = ReadU32(buf, pos + 11);
            // The length the client stated, kept as it came. The body below is cut by the total
            // instead, so the two can be compared to check the client's head.
            r.bodyLength = ReadU32(buf, pos + 15);
            r.total = total;
            r.head = buf.mid(pos, kHeadSize);
            r.version = ReadU32(buf, pos + 23);
            r.socket = socket;
            r.atMs = NowMs();
            // Copied only when someone will look at it. With both answering and recording off,
            // messages are merely counted and their bodies thrown away.
            if (m_answering || m_recording)
                r.body = buf.mid(pos + kHeadSize, static_cast<int>(total) - kHeadSize);
            pos += static_cast<int>(total);
            if (m_recording)
                m_received << r;
            // Counts every whole message, recorded or not.
            ++m_receivedCount;
            // In the m_brimle protocol every message goes to Answer(). In the other one this list
            // has to match the branches there: a branch for a new type is never reached until the
            // type is added here too.
            if (m_answering &&
                (m_brimle || r.type == 1 || r.type == 17 || r.type == 2 || r.type == 16 || r.type == 13 ||
                 r.type == 7 || r.type == 22 || r.type == 19 || r.type == 20 || r.type == 11))
                complete << r;
        }
        // Removes all consumed bytes in one go, so the buffer is shifted once per call and not
        // once per message. What remains is the start of an incomplete message, or nothing.
        buf.remove(0, pos);
    }
    for (const Received &r : complete)
        Answer(socket, r);
}

// Picks the reply by protocol and message type. An answer usually carries the request's number
// plus 4096 and the request's sequence number, so request 2 is answered by 4098, while notices to
// a room go out under sequence 0.
void UdtRoomPeer::Answer(int socket, const Received &msg)
{
    if (!m_answering)
        return;
    if (m_brimle) {
        const PbReader request(msg.body);
        if (msg.type == 1) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The connect request is what puts a connection in a room for SendToRoom(). This
                // is noted before the check for a withheld answer, so a client left waiting still
                // gets the room's notices. A connection has one room at a time; a second connect
                // replaces it.
                m_socketRooms[socket] = quint32(request.number(1));
            }
            if (m_withholdConnect)
                return;
            const QByteArray body = PbWriter()
                                        .varint(1, m_connectResult)
                                        .varint(2, request.number(1))
                                        .bytes(3, request.text(2))
                                        .varint(4, kConnectTime)
                                        .varint(5, kConnectVersion)
                                        .data();
            SendConnectAnswer(socket, BrimleFrame(4097, msg.sequence, body));
            return;
        }
        // Each handler returns true once it has dealt with the message, even if it chose to send
        // nothing. Only messages that all three decline reach the prepared answers below.
        if (AnswerRoomChat(socket, msg) || AnswerRelayed(socket, msg) || AnswerRoomAdmin(socket, msg))
            return;
        QByteArray body;
        std::function<QList<QByteArray>(const QByteArray &)> parts;
        {
            // Copies both out under the lock, because the function runs after the lock is released
            // and a setter may replace the entries meanwhile.
            std::lock_guard<std::mutex> lock(m_mutex);
            body = m_answerBodies.value(msg.type);
            parts = m_answerParts.value(msg.type);
        }
        if (parts) {
            for (const QByteArray &part : parts(msg.body))
                SendOn(socket, BrimleFrame(4096 + msg.type, msg.sequence, part));
            return;
        }
        // Any other command: a common answer (result, room id, user id).
        if (body.isEmpty())
            body = PbWriter().varint(1, 0).varint(2, request.number(1)).bytes(3, request.text(2)).data();
        SendOn(socket, BrimleFrame(4096 + msg.type, msg.sequence, body));
        return;
    }
    if (msg.type == 1) {
        // Connect answer: 0 result, 4 room id, 8 user id (12), 20 value, 24 server time, 28 value.
        const QByteArray body = Writer()
                                    .u32(m_connectResult)
                                    .u32(ReadU32(msg.body, 4))
                                    .text(msg.body.mid(16, 12), 12)
                                    .u32(0)
                                    .u32(m_connectTime)
                                    .u32(0);
        SendConnectAnswer(socket, Frame(4097, msg.sequence, body));
    } else if (msg.type == 17) {
        // The reply is a bare 31-byte head under sequence 0, not under the request's number as in
        // the other answers.
        SendOn(socket, Frame(4113, 0, QByteArray()));
    } else if (msg.type == 2) {
        // Member list: request body 0 value, 4 room id, 8 user id (12).
        const quint32 roomId = ReadU32(msg.body, 4);
        QByteArray body;
        {
            // Asking for the member list is what enters a connection in m_chatRooms, so in this
            // protocol a client gets no relayed chat until it has asked.
            std::lock_guard<std::mutex> lock(m_mutex);
            std::vector<int> &inRoom = m_chatRooms[roomId];
            // Entered once only; otherwise a client that refreshes its list would get each chat
            // message twice.
            if (std::find(inRoom.begin(), inRoom.end(), socket) == inRoom.end())
                inRoom.push_back(socket);
            const QList<RoomMember> members = m_roomMembers.value(roomId);
            // The stated count may differ from the records that follow: two members with an extra
            // of 1 give a count of 3 and two records. The cut then shortens the finished body, so
            // a cut of 24 leaves the list's head and no record at all.
            body = MemberListAnswer(m_memberListResult, msg.body.mid(8, 12), roomId,
                                    quint32(members.size()) + m_memberListExtra, members);
            if (m_memberListCut >= 0)
                body = body.left(m_memberListCut);
        }
        SendOn(socket, Frame(4098, msg.sequence, body));
    } else if (msg.type == 16) {
        // Offline page: request body 0 value, 4 user id (12), 16 room id.
        const quint32 roomId = ReadU32(msg.body, 16);
        QByteArray body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A room without a page set yields an empty one, so the client gets a regular answer
            // with a count of 0.
            const OfflinePage page = m_offlinePages.value(roomId);
            body = OfflineAnswer(roomId, page.textA, page.value, page.textB, page.items);
        }
        SendOn(socket, Frame(4112, msg.sequence, body));
    } else if (msg.type == 7) {
        RelayChat(socket, msg);
    } else if (msg.type == 22) {
        // Room settings: request body 0 value, 4 room id, 8 user id (12). Answer: 0 result, 4 a word,
        // 8 user id (12), 20 room id, 24 a word, 28 join policy, 32 card flag, 36 receive way.
        const quint32 roomId = ReadU32(msg.body, 4);
        QList<quint32> settings;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Used when nothing was set for the room: join policy 0, card flag 2, receive way 0.
            // The order is that of SetRoomSettings() and of the three words at the end of the
            // answer.
            settings = m_roomSettings.value(roomId, {0, 2, 0});
        }
        const QByteArray body = Writer()
                                    .u32(0)
                                    .u32(0)
                                    .text(msg.body.mid(8, 12), 12)
                                    .u32(roomId)
                                    .u32(0)
                                    .u32(settings.value(0))
                                    .u32(settings.value(1))
                                    .u32(settings.value(2));
        SendOn(socket, Frame(4118, msg.sequence, body));
    } else if (msg.type == 19) {
        // Creation time: request body 0 value, 4 room id, 8 user id (12). Answer: 0 result, 4 room id,
        // 8 user id (12), 20 the time text (20).
        const quint32 roomId = ReadU32(msg.body, 4);
        QByteArray time;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            time = m_createTimes.value(roomId, QByteArrayLiteral("2026-01-01 08:00:00"));
        }
        SendOn(socket, Frame(4115, msg.sequence,
                             Writer().u32(0).u32(roomId).text(msg.body.mid(8, 12), 12).text(time, 20)));
    } else if (msg.type == 20) {
        // The members for the owner's exit window: the layout of the member list.
        const quint32 roomId = ReadU32(msg.body, 4);
        QByteArray body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Uses the same members as type 2 but none of the faults from SetMemberListFaults():
            // the result is 0 and the count is true. It does not enter the connection in
            // m_chatRooms either.
            const QList<RoomMember> members = m_roomMembers.value(roomId);
            body = MemberListAnswer(0, msg.body.mid(8, 12), roomId, quint32(members.size()), members);
        }
        SendOn(socket, Frame(4116, msg.sequence, body));
    } else if (msg.type == 11) {
        // The member manager's list: the members of the room in 180-byte records (last speech time).
        const quint32 roomId = ReadU32(msg.body, 4);
        QByteArray body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const QList<RoomMember> members = m_roomMembers.value(roomId);
            body = MemberListAnswer(0, msg.body.mid(8, 12), roomId, quint32(members.size()), members, true);
        }
        SendOn(socket, Frame(4107, msg.sequence, body));
    } else if (msg.type == 13) {
        // Public notice: request body 0 value, 4 user id (12), 16 room id, 20 the text (160).
        SendOn(socket,
               Frame(4109, msg.sequence, PubTalkAnswer(0, ReadU32(msg.body, 16), msg.body.mid(4, 12))));
    }
}

void UdtRoomPeer::SetCreateTime(quint32 roomId, const QByteArray &time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_createTimes[roomId] = time;
}

QByteArray UdtRoomPeer::PubTalkAnswer(quint32 result, quint32 roomId, const QByteArray &userId)
{
    return Writer()
        .u32(result)       // 0 result
        .u32(roomId)       // 4 room id
        .text(userId, 12); // 8 user id
}

void UdtRoomPeer::SetRoomMembers(quint32 roomId, const QList<RoomMember> &members)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roomMembers.insert(roomId, members);
}

void UdtRoomPeer::SetRoomSettings(quint32 roomId, quint32 policy, quint32 cardFlag, quint32 receiveWay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roomSettings.insert(roomId, {policy, cardFlag, receiveWay});
}

// Affects only the answers to message type 2. A negative cut sends the body whole; a cut of 0
// sends an empty body.
void UdtRoomPeer::SetMemberListFaults(quint32 result, quint32 extra, int cut)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_memberListResult = result;
    m_memberListExtra = extra;
    m_memberListCut = cut;
}

void UdtRoomPeer::SetOfflinePage(quint32 roomId, const QByteArray &textA, quint32 value,
                                 const QByteArray &textB, const QList<OfflineItem> &items)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The struct holds both texts before the value, unlike the parameters and the wire order, so
    // this list must not be put in parameter order.
    m_offlinePages.insert(roomId, OfflinePage{textA, textB, value, items});
}

// The list has a 24-byte head and one record per member of 160 bytes, or 180 with the last speech
// time; two plain members make 24 + 2 * 160 = 344. The count is taken from the caller and not from
// the list, so that it can be made to differ. Texts are cut or zero-filled to their width, and one
// that fills its field has no zero after it.
QByteArray UdtRoomPeer::MemberListAnswer(quint32 result, const QByteArray &userId, quint32 roomId,
                                         quint32 count, const QList<RoomMember> &members, bool withLastSpeak)
{
    Writer w;
    w.u32(result)         // 0 result
        .text(userId, 12) // 4 user id
        .u32(roomId)      // 16 room id
        .u32(count);      // 20 count
    for (const RoomMember &m : members) {
        w.text(m.id, 12)       // 0 member id
            .text(m.nick, 32)  // 12 nick name
            .text(m.card, 32)  // 44 room card
            .zeros(32)         // 76
            .text(m.level, 20) // 108 level text
            .u32(m.role)       // 128
            .u32(m.headPic)    // 132
            .zeros(8)          // 136, 140
            .u32(m.userNumber) // 144
            .u32(m.state)      // 148
            .u32(m.online)     // 152
            .u32(m.cardRight); // 156
        if (withLastSpeak)
            w.text(m.lastSpeak, 20); // 160 last speech time
    }
    return w;
}

// The head takes 60 bytes and each item 1101, the text starting at 77 and filling 1024. Two items
// thus make 60 + 2 * 1101 = 2262 bytes, however short their texts are.
QByteArray UdtRoomPeer::OfflineAnswer(quint32 roomId, const QByteArray &textA, quint32 value,
                                      const QByteArray &textB, const QList<OfflineItem> &items)
{
    Writer w;
    w.u32(0)                         // 0 result
        .text(textA, 20)             // 4 text A
        .u32(value)                  // 24 value
        .text(textB, 20)             // 28 text B
        .u32(0)                      // 48
        .u32(roomId)                 // 52 room id
        .u32(quint32(items.size())); // 56 count
    for (const OfflineItem &item : items) {
        w.u32(roomId)               // 0 room id
            .u32(0)                 // 4 value
            .zeros(4)               // 8
            .text(item.sender, 12)  // 12 sender
            .text(item.time, 20)    // 24 time text
            .zeros(33)              // 44
            .text(item.text, 1024); // 77 text
    }
    return w;
}

QByteArray UdtRoomPeer::LevelUpNotice(quint32 roomId, const QByteArray &userId, quint32 level,
                                      const QByteArray &address, quint32 port)
{
    return Writer()
        .u32(roomId)       // 0 room
        .text(userId, 12)  // 4 user id
        .u32(level)        // 16 new level
        .text(address, 16) // 20 address of the room's new server
        .u32(port)         // 36 its port
        .text("", 20);     // 40 text
}

// The body is always 325 bytes. An MD5 text of 32 characters fills its field exactly, so the
// reader must go by the width and not look for a closing zero.
QByteArray UdtRoomPeer::PictureNotice(quint32 roomId, const QByteArray &senderId, const QByteArray &path,
                                      const QByteArray &md5)
{
    return Writer()
        .u32(roomId)        // 0 room
        .text(senderId, 12) // 4 sender id
        .zeros(20)          // 16 text
        .text(path, 256)    // 36 picture path
        .text(md5, 32)      // 292 MD5 text
        .u8(0);             // 324
}

QByteArray UdtRoomPeer::ChatRecord(quint32 roomId, const QByteArray &senderId, quint32 type, quint32 channel,
                                   const QByteArray &message, const QByteArray &sendTime, quint32 version)
{
    PbWriter w;
    w.varint(1, roomId).bytes(2, senderId).varint(3, type).varint(4, channel).bytes(5, message);
    // An empty send time leaves field 6 out altogether instead of sending an empty text.
    if (!sendTime.isEmpty())
        w.bytes(6, sendTime);
    return w.varint(7, version).data();
}

QByteArray UdtRoomPeer::UploadNotice(quint32 roomId, const QByteArray &uploaderId, const QByteArray &md5,
                                     const QByteArray &name)
{
    return PbWriter().varint(1, roomId).bytes(2, uploaderId).bytes(3, md5).bytes(4, name).data();
}

QByteArray UdtRoomPeer::MemberCardNotice(quint32 result, quint32 roomId, const QByteArray &sourceId,
                                         const QByteArray &targetId, const QByteArray &card, quint32 version)
{
    return PbWriter()
        .varint(1, result)
        .varint(2, roomId)
        .bytes(3, sourceId)
        .bytes(4, targetId)
        .bytes(5, card)
        .varint(6, version)
        .data();
}

QByteArray UdtRoomPeer::CommonAnswer(quint32 result, quint32 roomId, const QByteArray &userId)
{
    return PbWriter().varint(1, result).varint(2, roomId).bytes(3, userId).data();
}

// Each record is a finished answer body, for example one from ChatRecord(), and is later sent as
// it stands.
void UdtRoomPeer::SetOfflineChat(const QList<QByteArray> &records)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_offlineChat = records;
}

// A negative statedLength means the true size of the text. Any other value is only written in the
// length word: 500 with a 5-byte text claims 500 bytes and sends 5. The text starts at offset 44
// and has no closing zero.
QByteArray UdtRoomPeer::ChatNotice(quint32 roomId, const QByteArray &senderId, const QByteArray &time,
                                   const QByteArray &text, qint64 statedLength)
{
    return Writer()
        .u32(roomId)
        .u32(0)
        .text(senderId, 12)
        .text(time, 20)
        .u32(statedLength < 0 ? quint32(text.size()) : quint32(statedLength))
        .raw(text);
}

// The sockets in the room that are still open: m_chatRooms may still name closed ones, so each is
// looked up in m_buffers as well. Passing -1 for except leaves nobody out. The result is a copy,
// so the caller can send without the lock.
std::vector<int> UdtRoomPeer::ChatConnections(quint32 roomId, int except)
{
    std::vector<int> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto room = m_chatRooms.find(roomId);
    if (room == m_chatRooms.end())
        return out;
    for (int s : room->second)
        if (s != except && m_buffers.find(s) != m_buffers.end())
            out.push_back(s);
    return out;
}

// Sends the body unchanged, normally one from ChatNotice(), and returns the number of connections
// it was addressed to. A failed send does not lower that number.
int UdtRoomPeer::PushChat(quint32 roomId, const QByteArray &body)
{
    const std::vector<int> sockets = ChatConnections(roomId, -1);
    for (int s : sockets)
        SendOn(s, Frame(50, 0, body));
    return int(sockets.size());
}

// Passes a chat message to the room's other connections with the peer's own clock time put in. The
// sender gets neither an answer nor an echo.
void UdtRoomPeer::RelayChat(int socket, const Received &msg)
{
    // The fixed part of the request: 4 room id, 8 sender (12), 20 text length, 24 text. Anything
    // shorter is ignored.
    if (msg.body.size() < 24)
        return;
    const quint32 roomId = ReadU32(msg.body, 4);
    const quint32 length = ReadU32(msg.body, 20);
    // The stated length is capped by what really came: a length of 100 in a 34-byte body gives 10
    // bytes of text.
    const QByteArray text = msg.body.mid(24, int(qMin<quint32>(length, quint32(msg.body.size() - 24))));
    QByteArray sender = msg.body.mid(8, 12);
    // Cuts the zero fill off the 12-byte field; an id that uses all 12 bytes has no zero and stays
    // whole.
    const int end = sender.indexOf('\0');
    if (end >= 0)
        sender.truncate(end);
    const QByteArray time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
    const QByteArray frame = Frame(50, 0, ChatNotice(roomId, sender, time, text));
    for (int s : ChatConnections(roomId, socket))
        SendOn(s, frame);
}

// Goes by the room of each connection's last connect request, unlike ChatConnections(), which goes
// by member list requests. Walking m_buffers leaves closed connections out. With except at -1 the
// sender is included.
void UdtRoomPeer::SendToRoom(quint32 roomId, int except, const QByteArray &frame)
{
    std::vector<int> members;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &entry : m_buffers) {
            const auto room = m_socketRooms.find(entry.first);
            if (entry.first != except && room != m_socketRooms.end() && room->second == roomId)
                members.push_back(entry.first);
        }
    }
    for (int s : members)
        SendOn(s, frame);
}

// Handles the chat commands of the m_brimle protocol and returns false for any other type. The
// sender gets its answer first and the room its notice afterwards; a request that PbReader does
// not accept is still answered but not passed on.
bool UdtRoomPeer::AnswerRoomChat(int socket, const Received &msg)
{
    const PbReader request(msg.body);
    if (msg.type == kChatCommand) {
        // 1 room, 2 sender, 3 type, 4 channel, 5 message; the answer: 1 result, 2 room, 3 user id.
        const quint32 roomId = quint32(request.number(1));
        // Read once, so that the answer and the decision to pass the message on rest on the same
        // value.
        const quint32 result = m_chatResult;
        SendOn(socket,
               BrimleFrame(4096 + kChatCommand, msg.sequence, CommonAnswer(result, roomId, request.text(2))));
        if (result != 0 || !request.ok())
            return true;
        const QByteArray sendTime =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
        // The sender is left out, as it already has the answer. The version goes up by one for
        // each message passed on, and a refused message uses none up.
        SendToRoom(
            roomId, socket,
            BrimleFrame(kChatNotice, 0,
                        ChatRecord(roomId, request.text(2), quint32(request.number(3)),
                                   quint32(request.number(4)), request.text(5), sendTime, ++m_chatVersion)));
        return true;
    }
    if (msg.type == kFlashSetCommand) {
        // 1 room, 2 user id, 3 lottery id, 4 Flash id: the same record goes to every member of the room,
        // the sender too.
        const quint32 roomId = quint32(request.number(1));
        SendOn(socket,
               BrimleFrame(4096 + kFlashSetCommand, msg.sequence, CommonAnswer(0, roomId, request.text(2))));
        if (request.ok())
            SendToRoom(roomId, -1, BrimleFrame(kFlashNotice, 0, msg.body));
        return true;
    }
    if (msg.type == kPictureDoneCommand) {
        // 1 room, 2 uploader, 3 MD5 text, 4 file name: the same fields go to the room's other members.
        const quint32 roomId = quint32(request.number(1));
        SendOn(socket, BrimleFrame(4096 + kPictureDoneCommand, msg.sequence,
                                   CommonAnswer(0, roomId, request.text(2))));
        if (request.ok())
            SendToRoom(roomId, socket,
                       BrimleFrame(kPictureNotice, 0,
                                   UploadNotice(roomId, request.text(2), request.text(3), request.text(4))));
        return true;
    }
    if (msg.type == kOfflineChatCommand) {
        // One answer per missed message, under the request's sequence number.
        QList<QByteArray> records;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            records = m_offlineChat;
        }
        // With no records stored nothing is sent at all, not even an empty answer.
        for (const QByteArray &record : records)
            SendOn(socket, BrimleFrame(4096 + kOfflineChatCommand, msg.sequence, record));
        return true;
    }
    return false;
}

// Count comes before kind in the parameters but after it on the wire, where kind is field 4 and
// count field 5.
QByteArray UdtRoomPeer::TipsCountAnswer(quint32 result, quint32 roomId, const QByteArray &userId,
                                        quint32 count, quint32 kind)
{
    return PbWriter()
        .varint(1, result)
        .varint(2, roomId)
        .bytes(3, userId)
        .varint(4, kind)
        .varint(5, count)
        .data();
}

// Sets the result and count for one kind of tips count request. Kinds without an entry keep the
// general pair, m_tipsCountResult and m_tipsCount.
void UdtRoomPeer::SetVipMsgCount(quint32 kind, quint32 result, quint32 count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vipCounts.insert(kind, qMakePair(result, count));
}

QByteArray UdtRoomPeer::ChatMsgCountNotice(quint32 roomId, const QByteArray &userId, quint32 count)
{
    return PbWriter().varint(1, roomId).bytes(2, userId).varint(3, count).data();
}

// The message type takes field 1 and moves the room to field 2, which is why AnswerRelayed() reads
// the room separately for this command.
QByteArray UdtRoomPeer::CommonNotify(quint32 msgType, quint32 roomId, const QByteArray &senderId)
{
    return PbWriter().varint(1, msgType).varint(2, roomId).bytes(3, senderId).data();
}

QByteArray UdtRoomPeer::TipsRecord(quint32 roomId, const QByteArray &userId, const QByteArray &tips)
{
    return PbWriter().varint(1, roomId).bytes(2, userId).bytes(3, tips).data();
}

// Answers the tips count and passes the other commands on to the room. A nonzero m_relayResult is
// a refusal: the sender is told and the room hears nothing.
bool UdtRoomPeer::AnswerRelayed(int socket, const Received &msg)
{
    const PbReader request(msg.body);
    const quint32 roomId = quint32(request.number(1));
    if (msg.type == kTipsCountCommand) {
        const quint32 kind = quint32(request.number(3));
        // Starts as the general pair, which then serves as the fallback when the kind has no
        // entry. If only kind 2 is set to result 0 and count 5, a request for kind 3 still gets
        // the general pair.
        QPair<quint32, quint32> answer(m_tipsCountResult, m_tipsCount);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            answer = m_vipCounts.value(kind, answer);
        }
        SendOn(socket,
               BrimleFrame(kVipCountAnswer, msg.sequence,
                           TipsCountAnswer(answer.first, roomId, request.text(2), answer.second, kind)));
        return true;
    }
    if (msg.type == kCommonNotifyCommand) {
        // 1 message type, 2 room, 3 sender: the room is the second field here.
        const quint32 room = quint32(request.number(2));
        const quint32 result = m_relayResult;
        SendOn(socket, BrimleFrame(4096 + kCommonNotifyCommand, msg.sequence,
                                   CommonAnswer(result, room, request.text(3))));
        // This notice goes to the sender too, while the three commands below leave the sender out.
        if (result == 0 && request.ok())
            SendToRoom(room, -1, BrimleFrame(kCommonNotice, 0, msg.body));
        return true;
    }
    quint32 notice = 0;
    if (msg.type == kMagicFaceCommand)
        notice = kMagicFaceNotice;
    else if (msg.type == kPubNoteCommand)
        notice = kPubNoteNotice;
    else if (msg.type == kTipsCommand)
        notice = kTipsNotice;
    else
        return false;
    // Every one of the three carries 1 room and 2 sender first; the rest goes on as it came.
    const quint32 result = m_relayResult;
    SendOn(socket, BrimleFrame(4096 + msg.type, msg.sequence, CommonAnswer(result, roomId, request.text(2))));
    if (result == 0 && request.ok())
        SendToRoom(roomId, socket, BrimleFrame(notice, 0, msg.body));
    return true;
}

QByteArray UdtRoomPeer::SettingAnswer(quint32 result, quint32 roomId, const QByteArray &userId,
                                      quint32 identity, quint32 visit, quint32 enableUpdate)
{
    return PbWriter()
        .varint(1, result)
        .varint(2, roomId)
        .bytes(3, userId)
        .varint(4, identity)
        .varint(5, visit)
        .varint(6, enableUpdate)
        .data();
}

// AnswerRoomAdmin() reads the list by position, 0 result, 1 identity, 2 visit and 3 update flag,
// so the order and the four entries have to stay.
void UdtRoomPeer::SetRoomRules(quint32 result, quint32 identity, quint32 visit, quint32 enableUpdate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roomRules = {result, identity, visit, enableUpdate};
}

// Replaces the whole table, so roles not named are gone afterwards. If a role is named twice, the
// later word counts.
void UdtRoomPeer::SetRoleWords(const QList<QPair<quint32, quint32>> &words)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roleWords.clear();
    for (const auto &word : words)
        m_roleWords.insert(word.first, word.second);
}

QList<QPair<quint32, quint32>> UdtRoomPeer::RoleWords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<QPair<quint32, quint32>> out;
    for (auto it = m_roleWords.cbegin(); it != m_roleWords.cend(); ++it)
        out << qMakePair(it.key(), it.value());
    return out;
}

// Sets the result of one room admin command; commands without an entry succeed with 0. The
// settings query takes its result from SetRoomRules() and the role limits query states 0, so this
// value shows in those two only when their answer is marked broken.
void UdtRoomPeer::SetAdminResult(quint32 command, quint32 result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adminResults.insert(command, result);
}

void UdtRoomPeer::SetBrokenAnswer(quint32 command, bool broken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (broken)
        m_brokenAnswers.insert(command);
    else
        m_brokenAnswers.erase(command);
}

// A withheld admin command is swallowed: no answer, no notice and no change to the role words, as
// if the server had not replied.
void UdtRoomPeer::SetWithheld(quint32 command, bool withheld)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (withheld)
        m_withheld.insert(command);
    else
        m_withheld.erase(command);
}

// Handles the room admin commands: works out user and room, builds the answer under the lock, then
// sends it and, for a change that succeeded, a notice. Returning false leaves the message to the
// prepared answers in Answer(); returning true means it is dealt with, even if nothing was sent.
bool UdtRoomPeer::AnswerRoomAdmin(int socket, const Received &msg)
{
    // Pairs each changing command with its notice and also serves as the list of commands handled
    // here. The three named in the test below have no notice, so they are checked separately.
    static const QMap<quint32, quint32> notices{
        {kSetRoleLimitsCommand, kRoleLimitsNotice},  {kRoomPictureCommand, kRoomPictureNotice},
        {kRoomInfoCommand, kRoomInfoNotice},         {kSetManagerCommand, kSetManagerNotice},
        {kRemoveMemberCommand, kRemoveMemberNotice}, {kMemberCardCommand, kMemberCardNotice}};
    if (msg.type != kSettingsCommand && msg.type != kSetSettingsCommand && msg.type != kRoleLimitsCommand &&
        !notices.contains(msg.type))
        return false;
    const PbReader request(msg.body);
    // The picture (79) and room record (51) requests carry the user first; the others the room.
    const bool userFirst = msg.type == kRoomPictureCommand || msg.type == kRoomInfoCommand;
    const QByteArray userId = userFirst ? request.text(1) : request.text(2);
    // The room is a plain number in field 1, or in field 2 for a picture request. A room record
    // request holds it one level deeper, as field 1 of the record in field 2.
    quint32 roomId = quint32(request.number(1));
    if (msg.type == kRoomPictureCommand)
        roomId = quint32(request.number(2));
    else if (msg.type == kRoomInfoCommand)
        roomId = quint32(PbReader(request.text(2)).number(1));
    QByteArray body;
    quint32 result = 0;
    bool broken = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An answer set by the caller comes first: this check stands before the withheld one, so
        // SetWithheld() and SetBrokenAnswer() do nothing for a command that has one.
        if (m_answerBodies.contains(msg.type) || m_answerParts.contains(msg.type))
            return false;
        if (m_withheld.count(msg.type))
            return true;
        broken = m_brokenAnswers.count(msg.type) > 0;
        result = m_adminResults.value(msg.type, 0);
        if (msg.type == kSettingsCommand) {
            body = SettingAnswer(m_roomRules.at(0), roomId, userId, m_roomRules.at(1), m_roomRules.at(2),
                                 m_roomRules.at(3));
        } else if (msg.type == kRoleLimitsCommand) {
            QList<QPair<quint32, quint32>> words;
            for (auto it = m_roleWords.cbegin(); it != m_roleWords.cend(); ++it)
                words << qMakePair(it.key(), it.value());
            body = RoleLimitsAnswer(roomId, userId, words);
        } else if (msg.type == kRemoveMemberCommand) {
            // 1 result, 2 room, 3 remover, 4 removed member, 5 room version.
            body = PbWriter()
                       .varint(1, result)
                       .varint(2, roomId)
                       .bytes(3, userId)
                       .bytes(4, request.text(3))
                       .varint(5, 1)
                       .data();
        } else if (msg.type == kMemberCardCommand) {
            body = MemberCardNotice(result, roomId, userId, request.text(3), request.text(4), 1);
        } else {
            body = CommonAnswer(result, roomId, userId);
            // An accepted change is stored before the answer goes out, so a client that asks for
            // the limits right after the answer sees the new words. Roles not named in the request
            // keep theirs.
            if (msg.type == kSetRoleLimitsCommand && result == 0 && request.ok())
                // Each record: 1 role, 2 role name, 3 permission word.
                for (const QByteArray &record : request.texts(3)) {
                    const PbReader role(record);
                    m_roleWords.insert(quint32(role.number(1)), quint32(role.number(3)));
                }
        }
    }
    // 0x12 opens field 2 as a field with a length, and 0x7f claims 127 bytes, of which none
    // follow. Such an answer also suppresses the notice below.
    if (broken) // the result, then a room field that claims more bytes than follow
        body = PbWriter().varint(1, result).data() + QByteArray("\x12\x7f", 2);
    SendOn(socket, BrimleFrame(4096 + msg.type, msg.sequence, body));
    // A card change goes to the room in the answer's layout; every other notice carries the request.
    if (notices.contains(msg.type) && result == 0 && !broken && request.ok())
        Push(notices.value(msg.type), msg.type == kMemberCardCommand ? body : msg.body);
    return true;
}
