#pragma once
// UTF-8 text read one code point at a time, leniently: a byte that does not start a
// well-formed sequence reads as itself, so broken text still has a length and a width.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
namespace Utf8 {

/// The code point at text[i], advancing i past it (by one byte for a broken sequence).
uint32_t nextCodePoint(const std::string& text, size_t& i);
/// Length of the well-formed sequence at text[i] (no overlong forms, no surrogates, nothing
/// past U+10FFFF), or 0 when none starts there: the strict reading, for checking outside text.
size_t sequenceLength(const std::string& text, size_t i);
/// Whether the code point takes a full em in the size estimates: CJK, Hangul, full-width
/// forms and emoji.
bool isWide(uint32_t codePoint);
/// The text with control characters (tabs and line ends included), DEL and the bytes of
/// broken sequences written as \xNN, so that outside text can go into a log line or a
/// message without starting lines or driving the terminal. A backslash stays as it is.
std::string printable(const std::string& text);

} // namespace Utf8
} // namespace engine
