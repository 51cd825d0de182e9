#pragma once
// Private to the render module: what a picture name ("bg_talk_00.jpg", a sprite-frame
// name) stands for when it is drawn: pixels owned by an engine object, the part of them
// the picture uses, and its size in points.
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

struct ImageSource {
    Ref* owner = nullptr; // keeps the pixels; the renderer caches its texture under it
    int width = 0, height = 0;
    std::function<const uint8_t*()> pixels; // width x height RGBA, decoded on demand
    Rect source;                            // in texture pixels, origin top-left
    bool rotated = false;                   // stored a quarter turn clockwise
    Size size;                              // the picture's own size in points
    explicit operator bool() const { return owner != nullptr && width > 0 && height > 0; }
};

class ImageLibrary final {
public:
    /// Resolves a picture file (through the search paths) or, with `spriteFrame`, a frame
    /// name. False (logged once per name) when there is no such picture or it cannot be
    /// decoded.
    static bool find(const std::string& name, bool spriteFrame, ImageSource& out);
};

} // namespace engine
