/*
 * Finds a system font that covers Japanese, keeps a small set of opened faces and breaks UTF-8
 * text into measured lines. A request for text goes from layout() to font(), which takes the mutex
 * and asks slotFor() for an open face; slotFor() in turn asks face() for the file that fontconfig
 * chose. The lease that font() returns holds the mutex for as long as it lives, so another thread
 * cannot change the size of a face in use. The mutex is recursive because these methods call one
 * another with it held. Without a usable font, layout() falls back to estimated widths, so callers
 * still get a plausible size.
 */
#include "engine/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "NodeDrawers.h"
#include "SdlSupport.h"
#include "engine/Log.h"

namespace engine {
namespace {

const char* const kFamily = "Noto Sans CJK JP";
const uint32_t kProbeChar = 0x3042; // HIRAGANA LETTER A: the face must cover Japanese

struct FoundFont {
    std::string path;
    long index = 0;
    std::string family;
};

// Asks fontconfig for the best match of a pattern that really covers Japanese.
bool matchFont(FcConfig* config, FcPattern* pattern, bool needFamily, FoundFont& out) {
    // Both substitutions have to run before the match: they add the user's configured rules and
    // then the default values to the pattern, and FcFontMatch expects a pattern prepared this way.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // fontconfig returns the nearest face it has, even one that shares nothing with the request. A
    // non-null match therefore proves little, and coverage and family are checked below.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (!match)
        return false;
    bool ok = false;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    FcCharSet* chars = nullptr;
    // The file and charset strings and sets belong to `match`. They are copied into `out` before
    // FcPatternDestroy, and `out` is left untouched when a check fails.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
        FcCharSetHasChar(chars, kProbeChar)) {
        // A match without an index leaves 0, the first face of the file. Collections (.ttc) hold
        // several faces in one file, so the index has to travel with the path.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetString(match, FC_FAMILY, 0, &family);
        std::string fam = family ? reinterpret_cast<const char*>(family) : "";
        // fontconfig lists several family names for a face; the wanted one must be among them.
        bool familyOk = !needFamily || fam == kFamily;
        for (int i = 0; needFamily && !familyOk; ++i) {
            FcChar8* f = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, i, &f) != FcResultMatch)
                break;
            familyOk = std::strcmp(reinterpret_cast<const char*>(f), kFamily) == 0;
            if (familyOk)
                fam = kFamily;
        }
        if (familyOk) {
            out.path = reinterpret_cast<const char*>(file);
            out.index = index;
            out.family = fam;
            ok = true;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

// Tries the preferred family first and then whatever face claims Japanese. Both rounds pass
// through the probe character test in matchFont(). The weight is a wish and is not checked
// afterwards, so a bold request can succeed with a face of another weight.
bool findJapaneseFont(bool bold, FoundFont& out) {
    if (!FcInit())
        return false;
    FcConfig* config = FcConfigGetCurrent();
    const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    {
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
        FcPatternAddInteger(p, FC_WEIGHT, weight);
        bool ok = matchFont(config, p, true, out);
        FcPatternDestroy(p);
        if (ok)
            return true;
    }
    // Any face with Japanese coverage.
    FcPattern* p = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(p, FC_LANG, langs);
    FcPatternAddInteger(p, FC_WEIGHT, weight);
    bool ok = matchFont(config, p, false, out);
    // The pattern holds its own copy of the language set, so the set and the pattern are released
    // separately.
    FcLangSetDestroy(langs);
    FcPatternDestroy(p);
    return ok;
}

// Byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t utf8Length(unsigned char lead) {
    // The high bits of the lead byte give the length. あ is E3 81 82: E3 & F0 is E0, so three
    // bytes.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

size_t byteOffsetOfChar(const std::string& s, size_t chars) {
    size_t i = 0;
    while (chars > 0 && i < s.size()) {
        i += utf8Length(static_cast<unsigned char>(s[i]));
        --chars;
    }
    // A sequence cut off at the end of the string would step past it, for example a lone E3 as the
    // last byte moves `i` on by 3. The clamp keeps the result usable as an offset for substr() and
    // compare().
    return std::min(i, s.size());
}

// Steps from lead byte to lead byte just as byteOffsetOfChar() does, so a count below charCount(s)
// gives an offset inside the string.
size_t charCount(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += utf8Length(static_cast<unsigned char>(s[i])))
        ++n;
    return n;
}

// Start of the last character before byte `end`.
size_t previousCharStart(const std::string& s, size_t end) {
    if (end == 0)
        return 0;
    // Walks back over continuation bytes (10xxxxxx) to the lead byte. With あい and `end` 6 it goes
    // 5, 4, 3 and returns 3.
    size_t i = end - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

// Marks that must not begin a line (closing brackets, full stops, small kana, prolonged sound).
bool isNoStartMark(const std::string& s, size_t at) {
    static const char* const kMarks[] = {"、", "。", "，", "．", "」", "』", "）", "】", "〉", "》",
                                         "！", "？", "ー", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ",
                                         "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ",
                                         "ョ", "…",  "～", "!",  "?",  ",",  ".",  ")",  "・"};
    for (const char* m : kMarks) {
        // The marks differ in byte length, one for "!" and three for "。", so the comparison covers
        // as many bytes as the mark has. `at` may equal the string's size, which matches nothing,
        // but must not exceed it.
        size_t n = std::strlen(m);
        if (s.compare(at, n, m) == 0)
            return true;
    }
    return false;
}

// Splits at '\n' and drops '\r', so CRLF and LF text give the same result. There is at least one
// paragraph even for empty text, and "a\n" gives "a" and "", which keeps the trailing blank line.
std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

} // namespace

void FontLibrary::FontCloser::operator()(_TTF_Font* f) const {
    TTF_CloseFont(f);
}

FontLibrary* FontLibrary::getInstance() {
    // The static pointer is initialised once even when several threads arrive together, and the
    // object is not deleted at exit.
    static FontLibrary* library = new FontLibrary(); // lives for the process
    return library;
}

FontLibrary::~FontLibrary() {
    closeFonts();
}

// Closes the faces but keeps the fontconfig results in _faces, so a later font() call reopens them
// without a new search.
void FontLibrary::closeFonts() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto& style : _slots)
        for (Slot& slot : style) {
            slot.font.reset();
            slot.pixelSize = 0;
            slot.lastUsed = 0;
        }
}

