#include "ImageSource.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

ImageSource ImageSource::ofTexture(Texture2D* texture) {
    ImageSource img;
    if (!texture)
        return img;
    img.texture = texture;
    const Size s = texture->getContentSize();
    img.source = Rect(0, 0, s.width, s.height);
    img.size = s;
    img.trim = Rect(0, 0, s.width, s.height);
    return img;
}

ImageSource ImageSource::ofFrame(SpriteFrame* frame) {
    ImageSource img;
    if (!frame || !frame->getTexture())
        return img;
    img.texture = frame->getTexture();
    const Rect& r = frame->getRect();
    img.rotated = frame->isRotated();
    // A turned frame occupies its height across and its width down in the texture.
    img.source = img.rotated ? Rect(r.origin, Size(r.size.height, r.size.width)) : r;
    Size original = frame->getOriginalSize();
    if (original.width <= 0 || original.height <= 0)
        original = r.size;
    img.size = original;
    // The offset moves the trimmed part's centre from the picture's centre (y up).
    const Vec2& off = frame->getOffset();
    img.trim = Rect((original.width - r.size.width) / 2 + off.x,
                    (original.height - r.size.height) / 2 + off.y, r.size.width, r.size.height);
    return img;
}

namespace {
// A missing picture is looked for again only after a while: the caches log every miss, and
// a node drawn 60 times a second would fill the log. Main thread only, as the caches are.
constexpr Uint32 kRetryAfterMs = 5000;
std::unordered_map<std::string, Uint32>& missing() {
    static std::unordered_map<std::string, Uint32> names;
    return names;
}
} // namespace

bool ImageLibrary::find(const std::string& name, bool spriteFrame, ImageSource& out) {
    out = ImageSource();
    if (name.empty())
        return false;
    const std::string key = (spriteFrame ? "frame:" : "file:") + name;
    auto miss = missing().find(key);
    const Uint32 now = SDL_GetTicks();
    if (miss != missing().end()) {
        if (now - miss->second < kRetryAfterMs)
            return false;
        missing().erase(miss);
    }
    // A picture named the other way round is found too (a frame name given as a file, or a
    // file given as a frame), as the widgets' size look-ups do.
    TextureCache* textures = TextureCache::getInstance();
    auto asFile = [&]() -> Texture2D* {
        if (Texture2D* t = textures->getTextureForKey(name))
            return t;
        return FileUtils::getInstance()->isFileExist(name) ? textures->addImage(name) : nullptr;
    };
    if (spriteFrame) {
        out = ImageSource::ofFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        if (!out)
            out = ImageSource::ofTexture(asFile());
    } else {
        Texture2D* texture = asFile();
        out =
            texture
                ? ImageSource::ofTexture(texture)
                : ImageSource::ofFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
    if (!out) {
        if (missing().size() > 4096)
            missing().clear();
        missing()[key] = now;
    }
    return static_cast<bool>(out);
}

} // namespace engine
