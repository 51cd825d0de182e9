// Unlock conditions of items, talks and stories: care totals, date and time windows,
// days of the week, installed apps and the app version.
#include "Data/GameData.h"

#include "NativeExt/CommonNativeBridge.h"
#include "Utils/MasterUtil.h"
#include "Utils/StringUtil.h"

#include <algorithm>
#include <ctime>

namespace {

// Splits epoch seconds into calendar fields of the device's own time zone, so windows and weekdays
// follow local time. localtime_r writes to our struct, not to a buffer shared with other callers.
struct tm localCalendar(long now) {
    time_t t = static_cast<time_t>(now);
    struct tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

// Taken by value because mktime normalizes the fields it is given; the caller's struct stays as it
// was.
long toEpoch(struct tm tm) {
    tm.tm_isdst = -1; // daylight saving as the calendar decides for that date
    return static_cast<long>(mktime(&tm));
}

} // namespace

// All conditions must hold, and the first that fails decides. skipCarePoint lifts only the care
// point total; the care count is still checked.
bool GameData::isUnlocked(long now, const CommonUnlockEntity& r, bool skipCarePoint) {
    if (!isUnlockTargetAppVer(r.android_ver))
        return false;
    if (!skipCarePoint && player.totalCarePoint < r.unlock_totalCarePoint)
        return false;
    if (static_cast<int64_t>(player.totalCareCount) < r.unlock_totalCareCount)
        return false;
    if (!isUnlockSDateTime(now, r.unlock_SDate, r.unlock_STime))
        return false;
    if (!isUnlockEDateTime(now, r.unlock_EDate, r.unlock_ETime))
        return false;
    if (!isUnlockDOW(now, r.unlock_DOW))
        return false;
    return isUnlockAppId(r.unlock_appId);
}

bool GameData::isInLimitedPeriod(long now, const CommonUnlockEntity& r, bool) {
    return isUnlockSDateTime(now, r.unlock_SDate, r.unlock_STime) &&
           isUnlockEDateTime(now, r.unlock_EDate, r.unlock_ETime) && isUnlockDOW(now, r.unlock_DOW);
}

// The start is inclusive: a window from 10:00:00 is open at 10:00:00 sharp.
bool GameData::isUnlockSDateTime(long now, const std::string& date, const std::string& time) {
    if (date == "0" && time == "0")
        return true;
    struct tm tm = localCalendar(now);
    // Today at midnight is the starting value, so a field that parseTime leaves alone keeps it.
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    BVUtils::MasterUtil::parseTime(tm, date, time);
    return now >= toEpoch(tm);
}

// The end is exclusive, unlike the start: with an end of 23:59:59 the last open second is
// 23:59:58.
bool GameData::isUnlockEDateTime(long now, const std::string& date, const std::string& time) {
    // "0" and "0" is no bound at all; only empty texts end the day at 23:59:59.
    if (date == "0" && time == "0")
        return true;
    struct tm tm = localCalendar(now);
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    BVUtils::MasterUtil::parseTime(tm, date, time);
    return now < toEpoch(tm);
}

bool GameData::isUnlockDOW(long now, const std::string& days) {
    if (days.empty() || days == "0")
        return true;
    // tm_wday runs from 0 for Sunday to 6 for Saturday, so the numbers from parseDow are compared
    // on that scale.
    const int today = localCalendar(now).tm_wday;
    const auto allowed = BVUtils::MasterUtil::parseDow(days);
    return std::find(allowed.begin(), allowed.end(), today) != allowed.end();
}

// One installed app of the list is enough. Ids without a row in the application table count for
// nothing, so a list made up only of those stays locked.
bool GameData::isUnlockAppId(const std::string& ids) {
    if (ids.empty() || BVUtils::StringUtil::toInt(ids) == 0)
        return true;
    const auto wanted = BVUtils::StringUtil::split_int(ids, ",");
    for (const auto& row : sqliteDAO::getInstance(sqliteDAO::kTable::application)->getAllData()) {
        auto id = row.find("id");
        auto package = row.find("pacage");
        if (id == row.end() || package == row.end())
            continue;
        const int rowId = BVUtils::StringUtil::toInt(id->second);
        if (std::find(wanted.begin(), wanted.end(), rowId) == wanted.end())
            continue;
        if (NativeExt::CommonNativeBridge::isInstalledApp(package->second))
            return true;
    }
    return false;
}

// True when the app version is the target or newer. The parts are compared as numbers from the
// left: for target 1.2.0 and app 1.10.0 the first parts tie and 2 < 10 decides, where a text
// comparison would put 1.10.0 first.
bool GameData::isUnlockTargetAppVer(const std::string& target) const {
    if (target.empty() || BVUtils::StringUtil::toInt(target) < 1)
        return true;
    int have[3], want[3];
    BVUtils::MasterUtil::parseVer(appVersion, have[0], have[1], have[2]);
    BVUtils::MasterUtil::parseVer(target, want[0], want[1], want[2]);
    return std::lexicographical_compare(want, want + 3, have, have + 3) ||
           std::equal(want, want + 3, have);
}
