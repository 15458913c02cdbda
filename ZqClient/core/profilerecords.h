#pragma once

#include "personalinforecord.h"
#include "tmpuserinfo.h"

#include <QByteArray>
#include <QString>

class UserBascInfo;

/**
 * @brief The rules of the profile window's records: sex codes, area ids, the
 * nominal age, display defaults, the change test, the two replies it reads
 * (4107 personal information, 4212 room card) and the record it sends with
 * message 18. Widget-free, so the rules are tested without a window.
 */
namespace ProfileRecords {

constexpr unsigned kPersonalInfoReply = 4107;
constexpr unsigned kRoomCardReply = 4212;
/** @brief Bodies shorter than these are dropped: the fields read lie inside them. */
constexpr int kPersonalInfoBodySize = 422;
constexpr int kRoomCardBodySize = 336;
constexpr int kCountryChina = 86;

/** @brief "男" 0, "女" 1, anything else 2. */
int SexCode(const QString &text);
/** @brief 0, 1, 2 to their texts; any other code gives the empty text. */
QString SexText(int code);

struct AreaIds
{
    int province = 0;
    int city = 0;
    int county = 0;
};
/** @brief Province, city and county ids of a six-digit area id (integer divisions). */
AreaIds SplitArea(int areaId);
/** @brief The county entry to select: a city-level id (county equal to city) selects id + 1. */
int CountySearchId(const TmpUserInfo &info);
/** @brief The area id sent: the county when not 0, else the city when not 0, else the province. */
int PickAreaId(int province, int city, int county);

/** @brief The year the age rule counts from; tests may pin it (0 restores the clock). */
void SetCurrentYearForTest(int year);
int CurrentYear();
/**
 * @brief Nominal age: the current year less the birth year (the text before
 * the first "-") plus 1; 1 for an empty text, a year that is not positive or
 * one after the current year.
 */
int NominalAge(const QString &birthday);

/** @brief Empty texts become "-", the age gets "岁", occupation and tel their defaults. */
void ApplyDisplayDefaults(TmpUserInfo &info);
/** @brief A text as data: the display placeholder "-" stands for an empty field. */
QString WithoutPlaceholder(const QString &text);
/**
 * @brief True when the fields the user edits differ (signature .. address,
 * lunar); a shown placeholder and an empty text are the same value.
 */
bool Differs(const TmpUserInfo &a, const TmpUserInfo &b);
/** @brief Account, signature, name, nick, e-mail and phone from the contact record. */
void FillFromUser(TmpUserInfo &info, UserBascInfo &user);

/** @brief Reply 4107 as read from its body. */
struct PersonalInfoReply
{
    qint32 result = 0;
    QString account;
    qint32 areaId = 0;
    qint32 sex = 0;
    qint32 lunar = 0;
    QString nick;
    QString name;
    QString birthday;
    QString phone;
    QString tel;
    QString email;
    QString signature;
};
/** @brief False (with a log line) for a body under 422 bytes. */
bool ReadPersonalInfo(const QByteArray &body, PersonalInfoReply &out);
/** @brief Fills the texts, sex, age, lunar flag and area ids; the address is the window's. */
void FillFromPersonalInfo(TmpUserInfo &info, const PersonalInfoReply &reply);

/** @brief Reply 4212 as read from its body. */
struct RoomCardReply
{
    QString account;
    qint32 roomId = 0;
    qint32 sex = 0;
    QString cardName;
    QString phone;
    QString email;
    QString remark;
};
/** @brief False (with a log line) for a body under 336 bytes. */
bool ReadRoomCard(const QByteArray &body, RoomCardReply &out);
/** @brief Account, name and nick (the card name), phone, e-mail, remark and sex. */
void FillFromRoomCard(TmpUserInfo &info, const RoomCardReply &reply);

/**
 * @brief @p text as UTF-8 cut to at most @p maxBytes at a character
 * boundary, so a field never ends in half a character.
 */
QByteArray Utf8Within(const QString &text, int maxBytes);
/**
 * @brief The record of message 18: country 86, the area id given, sex code,
 * lunar flag and the texts; texts keep a terminator, tel fills its 22 bytes.
 * Phone and e-mail, which the window shows but does not edit, go out empty
 * where only the display placeholder stands.
 */
PersonalInfoRecord SaveRecord(const TmpUserInfo &info, int areaId);

/** @brief A room card is the own one when its key is the own id followed by the room id. */
bool IsOwnCard(const QString &key, const QString &ownId, int roomId);

} // namespace ProfileRecords
