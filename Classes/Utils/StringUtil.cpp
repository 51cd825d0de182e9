/*
 * Text helpers without shared state: splitting, replacing, number reading and the wording of
 * counts and durations. split_int runs toInt over the parts from split, and toInt narrows what
 * toInt64 reads, so they agree on what counts as a number.
 */
#include "Utils/StringUtil.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace BVUtils {
namespace StringUtil {

std::vector<std::string> split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> parts;
    if (delimiters.empty()) {
        parts.push_back(text);
        return parts;
    }
    // Compression is off so that empty parts keep their place and callers can go by position:
    // "a,,b" gives "a", "" and "b".
    boost::algorithm::split(parts, text, boost::algorithm::is_any_of(delimiters),
                            boost::algorithm::token_compress_off);
    return parts;
}

std::vector<int> split_int(const std::string& text, const std::string& delimiters) {
    std::vector<int> values;
    for (const auto& part : split(text, delimiters))
        values.push_back(toInt(part));
    return values;
}

std::string replaceWord(const std::string& text, const std::string& search,
                        const std::string& replacement) {
    // An empty search text matches nothing, so the text goes back unchanged.
    if (search.empty())
        return text;
    return boost::algorithm::replace_all_copy(text, search, replacement);
}

std::string commaFormat(int64_t value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    std::string digits(buf);
    if (value < 0)
        return digits;
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 at i
        // = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string getFormatElapsedTime(long seconds) {
    char buf[64];
    if (seconds < 60)
        return "0分";
    if (seconds < 3600) {
        std::snprintf(buf, sizeof buf, "%d分", static_cast<int>(seconds / 60));
    } else if (seconds < 86400) {
        std::snprintf(buf, sizeof buf, "%d時間%d分", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds % 3600 / 60));
    } else {
        // For 93784 seconds: 1 day, then 7384 left gives 2 hours, and 93784 % 3600 = 184 gives 3
        // minutes; the last 4 seconds are dropped.
        std::snprintf(buf, sizeof buf, "%d日%d時間%d分", static_cast<int>(seconds / 86400),
                      static_cast<int>(seconds % 86400 / 3600),
                      static_cast<int>(seconds % 3600 / 60));
    }
    return buf;
}

int toInt(const std::string& text) {
    const int64_t value = toInt64(text);
    // Clamped before narrowing, so 3000000000 gives 2147483647 and not a wrapped negative number.
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int64_t toInt64(const std::string& text) {
    // As atoll reads it, but a number past the range gives the nearest end of the range
    // (atoi and atoll leave that undefined).
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace StringUtil
} // namespace BVUtils
