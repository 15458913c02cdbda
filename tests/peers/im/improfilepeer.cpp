// The login and IM peer's profiles and room member cards: a user's profile
// (11 -> 4107), the own profile's change (18 -> 4114) and head picture
// (10 -> 4106), and a member's card in a room (131 -> 4227). Bodies are read
// and written field by field in the server's order, which differs between
// the change request and the answer.
#include "imloginpeer.h"

#include "lereader.h"
#include "lewriter.h"

#include <QDebug>

namespace {

constexpr int kIdSize = 12;
constexpr int kProfileAskSize = 24; // requester, asked account
// The fields read for command 18 end at 402: 12 for the id, then 32 + 32 + 4 + 128 + 20 + 4 + 4 +
// 128 + 12 + 22 + 4. The four bytes after them must be present but are not read.
constexpr int kProfileChangeSize = 406;
constexpr int kPictureChangeSize = 16; // id, u32 picture
constexpr int kCardAskSize = 28;       // requester, member, u32 room

QString Text(const QByteArray &body, int offset, int width)
{
    return QString::fromUtf8(LeReader(body, offset).text(width));
}

QByteArray IdBytes(const QByteArray &body, int offset)
{
    return LeReader(body, offset).bytes(kIdSize);
}

} // namespace

// The body is 422 bytes whatever the profile holds, because text() cuts or zero-pads to its width,
// counted in UTF-8 bytes. The signature stands before the sex here and after it in the change
// request, so neither order can be copied to the other.
QByteArray ImLoginPeer::ProfileAnswer(const QString &requester, const QString &id, const Profile &profile,
                                      quint32 result)
{
    return LeWriter()
        .text(requester, kIdSize)     // 0 requester
        .text(id, kIdSize)            // 12 the user described
        .u32(result)                  // 24 result
        .text(profile.nick, 32)       // 28 nick
        .text(profile.name, 32)       // 60 name
        .text(profile.signature, 128) // 92 signature
        .u32(profile.sex)             // 220 sex
        .u32(profile.areaId)          // 224 area
        .u32(86)                      // 228 country
        .text(profile.birthday, 20)   // 232 birthday
        .text(profile.email, 128)     // 252 e-mail
        .text(profile.phone, 12)      // 380 phone
        .text(profile.tel, 22)        // 392 telephone
        .u32(profile.lunar)           // 414 lunar flag
        .u32(0)                       // 418 reserved
        .data();
}

// The result is a fixed 336 bytes. The number at 24 stays 0, as a card that is not stored gets no
// answer from here at all.
QByteArray ImLoginPeer::MemberCardAnswer(const QString &requester, const QString &id, quint32 roomId,
                                         const MemberCard &card)
{
    return LeWriter()
        .text(requester, kIdSize) // 0 requester
        .text(id, kIdSize)        // 12 the member
        .u32(0)                   // 24
        .u32(roomId)              // 28 room
        .u32(card.sex)            // 32 sex
        .text(card.name, 32)      // 36 card name
        .text(card.phone, 12)     // 68 phone
        .text(card.email, 128)    // 80 e-mail
        .text(card.remark, 128)   // 208 remark
        .data();
}

// operator[] creates the card when the pair is new, and from then on command 131 is answered for
// it. Sex, phone and e-mail of a stored card stay as they were. The key is room first, then
// member, as the lookup in 131 builds it.
void ImLoginPeer::UpdateMemberCard(quint32 roomId, const QString &id, const QString &name,
                                   const QString &remark)
{
    MemberCard &card = m_memberCards[qMakePair(roomId, id)];
    card.name = name;
    card.remark = remark;
}

