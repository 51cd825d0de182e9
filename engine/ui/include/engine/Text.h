#pragma once
// A text widget: a string in a font, size and colour, aligned inside its area. Without a
// text area its content size is the measured size of the string; with one, the string
// wraps at the area's width and the area is the content size.
#include <functional>
#include <string>

#include "engine/Widget.h"

namespace engine {
namespace ui {

class Text : public Widget {
public:
    enum class kHAlignment { kLeft, kCenter, kRight };
    enum class kVAlignment { kTop, kCenter, kBottom };
    /// Size of a text drawn in a font at a size, wrapped at maxWidth (0: no wrapping).
    using TextMeasurer = std::function<Size(const std::string& text, const std::string& font,
                                            float size, float maxWidth)>;

    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float size);
    bool init() override;
    bool init(const std::string& text, const std::string& font, float size);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setTextHorizontalAlignment(kHAlignment a) { _hAlignment = a; }
    kHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(kVAlignment a) { _vAlignment = a; }
    kVAlignment getTextVerticalAlignment() const { return _vAlignment; }
    /// A non-zero area wraps the text at its width and becomes the content size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }
    /// The measured size of the string (wrapped at the area width when there is one).
    const Size& getAutoRenderSize() const { return _measured; }

    void enableBold(bool bold) { _bold = bold; }
    bool isBold() const { return _bold; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { _outlineWidth = 0; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineWidth() const { return _outlineWidth; }

    /// An explicit size acts as the text area.
    void setContentSize(const Size& size) override;

    /// Replaces the measurer of every text and label (an empty one restores the estimate);
    /// safe from any thread.
    static void setTextMeasurer(TextMeasurer measurer);
    static Size measure(const std::string& text, const std::string& font, float size,
                        float maxWidth);
    /// The built-in estimate, the labels' one: wide characters (CJK, emoji) 1.0 em, others
    /// 0.55 em, lines 1.3 em.
    static Size estimateSize(const std::string& text, const std::string& font, float size,
                             float maxWidth);

    Text() = default;

private:
    void updateSize();

    std::string _text;
    std::string _fontName;
    float _fontSize = 32;
    Color4B _textColor{255, 255, 255, 255};
    kHAlignment _hAlignment = kHAlignment::kLeft;
    kVAlignment _vAlignment = kVAlignment::kTop;
    Size _areaSize;
    Size _measured;
    bool _bold = false;
    Color4B _outlineColor{0, 0, 0, 255};
    int _outlineWidth = 0;
};

} // namespace ui
} // namespace engine
