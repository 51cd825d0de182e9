#pragma once
// Private to the render module: rasterises laid-out text into a surface of its box.
#include <string>

#include "SdlSupport.h"
#include "engine/FontLibrary.h"

namespace engine {

class TextPainter final {
public:
    /// The text of `style` drawn into a transparent surface of `box` points seen at
    /// `scale` pixels per point, in the style's colours. Null when there is nothing to draw.
    static sdl::SurfacePtr paint(FontLibrary& fonts, const std::string& text,
                                 const FontLibrary::TextStyle& style, const Size& box, float scale);
};

} // namespace engine
