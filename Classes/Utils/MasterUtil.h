#pragma once
// Readers of the condition texts that master rows carry: dates ("2016/04/01", parts may be
// "*"), times ("12:00", "12:00:30"), day lists ("土,日") and versions ("1.2.0"), and the
// special-type letters of items and talks.
#include <ctime>
#include <string>
#include <vector>

namespace BVUtils {
namespace MasterUtil {

/// Replaces the fields of tm named by the date and time texts (see the file comment);
/// "0" or empty leaves that part alone, "*" keeps the current field.
void parseTime(struct tm& tm, const std::string& date, const std::string& time);
/// Day numbers (0 Sunday .. 6 Saturday) of a comma-separated list of day names, in the
/// order written; other tokens are skipped.
std::vector<int> parseDow(const std::string& list);
/// Major, minor and patch of a dotted version; missing parts are 0.
void parseVer(const std::string& text, int& major, int& minor, int& patch);
/// Whether the type text contains the letter text ("ER" is special for "E" and "R").
bool isSpecialType(const std::string& text, const std::string& letter);

} // namespace MasterUtil
} // namespace BVUtils
