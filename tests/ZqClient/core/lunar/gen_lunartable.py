#!/usr/bin/python3
"""Writes the lunar table of the years 1901 to 2050 from the published
calendar as Debian's python3-lunardate carries it: one line per lunar year
with the leap byte (the month the leap month follows, 0 for none), the month
word (bit i set: the i-th month of the year, leap month counted in order, has
30 days) and the Gregorian date of the new year.

The output is kept as lunarnewyears.txt and written into
ZqClient/core/chinesecalendar.cpp. The second source is ICU (icu_lunartable.cpp):

  ./gen_lunartable.py > a.txt; ./icu_lunartable > b.txt; diff a.txt b.txt
"""
from lunardate import LunarDate

for year in range(1901, 2051):
    leap = 0
    for m in range(1, 13):
        try:
            LunarDate(year, m, 1, True).toSolarDate()
            leap = m
        except ValueError:
            pass
    months = []
    for m in range(1, 13):
        months.append((m, False))
        if m == leap:
            months.append((m, True))
    word = 0
    for i, (m, isleap) in enumerate(months):
        try:
            LunarDate(year, m, 30, isleap).toSolarDate()
            word |= 1 << i
        except ValueError:
            pass
    first = LunarDate(year, 1, 1).toSolarDate().isoformat()
    print(f"{year} {leap} 0x{word:04X} {first}")
