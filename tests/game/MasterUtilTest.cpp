/*
 * Feeds short strings to helpers that read dates and times, day names, version numbers and type
 * marks, and compares the results with fixed values. The tests share no state and need no
 * database. The tables mix ordinary values with odd ones, because the helpers must give a defined
 * result for incomplete or malformed text instead of failing.
 */
#include "Utils/MasterUtil.h"

#include <gtest/gtest.h>

using namespace BVUtils::MasterUtil;

namespace {
// 10 June 2020, 08:30:45. No field is 0, so a field that was kept differs from one that was
// cleared.
struct tm baseTm() {
    struct tm tm {};
    tm.tm_year = 2020 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 10;
    tm.tm_hour = 8;
    tm.tm_min = 30;
    tm.tm_sec = 45;
    return tm;
}
} // namespace

// "0" or an empty text keeps the whole date or time, and "*" keeps one part. Seconds differ: once
// a time is given they become 0 unless stated, so "7" gives 07:30:00. In "//" the parts are empty,
// not absent, and read as 0, which makes the month -1. Expected months count from 0.
TEST(MasterUtil, ParseTimeReplacesOnlyTheNamedFields) {
    struct Case {
        const char* date;
        const char* time;
        int year, mon, mday, hour, min, sec;
    } cases[] = {
        {"2016/04/01", "12:00", 2016, 3, 1, 12, 0, 0},
        {"2016/04/01", "0", 2016, 3, 1, 8, 30, 45},
        {"0", "0", 2020, 5, 10, 8, 30, 45},
        {"", "", 2020, 5, 10, 8, 30, 45},
        {"*/*/15", "0", 2020, 5, 15, 8, 30, 45},
        {"2017", "", 2017, 5, 10, 8, 30, 45},
        {"0", "12:00:30", 2020, 5, 10, 12, 0, 30},
        {"0", "*:15", 2020, 5, 10, 8, 15, 0},
        {"0", "10:20:*", 2020, 5, 10, 10, 20, 0},
        {"0", "7", 2020, 5, 10, 7, 30, 0},
        // Hand-written oddities: parts read like atoi, normalisation is left to mktime.
        {"2016/13/40", "24:00", 2016, 12, 40, 24, 0, 0},
        {" 2016/ 4/ 1", " 9:05", 2016, 3, 1, 9, 5, 0},
        {"//", "::", 0, -1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        struct tm tm = baseTm();
        parseTime(tm, c.date, c.time);
        EXPECT_EQ(tm.tm_year + 1900, c.year) << c.date << " " << c.time;
        EXPECT_EQ(tm.tm_mon, c.mon) << c.date << " " << c.time;
        EXPECT_EQ(tm.tm_mday, c.mday) << c.date << " " << c.time;
        EXPECT_EQ(tm.tm_hour, c.hour) << c.date << " " << c.time;
        EXPECT_EQ(tm.tm_min, c.min) << c.date << " " << c.time;
        EXPECT_EQ(tm.tm_sec, c.sec) << c.date << " " << c.time;
    }
}

// Sunday is 0 and Saturday 6. Duplicates stay, unknown parts are dropped, and a part must match a
// name completely.
TEST(MasterUtil, ParseDowMapsDayNamesInWrittenOrder) {
    EXPECT_EQ(parseDow("土,日"), (std::vector<int>{6, 0}));
    EXPECT_EQ(parseDow("金"), (std::vector<int>{5}));
    EXPECT_EQ(parseDow("月,x,月"), (std::vector<int>{1, 1}));
    EXPECT_TRUE(parseDow("0").empty());
    EXPECT_TRUE(parseDow("").empty());
    EXPECT_TRUE(parseDow("月曜").empty());
}

TEST(MasterUtil, ParseVerFillsMissingPartsWithZero) {
    struct Case {
        const char* text;
        int major, minor, patch;
    } cases[] = {
        {"1.2.0", 1, 2, 0}, {"1.2", 1, 2, 0},     {"1.10.0", 1, 10, 0}, {"", 0, 0, 0},
        {"3", 3, 0, 0},     {"1.2.3.4", 1, 2, 3}, {"a.b", 0, 0, 0},     {"2..5", 2, 0, 5},
    };
    for (const auto& c : cases) {
        // Starting at -1 proves that all three outputs are written, even for an empty text.
        int a = -1, b = -1, p = -1;
        parseVer(c.text, a, b, p);
        EXPECT_EQ(a, c.major) << c.text;
        EXPECT_EQ(b, c.minor) << c.text;
        EXPECT_EQ(p, c.patch) << c.text;
    }
}

// The order of the arguments matters: the second is searched for in the first.
TEST(MasterUtil, SpecialTypeIsAContainsTest) {
    EXPECT_TRUE(isSpecialType("ER", "E"));
    EXPECT_TRUE(isSpecialType("ER", "R"));
    EXPECT_TRUE(isSpecialType("E", "E"));
    EXPECT_FALSE(isSpecialType("N", "E"));
    EXPECT_FALSE(isSpecialType("", "E"));
}
