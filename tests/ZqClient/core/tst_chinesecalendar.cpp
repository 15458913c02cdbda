/*
 * Checks the lunar table and the two date types against three independent references: hand-written
 * rows, a fixture file, and the calendar arithmetic of QDate and std::chrono. Table lookups are
 * tested first, then conversions in both directions, then moves by days, including moves that must
 * be refused. Table lookups and conversions out of a lunar date report bad input by throwing,
 * while moves, day-of-year setters and conversions to lunar return false and must leave the date
 * or output as it was. Lunar months are numbered by position in the year, so a leap month shifts
 * the later ones up and a leap year ends with month 13.
 */
#include "core/chinesecalendar.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <chrono>
#include <climits>

// Lets both date types travel through test data columns and QFETCH, which store values as
// QVariant. The macro must stand at global scope, and the types need a default constructor.
Q_DECLARE_METATYPE(LunarDate)
Q_DECLARE_METATYPE(GregorianDate)

namespace {

// Dates are compared as text so that a failed QCOMPARE prints both of them. Parts are not
// zero-padded, so expected strings read "2000-2-29" but "2000-3-1".
QString Text(const LunarDate &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year).arg(d.month).arg(d.day);
}

QString Text(const GregorianDate &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year).arg(d.month).arg(d.day);
}

