#pragma once
// The text face of the game and its layout: the font is found with fontconfig
// ("Noto Sans CJK JP" from Debian's fonts-noto-cjk, regular and bold; when it is missing,
// any installed font that covers Japanese), opened with SDL_ttf once per pixel size, and
// text is broken into lines that fit a width (explicit line breaks, spaces between words,
// anywhere between Japanese characters; a closing mark never starts a line).
//
// Sizes are in points; laid out at scale 1 a point is a pixel, which is how labels are
// measured (installMeasurers). The renderer rasterises the same lines at the size seen in
// the window.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"

struct _TTF_Font;

namespace engine {

class FontLibrary final {
public:
    enum class kHAlign { kLeft, kCenter, kRight };
    enum class kVAlign { kTop, kCenter, kBottom };

    /// How a text is drawn.
    struct TextStyle {
        float fontSize = 24;
        bool bold = false;
        /// Lines wrap at this width (points); 0 keeps every line whole.
        float maxWidth = 0;
        kHAlign hAlign = kHAlign::kLeft;
        kVAlign vAlign = kVAlign::kTop;
        Color3B color;
        /// Outline thickness in points (0: none) and its colour.
        float outlineSize = 0;
        Color3B outlineColor = Color3B::BLACK;
    };

    /// Lines of a text and their extent, in points.
    struct Layout {
        std::vector<std::string> lines;
        std::vector<float> lineWidths;
        float lineHeight = 0;
        Size size;
    };

    static FontLibrary* getInstance();
    ~FontLibrary();

    /// True when a font was found and SDL_ttf works.
    bool isAvailable();
    /// The font file in use ("" when none) and its face index.
    std::string getFontPath(bool bold);
    long getFontIndex(bool bold);
    /// Family name of the face in use.
    std::string getFamily(bool bold);

    /// Breaks `text` into lines at `fontSize` that fit `maxWidth` (0: no wrapping).
    Layout layout(const std::string& text, float fontSize, float maxWidth, bool bold = false);
    /// Size of the laid-out text (what a label takes as its content size).
    Size measure(const std::string& text, float fontSize, float maxWidth, bool bold = false);

    /// Makes the engine's labels and text widgets measure with this font.
    void installMeasurers();

    /// The face at a pixel size (cached; owned by the library), or null when none.
    _TTF_Font* getFont(int pixelSize, bool bold);
    /// True when the face at that pixel size is open already (getFont costs nothing).
    bool hasFont(int pixelSize, bool bold);

private:
    FontLibrary() = default;
    struct Face {
        bool looked = false;
        std::string path;
        long index = 0;
        std::string family;
    };
    const Face& face(bool bold);
    void closeFonts();

    std::recursive_mutex _mutex;
    Face _faces[2];
    struct FontCloser {
        void operator()(_TTF_Font* f) const;
    };
    std::map<std::pair<int, bool>, std::unique_ptr<_TTF_Font, FontCloser>> _fonts;
};

} // namespace engine
