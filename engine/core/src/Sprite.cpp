/*
 * Gives a node a picture, taken from an image file, a texture or a sprite frame. The create
 * functions build an empty sprite and pass the source to a setter, and every setter ends in show,
 * which swaps the retained texture and frame and works out the rectangle and content size. A
 * source that cannot be found is logged and leaves a sprite without a picture, not a null pointer.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s)
        s->setTexture(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture)
        log("Sprite: no texture given; the sprite shows nothing");
    Sprite* s = create();
    if (s)
        s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    if (s)
        s->setSpriteFrame(frameName);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        log("Sprite: no sprite frame given; the sprite shows nothing");
    Sprite* s = create();
    if (s)
        s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Sprite::~Sprite() {
    if (_texture)
        _texture->release();
    if (_frame)
        _frame->release();
}

// Holds one reference each to the texture and the frame until the next call or the destructor.
// Either may be null; if a frame is given, it decides the rectangle and size.
void Sprite::show(Texture2D* texture, SpriteFrame* frame, const std::string& name) {
    // Retain first: the new picture may be the one already shown.
    if (texture)
        texture->retain();
    if (frame)
        frame->retain();
    if (_texture)
        _texture->release();
    if (_frame)
        _frame->release();
    _texture = texture;
    _frame = frame;
    _imageName = name;
    _rotated = false;
    if (frame) {
        _rect = frame->getRect();
        _rotated = frame->isRotated();
        const Size& original = frame->getOriginalSize();
        // The original size wins if either side is set: a 20 by 30 rectangle with an original of
        // 32 by 32 makes a 32 by 32 node. With both at zero the rectangle's size is used.
        setContentSize(original.width > 0 || original.height > 0 ? original : _rect.size);
    } else if (texture) {
        _rect = Rect(Vec2::ZERO, texture->getContentSize());
        setContentSize(texture->getContentSize());
    } else {
        _rect = Rect::ZERO; // no picture: the size stays as it was
    }
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture)
        log("Sprite: no picture \"%s\"; the sprite shows nothing", file.c_str());
    // The name is kept only when the picture was found, so a failed load leaves it empty.
    show(texture, nullptr, texture ? file : std::string());
}

void Sprite::setTexture(Texture2D* texture) {
    // A texture passed directly brings no name, so any earlier image name is cleared.
    show(texture, nullptr, std::string());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    auto* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame =
        cache->hasSpriteFrame(frameName) ? cache->getSpriteFrameByName(frameName) : nullptr;
    // A frame without a texture counts as missing here, and the old picture is taken away instead
    // of staying on show.
    if (!frame || !frame->getTexture()) {
        log("Sprite: no sprite frame \"%s\"; the sprite shows nothing", frameName.c_str());
        show(nullptr, nullptr, std::string());
        return;
    }
    show(frame->getTexture(), frame, frameName);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    show(frame ? frame->getTexture() : nullptr, frame, std::string());
}

void Sprite::setImage(const std::string& frameNameOrFile) {
    // Frame names come first: if a cached frame and a file share a name, the frame is shown.
    // Anything else is treated as a file, so an unknown name is logged by setTexture.
    if (SpriteFrameCache::getInstance()->hasSpriteFrame(frameNameOrFile))
        setSpriteFrame(frameNameOrFile);
    else
        setTexture(frameNameOrFile);
}

} // namespace engine