int FontLibrary::getOpenFaceCount() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    int n = 0;
    for (const auto& style : _slots)
        for (const Slot& slot : style)
            n += slot.font != nullptr;
    return n;
}

// Looks up the file for a weight on first use and remembers the answer. It takes no lock itself:
// callers hold _mutex, also while they use the returned reference.
const FontLibrary::Face& FontLibrary::face(bool bold) {
    Face& f = _faces[bold ? 1 : 0];
    if (!f.looked) {
        // Set before the search so that a failure is remembered too; otherwise each request for
        // text would search and log again. An empty path is the mark of a failed search.
        f.looked = true;
        FoundFont found;
        if (findJapaneseFont(bold, found)) {
            f.path = found.path;
            f.index = found.index;
            f.family = found.family;
            log("render: %s text uses \"%s\" (%s, face %ld)", bold ? "bold" : "regular",
                f.family.c_str(), f.path.c_str(), f.index);
        } else if (bold) {
            // No bold face: titles fall back to the regular one.
            f = face(false);
            f.looked = true;
        } else {
            logError("render: no font with Japanese coverage found (install fonts-noto-cjk); "
                     "text is not drawn");
        }
    }
    return f;
}

bool FontLibrary::isAvailable() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The test uses the regular face because a missing bold one falls back to it.
    return sdl::ensureTtf() && !face(false).path.empty();
}

std::string FontLibrary::getFontPath(bool bold) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return face(bold).path;
}

long FontLibrary::getFontIndex(bool bold) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return face(bold).index;
}

std::string FontLibrary::getFamily(bool bold) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return face(bold).family;
}

