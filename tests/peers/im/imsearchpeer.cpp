// The login and IM peer's search data: people and rooms of its own, found by
// keyword and conditions (12), recommended (38, 39), looked up by account
// (8) and searched by room keyword (88). Bodies are written field by field
// from the protocol tables; on request an answer misbehaves once.
#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDebug>

namespace {

constexpr int kIdSize = 12;
constexpr int kPersonSize = 204;
constexpr int kRoomSize = 384;

// The fixture areas' top-level ids (the tests' and the demo's "data.db").
const int kAreas[] = {110000, 310000, 440000, 610000, 820000};

// Each backslash is dropped and the character after it taken as it is, so "50\%" gives "50%" and a
// doubled backslash gives one.
QString Unescape(const QByteArray &field)
{
    // The client escapes the keyword for a LIKE pattern: a backslash before
    // the character it protects.
    const QString text = QString::fromUtf8(field);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // The bound keeps a lone backslash at the very end as text and stops at() from reading
        // past the string.
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        out.append(text.at(i));
    }
    return out;
}

// Both ends of a range belong to it, and index 4 has no upper end. Any other index, 0 included,
// accepts all ages; someone under 16 would match in no other way.
bool AgeMatches(int index, int age)
{
    switch (index) {
    case 1:
        return age >= 16 && age <= 22;
    case 2:
        return age >= 23 && age <= 30;
    case 3:
        return age >= 31 && age <= 40;
    case 4:
        return age >= 41;
    default:
        return true;
    }
}

} // namespace

// The list is built anew on each call and comes out the same, so ranges asked for in separate
// requests fit together. Person 7 is 880007, nick "李彩云7" (7 % 6 = 1, 7 % 10 = 7), area 440000, sex
// 1, age 16 + 49 % 40 = 25, picture 8.
QList<ImLoginPeer::SearchPerson> ImLoginPeer::SearchPeople()
{
    static const char *const surnames[] = {"王", "李", "张", "刘", "陈", "杨"};
    static const char *const given[] = {"彩民", "彩虹", "彩票迷", "幸运星", "彩霞",
                                        "大奖", "星河", "彩云",   "晨光",   "彩之友"};
    QList<SearchPerson> people;
    for (int i = 0; i < 60; ++i) {
        SearchPerson p;
        p.id = QString::number(880000 + i);
        p.nick = QString::fromUtf8(surnames[i % 6]) + QString::fromUtf8(given[i % 10]) + QString::number(i);
        p.signature =
            i % 6 == 0 ? QStringLiteral("每天一注，坚持就是胜利") : QStringLiteral("云海乐彩票爱好者");
        p.area = kAreas[i % 5];
        p.sex = i % 2;
        // 7 and 40 share no factor, so the first forty people cover each age from 16 to 55 once
        // and every age range finds someone.
        p.age = 16 + (i * 7) % 40;
        p.headPic = 1 + i % 30;
        people.append(p);
    }
    // These two come last, at positions 60 and 61, so the twenty recommended people do not include
    // them.
    people << RuleZeroPerson() << RuleThreePerson();
    return people;
}

// friendCheck is not set here and keeps the default that SearchPerson gives it.
ImLoginPeer::SearchPerson ImLoginPeer::RuleZeroPerson()
{
    SearchPerson p;
    p.id = QStringLiteral("100200302");
    p.nick = QStringLiteral("赵一鸣");
    p.signature = QStringLiteral("加我不用验证");
    p.area = 440000;
    p.sex = 0;
    p.age = 28;
    p.headPic = 12;
    return p;
}

// The rule 3 reaches the client at offset 4 of the person's entry.
ImLoginPeer::SearchPerson ImLoginPeer::RuleThreePerson()
{
    SearchPerson p;
    p.id = QStringLiteral("100200303");
    p.nick = QStringLiteral("孙晓雨");
    p.signature = QStringLiteral("加好友请先打招呼");
    p.area = 310000;
    p.sex = 1;
    p.age = 25;
    p.headPic = 21;
    p.friendCheck = 3;
    return p;
}