// Month and day go through unsigned because chrono offers only that explicit conversion for them;
// the year converts straight to int.
GregorianDate FromChrono(std::chrono::sys_days days)
{
    const std::chrono::year_month_day ymd(days);
    return GregorianDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::chrono::sys_days ToChrono(const GregorianDate &d)
{
    return std::chrono::sys_days(std::chrono::year(d.year) / std::chrono::month(unsigned(d.month)) /
                                 std::chrono::day(unsigned(d.day)));
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data supplies the rows
// for the slot of the same name without the suffix, so the two must be renamed together.
class TestChineseCalendar : public QObject
{
    Q_OBJECT

private slots:
    void tableRows_data();
    void tableRows();
    void conversions_data();
    void conversions();
    void lookupsOutsideTableThrow();
    void endsOfTableRefuseMoves();
    void extremeMovesRefused();
    void everyDayRoundTrips();
    void newYearsMatchFixture();
    void gregorianMovesMatchChrono();
    void gregorianMonthDays();
};

void TestChineseCalendar::tableRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("leap");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("days");
    // In each of these rows, days equals 29 times months plus the number of set bits in word:
    // 0x0752 has six, and 12 * 29 + 6 = 354. This is a quick check when adding a row.
    QTest::newRow("1901") << 1901 << 0 << 0x0752 << 12 << 354;
    QTest::newRow("1903") << 1903 << 5 << 0x164A << 13 << 383;
    QTest::newRow("2000") << 2000 << 0 << 0x0693 << 12 << 354;
    QTest::newRow("2020") << 2020 << 4 << 0x152E << 13 << 384;
    QTest::newRow("2050") << 2050 << 3 << 0x0DAA << 13 << 384;
}

void TestChineseCalendar::tableRows()
{
    QFETCH(int, year);
    QFETCH(int, leap);
    QFETCH(int, word);
    QFETCH(int, months);
    QFETCH(int, days);
    // Both outputs start at values no row expects, so a lookup that returned true without writing
    // them would still fail.
    quint8 leapByte = 0xFF;
    quint16 monthWord = 0;
    QVERIFY(ChineseCalendarDB::GetYearRow(year, &leapByte, &monthWord));
    QCOMPARE(int(leapByte), leap);
    QCOMPARE(int(monthWord), word);
    QCOMPARE(ChineseCalendarDB::GetMonthCount(year), months);
    QCOMPARE(ChineseCalendarDB::GetYearDays(year), days);
    // Adding up the single months ties GetMonthDays to GetYearDays, so the two cannot disagree
    // unnoticed.
    int sum = 0;
    for (int m = 1; m <= months; ++m)
        sum += ChineseCalendarDB::GetMonthDays(year, m);
    QCOMPARE(sum, days);
}

void TestChineseCalendar::conversions_data()
{
    QTest::addColumn<GregorianDate>("gregorian");
    QTest::addColumn<bool>("inSpan");
    QTest::addColumn<LunarDate>("lunar");
    QTest::newRow("anchor") << GregorianDate(2000, 2, 5) << true << LunarDate(2000, 1, 1);
    QTest::newRow("first day") << GregorianDate(1901, 2, 19) << true << LunarDate(1901, 1, 1);
    // Rows outside the span carry an empty lunar date only to fill the column; the test returns
    // before comparing it.
    QTest::newRow("before first") << GregorianDate(1901, 2, 18) << false << LunarDate();
    QTest::newRow("last day") << GregorianDate(2051, 2, 10) << true << LunarDate(2050, 13, 29);
    QTest::newRow("after last") << GregorianDate(2051, 2, 11) << false << LunarDate();
    QTest::newRow("end of 1999") << GregorianDate(2000, 2, 4) << true << LunarDate(1999, 12, 29);
    QTest::newRow("leap day") << GregorianDate(2012, 2, 29) << true << LunarDate(2012, 2, 8);
    // 2020 has leap month 4, so the leap month itself is number 5 and the year's last month is 13,
    // as the next row shows.
    QTest::newRow("leap fourth month") << GregorianDate(2020, 5, 23) << true << LunarDate(2020, 5, 1);
    QTest::newRow("last month of leap year") << GregorianDate(2021, 1, 20) << true << LunarDate(2020, 13, 8);
}

void TestChineseCalendar::conversions()
{
    QFETCH(GregorianDate, gregorian);
    QFETCH(bool, inSpan);
    QFETCH(LunarDate, lunar);
    // The recognisable 7-7-7 proves that a refused conversion does not touch its output.
    LunarDate out(7, 7, 7);
    QCOMPARE(gregorian.ToLunar(out), inSpan);
    if (!inSpan) {
        QCOMPARE(Text(out), QStringLiteral("7-7-7"));
        return;
    }
    QCOMPARE(Text(out), Text(lunar));
    // The reverse direction is checked only for dates in the span, since the other rows have no
    // lunar date to convert.
    QCOMPARE(Text(lunar.ToGregorian()), Text(gregorian));
}

void TestChineseCalendar::lookupsOutsideTableThrow()
{
    // 1901 has 12 months, so 13 is the first number past its end, although it is valid in a leap
    // year.
    QVERIFY_EXCEPTION_THROWN(ChineseCalendarDB::GetMonthDays(1901, 13), ChineseCalendarDB::InvalidParamter);
    QVERIFY_EXCEPTION_THROWN(ChineseCalendarDB::GetMonthDays(1901, 0), ChineseCalendarDB::InvalidParamter);
    for (int m = 1; m <= 12; ++m)
        QVERIFY_EXCEPTION_THROWN(ChineseCalendarDB::GetMonthDays(1900, m),
                                 ChineseCalendarDB::InvalidParamter);
    QVERIFY_EXCEPTION_THROWN(ChineseCalendarDB::GetYearDays(2051), ChineseCalendarDB::InvalidParamter);
    QVERIFY_EXCEPTION_THROWN(ChineseCalendarDB::GetMonthCount(1900), ChineseCalendarDB::InvalidParamter);
    QVERIFY_EXCEPTION_THROWN(LunarDate(2051, 1, 1).ToGregorian(), ChineseCalendarDB::InvalidParamter);
    QVERIFY_EXCEPTION_THROWN(LunarDate(1901, 14, 1).DayOfYear(), ChineseCalendarDB::InvalidParamter);

    // Validity asks the year first and so never throws.
    QVERIFY(!LunarDate(1900, 1, 1).IsValid());
    QVERIFY(!LunarDate(1901, 13, 1).IsValid());
    QVERIFY(LunarDate(1903, 13, 1).IsValid());
    // Reads as an implication: if month 1 does not have 30 days, its day 30 must be invalid.
    QVERIFY(!LunarDate(1901, 1, 30).IsValid() || ChineseCalendarDB::GetMonthDays(1901, 1) == 30);
    // A move of a date that is not in the table is refused instead of throwing.
    LunarDate outside(1900, 1, 1);
    QVERIFY(!outside.AddDays(1));
    QCOMPARE(Text(outside), QStringLiteral("1900-1-1"));
}

void TestChineseCalendar::endsOfTableRefuseMoves()
{
    LunarDate last(2050, 13, 29);
    QVERIFY(!last.AddDays(1));
    QCOMPARE(Text(last), QStringLiteral("2050-13-29"));
    QVERIFY(last.AddDays(-1));
    QCOMPARE(Text(last), QStringLiteral("2050-13-28"));

    LunarDate first(1901, 1, 1);
    QVERIFY(!first.AddDays(-1));
    QCOMPARE(Text(first), QStringLiteral("1901-1-1"));
    QVERIFY(first.AddDays(0));
    // a.DaysDiff(b) counts from b to a, so the first term is 0 and the second is 54778, the exact
    // distance to the last day. The move must therefore succeed, while one day more would leave
    // the table.
    QVERIFY(first.AddDays(first.DaysDiff(LunarDate(1901, 1, 1)) + LunarDate(2050, 13, 29).DaysDiff(first)));
    QCOMPARE(Text(first), QStringLiteral("2050-13-29"));

    // Day one of year 1 is the lower end for Gregorian moves.
    GregorianDate epoch(1, 1, 1);
    QVERIFY(!epoch.AddDays(-1));
    QCOMPARE(Text(epoch), QStringLiteral("1-1-1"));

    // Day-of-year setters refuse numbers outside the year.
    LunarDate lunar(1901, 3, 3);
    QVERIFY(!lunar.SetDayOfYear(0));
    // 1901 has 354 days, so 355 is the first number past the end and 354 must give the last day of
    // month 12.
    QVERIFY(!lunar.SetDayOfYear(355));
    QVERIFY(lunar.SetDayOfYear(354));
    QCOMPARE(Text(lunar), QStringLiteral("1901-12-%1").arg(ChineseCalendarDB::GetMonthDays(1901, 12)));
    GregorianDate leapYear(2000, 5, 5);
    QVERIFY(!leapYear.SetDayOfYear(367));
    // Days 60 and 61 straddle the leap day: 31 + 29 = 60 is February 29, and 61 is March 1.
    QVERIFY(leapYear.SetDayOfYear(60));
    QCOMPARE(Text(leapYear), QStringLiteral("2000-2-29"));
    QVERIFY(leapYear.SetDayOfYear(61));
    QCOMPARE(Text(leapYear), QStringLiteral("2000-3-1"));
}

void TestChineseCalendar::extremeMovesRefused()
{
    LunarDate lunar(2000, 1, 1);
    // INT_MIN has no positive counterpart in int, and INT_MAX overflows when added to a positive
    // int day number, so the range check must hold without either step wrapping.
    QVERIFY(!lunar.AddDays(INT_MIN));
    QVERIFY(!lunar.AddDays(INT_MAX));
    QCOMPARE(Text(lunar), QStringLiteral("2000-1-1"));

    GregorianDate gregorian(2000, 2, 5);
    QVERIFY(!gregorian.AddDays(INT_MIN));
    QCOMPARE(Text(gregorian), QStringLiteral("2000-2-5"));
    // Forward, INT_MAX days stay far inside the 32-bit years.
    QVERIFY(gregorian.AddDays(INT_MAX));
    // QDate is the reference here because the result lies beyond year 5,800,000, far past what
    // std::chrono::year can hold.
    const QDate far = QDate(2000, 2, 5).addDays(INT_MAX);
    QCOMPARE(Text(gregorian), Text(GregorianDate(far.year(), far.month(), far.day())));
}

void TestChineseCalendar::everyDayRoundTrips()
{
    // Day by day across the whole table: each next Gregorian day is the next
    // lunar day, and each converts back to where it came from.
    const QDate last(2051, 2, 10);
    LunarDate expected(1901, 1, 1);
    int days = 0;
    for (QDate d(1901, 2, 19); d <= last; d = d.addDays(1), ++days) {
        const GregorianDate g(d.year(), d.month(), d.day());
        // An all-zero start never equals the expected date, so an output left unwritten is caught.
        LunarDate lunar(0, 0, 0);
        if (!g.ToLunar(lunar))
            QFAIL(qPrintable(QStringLiteral("refused %1").arg(Text(g))));
        if (!(lunar == expected))
            QFAIL(qPrintable(
                QStringLiteral("%1 gave %2, expected %3").arg(Text(g), Text(lunar), Text(expected))));
        if (!(lunar.ToGregorian() == g))
            QFAIL(
                qPrintable(QStringLiteral("%1 came back as %2").arg(Text(lunar), Text(lunar.ToGregorian()))));
        QVERIFY(lunar.IsValid());
        // The expected date must not advance after the final day, because that move would leave
        // the table and be refused.
        if (d < last)
            QVERIFY(expected.AddDays(1));
    }
    // Both end days count, giving 54778 + 1 = 54779 passes; this also catches a loop that ended
    // early.
    QCOMPARE(days, int(QDate(1901, 2, 19).daysTo(last)) + 1);
    QCOMPARE(Text(expected), QStringLiteral("2050-13-29"));
}

void TestChineseCalendar::newYearsMatchFixture()
{
    // ZQ_LUNAR_FIXTURE must be defined by the build as a string literal holding the file's path.
    QFile file(QStringLiteral(ZQ_LUNAR_FIXTURE));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    while (!file.atEnd()) {
        // Columns are year, leap month, month word in hexadecimal and the new year's date in ISO
        // form. simplified() drops the line ending and merges runs of blanks; an empty line yields
        // one part and fails the count.
        const QStringList parts = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 4);
        const int year = parts.at(0).toInt();
        const QDate newYear = QDate::fromString(parts.at(3), Qt::ISODate);
        QCOMPARE(Text(LunarDate(year, 1, 1).ToGregorian()),
                 Text(GregorianDate(newYear.year(), newYear.month(), newYear.day())));
        quint8 leap = 0;
        quint16 word = 0;
        QVERIFY(ChineseCalendarDB::GetYearRow(year, &leap, &word));
        QCOMPARE(int(leap), parts.at(1).toInt());
        QCOMPARE(int(word), parts.at(2).toInt(nullptr, 16));
        ++rows;
    }
    // One row for each year from 1901 to 2050. Without this count an empty fixture would pass.
    QCOMPARE(rows, 150);
}

