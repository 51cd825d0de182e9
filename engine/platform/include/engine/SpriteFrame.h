#pragma once
// One picture inside a texture: the rectangle it occupies (pixels, origin top-left),
// whether it is stored turned 90 degrees clockwise, its offset and its original size.
// A frame holds a reference to its texture.
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame final : public Ref {
public:
    /// Autoreleased frame; originalSize defaults to the rectangle's size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2::ZERO,
                               const Size& originalSize = Size::ZERO);
    /// A frame covering the whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = RefPtr<Texture2D>(texture); }
    /// Size of the frame as shown; when rotated, it occupies rect.size.height pixels across
    /// and rect.size.width down in the texture.
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
