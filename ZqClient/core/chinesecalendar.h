#pragma once

#include <QtGlobal>

#include <exception>

/**
 * @brief The lunar table of the years 1901 to 2050: per year the number of
 * the month the leap month follows (0 for none) and a word whose bit m-1 set
 * means month m has 30 days. Months are numbered in order within the year,
 * the leap month taking the number after the month it follows (1 to 13).
 */
class ChineseCalendarDB
{
public:
    /** @brief Thrown for a year outside 1901 to 2050 or a month outside the year. */
    class InvalidParamter : public std::exception
    {
    public:
        const char *what() const noexcept override { return "lunar date outside the table"; }
    };

    static constexpr int kFirstYear = 1901;
    static constexpr int kLastYear = 2050;

    /** @brief 12 or 13. */
    static int GetMonthCount(int year);
    /** @brief 29 or 30. */
    static int GetMonthDays(int year, int month);
    /** @brief 353 to 385. */
    static int GetYearDays(int year);
    /** @brief The raw table row; false for a year outside the table. */
    static bool GetYearRow(int year, quint8 *leapMonth, quint16 *monthWord);
};

class GregorianDate;

/** @brief A lunar date; the constructor stores the numbers unchecked. */
class LunarDate
{
public:
    LunarDate(int y = ChineseCalendarDB::kFirstYear, int m = 1, int d = 1) : year(y), month(m), day(d) {}

    bool IsValid() const;
    bool operator<(const LunarDate &other) const;
    bool operator==(const LunarDate &other) const
    {
        return year == other.year && month == other.month && day == other.day;
    }
    /** @brief 1 for the first day of the year; throws for a month or year outside the table. */
    int DayOfYear() const;
    /** @brief Month and day of day @p n of the year; false (unchanged) outside 1 to the year's length. */
    bool SetDayOfYear(int n);
    /** @brief Days from @p earlier (a year not later) to this date; throws outside the table. */
    int DaysSince(const LunarDate &earlier) const;
    /** @brief This minus @p other in days; throws outside the table. */
    int DaysDiff(const LunarDate &other) const;
    /** @brief Moves by @p n days; false, unchanged, when the move leaves the table or the date is not valid.
     */
    bool AddDays(int n);
    /** @brief The same day in the Gregorian calendar; throws for a year outside the table. */
    GregorianDate ToGregorian() const;

    qint32 year;
    qint32 month;
    qint32 day;

private:
    bool StepForward(qint64 n);
    bool StepBack(qint64 n);
};

/** @brief A date of the proleptic Gregorian calendar. */
class GregorianDate
{
public:
    GregorianDate(int y = 1, int m = 1, int d = 1) : year(y), month(m), day(d) {}

    static bool IsLeapYear(int year);
    bool IsLeapYear() const { return IsLeapYear(year); }
    /** @brief 0 for a month outside 1 to 12. */
    static int MonthDays(int year, int month);
    int YearDays() const { return IsLeapYear() ? 366 : 365; }
    bool IsValid() const;
    bool operator<(const GregorianDate &other) const;
    bool operator==(const GregorianDate &other) const
    {
        return year == other.year && month == other.month && day == other.day;
    }
    int DayOfYear() const;
    /** @brief false (unchanged) for a number outside 1 to the year's length. */
    bool SetDayOfYear(int n);
    /** @brief Leap years from year 1 to @p year - 1; 0 for years below 1. */
    static qint64 LeapDaysBefore(int year);
    /** @brief This minus @p other in days. */
    qint64 DaysDiff(const GregorianDate &other) const;
    /** @brief Moves by @p n days; false, unchanged, before 0001-01-01 or for a date that is not valid. */
    bool AddDays(int n);
    /** @brief The lunar date of the same day; false, @p out untouched, outside 1901-02-19 to 2051-02-10. */
    bool ToLunar(LunarDate &out) const;

    qint32 year;
    qint32 month;
    qint32 day;

private:
    bool StepForward(qint64 n);
    bool StepBack(qint64 n);
};
