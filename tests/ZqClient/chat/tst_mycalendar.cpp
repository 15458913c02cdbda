/*
 * These tests drive MyCalendar through the buttons, combo boxes and spin box of its form as well
 * as its public setters, then read the result back from GetDate, the emitted signals and the
 * widgets' state. Each calendar gets a fixed clock, because today's date both fills in for
 * rejected parts and bounds the year list. The tests constructed with mode 1 work on the year,
 * month and day lists and the switch between Gregorian and lunar dates; those with mode 0 work on
 * the month view. The last test needs no calendar: it paints the item delegate into an image and
 * inspects pixels.
 */
#include "chat/foucedelegate.h"
#include "chat/mycalendar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// The day is captured by value, so the clock stays valid after the caller's temporary QDate is
// gone and gives the same answer on every call.
MyCalendar::Clock FixedDay(const QDate &day)
{
    return [day] { return day; };
}

// Numbers are not padded, so expected strings read "1990-1-31" and not "1990-01-31".
QString Shown(const MyCalendar &c)
{
    int y = 0, m = 0, d = 0;
    c.GetDate(y, m, d);
    return QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d);
}

// Formats the last emission the same way as Shown, so both can be compared with one expected
// string. No emission gives an empty string, which fails the comparison instead of calling last()
// on an empty list.
QString LastData(const QSignalSpy &spy)
{
    if (spy.isEmpty())
        return QString();
    const QList<QVariant> args = spy.last();
    return QStringLiteral("%1-%2-%3").arg(args.at(0).toInt()).arg(args.at(1).toInt()).arg(args.at(2).toInt());
}

} // namespace

class TestMyCalendar : public QObject
{
    Q_OBJECT

private slots:
    void switchingConverts_data();
    void switchingConverts();
    void setDateOutsideListsShowsToday();
    void clickOnCheckedRadioDoesNothing();
    void calendarTypeFollowsLate();
    void lunarLeapYearOffersThirteenMonths();
    void clockPastTableEndsLunarYears();
    void monthViewNavigation();
    void dayClickHidesAndReportsOnce();
    void delegatePaintsSelectedItem();
};

// "shown" is a date in the starting calendar and "converted" the same day in the other one.
void TestMyCalendar::switchingConverts_data()
{
    QTest::addColumn<bool>("fromLunar");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("converted");
    QTest::newRow("1990-01-31 to lunar") << false << "1990-1-31"
                                         << "1990-1-5";
    // Lunar new year fell on 2000-02-05, so the day before is the last day of lunar 1999 and the
    // year goes back by one.
    QTest::newRow("2000-02-04 to lunar") << false << "2000-2-4"
                                         << "1999-12-29";
    // The lunar table begins on 1901-02-19. Earlier Gregorian days have no lunar date and end up
    // on its first day.
    QTest::newRow("before the table") << false << "1901-1-5"
                                      << "1901-1-1";
    QTest::newRow("lunar 2012-2-8 to Gregorian") << true << "2012-2-8"
                                                 << "2012-2-29";
    // Months are counted by position, not by name. Lunar 2020 has a leap fourth month, so its
    // twelfth month is number 13; it starts on 2021-01-13, which makes January 20 its day 8.
    QTest::newRow("into the thirteenth month") << false << "2021-1-20"
                                               << "2020-13-8";
    QTest::newRow("out of the thirteenth month") << true << "2020-13-8"
                                                 << "2021-1-20";
}

void TestMyCalendar::switchingConverts()
{
    QFETCH(bool, fromLunar);
    QFETCH(QString, shown);
    QFETCH(QString, converted);
    MyCalendar calendar(1, nullptr, FixedDay(QDate(2024, 6, 15)));
    // The calendar type has to be chosen before SetDate, because the date is checked against the
    // lists of the current type; "2020-13-8" exists only in the lunar ones.
    if (fromLunar)
        calendar.Form()->rBtnLunar->click();
    const QStringList parts = shown.split(QLatin1Char('-'));
    calendar.SetDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
    // Confirms that the starting date was accepted. A part that fell back to today would otherwise
    // look like a conversion error further down.
    QCOMPARE(Shown(calendar), shown);

    // The spy is attached after SetDate, so it sees only what the switch emits.
    QSignalSpy data(&calendar, &MyCalendar::SetData);
    (fromLunar ? calendar.Form()->rBtnGregorian : calendar.Form()->rBtnLunar)->click();
    QCOMPARE(Shown(calendar), converted);
    QCOMPARE(LastData(data), converted);
    QCOMPARE(calendar.GetCalendarType(), fromLunar ? 0 : 1);
}