// True means the command is dealt with, even if nothing was sent; false leaves it to the caller.
// Lookups (11, 131) return false for a short body or an unknown key, while changes (18, 10) log a
// short body and end there.
bool ImLoginPeer::HandleProfile(int client, const Message &m)
{
    const QByteArray &b = m.plainBody;
    auto shortBody = [&](int size) {
        if (b.size() >= size)
            return false;
        qWarning() << "ImLoginPeer: command" << m.command << "body of" << b.size() << "bytes, expected"
                   << size;
        return true;
    };
    // Reading the fault also clears it, so it spoils a single answer. Both lookups call this after
    // their key was found, so a failed lookup leaves the fault waiting for the next one.
    auto takeFault = [this] {
        const ProfileFault fault = m_profileFault;
        m_profileFault = ProfileFault::None;
        return fault;
    };
    switch (m.command) {
    case 11: {
        if (b.size() < kProfileAskSize)
            return false; // the catalogue logs it
        const QString requester = Text(b, 0, kIdSize);
        const QString asked = Text(b, 12, kIdSize);
        if (!m_userProfiles.contains(asked))
            return false;
        const ProfileFault fault = takeFault();
        // With NonZeroResult the profile fields are still filled in; the result at 24 alone
        // changes.
        QByteArray body = ProfileAnswer(requester, asked, m_userProfiles.value(asked),
                                        fault == ProfileFault::NonZeroResult ? 7 : 0);
        // One byte less is enough to miss the full size: 421 instead of 422.
        if (fault == ProfileFault::ShortBody)
            body.chop(1);
        SendAnswer(client, 4107, body, m.sequence);
        return true;
    }
    case 18: {
        if (shortBody(kProfileChangeSize))
            return true;
        const QString own = Text(b, 0, kIdSize);
        LeReader r(b, kIdSize);
        // Starting from the stored profile keeps what the request does not carry, such as the
        // picture. An unknown account starts from a default Profile, and the insert below makes it
        // known to command 11.
        Profile p = m_userProfiles.value(own);
        p.nick = QString::fromUtf8(r.text(32));       // 12
        p.name = QString::fromUtf8(r.text(32));       // 44
        p.sex = r.u32();                              // 76
        p.signature = QString::fromUtf8(r.text(128)); // 80
        p.birthday = QString::fromUtf8(r.text(20));   // 208
        p.areaId = r.u32();                           // 228
        // The country is read to move the reader on to 236; the value is dropped, since the answer
        // writes a fixed one.
        r.u32();                                      // 232 country
        p.email = QString::fromUtf8(r.text(128));     // 236
        p.phone = QString::fromUtf8(r.text(12));      // 364
        p.tel = QString::fromUtf8(r.text(22));        // 376, no terminator when full
        p.lunar = r.u32();                            // 398
        m_userProfiles.insert(own, p);
        SendAnswer(client, 4114, LeWriter().bytes(IdBytes(b, 0)).u16(0).data(), m.sequence);
        return true;
    }
    case 10: {
        if (shortBody(kPictureChangeSize))
            return true;
        const QString own = Text(b, 0, kIdSize);
        // The check keeps operator[] from creating an empty profile, which command 11 would then
        // answer with. The confirmation goes out in either case.
        if (m_userProfiles.contains(own))
            m_userProfiles[own].picture = LeReader(b, kIdSize).u32();
        SendAnswer(client, 4106, LeWriter().bytes(IdBytes(b, 0)).u16(0).data(), m.sequence);
        return true;
    }
    case 131: {
        if (b.size() < kCardAskSize)
            return false;
        const QString member = Text(b, 12, kIdSize);
        const quint32 room = LeReader(b, 24).u32();
        const auto key = qMakePair(room, member);
        if (!m_memberCards.contains(key))
            return false;
        QByteArray body = MemberCardAnswer(Text(b, 0, kIdSize), member, room, m_memberCards.value(key));
        // Taking the fault clears it here too, and a NonZeroResult leaves the card as it is.
        if (takeFault() == ProfileFault::ShortBody)
            body.chop(1);
        SendAnswer(client, 4227, body, m.sequence);
        return true;
    }
    default:
        return false;
    }
}
