// Unlock conditions: care totals, date and time bounds, days of the week, installed apps
// and the app version, under more than one time zone.
#include "GameStateFixture.h"

using namespace game_fixture;

namespace {

// One case: the texts of a start and an end bound, a moment on the local clock, and whether the
// window is open then. The moment is kept as clock fields and not as seconds, so that the same row
// can be used in every time zone.
struct Window {
    const char* what;
    const char* sDate;
    const char* sTime;
    const char* eDate;
    const char* eTime;
    int year, month, day, hour, minute, second;
    bool open;
};

// "0" leaves a side without a bound. The start belongs to the window and the end does not: from
// 10:00 to 12:00, 10:00:00 and 11:59:59 are open and 12:00:00 is closed. An end date without a
// time closes at 23:59:59 of that day, so 23:59:58 is its last open second. Values out of range
// carry over: month 13 of 2016 is January 2017, and its day 40 is 40 - 31 = 9 February.
const Window kWindows[] = {
    {"start reached at the minute", "2016/04/01", "12:00", "0", "0", 2016, 4, 1, 12, 0, 0, true},
    {"one second before the start", "2016/04/01", "12:00", "0", "0", 2016, 4, 1, 11, 59, 59, false},
    {"last second of the end day", "0", "0", "2016/04/30", "0", 2016, 4, 30, 23, 59, 58, true},
    {"end day's last second is outside", "0", "0", "2016/04/30", "0", 2016, 4, 30, 23, 59, 59,
     false},
    {"daily window opens", "0", "10:00", "0", "12:00", 2016, 5, 3, 10, 0, 0, true},
    {"daily window before", "0", "10:00", "0", "12:00", 2016, 5, 3, 9, 59, 59, false},
    {"daily window last second", "0", "10:00", "0", "12:00", 2016, 5, 3, 11, 59, 59, true},
    {"daily window closes", "0", "10:00", "0", "12:00", 2016, 5, 3, 12, 0, 0, false},
    {"monthly start on the 15th", "*/*/15", "0", "0", "0", 2016, 7, 15, 0, 0, 0, true},
    {"monthly start before the 15th", "*/*/15", "0", "0", "0", 2016, 7, 14, 23, 59, 59, false},
    {"monthly end through the 15th", "0", "0", "*/*/15", "0", 2016, 7, 15, 23, 59, 58, true},
    {"monthly end after", "0", "0", "*/*/15", "0", 2016, 7, 16, 0, 0, 0, false},
    {"no bounds", "0", "0", "", "", 2016, 7, 16, 23, 59, 58, true},
    {"end texts \"0\" and \"0\" never close", "0", "0", "0", "0", 2016, 7, 16, 23, 59, 59, true},
    {"an end time alone still closes", "0", "0", "0", "23:59", 2016, 7, 16, 23, 59, 0, false},
    {"empty end texts close at 23:59:59", "0", "0", "", "", 2016, 7, 16, 23, 59, 59, false},
    {"odd month normalises (2016/13/40 is 2017/02/09)", "2016/13/40", "0", "0", "0", 2017, 2, 9, 0,
     0, 0, true},
    {"24:00 is the next midnight", "2016/05/01", "24:00", "0", "0", 2016, 5, 1, 23, 59, 59, false},
    {"spaces around numbers", " 2016/ 5/ 1", " 9:30", "0", "0", 2016, 5, 1, 9, 30, 0, true},
    {"seconds given", "2016/05/01", "09:30:30", "0", "0", 2016, 5, 1, 9, 30, 29, false},
    // New York changes its clock at 2:00 on 2016-03-13; a window set in local time holds.
    {"across a change of clock", "2016/03/13", "03:00", "2016/03/13", "04:00", 2016, 3, 13, 3, 30,
     0, true},
    {"across a change of clock, before", "2016/03/13", "03:00", "2016/03/13", "04:00", 2016, 3, 13,
     1, 59, 59, false},
};

} // namespace

TEST_F(GameStateTest, DateAndTimeWindowsInLocalTime) {
    for (const char* tz : {"Asia/Tokyo", "America/New_York"}) {
        setTimeZone(tz);
        for (const auto& w : kWindows) {
            // Worked out after setTimeZone(), because the same clock reading is a different number
            // of seconds in each zone.
            const long now = localTime(w.year, w.month, w.day, w.hour, w.minute, w.second);
            // Both bounds must hold. The end is not looked at once the start has failed, so rows
            // about the end leave the start at "0".
            const bool open = GameData::isUnlockSDateTime(now, w.sDate, w.sTime) &&
                              GameData::isUnlockEDateTime(now, w.eDate, w.eTime);
            EXPECT_EQ(open, w.open) << tz << ": " << w.what;
        }
    }
}