// Ids run from 30001 to 30009 and members from 10 to 50. Kind 6 falls on 30001, 30004 and 30007.
// The introduction contains the name, so a keyword found in the name is found there as well.
QList<ImLoginPeer::SearchRoom> ImLoginPeer::SearchRooms()
{
    static const char *const names[] = {"晨光球交流群", "云海乐研究", "彩票同事群", "游戏大厅", "星河码讨论",
                                        "兴趣小组",     "青竹码专家", "彩民之家",   "休闲游戏"};
    QList<SearchRoom> rooms;
    for (int i = 0; i < 9; ++i) {
        SearchRoom r;
        r.id = 30001 + i;
        r.name = QString::fromUtf8(names[i]);
        r.introduction = QStringLiteral("欢迎加入%1，一起交流。").arg(r.name);
        r.type = i % 4;
        r.kind = i % 3 == 0 ? 6 : 0;
        r.headPic = 40 + i;
        r.members = 10 + i * 5;
        r.limit = 200;
        rooms.append(r);
    }
    return rooms;
}

// An entry is 204 bytes whatever its texts hold. Entries follow each other without separators, so
// in a list with its 24 head bytes entry n starts at 24 + 204 * n.
QByteArray ImLoginPeer::SearchPersonEntry(const SearchPerson &p)
{
    return LeWriter()
        .u32(quint32(p.headPic))     // 0 head picture
        .u32(quint32(p.friendCheck)) // 4 friend-check rule
        .zeros(8)                    // 8
        .u32(quint32(p.area))        // 16 area
        .u32(quint32(p.sex))         // 20 sex
        .u32(quint32(p.age))         // 24 age
        .zeros(4)                    // 28
        .text(p.id, 12)              // 32 account id
        .text(p.nick, 32)            // 44 nick name
        .text(p.signature, 128)      // 76 signature
        .data();
}

// An entry is 384 bytes. The room number is written twice, as the id and as the number shown, and
// the owner is the same for all rooms.
QByteArray ImLoginPeer::SearchRoomEntry(const SearchRoom &r)
{
    return LeWriter()
        .u32(quint32(r.id))                    // 0 room id
        .u32(quint32(r.id))                    // 4 shown number
        .u32(0)                                // 8 join mode
        .text(QStringLiteral("880000"), 12)    // 12 owner
        .text(r.name, 32)                      // 24 name
        .u32(quint32(r.headPic))               // 56 head picture
        .text(QStringLiteral("127.0.0.1"), 16) // 60 server
        .u32(0)                                // 76 port
        .u32(quint32(r.members))               // 80 members
        .u32(quint32(r.limit))                 // 84 limit
        .u32(quint32(r.type))                  // 88 type
        .text(QStringLiteral("群主"), 32)      // 92 owner nick
        .text(r.introduction, 256)             // 124 introduction
        .u32(quint32(r.kind))                  // 380 kind
        .data();
}

// All conditions must hold; an empty keyword, sex 2 and area 0 each switch theirs off. No keyword
// with sex 1, age index 2 (23 to 30) and area 310000 finds 880001 and 880041, both aged 23, and
// then 100200303, aged 25.
QList<ImLoginPeer::SearchPerson> ImLoginPeer::MatchPeople(const QString &keyword, int sex, int ageIndex,
                                                          int area)
{
    QList<SearchPerson> out;
    for (const SearchPerson &p : SearchPeople()) {
        // The keyword may stand anywhere in nick, id or signature: "88000" finds the ten people
        // from 880000 to 880009 by id.
        if (!keyword.isEmpty() && !p.nick.contains(keyword) && !p.id.contains(keyword) &&
            !p.signature.contains(keyword))
            continue;
        if (sex != 2 && p.sex != sex)
            continue;
        if (!AgeMatches(ageIndex, p.age))
            continue;
        if (area != 0 && p.area != area)
            continue;
        out.append(p);
    }
    return out;
}

