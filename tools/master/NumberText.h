#pragma once
// Strict readings of numbers written in the content: the whole text must be the number.
#include <cstdint>
#include <string>

namespace moravi::master {

class NumberText final {
public:
    /// An optional '-' and decimal digits, inside the int64 range.
    static bool toInteger(const std::string& text, int64_t& out);
    /// A finite decimal number ("3", "-0.25", "1e3").
    static bool toReal(const std::string& text, double& out);
};

} // namespace moravi::master