// A part that is not in its list falls back to the same part of today, and the other parts are
// kept where they can be.
void TestMyCalendar::setDateOutsideListsShowsToday()
{
    MyCalendar calendar(1, nullptr, FixedDay(QDate(2024, 6, 15)));
    calendar.SetDate(0, 0, 0);
    QCOMPARE(Shown(calendar), QStringLiteral("2024-6-15"));
    // The year list ends with the clock's year, 2024, so 2025 is refused along with month 13 and
    // day 40.
    calendar.SetDate(2025, 13, 40);
    QCOMPARE(Shown(calendar), QStringLiteral("2024-6-15"));
    // February 1999 has 28 days. Year and month stay, and only the day becomes today's 15.
    calendar.SetDate(1999, 2, 29);
    QCOMPARE(Shown(calendar), QStringLiteral("1999-2-15"));
}

// Converting on every click would treat a date that is already lunar as Gregorian and shift it
// again, so only a real change of type may convert or emit.
void TestMyCalendar::clickOnCheckedRadioDoesNothing()
{
    MyCalendar calendar(1, nullptr, FixedDay(QDate(2024, 6, 15)));
    calendar.SetDate(1990, 1, 31);
    QSignalSpy data(&calendar, &MyCalendar::SetData);
    calendar.Form()->rBtnGregorian->click();
    QCOMPARE(data.count(), 0);
    QCOMPARE(Shown(calendar), QStringLiteral("1990-1-31"));
    calendar.Form()->rBtnLunar->click();
    data.clear();
    calendar.Form()->rBtnLunar->click();
    QCOMPARE(data.count(), 0);
    QCOMPARE(Shown(calendar), QStringLiteral("1990-1-5"));
}

void TestMyCalendar::calendarTypeFollowsLate()
{
    MyCalendar calendar(1, nullptr, FixedDay(QDate(2024, 6, 15)));
    QComboBox *days = calendar.Form()->comboBoxDay;
    // The radio button changes at once, but the lists are still the Gregorian ones when the next
    // SetDate checks its day.
    calendar.SetCalendarType(1);
    QVERIFY(calendar.Form()->rBtnLunar->isChecked());
    // Lunar 2020-2 has 30 days, Gregorian February 29: still the old type.
    calendar.SetDate(2020, 2, 30);
    QCOMPARE(days->count(), 29);
    QCOMPARE(Shown(calendar), QStringLiteral("2020-2-15"));
    QCOMPARE(calendar.GetCalendarType(), 1);
    // The same call now succeeds, since the previous one left the lunar lists in place. A caller
    // that sets the type and then the date once gets the fallback day.
    calendar.SetDate(2020, 2, 30);
    QCOMPARE(days->count(), 30);
    QCOMPARE(Shown(calendar), QStringLiteral("2020-2-30"));
    // An unknown type is ignored and the current one stays.
    calendar.SetCalendarType(7);
    QCOMPARE(calendar.GetCalendarType(), 1);
}

void TestMyCalendar::lunarLeapYearOffersThirteenMonths()
{
    MyCalendar calendar(1, nullptr, FixedDay(QDate(2024, 6, 15)));
    QComboBox *months = calendar.Form()->comboBoxMonth;
    QCOMPARE(months->count(), 12);
    calendar.Form()->rBtnLunar->click();
    // The month list depends on the year, so 2020 has to take effect before month 13 can be found.
    calendar.SetDate(2020, 13, 29);
    QCOMPARE(months->count(), 13);
    QCOMPARE(Shown(calendar), QStringLiteral("2020-13-29"));
    // A year without a leap month: the thirteenth goes and today's month is shown.
    calendar.SetDate(2021, 13, 1);
    QCOMPARE(months->count(), 12);
    QCOMPARE(Shown(calendar), QStringLiteral("2021-6-1"));
    calendar.Form()->rBtnGregorian->click();
    QCOMPARE(months->count(), 12);
}

// With a clock beyond the lunar table the two year lists differ in length: Gregorian years run to
// the clock's year, lunar years stop at 2050.
void TestMyCalendar::clockPastTableEndsLunarYears()
{
    MyCalendar calendar(1, nullptr, FixedDay(QDate(2051, 3, 1)));
    QComboBox *years = calendar.Form()->comboBoxYear;
    QCOMPARE(years->count(), 2051 - 1901 + 1);
    QCOMPARE(years->itemText(years->count() - 1), QStringLiteral("2051年"));
    calendar.SetDate(2051, 3, 1);
    calendar.Form()->rBtnLunar->click(); // must not throw
    QCOMPARE(years->count(), 2050 - 1901 + 1);
    QCOMPARE(years->itemText(years->count() - 1), QStringLiteral("2050年"));
    // Today's year is missing from the lunar list here, so the fallback itself has to settle on
    // the last year offered.
    calendar.SetDate(0, 0, 0);
    int y = 0, m = 0, d = 0;
    calendar.GetDate(y, m, d);
    QCOMPARE(y, 2050);
    // A year outside the table has zero days; the lookup must not index past the end.
    QVERIFY(calendar.GetMonthDays(2051, 1) == 0);
    calendar.Form()->rBtnGregorian->click();
    QCOMPARE(years->count(), 2051 - 1901 + 1);
}

