#pragma once
// A text label: the text, its font file and size, colour, alignment within an optional
// area (which also wraps long lines), and an outline. Drawing is the renderer's business;
// the label keeps what it needs and its content size, which comes from a text measurer
// the renderer installs (until then an estimate from the character count).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class Label : public Node {
public:
    enum class kHAlign { kLeft, kCenter, kRight };
    enum class kVAlign { kTop, kCenter, kBottom };
    /// Size of `text` in `font` at `size` points, wrapped at `maxWidth` (0: no wrapping).
    using TextMeasurer = std::function<Size(const std::string& text, const std::string& font,
                                            float size, float maxWidth)>;

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                kHAlign hAlign = kHAlign::kLeft, kVAlign vAlign = kVAlign::kTop);
    bool init() override;

    /// Replaces the measurer for every label (an empty one restores the estimate).
    static void setTextMeasurer(TextMeasurer measurer);
    /// Measures with the installed measurer, else the estimate.
    static Size measureText(const std::string& text, const std::string& font, float size,
                            float maxWidth);
    /// The estimate: CJK characters 1.0 em wide, others 0.55 em, lines 1.3 em high,
    /// wrapped character by character at maxWidth.
    static Size estimateText(const std::string& text, float size, float maxWidth);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setBold(bool bold);
    bool isBold() const { return _bold; }
    /// The colour of the glyphs (the node colour tints on top of it).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setHorizontalAlignment(kHAlign align);
    kHAlign getHorizontalAlignment() const { return _hAlign; }
    void setVerticalAlignment(kVAlign align);
    kVAlign getVerticalAlignment() const { return _vAlign; }
    void setAlignment(kHAlign h, kVAlign v);
    /// The text area: a width wraps lines, a height fixes the label's height. 0 = free.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    int getOutlineSize() const { return _outlineWidth; }
    const Color4B& getOutlineColor() const { return _outlineColor; }

    /// Counts every change that alters the drawn text (renderers cache on it).
    unsigned getRevision() const { return _revision; }
    /// The text's own measured size (without the area), as last laid out.
    const Size& getTextSize() const { return _textSize; }

    Label() = default;

private:
    void relayout();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 32;
    bool _bold = false;
    Color4B _textColor{255, 255, 255, 255};
    kHAlign _hAlign = kHAlign::kLeft;
    kVAlign _vAlign = kVAlign::kTop;
    Size _dimensions;
    int _outlineWidth = 0;
    Color4B _outlineColor{0, 0, 0, 255};
    Size _textSize;
    unsigned _revision = 0;
};

} // namespace engine
