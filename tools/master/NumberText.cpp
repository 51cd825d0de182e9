/*
 * Both readers screen the characters before the C library converts them, which refuses leading
 * blanks, "inf" and hexadecimal forms that strtod would take. out is written only on success.
 */
#include "NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace moravi::master {

bool NumberText::toInteger(const std::string& text, int64_t& out) {
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Refuses both "" and a lone "-".
    if (i == text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // 9223372036854775808, one above the largest int64, ends here through ERANGE.
    if (errno == ERANGE || end != text.c_str() + text.size())
        return false;
    out = v;
    return true;
}

bool NumberText::toReal(const std::string& text, double& out) {
    if (text.empty())
        return false;
    for (char c : text) {
        bool ok =
            (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!ok)
            return false;
    }
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // "1e" and "1-2" pass the character screen but leave end short of the text's end.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace moravi::master
