/*
 * Turns content texts into forms that a DOT graph can hold. characters() does the groundwork: it
 * splits a text into whole characters and replaces what cannot be shown, and shorten(), html() and
 * wrap() work on its pieces, so none of them cuts a UTF-8 sequence in half. id() goes its own way
 * and escapes byte by byte.
 */
#include "DotText.h"

#include <engine/Utf8.h>

#include <algorithm>

namespace moravi::master {
namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

} // namespace

std::vector<std::string> DotText::characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = engine::Utf8::sequenceLength(text, i);
        // A length of 0 is taken as a byte that starts no valid sequence; moving on by one byte
        // lets the scan resume at the next good one.
        if (n == 0) {
            out.emplace_back(kReplacement);
            ++i;
        } else if (n == 1 && (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)) {
            out.emplace_back(" ");
            ++i;
        } else {
            out.push_back(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string DotText::shorten(const std::string& text, size_t max) {
    const auto chars = characters(text);
    std::string out;
    const bool cut = chars.size() > max;
    // The ellipsis counts as a character: 8 characters with max 5 keep 4 and add it, which makes
    // 5.
    const size_t keep = cut ? (max > 0 ? max - 1 : 0) : chars.size();
    for (size_t i = 0; i < keep; ++i)
        out += chars[i];
    if (cut)
        out += "\xE2\x80\xA6";
    return out;
}

std::string DotText::html(const std::string& text) {
    std::string out;
    for (const auto& c : characters(text)) {
        if (c == "&")
            out += "&amp;";
        else if (c == "<")
            out += "&lt;";
        else if (c == ">")
            out += "&gt;";
        else if (c == "\"")
            out += "&quot;";
        else if (c == "'")
            out += "&#39;";
        else
            out += c;
    }
    return out;
}

std::string DotText::id(const std::string& prefix, const std::string& name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const std::string* part : {&prefix, &name}) {
        // A colon or a percent sign inside a part is escaped, so the only bare colon is this one
        // and different pairs cannot share an id: "t" and "a b" give "t:a%20b".
        if (part == &name)
            out += ':';
        for (char ch : *part) {
            const auto c = static_cast<unsigned char>(ch);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '.' || c == '_' || c == '-') {
                out += ch;
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    }
    return out + "\"";
}

std::vector<std::string> DotText::wrap(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    const auto chars = characters(text);
    size_t start = 0;
    while (start < chars.size()) {
        size_t end = std::min(chars.size(), start + width);
        // The search for a space stays in the second half of the piece, so an early space does not
        // leave a very short line. With width 10 and start 0, k runs from 10 down to 6; without a
        // space there, the word is cut at 10.
        if (end < chars.size()) {
            // Break after the last space of the piece, when it has one.
            for (size_t k = end; k > start + width / 2; --k) {
                if (chars[k - 1] == " ") {
                    end = k;
                    break;
                }
            }
        }
        std::string line;
        for (size_t k = start; k < end; ++k)
            line += chars[k];
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
        start = end;
    }
    return lines;
}

} // namespace moravi::master
