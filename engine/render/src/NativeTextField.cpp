/*
 * Holds the state of a text box, edits it and draws it. Committed text and the input method's
 * unfinished composition are kept apart; getText() and draw() join them at the caret. The caret is
 * a byte offset into the committed text and has to stand at the start of a character, which the
 * editing methods keep true by stepping over continuation bytes. Incoming text passes through
 * cleaned() first. Showing the field focuses it and starts SDL text input, and hiding it undoes
 * both.
 */
#include "engine/NativeTextField.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "SdlSupport.h"
#include "engine/Canvas.h"
#include "engine/FontLibrary.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

// The look, in design points: the game's white panel with a navy edge, navy text.
constexpr float kPadding = 18;
constexpr float kFontSize = 34;
constexpr float kRadius = 20;
constexpr float kEdge = 3;
const Color4B kPanel(255, 255, 255, 255);
const Color4B kEdgeFocused(58, 58, 92, 255);
const Color4B kEdgeIdle(200, 200, 208, 255);
const Color3B kInk(58, 58, 92);
const Color3B kHintInk(154, 154, 176);

bool isContinuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so the bytes that fail this test are the
    // starts of characters.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characterCount(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// Byte offset of the character `n` characters into `s` (its end when shorter).
size_t offsetOfCharacter(const std::string& s, size_t n) {
    // In "あb", character 1 starts at byte 3, and asking for character 2 gives the end, 4.
    size_t i = 0;
    for (size_t seen = 0; i < s.size(); ++i) {
        if (!isContinuation(s[i])) {
            if (seen == n)
                return i;
            ++seen;
        }
    }
    return s.size();
}

