/*
 * Creates frames that describe a rectangle of a texture, holding a counted reference to it. They
 * come back autoreleased, so a caller that keeps one must retain it; without a texture the result
 * is null.
 */
#include "engine/SpriteFrame.h"

#include "engine/Log.h"

#include <new>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->init(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture)
        return nullptr;
    return create(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        logError("SpriteFrame: no texture");
        return false;
    }
    _texture = RefPtr<Texture2D>(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // A zero size means that nothing was trimmed: a 32 x 16 rect then has an original size of 32 x
    // 16.
    _originalSize = originalSize == Size::ZERO ? rect.size : originalSize;
    return true;
}

} // namespace engine
