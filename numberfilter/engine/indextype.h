#pragma once

/** @brief The twenty kinds of filter condition, in the order the panel and the result rows use. */
enum INDEX_TYPE
{
    INDEX_MATCH_FILTER = 0,
    INDEX_SUM_RANGE = 1,
    INDEX_SUM = 2,
    INDEX_POS_KILL = 3,
    INDEX_POS_FORMULA = 4,
    INDEX_POS_SIZE = 5,
    INDEX_SUM_TAIL = 6,
    INDEX_SPAN = 7,
    INDEX_ODD_EVEN = 8,
    INDEX_PRIME_COMPOSITE = 9,
    INDEX_BIG_SMALL = 10,
    INDEX_ROAD_012 = 11,
    INDEX_CONSECUTIVE = 12,
    INDEX_NUM_TYPE = 13,
    INDEX_INTERSECTION = 14,
    INDEX_KILL_STRAIGHT = 15,
    INDEX_RUBBISH_COMPOUND = 16,
    INDEX_KILL_TWO = 17,
    INDEX_POS_KILL_TWO = 18,
    INDEX_AC = 19
};

constexpr int INDEX_TYPE_COUNT = 20;

// Digit classes of the pattern kinds: a digit belongs to a class when its
// character occurs in the constant.
inline constexpr char SMALL_DIGITS[] = "01234";
inline constexpr char BIG_DIGITS[] = "56789";
inline constexpr char EVEN_DIGITS[] = "02468";
inline constexpr char ODD_DIGITS[] = "13579";
inline constexpr char PRIME_DIGITS[] = "12357";
inline constexpr char COMPOSITE_DIGITS[] = "04689";
inline constexpr char ROAD0_DIGITS[] = "0369";
inline constexpr char ROAD1_DIGITS[] = "147";
inline constexpr char ROAD2_DIGITS[] = "258";
