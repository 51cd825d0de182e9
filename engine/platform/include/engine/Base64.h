#pragma once
// Base64 text (standard alphabet, "=" padding) to bytes and back.
//
// Decoding is strict about the alphabet: any character outside it (other than line breaks
// and blanks, which are skipped), padding in the middle, or a length that cannot come from
// whole bytes makes the whole input invalid, and the result is empty. Missing trailing
// padding is accepted.
#include <string>

namespace engine {

class Base64 final {
public:
    /// Decodes `text` into `out`. False (and `out` empty) when the text is not valid Base64.
    static bool decode(const std::string& text, std::string& out);
    /// The decoded bytes, or "" when the text is not valid Base64 (a log line says so).
    static std::string decode(const std::string& text);
    /// Standard Base64 with padding.
    static std::string encode(const std::string& bytes);
};

} // namespace engine
