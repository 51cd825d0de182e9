/*
 * Converts between bytes and Base64 text with the usual 64-character alphabet. Decoding skips
 * blanks, checks digits, padding and length, and leaves the output empty on failure. The
 * one-argument overload turns that failure into a log line, so its caller cannot tell bad text
 * from empty text. Encoding cannot fail and pads its result to whole groups of four.
 */
#include "engine/Base64.h"

#include "engine/Log.h"

namespace engine {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Also gives -1 for '=', so decode has to deal with padding before it asks for a value.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool Base64::decode(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned buffer = 0;
    int bits = 0;
    size_t digits = 0;
    size_t padding = 0;
    for (unsigned char c : text) {
        if (isBlank(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = sextet(c);
        // A digit after padding means the padding was in the middle.
        if (v < 0 || padding > 0) {
            out.clear();
            return false;
        }
        ++digits;
        // Old bits are left to shift out of the top, since at most the low 14 matter. For "TWE=",
        // T (19) and W (22) make 1238 with 12 bits; shifting right by 4 gives 77, 'M', and 4 bits
        // stay for the next byte.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // One digit alone cannot hold a byte; padding must complete a group of four.
    const size_t rest = digits % 4;
    const bool badLength = rest == 1;
    // Padding may be left out altogether: "TWE" and "TWE=" both pass, while "TWE==" fails because
    // 3 + 2 is not a multiple of four.
    const bool badPadding = padding > 0 && (padding > 2 || (digits + padding) % 4 != 0);
    if (badLength || badPadding) {
        out.clear();
        return false;
    }
    return true;
}

std::string Base64::decode(const std::string& text) {
    std::string out;
    if (!decode(text, out))
        logError("Base64: invalid text (%zu characters), nothing decoded", text.size());
    return out;
}

std::string Base64::encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        // One leftover byte gives two digits and "==", two give three digits and "=".
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace engine
