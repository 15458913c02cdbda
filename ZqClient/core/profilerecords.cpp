/*
 * Converts between the packed profile bodies and the texts the profile window shows. Incoming
 * bodies go through ReadPersonalInfo or ReadRoomCard into a reply struct, and the matching Fill
 * function copies that into TmpUserInfo. On the way out SaveRecord packs TmpUserInfo into the
 * fixed record, with Utf8Within keeping each text inside its field. The only state is the pinned
 * test year; the rest depends on the arguments alone.
 */
#include "profilerecords.h"

#include "userbascinfo.h"

#include "BaseClass/bytereader.h"

#include <QDate>
#include <QDebug>
#include <QStringList>

#include <cstring>

namespace ProfileRecords {

namespace {

// 0 means the system clock; the value is shared by the whole process, so a pinned year stays until
// it is reset.
int s_yearForTest = 0;

const QString kMan = QStringLiteral("男");
const QString kWoman = QStringLiteral("女");
const QString kSecret = QStringLiteral("保密");
// What the view page shows for an empty text.
const char kPlaceholder[] = "-";

// Where the record starts in reply 4107 and its fields inside it.
constexpr int kRecordAt = 28;
// Offsets count from the record start and match PersonalInfoRecord, so a layout change there must
// be repeated here. Tel, for example, lies at 28 + 116 = 144 in the body, and the 394-byte record
// ends at 422, the minimum body size.
constexpr int kAreaAt = 4;
constexpr int kSexAt = 8;
constexpr int kLunarAt = 12;
constexpr int kNickAt = 20;
constexpr int kNameAt = 52;
constexpr int kBirthdayAt = 84;
constexpr int kPhoneAt = 104;
constexpr int kTelAt = 116;
constexpr int kEmailAt = 138;
constexpr int kSignatureAt = 266;

// Clears the field first, so the bytes behind a short text are zero. With a terminator a 32-byte
// field takes 31 bytes: eleven three-byte characters (33 bytes) are cut to ten (30 bytes).
template <size_t N> void PutText(char (&field)[N], const QString &text, bool keepTerminator = true)
{
    std::memset(field, 0, N);
    const QByteArray bytes = Utf8Within(text, keepTerminator ? int(N) - 1 : int(N));
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

} // namespace

int SexCode(const QString &text)
{
    if (text == kMan)
        return 0;
    if (text == kWoman)
        return 1;
    // Empty text and the placeholder land here too, so an unknown code that SexText turned into
    // empty text comes back as 2.
    return 2;
}

QString SexText(int code)
{
    switch (code) {
    case 0:
        return kMan;
    case 1:
        return kWoman;
    case 2:
        return kSecret;
    default:
        return QString();
    }
}

AreaIds SplitArea(int areaId)
{
    AreaIds ids;
    // 440305 gives 440000, 440300 and 440305; for 440300 city and county come out equal, which
    // CountySearchId relies on.
    ids.province = areaId / 10000 * 10000;
    ids.city = areaId / 100 * 100;
    ids.county = areaId;
    return ids;
}

int CountySearchId(const TmpUserInfo &info)
{
    // 440300 as both city and county gives 440301, while 440305 stays as it is.
    return info.countyId == info.cityId ? info.countyId + 1 : info.countyId;
}

int PickAreaId(int province, int city, int county)
{
    if (county != 0)
        return county;
    if (city != 0)
        return city;
    return province;
}

void SetCurrentYearForTest(int year)
{
    s_yearForTest = year;
}

int CurrentYear()
{
    return s_yearForTest > 0 ? s_yearForTest : QDate::currentDate().year();
}

int NominalAge(const QString &birthday)
{
    if (birthday.isEmpty())
        return 1;
    bool ok = false;
    // Only the part before the first "-" is parsed: "1990-05-01" counted from 2024 gives 35, and a
    // birth in the current year gives 1.
    const int year = birthday.section(QLatin1Char('-'), 0, 0).toInt(&ok);
    const int now = CurrentYear();
    if (!ok || year <= 0 || year > now)
        return 1;
    return now - year + 1;
}

void ApplyDisplayDefaults(TmpUserInfo &info)
{
    const QString placeholder = QLatin1String(kPlaceholder);
    // The loop writes through pointers into info itself. Occupation, age and tel are left out
    // because they have their own rules below.
    for (QString *text : {&info.account, &info.signature, &info.name, &info.nick, &info.sex, &info.birthday,
                          &info.phone, &info.email, &info.address}) {
        if (text->isEmpty())
            *text = placeholder;
    }
    // The suffix is added only once, so applying the defaults again changes nothing: "35" becomes
    // "35岁" and stays so.
    if (info.age.isEmpty())
        info.age = placeholder;
    else if (!info.age.contains(placeholder) && !info.age.endsWith(QStringLiteral("岁")))
        info.age += QStringLiteral("岁");
    if (info.occupation.isEmpty() || info.occupation == placeholder)
        info.occupation = QStringLiteral("自由职业者");
    // "86-" is a prefix with no number behind it and counts as empty.
    if (info.tel.isEmpty() || info.tel == QLatin1String("86-"))
        info.tel = placeholder;
}

QString WithoutPlaceholder(const QString &text)
{
    return text == QLatin1String(kPlaceholder) ? QString() : text;
}

bool Differs(const TmpUserInfo &a, const TmpUserInfo &b)
{
    // The edit page shows an empty box where the view page shows the placeholder.
    return WithoutPlaceholder(a.signature) != WithoutPlaceholder(b.signature) || a.name != b.name ||
           a.nick != b.nick || a.sex != b.sex || a.occupation != b.occupation || a.birthday != b.birthday ||
           WithoutPlaceholder(a.tel) != WithoutPlaceholder(b.tel) || a.address != b.address ||
           a.lunar != b.lunar;
}

void FillFromUser(TmpUserInfo &info, UserBascInfo &user)
{
    // Only these six texts are written; sex, birthday, area ids and the other fields keep what
    // they held.
    info.account = user.GetZqId();
    info.signature = user.GetSignature();
    info.nick = user.GetNameShown();
    info.email = user.GetEmail();
    info.phone = user.GetPhone();
    info.name = user.GetNameText();
}

bool ReadPersonalInfo(const QByteArray &body, PersonalInfoReply &out)
{
    if (body.size() < kPersonalInfoBodySize) {
        qWarning() << "personal info reply of" << body.size() << "bytes, needs" << kPersonalInfoBodySize
                   << "- dropped";
        return false;
    }
    ByteReader in(body);
    // The fields are gathered in a local reply, so out stays untouched when the body is too short
    // or the reader reports a failure.
    PersonalInfoReply reply;
    // The result code is only handed on; a nonzero one does not make the read fail.
    reply.result = in.I32(12);
    reply.account = in.Utf8Field(16, 12);
    reply.areaId = in.I32(kRecordAt + kAreaAt);
    reply.sex = in.I32(kRecordAt + kSexAt);
    reply.lunar = in.I32(kRecordAt + kLunarAt);
    reply.nick = in.Utf8Field(kRecordAt + kNickAt, 32);
    reply.name = in.Utf8Field(kRecordAt + kNameAt, 32);
    reply.birthday = in.Utf8Field(kRecordAt + kBirthdayAt, 20);
    reply.phone = in.Utf8Field(kRecordAt + kPhoneAt, 12);
    reply.tel = in.Utf8Field(kRecordAt + kTelAt, 22);
    reply.email = in.Utf8Field(kRecordAt + kEmailAt, 128);
    reply.signature = in.Utf8Field(kRecordAt + kSignatureAt, 128);
    if (!in.Ok())
        return false;
    out = reply;
    return true;
}

void FillFromPersonalInfo(TmpUserInfo &info, const PersonalInfoReply &reply)
{
    info.account = reply.account;
    info.nick = reply.nick;
    info.name = reply.name;
    info.signature = reply.signature;
    info.phone = reply.phone;
    info.email = reply.email;
    info.birthday = reply.birthday;
    info.tel = reply.tel;
    info.lunar = reply.lunar;
    info.sex = SexText(reply.sex);
    // The age is stored as a bare number; ApplyDisplayDefaults adds the suffix.
    info.age = QString::number(NominalAge(reply.birthday));
    const AreaIds ids = SplitArea(reply.areaId);
    info.provinceId = ids.province;
    info.cityId = ids.city;
    info.countyId = ids.county;
}

bool ReadRoomCard(const QByteArray &body, RoomCardReply &out)
{
    if (body.size() < kRoomCardBodySize) {
        qWarning() << "room card reply of" << body.size() << "bytes, needs" << kRoomCardBodySize
                   << "- dropped";
        return false;
    }
    ByteReader in(body);
    RoomCardReply card;
    card.account = in.Utf8Field(12, 12);
    card.roomId = in.I32(28);
    card.sex = in.I32(32);
    card.cardName = in.Utf8Field(36, 32);
    card.phone = in.Utf8Field(68, 12);
    card.email = in.Utf8Field(80, 128);
    card.remark = in.Utf8Field(208, 128);
    if (!in.Ok())
        return false;
    out = card;
    return true;
}

void FillFromRoomCard(TmpUserInfo &info, const RoomCardReply &reply)
{
    info.account = reply.account;
    // The card has one name, which fills both name and nick. The room id is not copied into info.
    info.name = reply.cardName;
    info.nick = reply.cardName;
    info.phone = reply.phone;
    info.email = reply.email;
    info.remark = reply.remark;
    info.sex = SexText(reply.sex);
}

QByteArray Utf8Within(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (maxBytes <= 0)
        return QByteArray();
    if (bytes.size() <= maxBytes)
        return bytes;
    // The text is longer than maxBytes here, so the byte at index cut exists and is the first one
    // left out. If it is a continuation byte, its character began earlier and must go as a whole.
    int cut = maxBytes;
    // Step back over continuation bytes so the cut falls before a lead byte.
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

PersonalInfoRecord SaveRecord(const TmpUserInfo &info, int areaId)
{
    // The constructor zeroes the whole record. The area id comes from the parameter; the ids
    // inside info are not used.
    PersonalInfoRecord record;
    record.Numbers[0] = quint32(kCountryChina);
    record.Numbers[1] = quint32(areaId);
    record.Numbers[2] = quint32(SexCode(info.sex));
    record.Numbers[3] = quint32(info.lunar);
    record.Numbers[4] = 0;
    PutText(record.Text1, info.nick);
    PutText(record.Text2, info.name);
    PutText(record.Text3, info.birthday);
    PutText(record.Text4, WithoutPlaceholder(info.phone));
    // The server reads tel as 22 bytes without a terminator.
    PutText(record.Text5, info.tel, false);
    PutText(record.Text6, WithoutPlaceholder(info.email));
    PutText(record.Text7, info.signature);
    return record;
}

bool IsOwnCard(const QString &key, const QString &ownId, int roomId)
{
    // Without the empty check, a key "77" would pass as the own card of room 77 while no own id is
    // known. With id "1001" the matching key is "100177".
    return !ownId.isEmpty() && key == ownId + QString::number(roomId);
}

} // namespace ProfileRecords
