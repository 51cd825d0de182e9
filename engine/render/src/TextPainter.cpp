/*
 * Turns a styled text into a transparent surface ready to be shown as a picture. The font library
 * breaks the text into lines at the unscaled size, then a font of the scaled size draws each line,
 * which is placed by the style's alignment. With an outline, each line is drawn twice, border
 * first and fill over it.
 */
#include "TextPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

sdl::SurfacePtr TextPainter::paint(FontLibrary& fonts, const std::string& text,
                                   const FontLibrary::TextStyle& style, const Size& box,
                                   float scale) {
    if (text.empty() || scale <= 0)
        return nullptr;
    // Lines are broken at the size the label was measured at, so they match its box.
    FontLibrary::Layout layout = fonts.layout(text, style.fontSize, style.maxWidth, style.bold);
    // A box side of zero or less means "as large as the text", taken from the layout.
    const Size area(box.width > 0 ? box.width : layout.size.width,
                    box.height > 0 ? box.height : layout.size.height);
    // Rounded up so that a fraction of a pixel is not cut off: 100.2 points at scale 2 give 201
    // pixels. The lower bound of 1 keeps the surface from being empty.
    const int width = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
    if (width > 8192 || height > 8192)
        return nullptr;
    // The glyphs are rasterised at their final pixel size instead of being stretched: size 24 at
    // scale 1.5 uses a 36 pixel font.
    const int px = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
    FontLibrary::SizedFont sized = fonts.font(px, style.bold);
    TTF_Font* font = sized.get();
    if (!font)
        return nullptr;

    sdl::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdl::kPixelFormat));
    if (!out)
        return nullptr;
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));

    const bool outlined = style.outlineSize > 0;
    const int outline =
        outlined ? std::max(1, static_cast<int>(std::lround(style.outlineSize * scale))) : 0;
    const SDL_Color fill{style.color.r, style.color.g, style.color.b, 255};
    const SDL_Color edge{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, 255};

    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const float textHeight = lineHeight * layout.lines.size();
    // An outline needs room on every side: the text keeps that far from the box's edges.
    float top = static_cast<float>(outline);
    // Text taller than the box gets a negative top when centred: 120 pixels of text in a box of
    // 100 start at -10, and the blit clips both ends evenly.
    if (style.vAlign == FontLibrary::kVAlign::kCenter)
        top = (height - textHeight) / 2;
    else if (style.vAlign == FontLibrary::kVAlign::kBottom)
        top = height - textHeight - outline;

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        // An empty line draws nothing but keeps its height, because y is computed from the index
        // i.
        if (line.empty())
            continue;
        sdl::SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, line.c_str(), fill));
        if (!glyphs)
            continue;
        int x = outline;
        if (style.hAlign == FontLibrary::kHAlign::kCenter)
            x = (width - glyphs->w) / 2;
        else if (style.hAlign == FontLibrary::kHAlign::kRight)
            x = width - glyphs->w - outline;
        const int y = static_cast<int>(std::lround(top + lineHeight * i));
        if (outlined) {
            // The outline is a setting of the font itself, so it is put back to 0 at once;
            // otherwise the fill of the next line would be drawn outlined too.
            TTF_SetFontOutline(font, outline);
            sdl::SurfacePtr border(TTF_RenderUTF8_Blended(font, line.c_str(), edge));
            TTF_SetFontOutline(font, 0);
            if (border) {
                // The bordered picture is larger by the outline on each side, so it starts that
                // much further up and left to lie centred behind the fill.
                SDL_Rect at{x - outline, y - outline, 0, 0};
                SDL_SetSurfaceBlendMode(border.get(), SDL_BLENDMODE_NONE);
                SDL_BlitSurface(border.get(), nullptr, out.get(), &at);
            }
            // The fill is blended here so that its soft edges mix with the border beneath them
            // instead of replacing it.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
        } else {
            // Copied as they are: blending onto the transparent surface would darken edges.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
        }
        SDL_Rect at{x, y, 0, 0};
        SDL_BlitSurface(glyphs.get(), nullptr, out.get(), &at);
    }
    return out;
}

} // namespace engine
