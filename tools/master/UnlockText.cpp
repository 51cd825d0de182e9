/*
 * Checks condition texts by splitting them at their separator and testing each part, and answers
 * with the first problem found. An unset text passes every check before any splitting. The numeric
 * parts go through digits before std::stoi, which therefore cannot throw; id lists use NumberText
 * instead. fixedDate builds on checkDate and converts only what that has accepted.
 */
#include "UnlockText.h"

#include "NumberText.h"

namespace moravi::master {
namespace {

// Empty parts are kept, so "1..2" gives "1", "", "2" and an empty text gives one empty part. The
// callers depend on this to refuse doubled or trailing separators.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

bool digits(const std::string& s) {
    // Nine digits at most keep the value (up to 999999999) within a 32-bit int. Signs and spaces
    // are refused too, while leading zeros as in "04" pass.
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12, since it indexes the table directly.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

std::string UnlockText::checkDate(const std::string& text) {
    if (isUnset(text))
        return "";
    auto parts = split(text, '/');
    if (parts.size() != 3)
        return "a date is year/month/day (\"2016/04/01\", parts may be \"*\")";
    const char* names[] = {"year", "month", "day"};
    const int low[] = {1970, 1, 1}, high[] = {2100, 12, 31};
    // 0 stands for "*" here; it cannot clash with a written value because every lower limit is at
    // least 1.
    int value[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (parts[i] == "*")
            continue;
        if (!digits(parts[i]))
            return std::string("the ") + names[i] + " \"" + parts[i] +
                   "\" is not a number or \"*\"";
        value[i] = std::stoi(parts[i]);
        if (value[i] < low[i] || value[i] > high[i])
            return std::string("the ") + names[i] + " " + parts[i] + " is out of range";
    }
    if (value[1] != 0 && value[2] != 0) {
        int year = value[0] != 0 ? value[0] : 2000; // leap year: Feb 29 can exist
        if (value[2] > daysInMonth(year, value[1]))
            return "month " + parts[1] + " has no day " + parts[2];
    }
    return "";
}

std::string UnlockText::checkTime(const std::string& text) {
    if (isUnset(text))
        return "";
    auto parts = split(text, ':');
    if (parts.size() != 2 && parts.size() != 3)
        return "a time is hour:minute or hour:minute:second (\"12:00\", parts may be \"*\")";
    const char* names[] = {"hour", "minute", "second"};
    const int high[] = {23, 59, 59};
    // Runs over the parts present, so "12:00" has no second to check. No lower limit is needed
    // because digits lets no minus sign through.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "*")
            continue;
        if (!digits(parts[i]))
            return std::string("the ") + names[i] + " \"" + parts[i] +
                   "\" is not a number or \"*\"";
        if (std::stoi(parts[i]) > high[i])
            return std::string("the ") + names[i] + " " + parts[i] + " is out of range";
    }
    return "";
}

std::string UnlockText::checkDays(const std::string& text) {
    if (isUnset(text))
        return "";
    static const char* kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    std::vector<std::string> seen;
    for (const auto& token : split(text, ',')) {
        bool known = false;
        // Whole tokens are compared byte for byte, so a space after the comma ("土, 日") makes the
        // second name unknown.
        for (const char* d : kDays)
            known = known || token == d;
        if (!known)
            return "\"" + token + "\" is not a day name (日 月 火 水 木 金 土, comma-separated)";
        for (const auto& s : seen)
            if (s == token)
                return "the day " + token + " is listed twice";
        seen.push_back(token);
    }
    return "";
}

std::string UnlockText::checkVersion(const std::string& text) {
    if (isUnset(text))
        return "";
    auto parts = split(text, '.');
    if (parts.size() > 3)
        return "a version has at most three parts (major.minor.patch)";
    // Shorter versions such as "1" or "1.2" pass; an empty part fails in digits.
    for (const auto& p : parts)
        if (!digits(p))
            return "the version part \"" + p + "\" is not a number";
    return "";
}

std::string UnlockText::checkIdList(const std::string& text, std::vector<int64_t>& ids) {
    ids.clear();
    if (isUnset(text))
        return "";
    for (const auto& token : split(text, ',')) {
        int64_t id = 0;
        // On a bad token the ids before it stay in the list ("3,x" leaves 3), so the list counts
        // only when the answer is "".
        if (!NumberText::toInteger(token, id) || id <= 0)
            return "\"" + token + "\" is not a positive id (ids are comma-separated)";
        ids.push_back(id);
    }
    return "";
}

bool UnlockText::fixedDate(const std::string& text, int64_t& yyyymmdd) {
    // The unset test is needed as well, because checkDate answers "" for a text without a
    // condition.
    if (!checkDate(text).empty() || isUnset(text))
        return false;
    auto parts = split(text, '/');
    for (const auto& p : parts)
        if (p == "*")
            return false;
    // "2016/04/01" gives 20160000 + 400 + 1 = 20160401, so comparing two results as numbers
    // compares the dates.
    yyyymmdd = std::stoll(parts[0]) * 10000 + std::stoll(parts[1]) * 100 + std::stoll(parts[2]);
    return true;
}

} // namespace moravi::master