void TestMyCalendar::monthViewNavigation()
{
    MyCalendar calendar(0, nullptr, FixedDay(QDate(2024, 6, 15)));
    Ui_MyCalendar *ui = calendar.Form();
    QCOMPARE(ui->stackedWidget->currentIndex(), 0);
    // The window is never shown in this test, so isVisible would be false for every child.
    // isHidden tells whether the widget itself was hidden explicitly.
    QVERIFY(ui->spinBox->isHidden());
    // Starting in December makes one step to the right cross into the next year.
    calendar.SetCurrentPage(2024, 12);
    ui->btnRight->click();
    QCOMPARE(ui->calendarWidget->yearShown(), 2025);
    QCOMPARE(ui->calendarWidget->monthShown(), 1);
    // The combo box index is the month minus one: January is 0, and the November reached below is
    // 10.
    QCOMPARE(ui->comboBox->currentIndex(), 0);
    QCOMPARE(ui->btnYear->text(), QStringLiteral("2025"));
    ui->btnLeft->click();
    ui->btnLeft->click();
    QCOMPARE(ui->comboBox->currentIndex(), 10);
    QCOMPARE(ui->btnYear->text(), QStringLiteral("2024"));

    ui->comboBox->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the test
    // emits it by hand.
    emit ui->comboBox->activated(2);
    QCOMPARE(ui->calendarWidget->monthShown(), 3);
    QCOMPARE(ui->calendarWidget->yearShown(), 2024);

    ui->btnYear->click();
    QVERIFY(ui->btnYear->isHidden());
    QVERIFY(!ui->spinBox->isHidden());
    QCOMPARE(ui->spinBox->minimum(), 1990);
    QCOMPARE(ui->spinBox->maximum(), 3000);
    // QSpinBox clamps to its range: 5000 becomes 3000, and 1988 becomes 1990.
    ui->spinBox->setValue(5000);
    QCOMPARE(ui->spinBox->value(), 3000);
    ui->spinBox->setValue(1988);
    QCOMPARE(ui->spinBox->value(), 1990);
    ui->spinBox->setValue(2001);
    // setValue does not emit editingFinished. That signal is what applies the year, hides the spin
    // box and brings the button back, while the month stays at March.
    emit ui->spinBox->editingFinished();
    QVERIFY(ui->spinBox->isHidden());
    QVERIFY(!ui->btnYear->isHidden());
    QCOMPARE(ui->calendarWidget->yearShown(), 2001);
    QCOMPARE(ui->calendarWidget->monthShown(), 3);
    QCOMPARE(ui->btnYear->text(), QStringLiteral("2001"));
}

void TestMyCalendar::dayClickHidesAndReportsOnce()
{
    MyCalendar calendar(0, nullptr, FixedDay(QDate(2024, 6, 15)));
    calendar.SetMode(0); // the history window sets the mode once more
    calendar.show();
    // The window must really be up first, or the final check for invisibility would pass without
    // the click doing anything.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QSignalSpy clicked(&calendar, &MyCalendar::clicked);
    emit calendar.Form()->calendarWidget->clicked(QDate(2024, 6, 3));
    // Setting the mode twice must not connect the click twice, which would report the day two
    // times.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toDate(), QDate(2024, 6, 3));
    QVERIFY(!calendar.isVisible());
}

void TestMyCalendar::delegatePaintsSelectedItem()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("3 月")));
    ZqClient::FouceDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 20);
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    QImage selected(60, 20, QImage::Format_ARGB32);
    selected.fill(Qt::black);
    {
        // The painter's scope ends before the pixels are read, so painting on the image is
        // finished by then.
        QPainter painter(&selected);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    // This pixel lies near the top right corner and stands for the background. Its red part is
    // only 0x55, so the background cannot pass the search for white below.
    QCOMPARE(selected.pixel(58, 1), QColor(QStringLiteral("#55cdfe")).rgb());
    bool white = false;
    for (int x = 0; x < 60 && !white; ++x)
        for (int y = 0; y < 20 && !white; ++y)
            white = qRed(selected.pixel(x, y)) > 240 && qBlue(selected.pixel(x, y)) > 240 &&
                    qGreen(selected.pixel(x, y)) > 240;
    QVERIFY2(white, "the text is drawn in white");

    option.state = QStyle::State_Enabled;
    QImage plain(60, 20, QImage::Format_ARGB32);
    plain.fill(Qt::black);
    {
        QPainter painter(&plain);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    QVERIFY(plain.pixel(58, 1) != QColor(QStringLiteral("#55cdfe")).rgb());
}

QTEST_MAIN(TestMyCalendar)
#include "tst_mycalendar.moc"
