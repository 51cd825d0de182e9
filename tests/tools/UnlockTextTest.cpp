// Condition texts: what the game can parse passes, the rest is named.
#include "UnlockText.h"

#include <gtest/gtest.h>

using moravi::master::UnlockText;

namespace {

// A check returns its complaint as text, and an empty string means the text is accepted; `good`
// states which of the two is expected.
struct TextCase {
    std::string (*check)(const std::string&);
    const char* text;
    bool good;
};

// Drops the parsed ids so that checkIdList fits the one-argument function pointer in TextCase.
std::string checkIds(const std::string& text) {
    std::vector<int64_t> ids;
    return UnlockText::checkIdList(text, ids);
}

// "0" and "" both mean that no date is set, and "*" leaves a part open. The two 29 February cases
// differ by the leap year: 2024 has that day, 2015 does not. A time needs at least hours and
// minutes, and a weekday may be named once.
const TextCase kCases[] = {
    {&UnlockText::checkDate, "0", true},
    {&UnlockText::checkDate, "", true},
    {&UnlockText::checkDate, "2016/04/01", true},
    {&UnlockText::checkDate, "*/*/15", true},
    {&UnlockText::checkDate, "2024/02/29", true},
    {&UnlockText::checkDate, "2016/13/40", false},
    {&UnlockText::checkDate, "2015/02/29", false},
    {&UnlockText::checkDate, "2016/04", false},
    {&UnlockText::checkDate, "2016-04-01", false},
    {&UnlockText::checkDate, "2016/4/x", false},
    {&UnlockText::checkTime, "12:00", true},
    {&UnlockText::checkTime, "12:00:30", true},
    {&UnlockText::checkTime, "*:30", true},
    {&UnlockText::checkTime, "24:00", false},
    {&UnlockText::checkTime, "12", false},
    {&UnlockText::checkTime, "12:60", false},
    {&UnlockText::checkDays, "土,日", true},
    {&UnlockText::checkDays, "金", true},
    {&UnlockText::checkDays, "月,Monday", false},
    {&UnlockText::checkDays, "土,土", false},
    {&UnlockText::checkVersion, "1.2.0", true},
    {&UnlockText::checkVersion, "1.2", true},
    {&UnlockText::checkVersion, "1.2.0.4", false},
    {&UnlockText::checkVersion, "v1.2", false},
    {&checkIds, "3,5", true},
    {&checkIds, "0", true},
    {&checkIds, "3,,5", false},
    {&checkIds, "-1", false},
};

class UnlockTextTest : public testing::TestWithParam<TextCase> {};

// googletest finds this by argument type, so it has to stay in the namespace of TextCase.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

} // namespace

TEST_P(UnlockTextTest, AcceptsWhatTheGameParses) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.check(c.text).empty(), c.good) << "\"" << c.text << "\": " << c.check(c.text);
}

// Without a name generator the cases are numbered by their position in kCases.
INSTANTIATE_TEST_SUITE_P(UnlockText, UnlockTextTest, testing::ValuesIn(kCases));

// The two dates lie on either side of a year's end, so comparing month and day alone would put
// them in the wrong order. A date with open parts has no fixed place in time and is refused.
TEST(UnlockText, FixedDateOrdersPeriods) {
    int64_t from = 0, to = 0;
    ASSERT_TRUE(UnlockText::fixedDate("2026/12/20", from));
    ASSERT_TRUE(UnlockText::fixedDate("2027/01/07", to));
    EXPECT_LT(from, to);
    EXPECT_FALSE(UnlockText::fixedDate("*/*/15", from));
}