// Drops bytes that cannot be UTF-8 and control characters other than line breaks, so what
// is typed or pasted is always text the field can draw and hand back.
std::string cleaned(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // The number of bytes that must follow the lead byte. C0 and C1 could only begin overlong
        // forms and F5 upwards lies beyond Unicode, so they count as invalid along with stray
        // continuation bytes.
        const int extra = c < 0x80                ? 0
                          : c >= 0xC2 && c < 0xE0 ? 1
                          : c >= 0xE0 && c < 0xF0 ? 2
                          : c >= 0xF0 && c < 0xF5 ? 3
                                                  : -1;
        // A sequence cut short by the end of the input is dropped: 'a' E3 81 leaves "a", as E3
        // needs two more bytes and 81 cannot start a character.
        if (extra < 0 || i + static_cast<size_t>(extra) >= in.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
            ok = ok && isContinuation(in[i + k]);
        if (!ok) {
            // Skips just the lead byte, so what follows gets its own chance: E3 'A' 'B' keeps
            // "AB".
            ++i;
            continue;
        }
        // Tabs and '\r' go here too, which turns CRLF into a plain '\n'.
        if (extra == 0 && ((c < 0x20 && c != '\n') || c == 0x7F)) {
            ++i;
            continue;
        }
        out.append(in, i, static_cast<size_t>(extra) + 1);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void setKeyboard(bool on) {
    // Without SDL video there is no text input to switch. The field's own focus state still
    // changes, so it can be used without a window.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace

NativeTextField* NativeTextField::getInstance() {
    static NativeTextField* field = new NativeTextField(); // lives for the process
    return field;
}

void NativeTextField::reset() {
    // Text input has to be stopped first: the assignment overwrites _focused, and after that
    // nothing would show that it was running.
    blur();
    *this = NativeTextField();
}

// Starts a new entry with empty text. Visibility and focus stay as they are.
void NativeTextField::init(const Rect& frame, const std::string& hint) {
    _frame = frame;
    _hint = cleaned(hint);
    _text.clear();
    _composition.clear();
    _compositionCursor = -1;
    _caret = 0;
}

void NativeTextField::setText(const std::string& text) {
    _text = cleaned(text);
    _composition.clear();
    _compositionCursor = -1;
    // Shortened before the caret is placed, so the caret lands at the end of the text that
    // remains.
    keepWithinLength();
    _caret = _text.size();
}

std::string NativeTextField::getText() const {
    if (_composition.empty())
        return _text;
    // With "ab", the caret at 1 and "か" being composed, the result is "aかb". The composition is
    // included although it has not been committed.
    return _text.substr(0, _caret) + _composition + _text.substr(_caret);
}

void NativeTextField::setVisible(bool visible) {
    // Set before focus(), which refuses while the field is hidden.
    _visible = visible;
    if (visible)
        focus();
    else
        blur();
}

void NativeTextField::focus() {
    // Returning early when already focused keeps starts and stops of SDL text input in pairs with
    // blur().
    if (_focused || !_visible)
        return;
    _focused = true;
    setKeyboard(true);
}

void NativeTextField::blur() {
    if (!_focused)
        return;
    _focused = false;
    // An unfinished composition is discarded, not committed to the text.
    _composition.clear();
    _compositionCursor = -1;
    setKeyboard(false);
}

void NativeTextField::keepWithinLength() {
    // Counts characters, not bytes, and cuts at a character's start so no partial sequence is left
    // behind.
    if (characterCount(_text) > kMaxLength)
        _text.resize(offsetOfCharacter(_text, kMaxLength));
    _caret = std::min(_caret, _text.size());
}

// Commits text at the caret and ends the composition. Input that exceeds the limit is shortened to
// the room left, not refused: with a limit of 10 and 8 characters present, the first 2 go in.
void NativeTextField::insertText(const std::string& text) {
    _composition.clear();
    _compositionCursor = -1;
    std::string piece = cleaned(text);
    // The inner min keeps the unsigned subtraction from wrapping round.
    const size_t room = kMaxLength - std::min(kMaxLength, characterCount(_text));
    if (characterCount(piece) > room)
        piece.resize(offsetOfCharacter(piece, room));
    _text.insert(_caret, piece);
    _caret += piece.size();
}

// Replaces the whole composition. `cursor` counts characters within it, and a negative value means
// its end.
void NativeTextField::setComposition(const std::string& text, int cursor) {
    _composition = cleaned(text);
    _compositionCursor = cursor;
}

void NativeTextField::deleteBackward() {
    if (_caret == 0)
        return;
    // Steps back to the lead byte so the character goes as a whole. Behind あ the caret is at 3,
    // `start` becomes 0 and three bytes are erased.
    size_t start = _caret - 1;
    while (start > 0 && isContinuation(_text[start]))
        --start;
    _text.erase(start, _caret - start);
    _caret = start;
}

void NativeTextField::deleteForward() {
    if (_caret >= _text.size())
        return;
    size_t end = _caret + 1;
    while (end < _text.size() && isContinuation(_text[end]))
        ++end;
    _text.erase(_caret, end - _caret);
}

// Negative counts move left, positive ones right, and the caret stops at either end of the text.
void NativeTextField::moveCaret(int characters) {
    for (; characters < 0 && _caret > 0; ++characters) {
        --_caret;
        while (_caret > 0 && isContinuation(_text[_caret]))
            --_caret;
    }
    for (; characters > 0 && _caret < _text.size(); --characters) {
        ++_caret;
        while (_caret < _text.size() && isContinuation(_text[_caret]))
            ++_caret;
    }
}

bool NativeTextField::contains(const Vec2& p) const {
    return _visible && _frame.containsPoint(p);
}

void NativeTextField::draw(Renderer& renderer, Canvas& canvas,
                           const AffineTransform& designToOutput) const {
    if (!_visible || _frame.size.width <= 0 || _frame.size.height <= 0)
        return;
    const float w = _frame.size.width, h = _frame.size.height;
    AffineTransform at;
    at.tx = _frame.getMinX();
    at.ty = _frame.getMinY();
    // The shift to the field's corner applies first and the design transform second, so everything
    // below uses coordinates from the field's bottom-left corner.
    const AffineTransform toWindow = designToOutput.concat(at);
    renderer.drawRoundedRect(canvas, toWindow, Rect(0, 0, w, h), kRadius, kPanel);
    renderer.drawRoundedRect(canvas, toWindow, Rect(0, 0, w, h), kRadius,
                             _focused ? kEdgeFocused : kEdgeIdle, kEdge);

    // At least 1, because layout() reads a width of 0 as no wrapping.
    const float innerW = std::max(1.0f, w - 2 * kPadding);
    const float innerH = std::max(1.0f, h - 2 * kPadding);
    const bool empty = _text.empty() && _composition.empty();
    const std::string shown = empty ? _hint : getText();
    FontLibrary::Layout layout = FontLibrary::getInstance()->layout(shown, kFontSize, innerW);
    const float line = std::max(1.0f, layout.lineHeight);

    // Where a byte offset of the shown text lies: its line and how far along it.
    std::vector<size_t> starts;
    // layout() drops spaces and line breaks where it splits, so line lengths alone do not give
    // offsets. Each line is searched for from the end of the one before: "ab cd" split into "ab"
    // and "cd" starts at 0 and 3.
    size_t from = 0;
    for (const std::string& l : layout.lines) {
        const size_t at = shown.find(l, from);
        starts.push_back(at == std::string::npos ? from : at);
        from = starts.back() + l.size();
    }
    auto locate = [&](size_t offset, size_t& lineIndex, float& x) {
        lineIndex = 0;
        for (size_t i = 0; i < starts.size(); ++i)
            if (offset >= starts[i])
                lineIndex = i;
        const size_t start = starts.empty() ? 0 : starts[lineIndex];
        const std::string& l = layout.lines.empty() ? shown : layout.lines[lineIndex];
        // Clamped at both ends: an offset on a dropped space rests at the end of its line. For "ab
        // cd" on two lines, offset 2 is the end of "ab" and offset 4 lies after "c".
        const size_t n = std::min(offset - std::min(offset, start), l.size());
        x = n ? FontLibrary::getInstance()->measure(l.substr(0, n), kFontSize, 0).width : 0;
    };

    size_t caretLine = 0;
    float caretX = 0;
    const size_t cursorInComposition =
        _compositionCursor < 0
            ? _composition.size()
            : offsetOfCharacter(_composition, static_cast<size_t>(_compositionCursor));
    if (!empty)
        locate(_caret + cursorInComposition, caretLine, caretX);
    // The lines that fit; the caret's line stays in view.
    const size_t fits = std::max<size_t>(1, static_cast<size_t>(innerH / line));
    const size_t first = caretLine + 1 > fits ? caretLine + 1 - fits : 0;

    canvas.pushClip(toWindow, Rect(kPadding, kPadding, innerW, innerH));
    DrawState state;
    state.color = empty ? kHintInk : kInk;
    FontLibrary::TextStyle style;
    style.fontSize = kFontSize;
    const float top = h - kPadding;
    auto lineBottom = [&](size_t i) { return top - (static_cast<float>(i - first) + 1) * line; };
    // One line more than fits is drawn, and the clip cuts off what sticks out.
    for (size_t i = first; i < layout.lines.size() && i < first + fits + 1; ++i) {
        AffineTransform lineAt;
        lineAt.tx = kPadding;
        lineAt.ty = lineBottom(i);
        state.toWindow = toWindow.concat(lineAt);
        renderer.drawText(canvas, state, layout.lines[i], style, Size(0, line));
    }
    const Color4B ink(kInk, 255);
    if (!_composition.empty()) {
        // The composition underlined, line by line.
        size_t l0 = 0, l1 = 0;
        float x0 = 0, x1 = 0;
        locate(_caret, l0, x0);
        locate(_caret + _composition.size(), l1, x1);
        // The first line is underlined from x0, the last up to x1 and those between over their
        // full width.
        for (size_t i = l0; i <= l1 && i < layout.lines.size(); ++i) {
            const float a = i == l0 ? x0 : 0;
            const float b =
                i == l1 ? x1
                        : FontLibrary::getInstance()->measure(layout.lines[i], kFontSize, 0).width;
            if (i >= first)
                canvas.fillRect(toWindow, Rect(kPadding + a, lineBottom(i) + 4, b - a, 2), ink);
        }
    }
    if (_focused)
        canvas.fillRect(toWindow, Rect(kPadding + caretX, lineBottom(caretLine) + 4, 3, line - 8),
                        ink);
    canvas.popClip();
}

} // namespace engine
