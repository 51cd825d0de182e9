/*
 * Holds a text with its font, alignment, colour and outline, and keeps the node's content size in
 * line with them. Changes that can affect the size go through relayout(), which measures the text
 * again; the others only raise the revision counter. Measuring uses a measurer shared by all
 * labels, or a rough estimate when none is set.
 */
#include "engine/Label.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

std::mutex& measurerMutex() {
    static std::mutex m;
    return m;
}

Label::TextMeasurer& measurerSlot() {
    static Label::TextMeasurer measurer;
    return measurer;
}

} // namespace

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, kHAlign hAlign, kVAlign vAlign) {
    Label* label = create();
    if (!label)
        return nullptr;
    label->_text = text;
    label->_fontFile = fontFile;
    // A size of zero or less becomes 1 here, while setFontSize() ignores such a value.
    label->_fontSize = fontSize > 0 ? fontSize : 1;
    label->_dimensions = dimensions;
    label->_hAlign = hAlign;
    label->_vAlign = vAlign;
    // The fields are set directly above, so one layout serves them all.
    label->relayout();
    return label;
}

bool Label::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    relayout();
    return true;
}

void Label::setTextMeasurer(TextMeasurer measurer) {
    std::lock_guard<std::mutex> lock(measurerMutex());
    measurerSlot() = std::move(measurer);
}

Size Label::measureText(const std::string& text, const std::string& font, float size,
                        float maxWidth) {
    TextMeasurer measurer;
    {
        // The measurer is copied under the lock and called after it is freed, so a slow one does
        // not block other threads and it may itself call setTextMeasurer().
        std::lock_guard<std::mutex> lock(measurerMutex());
        measurer = measurerSlot();
    }
    return measurer ? measurer(text, font, size, maxWidth) : estimateText(text, size, maxWidth);
}

// Counts one em for a wide character and 0.55 em for others, and breaks at any character, not at
// words. Three narrow characters at size 20 are 11 each; with a limit of 30 the third would reach
// 33, so the result is two lines, 22 wide and 52 high.
Size Label::estimateText(const std::string& text, float size, float maxWidth) {
    if (text.empty())
        return Size(0, 0);
    const float lineHeight = size * 1.3f;
    float widest = 0, line = 0;
    int lines = 1;
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t cp = Utf8::nextCodePoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        if (cp == '\r')
            continue;
        const float w = size * (Utf8::isWide(cp) ? 1.0f : 0.55f);
        // The test for line > 0 lets a character wider than the limit stand alone instead of
        // leaving an empty line before it.
        if (maxWidth > 0 && line > 0 && line + w > maxWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    return Size(widest, lines * lineHeight);
}

void Label::relayout() {
    ++_revision;
    _textSize = measureText(_text, _fontFile, _fontSize, _dimensions.width);
    Size size = _textSize;
    if (_dimensions.width > 0)
        size.width = _dimensions.width;
    if (_dimensions.height > 0)
        size.height = _dimensions.height;
    // A fixed dimension wins over the outline; a free one grows on both sides. Text of 100x26 with
    // an outline of 2 and no dimensions gives 104x30, while _textSize stays 100x26.
    if (_outlineWidth > 0 && _dimensions.width <= 0)
        size.width += 2.0f * _outlineWidth;
    if (_outlineWidth > 0 && _dimensions.height <= 0)
        size.height += 2.0f * _outlineWidth;
    setContentSize(size);
}

void Label::setString(const std::string& text) {
    if (text == _text)
        return;
    _text = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == _fontFile)
        return;
    _fontFile = fontFile;
    relayout();
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == _fontSize)
        return;
    _fontSize = size;
    relayout();
}

void Label::setBold(bool bold) {
    if (bold == _bold)
        return;
    _bold = bold;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    // The size does not depend on the colour, so nothing is measured again.
    ++_revision;
}

void Label::setHorizontalAlignment(kHAlign align) {
    _hAlign = align;
    ++_revision;
}

void Label::setVerticalAlignment(kVAlign align) {
    _vAlign = align;
    ++_revision;
}

void Label::setAlignment(kHAlign h, kVAlign v) {
    _hAlign = h;
    _vAlign = v;
    ++_revision;
}

void Label::setDimensions(float width, float height) {
    // Zero means that the text decides this side, and negative values are treated the same.
    _dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    _outlineWidth = std::max(0, width);
    relayout();
}

void Label::disableOutline() {
    _outlineWidth = 0;
    relayout();
}

} // namespace engine