// Picks a face in three steps: one already open at this size, then an empty slot, then the least
// recently used one set to the new size. Returns null if a face cannot be opened or resized. The
// caller holds _mutex and updates lastUsed.
FontLibrary::Slot* FontLibrary::slotFor(int pixelSize, bool bold) {
    auto& style = _slots[bold ? 1 : 0];
    Slot* unopened = nullptr;
    Slot* oldest = nullptr;
    for (Slot& slot : style) {
        if (slot.font && slot.pixelSize == pixelSize)
            return &slot;
        if (!slot.font) {
            if (!unopened)
                unopened = &slot;
        } else if (!oldest || slot.lastUsed < oldest->lastUsed) {
            oldest = &slot;
        }
    }
    // An empty slot is filled before an open one changes size, so sizes used in turn can stay side
    // by side until the slots run out.
    if (unopened) {
        if (!sdl::ensureTtf())
            return nullptr;
        const Face& f = face(bold);
        if (f.path.empty())
            return nullptr;
        TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
        if (!font) {
            logError("render: cannot open \"%s\" at %d px: %s", f.path.c_str(), pixelSize,
                     TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        unopened->font.reset(font);
        unopened->pixelSize = pixelSize;
        return unopened;
    }
    // Reached when no slot is empty, so `oldest` is set. Changing the size avoids opening the file
    // again. On failure pixelSize keeps its former value, so the slot is not taken for the new
    // size later.
    if (TTF_SetFontSize(oldest->font.get(), pixelSize) != 0) {
        logError("render: cannot set \"%s\" to %d px: %s", face(bold).path.c_str(), pixelSize,
                 TTF_GetError());
        return nullptr;
    }
    oldest->pixelSize = pixelSize;
    return oldest;
}

FontLibrary::SizedFont FontLibrary::font(int pixelSize, bool bold) {
    SizedFont sized;
    // Locked before the slot is chosen and kept in the lease, so the choice and the later use of
    // the face form one protected stretch.
    sized._lock = std::unique_lock<std::recursive_mutex>(_mutex);
    sized._pixelSize = std::clamp(pixelSize, 1, 512);
    sized._slot = slotFor(sized._pixelSize, bold);
    // The counter grows with each successful lease, which makes the smallest lastUsed the slot
    // that has rested longest.
    if (sized._slot)
        sized._slot->lastUsed = ++_uses;
    return sized;
}

_TTF_Font* FontLibrary::SizedFont::get() {
    if (!_slot)
        return nullptr;
    // Suppose one lease asked for 20 px and a second one then turned the same slot to 30 px. get()
    // on the first sees 30, sets 20 again and records it. A raw pointer kept from an earlier get()
    // has no such check, so call get() again after another lease was taken.
    if (_slot->pixelSize != _pixelSize) {
        // Another lease on this thread took the same face for another size meanwhile.
        if (TTF_SetFontSize(_slot->font.get(), _pixelSize) != 0)
            return nullptr;
        _slot->pixelSize = _pixelSize;
    }
    return _slot->font.get();
}

// Tells whether font() can answer without opening a file. That holds if the size is already there,
// and also when no slot is empty, since slotFor() then just resizes a face.
bool FontLibrary::isReady(int pixelSize, bool bold) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    pixelSize = std::clamp(pixelSize, 1, 512);
    bool allOpen = true;
    for (const Slot& slot : _slots[bold ? 1 : 0]) {
        if (slot.font && slot.pixelSize == pixelSize)
            return true;
        allOpen = allOpen && slot.font;
    }
    return allOpen;
}

void FontLibrary::prepare(int pixelSize, bool bold) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!isReady(pixelSize, bold))
        font(pixelSize, bold);
}

