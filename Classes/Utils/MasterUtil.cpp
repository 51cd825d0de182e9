/*
 * Turns the condition texts of master rows into values: calendar fields, weekday numbers, version
 * parts and a letter test. The functions share no state and lean on StringUtil for splitting and
 * number reading, so a part that is no number counts as 0 instead of failing.
 */
#include "Utils/MasterUtil.h"

#include "Utils/StringUtil.h"

namespace BVUtils {
namespace MasterUtil {

void parseTime(struct tm& tm, const std::string& date, const std::string& time) {
    // struct tm counts years from 1900 and months from 0, so "2016/04/01" is stored as 116, 3 and
    // 1.
    if (!date.empty() && date != "0") {
        auto parts = StringUtil::split(date, "/");
        if (parts.size() > 0 && parts[0] != "*")
            tm.tm_year = StringUtil::toInt(parts[0]) - 1900;
        if (parts.size() > 1 && parts[1] != "*")
            tm.tm_mon = StringUtil::toInt(parts[1]) - 1;
        if (parts.size() > 2 && parts[2] != "*")
            tm.tm_mday = StringUtil::toInt(parts[2]);
    }
    if (time.empty() || time == "0")
        return;
    auto parts = StringUtil::split(time, ":");
    if (parts.size() > 0 && parts[0] != "*")
        tm.tm_hour = StringUtil::toInt(parts[0]);
    if (parts.size() > 1 && parts[1] != "*")
        tm.tm_min = StringUtil::toInt(parts[1]);
    if (parts.size() > 2 && parts[2] != "*")
        tm.tm_sec = StringUtil::toInt(parts[2]);
    else
        tm.tm_sec = 0;
}

std::vector<int> parseDow(const std::string& list) {
    static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    std::vector<int> days;
    for (const auto& token : StringUtil::split(list, ",")) {
        for (int d = 0; d < 7; ++d) {
            if (token == kNames[d]) {
                days.push_back(d);
                break;
            }
        }
    }
    return days;
}

void parseVer(const std::string& text, int& major, int& minor, int& patch) {
    int* outs[3] = {&major, &minor, &patch};
    for (int* o : outs)
        *o = 0;
    std::string rest = text;
    for (int i = 0; i < 3; ++i) {
        // Without a further dot, substr takes the whole rest and the loop ends: "1.2" gives 1 and
        // 2, and patch keeps the 0 set above. Text after a third dot is ignored.
        auto dot = rest.find('.');
        *outs[i] = StringUtil::toInt(rest.substr(0, dot));
        if (dot == std::string::npos)
            break;
        rest = rest.substr(dot + 1);
    }
}

bool isSpecialType(const std::string& text, const std::string& letter) {
    return text.find(letter) != std::string::npos;
}

} // namespace MasterUtil
} // namespace BVUtils