// The announced count and the number of entries written are kept apart, so that a fault can change
// one without the other. Twenty people with CountBeyondRecords announce 25 and still carry 20
// entries. NonZeroResult sets both to zero, leaving the bare head. Each call uses up the pending
// fault.
QByteArray ImLoginPeer::PersonListBody(const QByteArray &own, const QList<SearchPerson> &people)
{
    qint32 count = qint32(people.size());
    quint32 result = 0;
    int written = people.size();
    switch (TakeSearchFault()) {
    case SearchFault::ShortBody:
        return LeWriter().bytes(own).u32(0).data(); // 16 of the 24 head bytes
    case SearchFault::CountBeyondRecords:
        count += 5;
        break;
    case SearchFault::NegativeCount:
        count = -3;
        break;
    case SearchFault::NonZeroResult:
        result = 7;
        written = 0;
        count = 0;
        break;
    case SearchFault::None:
        break;
    }
    LeWriter w;
    w.bytes(own).u32(result).i32(count).u32(0); // 0 id, 12 result, 16 count, 20
    for (int i = 0; i < written; ++i)
        w.bytes(SearchPersonEntry(CardOf(people.at(i))));
    return w.data();
}

// The fault is cleared as it is read, so it hits one answer: the first one built for any of the
// search commands.
ImLoginPeer::SearchFault ImLoginPeer::TakeSearchFault()
{
    const SearchFault fault = m_searchFault;
    m_searchFault = SearchFault::None;
    return fault;
}