// Breaks text into lines no wider than maxWidth where a break is possible, with a width for each
// line. A maxWidth of 0 or less means no wrapping, so just the line breaks in the text count.
FontLibrary::Layout FontLibrary::layout(const std::string& text, float fontSize, float maxWidth,
                                        bool bold) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    Layout out;
    const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    // `sized` has to outlive each use of `font`, because it holds the lock and the slot behind the
    // pointer.
    SizedFont sized = this->font(px, bold);
    TTF_Font* font = sized.get();
    if (!font) {
        // No font: an estimate keeps layouts sensible.
        out.lineHeight = fontSize * 1.4f;
        for (const auto& p : splitParagraphs(text)) {
            out.lines.push_back(p);
            out.lineWidths.push_back(fontSize * 0.6f * charCount(p));
        }
    } else {
        out.lineHeight = static_cast<float>(TTF_FontLineSkip(font));
        // Rounded down so that lines do not exceed the width, but to no less than 1, because 0
        // stands for no limit: 0.5 becomes 1 and 100.7 becomes 100.
        const int limit = maxWidth > 0 ? std::max(1, static_cast<int>(std::floor(maxWidth))) : 0;
        auto widthOf = [font](const std::string& s) {
            int w = 0, h = 0;
            if (!s.empty())
                TTF_SizeUTF8(font, s.c_str(), &w, &h);
            return static_cast<float>(w);
        };
        for (const auto& paragraph : splitParagraphs(text)) {
            std::string rest = paragraph;
            if (limit == 0 || rest.empty()) {
                out.lines.push_back(rest);
                out.lineWidths.push_back(widthOf(rest));
                continue;
            }
            // Each round takes one line off the front of `rest`. At least one character goes each
            // time, so the loop ends even when the width is too small for a single character.
            while (!rest.empty()) {
                int extent = 0, count = 0;
                // `count` is the number of characters that fit, not bytes. If measuring fails, the
                // whole rest is treated as fitting and becomes one line.
                if (TTF_MeasureUTF8(font, rest.c_str(), limit, &extent, &count) != 0)
                    count = static_cast<int>(charCount(rest));
                size_t total = charCount(rest);
                if (static_cast<size_t>(count) >= total) {
                    out.lines.push_back(rest);
                    out.lineWidths.push_back(widthOf(rest));
                    break;
                }
                size_t end = byteOffsetOfChar(rest, std::max(count, 1));
                size_t next = end;
                // A space exactly at the limit is a break by itself: the line ends before it and
                // the spaces are skipped below.
                if (rest[end] != ' ') {
                    // Between words when the line has a space; otherwise between characters.
                    size_t space = rest.rfind(' ', end - 1);
                    // For "ab cd" with four characters fitting, `end` is 4 and the space is found
                    // at 2: the line is "ab" and the rest "cd". A space at 0 is ignored because
                    // breaking there would give an empty line.
                    if (space != std::string::npos && space > 0) {
                        end = space;
                        next = space + 1;
                    } else {
                        // A closing mark stays with the character before it.
                        while (end > 0 && isNoStartMark(rest, end)) {
                            // For "あい。" with two characters fitting, `end` is 6 and points at "。".
                            // It moves back to 3, so the lines are "あ" and "い。". If moving back
                            // would reach the start of the line, the mark is left to begin the
                            // next one.
                            size_t prev = previousCharStart(rest, end);
                            if (prev == 0)
                                break;
                            end = prev;
                        }
                        if (end == 0)
                            end = byteOffsetOfChar(rest, 1);
                        next = end;
                    }
                }
                std::string line = rest.substr(0, end);
                // Spaces at the break belong to neither line, so they do not widen this one or
                // indent the next.
                while (!line.empty() && line.back() == ' ')
                    line.pop_back();
                while (next < rest.size() && rest[next] == ' ')
                    ++next;
                out.lines.push_back(line);
                out.lineWidths.push_back(widthOf(line));
                rest = rest.substr(next);
            }
        }
    }
    float w = 0;
    for (float lw : out.lineWidths)
        w = std::max(w, lw);
    const bool empty = text.empty();
    // Three lines of height 48 give 144. Empty text has no width but keeps one line's height.
    out.size = empty ? Size(0, out.lineHeight) : Size(w, out.lineHeight * out.lines.size());
    return out;
}

Size FontLibrary::measure(const std::string& text, float fontSize, float maxWidth, bool bold) {
    return layout(text, fontSize, maxWidth, bold).size;
}

void FontLibrary::installMeasurers() {
    NodeDrawers::installMeasurers();
}

} // namespace engine
