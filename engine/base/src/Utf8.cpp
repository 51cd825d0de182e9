/*
 * Reads UTF-8 in two ways: a lenient reader that moves forward whatever it meets, and a strict
 * check that reports a sequence's length or 0. The escaping function walks the text with the
 * lenient reader.
 */
#include "engine/Utf8.h"

namespace engine {
namespace Utf8 {

uint32_t nextCodePoint(const std::string& text, size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Bytes from 0xF8 up matched the 0xE0 branch above, so they are set back to stand alone.
    if (c >= 0xF8 || (c >= 0x80 && c < 0xC0))
        extra = 0;
    // The sum is the index of the last byte needed; a sequence cut off by the end of the text
    // yields its lead byte alone.
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return c;
    }
    uint32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (d & 0x3F);
    }
    i += 1 + extra;
    return cp;
}

size_t sequenceLength(const std::string& text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
        return 1;
    size_t extra = 0;
    uint32_t cp = 0;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + extra >= text.size())
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // The lead byte alone cannot settle these cases: E0 80 80 decodes below 0x800, and F4 90 80 80
    // gives 0x110000, past the limit.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return extra + 1;
}

bool isWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t cp = nextCodePoint(text, i);
        const auto first = static_cast<unsigned char>(text[at]);
        // A decoded multi-byte sequence advances by at least two, so a single step over a high
        // byte means decoding failed.
        const bool broken = i == at + 1 && first >= 0x80;
        // C1 controls (U+0080..U+009F) act on terminals as their escape sequences do.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || broken) {
            // The stored bytes are escaped, not the code point: U+0085, held as C2 85, becomes
            // \xc2\x85.
            for (size_t k = at; k < i; ++k) {
                static const char kHex[] = "0123456789abcdef";
                const auto b = static_cast<unsigned char>(text[k]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        } else {
            out.append(text, at, i - at);
        }
    }
    return out;
}

} // namespace Utf8
} // namespace engine