TEST_F(GameStateTest, DaysOfTheWeek) {
    setTimeZone("America/New_York");
    const long saturday = localTime(2016, 4, 2, 12, 0, 0);
    // 23:00 on Sunday in New York is already Monday in UTC, so a check that took the day from UTC
    // would fail on this one.
    const long sunday = localTime(2016, 4, 3, 23, 0, 0);
    const long monday = localTime(2016, 4, 4, 0, 30, 0);
    const long friday = localTime(2016, 4, 8, 8, 0, 0);
    EXPECT_TRUE(GameData::isUnlockDOW(saturday, "土,日"));
    EXPECT_TRUE(GameData::isUnlockDOW(sunday, "土,日"));
    EXPECT_FALSE(GameData::isUnlockDOW(monday, "土,日"));
    EXPECT_TRUE(GameData::isUnlockDOW(friday, "金"));
    // One matching day is enough, and an unknown name beside it does no harm. A list with nothing
    // but unknown names matches no day, which differs from "0" and the empty text, where there is
    // no condition at all.
    EXPECT_TRUE(GameData::isUnlockDOW(monday, "月,foo"));
    EXPECT_FALSE(GameData::isUnlockDOW(friday, "月,foo"));
    EXPECT_FALSE(GameData::isUnlockDOW(friday, "foo"));
    EXPECT_TRUE(GameData::isUnlockDOW(friday, "0"));
    EXPECT_TRUE(GameData::isUnlockDOW(friday, ""));
}

TEST_F(GameStateTest, AppVersionBound) {
    appVersion = "1.10.0";
    GameData* g = load();
    // The parts are compared as numbers: 1.9.9 is below 1.10.0 because 9 < 10, though as text it
    // would sort after it. The bound itself passes, a shorter version such as "2" is compared by
    // the parts it has, and "abc" blocks nothing.
    struct Case {
        const char* target;
        bool ok;
    } cases[] = {{"", true},      {"0", true},      {"0.9.0", true},
                 {"1.9.9", true}, {"1.10.0", true}, {"1.10.1", false},
                 {"1.2", true},   {"2", false},     {"abc", true}};
    for (const auto& c : cases)
        EXPECT_EQ(g->isUnlockTargetAppVer(c.target), c.ok) << c.target;
}

TEST_F(GameStateTest, InstalledAppCondition) {
    GameData* g = load();
    // The ids in a condition are rows of this table; the look-up goes from the id to the package
    // name and then asks the platform about that name.
    master_fixture::importDocument(
        kMasterType::install_app,
        master_fixture::document({master_fixture::table(
            "application", {{"id", kKey}, {"name", kText}, {"scheme", kText}, {"pacage", kText}},
            {{"3", q("A"), q("a://"), q("jp.example.a")},
             {"5", q("B"), q("b://"), q("jp.example.b")}})}),
        PlayerDAO::getInstance()->getDBPath());
    std::vector<std::string> asked;
    // Stands in for the Java method that takes a string and returns a boolean. It reports just
    // jp.example.b as installed and notes each name in asked, which is captured by reference and
    // so must outlive the calls.
    engine::JniHelper::registerStaticMethod(kActivity, "isInstalledApp", "(Ljava/lang/String;)Z",
                                            [&asked](const engine::JniHelper::Args& args) {
                                                asked.push_back(std::get<std::string>(args[0]));
                                                return engine::Value(asked.back() ==
                                                                     "jp.example.b");
                                            });
    // Id 3 is not installed and id 5 is, so one installed app out of the list is enough. The names
    // are asked for in the order of the list.
    EXPECT_TRUE(g->isUnlockAppId("3,5"));
    EXPECT_EQ(asked, (std::vector<std::string>{"jp.example.a", "jp.example.b"}));
    EXPECT_FALSE(g->isUnlockAppId("3"));
    EXPECT_TRUE(g->isUnlockAppId("0"));
    EXPECT_TRUE(g->isUnlockAppId(""));
    // An id without a row counts as not installed, not as no condition.
    EXPECT_FALSE(g->isUnlockAppId("9"));
}

TEST_F(GameStateTest, EveryConditionMustHold) {
    setTimeZone("Asia/Tokyo");
    start = localTime(2016, 4, 2, 12, 0, 0); // a Saturday
    setNow(start);
    GameData* g = load();
    g->player.totalCarePoint = 100;
    g->player.totalCareCount = 10;
    CommonUnlockEntity r;
    r.unlock_SDate = r.unlock_STime = "0";
    EXPECT_TRUE(g->isUnlocked(start, r, false));
    // One more than the player's 100 points, so this alone must block the unlock.
    r.unlock_totalCarePoint = 101;
    EXPECT_FALSE(g->isUnlocked(start, r, false));
    // With true as the last argument the care total no longer blocks the unlock.
    EXPECT_TRUE(g->isUnlocked(start, r, true));
    // Exactly the player's total, which is enough; the count of 11 against 10 is now the one
    // condition that fails.
    r.unlock_totalCarePoint = 100;
    r.unlock_totalCareCount = 11;
    EXPECT_FALSE(g->isUnlocked(start, r, false));
    r.unlock_totalCareCount = 10;
    // Sunday, while the moment is a Saturday. The day of the week counts for the limited period
    // too, so both calls must refuse.
    r.unlock_DOW = "日";
    EXPECT_FALSE(g->isUnlocked(start, r, false));
    EXPECT_FALSE(g->isInLimitedPeriod(start, r, false));
    r.unlock_DOW = "土";
    // The version bound blocks the unlock but is no part of the limited period, so the two calls
    // must now differ.
    r.android_ver = "9.0.0";
    EXPECT_FALSE(g->isUnlocked(start, r, false));
    EXPECT_TRUE(g->isInLimitedPeriod(start, r, false));
}