bool ImLoginPeer::HandleSearch(int client, const Message &m)
{
    const QByteArray &b = m.plainBody;
    // With fewer than 12 bytes bytes() returns nothing, and the padding makes an id of twelve
    // zeros.
    const QByteArray own = LeReader(b).bytes(kIdSize).leftJustified(kIdSize, '\0');
    auto answer = [&](quint32 command, const QByteArray &body) {
        SendAnswer(client, command, body, m.sequence);
    };

    switch (m.command) {
    case 8: { // account lookup
        if (b.size() < 24)
            return false;
        const QString asked = QString::fromUtf8(LeReader(b, kIdSize).text(kIdSize));
        SearchPerson found;
        bool known = false;
        for (const SearchPerson &p : SearchPeople()) {
            if (p.id == asked) {
                found = p;
                known = true;
            }
        }
        // A card set for the account wins over the search data. An account that is merely known
        // gets the stock card below, and only if neither of the two had one.
        if (m_accountCards.contains(asked)) {
            found = m_accountCards.value(asked);
            known = true;
        }
        if (!known && m_knownAccounts.contains(asked)) {
            found.id = asked;
            found.nick = QStringLiteral("演示用户");
            found.signature = QStringLiteral("你好");
            found.headPic = 5;
            known = true;
        }
        SearchFault fault = TakeSearchFault();
        if (fault == SearchFault::ShortBody) {
            // These 24 bytes end just before the result field.
            answer(4104, LeWriter().bytes(own).text(asked, 12).data());
            return true;
        }
        // Result 1 stands for an unknown account as well as for a forced failure. The full 209
        // bytes go out either way, and after a forced failure they still carry the card that was
        // found.
        const quint16 result = (known && fault != SearchFault::NonZeroResult) ? 0 : 1;
        answer(4104, LeWriter()
                         .bytes(own)                  // 0 requester
                         .text(asked, 12)             // 12 asked
                         .u16(result)                 // 24 result
                         .zeros(2)                    // 26
                         .u8(1)                       // 28
                         .u32(quint32(found.sex))     // 29 sex
                         .u32(quint32(found.age))     // 33 age
                         .u16(quint16(found.headPic)) // 37 head picture
                         .zeros(2)                    // 39
                         .u8(0)                       // 41
                         .zeros(3)                    // 42
                         .u8(0)                       // 45
                         .zeros(3)                    // 46
                         .text(found.nick, 32)        // 49 nick name
                         .text(found.signature, 128)  // 81 signature
                         .data());
        return true;
    }
    case 12: { // by keyword and conditions, results from..to
        // 64 bytes are the id (12), the keyword (32) and five numbers of 4 bytes.
        if (b.size() < 64)
            return false;
        LeReader r(b, kIdSize);
        const QString keyword = Unescape(r.text(32));
        const int sex = r.i32();
        const int age = r.i32();
        const int area = r.i32();
        const int from = r.i32();
        const int to = r.i32();
        const QList<SearchPerson> all = MatchPeople(keyword, sex, age, area);
        // The query is kept as it was read, with the keyword already unescaped.
        m_lastSearch = {keyword, sex, age, area, from, to};
        // Both ends of the range count, so 0 to 19 asks for 20 people, and an end before the start
        // asks for none. When answering beyond the range, up to 64 people are sent from the start
        // position on.
        const int wanted = m_answerBeyondRange ? 64 : qMax(0, to - from + 1);
        // A start outside the matches gives an empty list with result 0. mid() stops at the end:
        // 50 to 69 out of 62 matches gives 12 people.
        const QList<SearchPerson> range =
            from < 0 || from >= all.size() ? QList<SearchPerson>() : all.mid(from, wanted);
        answer(4108, PersonListBody(own, range));
        return true;
    }
    case 38: { // recommended people: the first twenty
        if (b.size() < 12)
            return false;
        answer(4134, PersonListBody(own, SearchPeople().mid(0, 20)));
        return true;
    }
    case 97:   // recommended rooms (39 as the server knows it)
    case 88: { // rooms by keyword, in one packet
        // A keyword search needs 144 bytes, of which the id and the 128-byte keyword are read;
        // command 97 needs just the id.
        if (b.size() < (m.command == 88 ? 144 : 12))
            return false;
        QList<SearchRoom> rooms;
        if (m.command == 88) {
            const QString keyword = Unescape(LeReader(b, kIdSize).text(128));
            for (const SearchRoom &room : SearchRooms()) {
                // Name and introduction match on a part, the number only as a whole: "30001" finds
                // its room, "3000" finds none. An empty keyword matches all rooms.
                if (room.name.contains(keyword) || room.introduction.contains(keyword) ||
                    QString::number(room.id) == keyword)
                    rooms.append(room);
            }
        } else {
            rooms = m_recommendedRooms.isEmpty() ? SearchRooms().mid(0, 6) : m_recommendedRooms;
        }
        qint32 count = qint32(rooms.size());
        // A keyword search without a hit may report its own result code. The fault is taken after
        // this, so NonZeroResult replaces the code with 9.
        quint32 result = m.command == 88 && rooms.isEmpty() ? m_roomMissResult : 0;
        switch (TakeSearchFault()) {
        case SearchFault::ShortBody:
            // The body stops after the 12 id bytes, before the result.
            answer(m.command == 88 ? 4184 : 4193, own);
            return true;
        case SearchFault::CountBeyondRecords:
            count += 3;
            break;
        case SearchFault::NegativeCount:
            count = -2;
            break;
        case SearchFault::NonZeroResult:
            result = 9;
            rooms.clear();
            count = 0;
            break;
        case SearchFault::None:
            break;
        }
        LeWriter w;
        // The head is 28 bytes for 88 and 20 for 97. In 88 the second count is the true number of
        // entries: nine rooms with CountBeyondRecords announce 12 and then 9.
        if (m.command == 88)
            w.bytes(own).u32(result).i32(count).i32(qint32(rooms.size())).zeros(4); // a list in one packet
        else
            w.bytes(own).u32(result).i32(count);
        for (const SearchRoom &room : rooms)
            w.bytes(SearchRoomEntry(room));
        answer(m.command == 88 ? 4184 : 4193, w.data());
        return true;
    }
    default:
        return false;
    }
}
