#pragma once
// Text helpers of the game: splitting at any of a set of characters, replacing words,
// thousands separators and elapsed-time wording.
#include <cstdint>
#include <string>
#include <vector>

namespace BVUtils {
namespace StringUtil {

/// Cuts text at every character of delimiters; adjacent separators give empty parts, an
/// empty text gives one empty part.
std::vector<std::string> split(const std::string& text, const std::string& delimiters);
/// As split, each part read as a leading decimal integer (0 when there is none).
std::vector<int> split_int(const std::string& text, const std::string& delimiters);
/// Every non-overlapping occurrence of search, left to right, replaced.
std::string replaceWord(const std::string& text, const std::string& search,
                        const std::string& replacement);
/// "1,234,567" for 1234567; values below 0 are written without separators.
std::string commaFormat(int64_t value);
/// "0分", "%d分", "%d時間%d分" or "%d日%d時間%d分".
std::string getFormatElapsedTime(long seconds);
/// Leading decimal integer of a text, as atoi / atoll read it.
int toInt(const std::string& text);
int64_t toInt64(const std::string& text);

} // namespace StringUtil
} // namespace BVUtils
