// The second source of the lunar table: ICU's Chinese calendar, written in
// the generator's format (year, leap byte, month word, new-year date), so the
// two can be compared with diff. See gen_lunartable.py.
//   c++ icu_lunartable.cpp -licui18n -licuuc -o icu_lunartable && ./icu_lunartable
#include <unicode/ucal.h>

#include <cstdio>
#include <vector>

namespace {

struct Month
{
    int number = 0; // 1..12 as ICU names it
    bool leap = false;
    // Overwritten with the day number on each day of the month, so it ends up as the month's
    // length, 29 or 30.
    int days = 0;
};

struct Year
{
    int firstY = 0, firstM = 0, firstD = 0;
    // In calendar order, with a leap month directly after the month whose number it repeats.
    std::vector<Month> months;
};

} // namespace

int main()
{
    UErrorCode status = U_ZERO_ERROR;
    const UChar utc[] = {'U', 'T', 'C', 0};
    UCalendar *greg = ucal_open(utc, -1, "en_US@calendar=gregorian", UCAL_GREGORIAN, &status);
    UCalendar *chin = ucal_open(utc, -1, "zh_CN@calendar=chinese", UCAL_DEFAULT, &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
        return 1;
    }
    ucal_setGregorianChange(greg, -1e300, &status); // proleptic
    // The walk starts on the new year's day of lunar 1901. Noon keeps each step well away from a
    // day boundary.
    ucal_setDateTime(greg, 1901, UCAL_FEBRUARY, 19, 12, 0, 0, &status);
    std::vector<Year> years(150);
    int lastKey = -1;
    for (;;) {
        const int gy = ucal_get(greg, UCAL_YEAR, &status);
        const int gm = ucal_get(greg, UCAL_MONTH, &status) + 1;
        const int gd = ucal_get(greg, UCAL_DATE, &status);
        // This is the new year's day of lunar 2051, so the loop ends with lunar 2050 complete.
        if (gy == 2051 && gm == 2 && gd == 11)
            break;
        ucal_setMillis(chin, ucal_getMillis(greg, &status), &status);
        // ICU counts extended Chinese years from 2637 BCE: 4538 - 2637 = 1901.
        const int ly = ucal_get(chin, UCAL_EXTENDED_YEAR, &status) - 2637;
        const int lm = ucal_get(chin, UCAL_MONTH, &status) + 1;
        const bool leap = ucal_get(chin, UCAL_IS_LEAP_MONTH, &status) != 0;
        const int ld = ucal_get(chin, UCAL_DATE, &status);
        // ICU calls do nothing once status holds a failure, so this one check covers all the calls
        // before it.
        if (U_FAILURE(status) || ly < 1901 || ly > 2050) {
            std::fprintf(stderr, "out of span at %04d-%02d-%02d\n", gy, gm, gd);
            return 1;
        }
        Year &y = years[ly - 1901];
        // Separates a leap month from its namesake: month 4 of 2020 gives 202008 and the leap
        // month after it 202009.
        const int key = ly * 100 + lm * 2 + (leap ? 1 : 0);
        if (key != lastKey) {
            // A month first met on another day would get a wrong start and put the new-year date
            // in doubt, so the run stops.
            if (ld != 1) {
                std::fprintf(stderr, "month does not start on day 1 at %04d-%02d-%02d\n", gy, gm, gd);
                return 1;
            }
            if (y.months.empty()) {
                y.firstY = gy;
                y.firstM = gm;
                y.firstD = gd;
            }
            y.months.push_back(Month{lm, leap, 0});
            lastKey = key;
        }
        y.months.back().days = ld;
        ucal_add(greg, UCAL_DATE, 1, &status);
    }
    for (int i = 0; i < 150; ++i) {
        const Year &y = years[i];
        int leapAfter = 0;
        unsigned word = 0;
        for (size_t m = 0; m < y.months.size(); ++m) {
            if (y.months[m].leap)
                leapAfter = y.months[m].number;
            // Bit m stands for the month at position m, counting a leap month as its own position.
            // Lengths of 30, 29 and 30 days give binary 101, or 0x0005.
            if (y.months[m].days == 30)
                word |= 1u << m;
        }
        std::printf("%d %d 0x%04X %04d-%02d-%02d\n", 1901 + i, leapAfter, word, y.firstY, y.firstM, y.firstD);
    }
    ucal_close(chin);
    ucal_close(greg);
    return 0;
}
