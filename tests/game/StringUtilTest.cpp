/*
 * Pins down what the string helpers return at their edges: empty text, separators next to each
 * other, numbers outside the range and values right at a unit boundary. The tests are independent,
 * need no fixture and mostly run through a table of cases.
 */
#include "Utils/StringUtil.h"

#include <gtest/gtest.h>

using namespace BVUtils::StringUtil;

// There is always one more part than there are separators, so "" gives one empty part and ","
// gives two.
TEST(StringUtil, SplitKeepsEmptyPartsAndCutsAtEverySeparator) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> parts;
    } cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}}, {"a,,b", ",", {"a", "", "b"}},      {"", ",", {""}},
        {"abc", ",", {"abc"}},           {"a, b;c", ",;", {"a", " b", "c"}}, {",", ",", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text, c.delimiters), c.parts) << c.text;
}

// Text without leading digits counts as 0, including the single empty part that "" splits into.
TEST(StringUtil, SplitIntReadsLeadingDigitsLikeAtoi) {
    EXPECT_EQ(split_int("3,5,x,12abc, 7", ","), (std::vector<int>{3, 5, 0, 12, 7}));
    EXPECT_EQ(split_int("", ","), (std::vector<int>{0}));
}

TEST(StringUtil, NumbersPastTheRangeGiveTheNearestEnd) {
    struct Case {
        const char* text;
        int asInt;
        long long asInt64;
    } cases[] = {
        {"2147483647", 2147483647, 2147483647LL},
        {"2147483648", 2147483647, 2147483648LL},
        {"-2147483649", -2147483647 - 1, -2147483649LL},
        {"99999999999999999999", 2147483647, 9223372036854775807LL},
        {"-99999999999999999999", -2147483647 - 1, -9223372036854775807LL - 1},
        {" +42abc", 42, 42},
        {"3.000000", 3, 3},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(toInt64(c.text), c.asInt64) << c.text;
    }
}

// The search goes on behind the replaced text: "aaa" becomes "b" plus the last "a". An empty
// search word changes nothing.
TEST(StringUtil, ReplaceWordReplacesNonOverlappingOccurrencesLeftToRight) {
    EXPECT_EQ(replaceWord("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceWord("name: %name%!", "%name%", "ミナト"), "name: ミナト!");
    EXPECT_EQ(replaceWord("unchanged", "x", "y"), "unchanged");
    EXPECT_EQ(replaceWord("abc", "", "y"), "abc");
}

TEST(StringUtil, CommaFormatGroupsThousands) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {-5, "-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commaFormat(c.value), c.text) << c.value;
}

// Leftover seconds are dropped: 90061 s is one day, one hour, one minute and one second. Minutes
// are shown even when they are 0.
TEST(StringUtil, ElapsedTimeWordingByRange) {
    struct Case {
        long seconds;
        const char* text;
    } cases[] = {
        {0, "0分"},
        {59, "0分"},
        {60, "1分"},
        {3599, "59分"},
        {3600, "1時間0分"},
        {86399, "23時間59分"},
        {86400 + 3600 + 61, "1日1時間1分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFormatElapsedTime(c.seconds), c.text) << c.seconds;
}
