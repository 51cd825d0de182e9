#include "engine/Text.h"

#include "engine/Label.h"

#include <algorithm>

namespace engine {
namespace ui {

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
    // One measurer (behind Label's lock) serves labels and texts alike.
    Label::setTextMeasurer(std::move(measurer));
}

Size Text::measure(const std::string& text, const std::string& font, float size, float maxWidth) {
    return Label::measureText(text, font, size, maxWidth);
}

Size Text::estimateSize(const std::string& text, const std::string&, float size, float maxWidth) {
    return Label::estimateText(text, size, maxWidth);
}

} // namespace ui
} // namespace engine
