#pragma once
// Private to the render module: what a picture name ("bg_talk_00.jpg", a sprite-frame
// name) stands for when it is drawn: a texture, the part of it the picture uses, and
// where that part sits in the picture.
#include <string>

#include "engine/Types.h"

namespace engine {

class SpriteFrame;
class Texture2D;

struct ImageSource {
    Texture2D* texture = nullptr;
    Rect source;          // in texture pixels, origin top-left (as stored: turned if rotated)
    bool rotated = false; // stored a quarter turn clockwise
    Size size;            // the picture's own (untrimmed) size in points
    Rect trim;            // the stored part within the picture, points, origin bottom-left
    explicit operator bool() const { return texture != nullptr; }

    /// The whole of a texture.
    static ImageSource ofTexture(Texture2D* texture);
    /// A sprite frame, trimmed or turned as the frame says.
    static ImageSource ofFrame(SpriteFrame* frame);
};

class ImageLibrary final {
public:
    /// Resolves a picture file (through the texture cache) or, with `spriteFrame`, a frame
    /// name (through the sprite-frame cache), trying the other kind when the named one is
    /// not there. False when there is none (the caches log; a missing name is looked up
    /// again only every few seconds).
    static bool find(const std::string& name, bool spriteFrame, ImageSource& out);
};

} // namespace engine
