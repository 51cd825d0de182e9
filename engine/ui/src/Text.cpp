#include "engine/Text.h"

#include <algorithm>

namespace engine {
namespace ui {

Text::TextMeasurer Text::_textMeasurer;

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes count as one
// character each.
uint32_t nextCodePoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return c;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(i + k);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return cp;
}

bool isWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

} // namespace

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& font, float size) {
    return createAutoreleased<Text>(text, font, size);
}

bool Text::init() {
    if (!Widget::init())
        return false;
    updateSize();
    return true;
}

bool Text::init(const std::string& text, const std::string& font, float size) {
    if (!Widget::init())
        return false;
    _text = text;
    _fontName = font;
    _fontSize = size;
    updateSize();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == _text)
        return;
    _text = text;
    updateSize();
}

void Text::setFontName(const std::string& font) {
    _fontName = font;
    updateSize();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    updateSize();
}

void Text::setTextAreaSize(const Size& size) {
    _areaSize = size;
    updateSize();
}

void Text::setContentSize(const Size& size) {
    setTextAreaSize(size);
}

void Text::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    _outlineWidth = width;
}

void Text::updateSize() {
    _measured = measure(_text, _fontName, _fontSize, _areaSize.width);
    bool hasArea = _areaSize.width > 0 || _areaSize.height > 0;
    Node::setContentSize(hasArea ? _areaSize : _measured);
}

void Text::setTextMeasurer(TextMeasurer measurer) {
    _textMeasurer = std::move(measurer);
}

Size Text::measure(const std::string& text, const std::string& font, float size, float maxWidth) {
    if (_textMeasurer)
        return _textMeasurer(text, font, size, maxWidth);
    return estimateSize(text, font, size, maxWidth);
}

Size Text::estimateSize(const std::string& text, const std::string& font, float size,
                        float maxWidth) {
    if (text.empty())
        return Size::ZERO;
    float widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodePoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        float w = size * (isWide(cp) ? 1.0f : 0.55f);
        if (maxWidth > 0 && line > 0 && line + w > maxWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    return Size(widest, lines * size * 1.3f);
}

} // namespace ui
} // namespace engine
