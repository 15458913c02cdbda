// The profile window's record rules: sex codes, area ids, the nominal age,
// display defaults, the change test, the two replies read with their bounds
// and the record of message 18. Expected bytes are written field by field.
#include "core/profilerecords.h"
#include "core/userbascinfo.h"

#include <QtTest>

#include <cstring>

namespace {

// Builds a fixed-width text field: longer text is cut at width bytes, shorter text is filled up
// with zeros. "029-1" in 22 bytes gives 5 bytes of text and 17 zeros. Text that fills the width
// gets no terminator, which several tests below rely on.
QByteArray Field(const QByteArray &text, int width)
{
    return text.left(width) + QByteArray(width - qMin(width, text.size()), '\0');
}

// Lowest byte first whatever the host's byte order: 610113 is 0x94F41 and becomes 41 4F 09 00. The
// cast to unsigned keeps the shift free of sign bits for negative values.
QByteArray Le32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(quint32(v) >> (8 * i));
    return b;
}

// Reply 4107's body: 12 unread bytes, result, account, then the 394-byte record.
QByteArray InfoBody(qint32 result, const QByteArray &account, qint32 area, qint32 sex, qint32 lunar,
                    const QByteArray &birthday, const QByteArray &tel = "029-1")
{
    // The leading 12 bytes are 0x7f rather than zero, so a reader that took a value from them
    // would get a visibly wrong one. The sizes add up to 12 + 4 + 12 + 394 = 422 bytes, which
    // shortRepliesDropped compares with kPersonalInfoBodySize.
    return QByteArray(12, '\x7f') + Le32(result) + Field(account, 12) + Le32(86) + Le32(area) + Le32(sex) +
           Le32(lunar) + Le32(0) + Field("小明", 32) + Field("王明", 32) + Field(birthday, 20) +
           Field("13800000000", 12) + Field(tel, 22) + Field("a@b.cn", 128) + Field("签名", 128);
}

// Copies the struct's memory as it lies. The fields come to 394 bytes, so any padding between or
// after them would break the comparison in saveRecordBytes.
QByteArray RecordBytes(const PersonalInfoRecord &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

} // namespace

