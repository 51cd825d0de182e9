#pragma once
// The text face of the game and its layout: the font is found with fontconfig
// ("Noto Sans CJK JP" from Debian's fonts-noto-cjk, regular and bold; when it is missing,
// any installed font that covers Japanese) and opened with SDL_ttf, and text is broken
// into lines that fit a width (explicit line breaks, spaces between words, anywhere
// between Japanese characters; a closing mark never starts a line).
//
// An open face holds the parsed font file, about 2.6 MB for the Japanese face whatever
// its size, and the game draws text at dozens of pixel sizes (every step of a popup
// scaling in is one). So a few faces are kept open per style and each is set to the
// size asked for, the least recently used first: a size costs a face opening only until
// those few are open, and after that a change of size (about a microsecond, plus its
// glyphs, which a new size loads anyway).
//
// Sizes are in points; laid out at scale 1 a point is a pixel, which is how labels are
// measured (installMeasurers). The renderer rasterises the same lines at the size seen in
// the window.
#include <array>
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

    /// Faces kept open per style (regular, bold).
    static constexpr int kFacesPerStyle = 4;

private:
    struct Slot;

public:
    /// A face set to a pixel size. It holds the library's lock while it lives, so the face
    /// keeps that size while the caller measures or draws with it; keep it for one piece of
    /// work, on one thread.
    class SizedFont final {
    public:
        SizedFont() = default;
        SizedFont(SizedFont&&) noexcept = default;
        SizedFont& operator=(SizedFont&&) noexcept = default;
        /// The face at the size taken (set again if a lease taken meanwhile on this thread
        /// changed it), or null when no font could be opened.
        _TTF_Font* get();
        explicit operator bool() const { return _slot != nullptr; }

    private:
        friend class FontLibrary;
        std::unique_lock<std::recursive_mutex> _lock;
        Slot* _slot = nullptr;
        int _pixelSize = 0;
    };

    /// The face at a pixel size (clamped to 1-512); empty when no font can be opened.
    SizedFont font(int pixelSize, bool bold);
    /// True when taking that size opens no face: one is at that size, or every face the
    /// style keeps is open already.
    bool isReady(int pixelSize, bool bold);
    /// Opens a face at that size unless isReady (readying a scene before it is shown).
    void prepare(int pixelSize, bool bold);
    /// Faces open now, of both styles.
    int getOpenFaceCount();
    /// Closes every open face (they open again when next asked for).
    void closeFonts();

private:
    FontLibrary() = default;
    struct Face {
        bool looked = false;
        std::string path;
        long index = 0;
        std::string family;
    };
    const Face& face(bool bold);
    Slot* slotFor(int pixelSize, bool bold);

    std::recursive_mutex _mutex;
    Face _faces[2];
    struct FontCloser {
        void operator()(_TTF_Font* f) const;
    };
    struct Slot {
        std::unique_ptr<_TTF_Font, FontCloser> font;
        int pixelSize = 0;
        unsigned long long lastUsed = 0;
    };
    std::array<Slot, kFacesPerStyle> _slots[2];
    unsigned long long _uses = 0;
};

} // namespace engine
