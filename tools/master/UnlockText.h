#pragma once
// Checks of the condition texts the game parses: dates ("2016/04/01", parts may be "*"),
// times ("12:00", "12:00:30"), day lists ("土,日"), app id lists ("3,5") and versions
// ("1.2.0"). "0" and "" mean "no condition" for all of them. Each check answers "" when
// the text is good, else why it is not.
#include <cstdint>
#include <string>
#include <vector>

namespace moravi::master {

class UnlockText final {
public:
    static std::string checkDate(const std::string& text);
    static std::string checkTime(const std::string& text);
    static std::string checkDays(const std::string& text);
    static std::string checkVersion(const std::string& text);
    /// Also returns the ids of a good list.
    static std::string checkIdList(const std::string& text, std::vector<int64_t>& ids);

    /// A date written with three numbers (no "*") as yyyymmdd; false otherwise.
    static bool fixedDate(const std::string& text, int64_t& yyyymmdd);
    /// "" and "0" (no condition).
    static bool isUnset(const std::string& text) { return text.empty() || text == "0"; }
};

} // namespace moravi::master