void TestChineseCalendar::gregorianMovesMatchChrono()
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    QRandomGenerator rng(20261214);
    for (int i = 0; i < 20000; ++i) {
        // Starts fall between year 1 and about year 3286. Adding the longest move, just under
        // 10,000,000 days or some 27,400 years, stays below chrono's limit, while long backward
        // moves can pass year 1 and exercise refusal.
        const std::chrono::sys_days start =
            std::chrono::sys_days(std::chrono::year(1) / 1 / 1) + std::chrono::days(rng.bounded(1200000));
        // Short moves, and long ones up to the end of chrono's years (32767).
        const int n = i % 2 == 0 ? int(rng.bounded(-3000, 3000)) : int(rng.bounded(-1300000, 10000000));
        GregorianDate date = FromChrono(start);
        const GregorianDate before = date;
        const std::chrono::sys_days target = start + std::chrono::days(n);
        const bool reachable = target >= std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
        // On a mismatch the actual result is the opposite of reachable, which is why the message
        // prints !reachable.
        if (date.AddDays(n) != reachable)
            QFAIL(
                qPrintable(QStringLiteral("%1 %2 days: result %3").arg(Text(before)).arg(n).arg(!reachable)));
        // A refused move must leave the date exactly where it started.
        const GregorianDate expected = reachable ? FromChrono(target) : before;
        if (!(date == expected))
            QFAIL(qPrintable(QStringLiteral("%1 %2 days gave %3, expected %4")
                                 .arg(Text(before))
                                 .arg(n)
                                 .arg(Text(date), Text(expected))));
        if (reachable)
            QCOMPARE(date.DaysDiff(before), qint64(n));
    }
}

void TestChineseCalendar::gregorianMonthDays()
{
    QCOMPARE(GregorianDate::MonthDays(2000, 2), 29);
    QCOMPARE(GregorianDate::MonthDays(1900, 2), 28);
    // A month outside 1 to 12 gives 0 days here, unlike the lunar lookup, which throws.
    QCOMPARE(GregorianDate::MonthDays(2024, 13), 0);
    QCOMPARE(GregorianDate::MonthDays(2024, 0), 0);
    QCOMPARE(GregorianDate::LeapDaysBefore(0), 0);
    // Counts leap years from 1 to 2000: 500 - 20 + 5 = 485.
    QCOMPARE(GregorianDate::LeapDaysBefore(2001), 485);
    QVERIFY(!GregorianDate(2023, 2, 29).IsValid());
    QVERIFY(GregorianDate(2024, 2, 29).IsValid());
}

// Generates a main() with a QCoreApplication, so no display is needed. The .moc include must
// follow the class because Q_OBJECT is used in a source file rather than a header.
QTEST_GUILESS_MAIN(TestChineseCalendar)
#include "tst_chinesecalendar.moc"