// The functions under test work on values handed to them. The one piece of state that outlasts a
// call here is the current year, which the tests that need an age set for themselves.
class TestProfileRecords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, also when a check failed
    // and returned early. The year 2026 set by one test therefore can't reach the next.
    void cleanup() { ProfileRecords::SetCurrentYearForTest(0); }

    void sexTextsAndCodes()
    {
        // Only 0, 1 and 2 survive the way to text and back. Any other code turns into empty text,
        // and empty text turns into 2, so a received 5 would be sent back as 2.
        for (int code : {0, 1, 2})
            QCOMPARE(ProfileRecords::SexCode(ProfileRecords::SexText(code)), code);
        QCOMPARE(ProfileRecords::SexText(0), QStringLiteral("男"));
        QCOMPARE(ProfileRecords::SexText(1), QStringLiteral("女"));
        QCOMPARE(ProfileRecords::SexText(2), QStringLiteral("保密"));
        QCOMPARE(ProfileRecords::SexText(5), QString());
        QCOMPARE(ProfileRecords::SexText(-1), QString());
        // Text that is none of the known ones counts as 2, the code of the third text. This
        // includes the "-" that the display puts in place of an empty sex.
        QCOMPARE(ProfileRecords::SexCode(QStringLiteral("-")), 2);
        QCOMPARE(ProfileRecords::SexCode(QString()), 2);

        // A received code of 5 reads empty and shows "-".
        TmpUserInfo info;
        info.sex = ProfileRecords::SexText(5);
        ProfileRecords::ApplyDisplayDefaults(info);
        QCOMPARE(info.sex, QStringLiteral("-"));
    }

    void areaIds_data()
    {
        // The ids are six digits, two each for province, city and county, and a higher level has
        // zeros in the lower places: 610113 lies in city 610100 and province 610000.
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("province");
        QTest::addColumn<int>("city");
        QTest::addColumn<int>("county");
        QTest::addColumn<int>("countySearch");
        QTest::newRow("county") << 610113 << 610000 << 610100 << 610113 << 610113;
        // 610100 names no county, so the county id equals the city id. The county search then
        // starts one above it, at 610101.
        QTest::newRow("city selects id + 1") << 610100 << 610000 << 610100 << 610100 << 610101;
        // With no area all three ids are 0, and the same step gives 1.
        QTest::newRow("none") << 0 << 0 << 0 << 0 << 1;
    }
    void areaIds()
    {
        QFETCH(int, area);
        QFETCH(int, province);
        QFETCH(int, city);
        QFETCH(int, county);
        QFETCH(int, countySearch);
        const ProfileRecords::AreaIds ids = ProfileRecords::SplitArea(area);
        QCOMPARE(ids.province, province);
        QCOMPARE(ids.city, city);
        QCOMPARE(ids.county, county);
        TmpUserInfo info;
        info.provinceId = ids.province;
        info.cityId = ids.city;
        info.countyId = ids.county;
        // The search id is worked out from the ids stored in the info, so they have to be copied
        // in first.
        QCOMPARE(ProfileRecords::CountySearchId(info), countySearch);
    }

    // Zero means nothing chosen at that level. The most exact id that is set wins, and 0 comes
    // back when there is none.
    void areaIdFallsBackCountyCityProvince()
    {
        QCOMPARE(ProfileRecords::PickAreaId(610000, 610100, 610113), 610113);
        QCOMPARE(ProfileRecords::PickAreaId(610000, 610100, 0), 610100);
        QCOMPARE(ProfileRecords::PickAreaId(610000, 0, 0), 610000);
        QCOMPARE(ProfileRecords::PickAreaId(0, 0, 0), 0);
    }

    void ages_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("age");
        // The age is the current year minus the birth year plus 1, and never less than 1. With the
        // year set to 2026, 1990 gives 37 and 2000 gives 27, while 2030 would give -3 and is
        // raised to 1. Year 0 counts as no birthday instead of giving 2027.
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("placeholder") << QStringLiteral("-") << 1;
        QTest::newRow("future year") << QStringLiteral("2030-01-01") << 1;
        QTest::newRow("year zero") << QStringLiteral("0000-01-01") << 1;
        QTest::newRow("1990") << QStringLiteral("1990-05-06") << 37;
        // Month and day play no part: a birthday still to come this year already counts as 1.
        QTest::newRow("this year") << QStringLiteral("2026-12-01") << 1;
        QTest::newRow("year only") << QStringLiteral("2000") << 27;
    }
    void ages()
    {
        QFETCH(QString, birthday);
        QFETCH(int, age);
        // Set again for each row, because cleanup has put it back after the row before.
        ProfileRecords::SetCurrentYearForTest(2026);
        QCOMPARE(ProfileRecords::NominalAge(birthday), age);
    }

    void displayDefaults_data()
    {
        QTest::addColumn<QString>("occupation");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("shownOccupation");
        QTest::addColumn<QString>("shownTel");
        QTest::addColumn<QString>("shownAge");
        // A tel of "86-" holds a prefix and no number, so it is shown as empty. An age gets its
        // unit unless it is empty or the placeholder.
        QTest::newRow("placeholders") << "-"
                                      << "86-"
                                      << "1"
                                      << "自由职业者"
                                      << "-"
                                      << "1岁";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "自由职业者"
                               << "-"
                               << "-";
        // Real values pass unchanged apart from the age, which gains its unit. A tel with the
        // prefix keeps it.
        QTest::newRow("kept") << "教师"
                              << "86-029-1"
                              << "37"
                              << "教师"
                              << "86-029-1"
                              << "37岁";
        QTest::newRow("age placeholder") << "x"
                                         << "1"
                                         << "-"
                                         << "x"
                                         << "1"
                                         << "-";
    }
    void displayDefaults()
    {
        QFETCH(QString, occupation);
        QFETCH(QString, tel);
        QFETCH(QString, age);
        TmpUserInfo info;
        // The list holds pointers, so clear() reaches the fields of info itself and not copies of
        // them.
        for (QString *text : {&info.account, &info.signature, &info.name, &info.nick, &info.sex,
                              &info.birthday, &info.phone, &info.email, &info.address})
            text->clear();
        info.occupation = occupation;
        info.tel = tel;
        info.age = age;
        ProfileRecords::ApplyDisplayDefaults(info);
        for (const QString &text : {info.account, info.signature, info.name, info.nick, info.sex,
                                    info.birthday, info.phone, info.email, info.address})
            QCOMPARE(text, QStringLiteral("-"));
        // QTEST compares with the named column of the current row, which is why the shown texts
        // are not fetched above.
        QTEST(info.occupation, "shownOccupation");
        QTEST(info.tel, "shownTel");
        QTEST(info.age, "shownAge");
        // Shown twice (every page switch fills the view): the unit is not doubled.
        ProfileRecords::ApplyDisplayDefaults(info);
        QTEST(info.age, "shownAge");
    }

    void changeTest_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("differs");
        // Fields by their index in TmpUserInfo; 17 is the lunar flag.
        const bool counts[] = {false, true, true,  true, true,  false, true,  true,
                               false, true, false, true, false, false, false, false};
        // The names, the flags above and the pointer array in changeTest share one order, so a
        // field added to one needs its place in all three. The three area ids do not count as a
        // change; a new area is noticed through the address text.
        const char *names[] = {"account",  "signature",  "name",   "nick",    "sex",   "age",
                               "birthday", "occupation", "phone",  "tel",     "email", "address",
                               "remark",   "provinceId", "cityId", "countyId"};
        for (int i = 0; i < 16; ++i)
            QTest::newRow(names[i]) << i << counts[i];
        // Comes after the sixteen named fields, so index 16 falls through to the last branch of
        // changeTest.
        QTest::newRow("lunar") << 16 << true;
    }
    void changeTest()
    {
        QFETCH(int, field);
        QFETCH(bool, differs);
        TmpUserInfo a;
        TmpUserInfo b;
        // Two fresh records must be equal, or the rows that expect a difference would pass without
        // the field mattering.
        QVERIFY(!ProfileRecords::Differs(a, b));
        // Thirteen text fields, indexes 0 to 12. The area ids and the lunar flag are integers and
        // are set by the branches below.
        QString *texts[] = {&b.account,    &b.signature, &b.name, &b.nick,  &b.sex,     &b.age,   &b.birthday,
                            &b.occupation, &b.phone,     &b.tel,  &b.email, &b.address, &b.remark};
        if (field < 13)
            *texts[field] = QStringLiteral("X");
        else if (field == 13)
            b.provinceId = 1;
        else if (field == 14)
            b.cityId = 1;
        else if (field == 15)
            b.countyId = 1;
        else
            b.lunar = 1;
        QCOMPARE(ProfileRecords::Differs(a, b), differs);
        // The answer must not depend on which record is the edited one.
        QCOMPARE(ProfileRecords::Differs(b, a), differs);
    }

    void personalInfoReadAndFilled()
    {
        ProfileRecords::SetCurrentYearForTest(2026);
        ProfileRecords::PersonalInfoReply reply;
        QVERIFY(
            ProfileRecords::ReadPersonalInfo(InfoBody(0, "123456789012", 610113, 1, 1, "1990-08-30"), reply));
        QCOMPARE(reply.account, QStringLiteral("123456789012")); // a full id keeps its 12 bytes
        TmpUserInfo info;
        // The reply carries neither occupation nor remark, so filling has to leave both as they
        // were.
        info.occupation = QStringLiteral("教师");
        info.remark = QStringLiteral("kept");
        ProfileRecords::FillFromPersonalInfo(info, reply);
        QCOMPARE(info.nick, QStringLiteral("小明"));
        QCOMPARE(info.name, QStringLiteral("王明"));
        QCOMPARE(info.sex, QStringLiteral("女"));
        QCOMPARE(info.birthday, QStringLiteral("1990-08-30"));
        // 2026 - 1990 + 1, and still without the unit, which ApplyDisplayDefaults adds for
        // showing.
        QCOMPARE(info.age, QStringLiteral("37"));
        QCOMPARE(info.lunar, 1);
        QCOMPARE(info.phone, QStringLiteral("13800000000"));
        QCOMPARE(info.tel, QStringLiteral("029-1"));
        QCOMPARE(info.email, QStringLiteral("a@b.cn"));
        QCOMPARE(info.signature, QStringLiteral("签名"));
        QCOMPARE(info.provinceId, 610000);
        QCOMPARE(info.cityId, 610100);
        QCOMPARE(info.countyId, 610113);
        QCOMPARE(info.occupation, QStringLiteral("教师"));
        QCOMPARE(info.remark, QStringLiteral("kept"));

        // An empty birthday gives age 1.
        QVERIFY(ProfileRecords::ReadPersonalInfo(InfoBody(0, "1", 0, 0, 0, ""), reply));
        // Both objects are used a second time, so the 1 also shows that the 37 from the first
        // reply was replaced.
        ProfileRecords::FillFromPersonalInfo(info, reply);
        QCOMPARE(info.age, QStringLiteral("1"));
    }

    void shortRepliesDropped()
    {
        const QByteArray info = InfoBody(0, "10020", 610113, 0, 0, "1990-01-01");
        QCOMPARE(info.size(), ProfileRecords::kPersonalInfoBodySize);
        ProfileRecords::PersonalInfoReply reply;
        // A marker that must outlive the refused read: the length is checked before anything is
        // stored in the reply.
        reply.nick = QStringLiteral("untouched");
        // 421 is one byte less than the full 422, the closest length that must still be refused.
        // The warning is required as well, since an expected message that stays away fails the
        // test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("personal info reply of 421 bytes"));
        QVERIFY(!ProfileRecords::ReadPersonalInfo(info.left(421), reply));
        QCOMPARE(reply.nick, QStringLiteral("untouched"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("personal info reply of 0 bytes"));
        QVERIFY(!ProfileRecords::ReadPersonalInfo(QByteArray(), reply));

        ProfileRecords::RoomCardReply card;
        card.cardName = QStringLiteral("untouched");
        // Again one byte short, as a whole room card body has 336.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("room card reply of 335 bytes"));
        QVERIFY(!ProfileRecords::ReadRoomCard(QByteArray(335, 'a'), card));
        QCOMPARE(card.cardName, QStringLiteral("untouched"));
    }

    void roomCardReadWithinFields()
    {
        // Every text field full, without terminators: each stops at its own end.
        const QByteArray body = QByteArray(12, '\0') + Field("100201", 12) + Le32(0) + Le32(7) + Le32(0) +
                                QByteArray(32, 'n') + QByteArray(12, 'p') + QByteArray(128, 'e') +
                                QByteArray(128, 'r');
        // 12 + 12 + three integers of 4 + 32 + 12 + 128 + 128 = 336.
        QCOMPARE(body.size(), ProfileRecords::kRoomCardBodySize);
        ProfileRecords::RoomCardReply card;
        QVERIFY(ProfileRecords::ReadRoomCard(body, card));
        QCOMPARE(card.account, QStringLiteral("100201"));
        QCOMPARE(card.roomId, 7);
        QCOMPARE(card.cardName, QString(32, 'n'));
        QCOMPARE(card.phone, QString(12, 'p'));
        QCOMPARE(card.email, QString(128, 'e'));
        QCOMPARE(card.remark, QString(128, 'r'));
        TmpUserInfo info;
        info.signature = QStringLiteral("kept");
        ProfileRecords::FillFromRoomCard(info, card);
        // The card has one name, which fills both the nick and the real name.
        QCOMPARE(info.nick, card.cardName);
        QCOMPARE(info.name, card.cardName);
        QCOMPARE(info.sex, QStringLiteral("男"));
        QCOMPARE(info.remark, card.remark);
        // The room card brings no signature, so the earlier one stays.
        QCOMPARE(info.signature, QStringLiteral("kept"));
    }

    void saveRecordBytes()
    {
        TmpUserInfo info;
        info.nick = QStringLiteral("新昵称");
        info.name = QStringLiteral("王明");
        // Not one of the three known sex texts, so the record carries code 2.
        info.sex = QStringLiteral("其他");
        // No such day exists, yet it is written as it stands: the birthday is handled as text and
        // not checked against the calendar.
        info.birthday = QStringLiteral("1990-02-30");
        info.phone = QStringLiteral("13800000000");
        info.tel = QStringLiteral("1234567890123456789012"); // 22 bytes: fills the field
        info.email = QStringLiteral("a@b.cn");
        info.signature = QStringLiteral("签名");
        info.lunar = 1;
        // The area is the second argument of SaveRecord, not the ids inside info, which are not
        // set here.
        const QByteArray expected = Le32(86) + Le32(610100) + Le32(2) + Le32(1) + Le32(0) +
                                    Field("新昵称", 32) + Field("王明", 32) + Field("1990-02-30", 20) +
                                    Field("13800000000", 12) + QByteArray("1234567890123456789012") +
                                    Field("a@b.cn", 128) + Field("签名", 128);
        const PersonalInfoRecord record = ProfileRecords::SaveRecord(info, 610100);
        // Compared as hex so that a failure prints readable bytes even where the record holds
        // zeros.
        QCOMPARE(RecordBytes(record).toHex(), expected.toHex());

        // Read back as the server's reply carries it, the tel ends at its field's end.
        QByteArray body = QByteArray(12, '\0') + Le32(0) + Field("10020", 12) + RecordBytes(record);
        ProfileRecords::PersonalInfoReply reply;
        QVERIFY(ProfileRecords::ReadPersonalInfo(body, reply));
        // The tel has no terminator and the email follows it directly, so a read that looked for a
        // zero would return both joined together.
        QCOMPARE(reply.tel, info.tel);
        QCOMPARE(reply.birthday, info.birthday);
        QCOMPARE(reply.lunar, 1);
    }

    void longTextsCutAtCharacterKeepingTerminator()
    {
        TmpUserInfo info;
        // Each of these characters takes 3 bytes in UTF-8. The 32-byte field leaves 31 for text,
        // so 10 characters (30 bytes) fit and 2 zeros follow; an eleventh would be cut in the
        // middle.
        info.nick = QString(11, QChar(0x4E2D)); // 33 bytes
        info.name = QString(40, 'a');
        // The 128-byte field leaves 127 for text: 42 characters make 126 bytes, and 2 zeros
        // follow.
        info.signature = QString(50, QChar(0x4E2D)); // 150 bytes
        info.tel = QString(30, '1');
        const PersonalInfoRecord record = ProfileRecords::SaveRecord(info, 0);
        QCOMPARE(QByteArray(record.Text1, 32), QString(10, QChar(0x4E2D)).toUtf8() + QByteArray(2, '\0'));
        QCOMPARE(QByteArray(record.Text2, 32), QByteArray(31, 'a') + QByteArray(1, '\0'));
        QCOMPARE(QByteArray(record.Text7, 128), QString(42, QChar(0x4E2D)).toUtf8() + QByteArray(2, '\0'));
        // The tel is the exception: it may use all 22 bytes and then has no terminator.
        QCOMPARE(QByteArray(record.Text5, 22), QByteArray(22, '1'));
        // The text is 1 + 3 = 4 bytes long. A limit of 3 would split the second character, so it
        // is dropped whole; a limit of 4 is inclusive and keeps everything.
        QCOMPARE(ProfileRecords::Utf8Within(QStringLiteral("a中"), 3), QByteArray("a"));
        QCOMPARE(ProfileRecords::Utf8Within(QStringLiteral("a中"), 4), QStringLiteral("a中").toUtf8());
    }

    void ownCardKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("own");
        // A card's key is the user id followed directly by the room id: 10020 and 7 give 100207.
        QTest::newRow("own id + room") << "100207" << true;
        // This is user 100201 in room 7. It starts with the own id and ends with the room, so only
        // a comparison of the whole key tells the two users apart.
        QTest::newRow("another user containing the own id") << "1002017" << false;
        QTest::newRow("own id, other room") << "100208" << false;
        QTest::newRow("own id alone") << "10020" << false;
    }
    void ownCardKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, own);
        QCOMPARE(ProfileRecords::IsOwnCard(key, QStringLiteral("10020"), 7), own);
        // With an empty own id the joined key would be just "7" and would match, so an empty id
        // must never count as own.
        QVERIFY(!ProfileRecords::IsOwnCard(QStringLiteral("7"), QString(), 7));
    }

    void fromContactRecord()
    {
        UserBascInfo user;
        user.SetZqId(QStringLiteral("20002"));
        user.SetNickName(QStringLiteral("小红"));
        user.SetNameText(QStringLiteral("李小红"));
        user.SetEmail(QStringLiteral("h@x.cn"));
        user.SetPhone(QStringLiteral("139"));
        TmpUserInfo info;
        ProfileRecords::FillFromUser(info, user);
        QCOMPARE(info.account, QStringLiteral("20002"));
        QCOMPARE(info.nick, QStringLiteral("小红"));
        QCOMPARE(info.name, QStringLiteral("李小红"));
        // The contact was given no signature, and the info shows the prompt to enter one. The
        // birthday, also not given, becomes the placeholder.
        QCOMPARE(info.signature, QStringLiteral("<单击此处输入签名>"));
        QCOMPARE(info.email, QStringLiteral("h@x.cn"));
        QCOMPARE(info.phone, QStringLiteral("139"));
        QCOMPARE(info.birthday, QStringLiteral("-"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProfileRecords)
#include "tst_profilerecords.moc"
