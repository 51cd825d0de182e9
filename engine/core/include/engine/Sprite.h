#pragma once
// A picture on screen: a whole texture (a file found through the search paths) or a
// sprite frame (a named part of a sheet). The content size is the frame's original size
// or the texture's size. A missing picture leaves the sprite without a texture (drawn as
// nothing) and writes a log line.
#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    bool init() override;
    ~Sprite() override;

    /// The picture file (through the texture cache); the sprite shows all of it.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    /// A frame by name (through the sprite-frame cache), or the frame itself.
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    /// A sprite-frame name if the frame cache has one, else a picture file.
    void setImage(const std::string& frameNameOrFile);

    Texture2D* getTexture() const { return _texture; }
    /// The frame shown, or null when the sprite shows a whole texture.
    SpriteFrame* getSpriteFrame() const { return _frame; }
    /// The part of the texture shown, in texture pixels (origin top-left).
    const Rect& getTextureRect() const { return _rect; }
    /// The frame is stored turned 90 degrees clockwise in its texture.
    bool isTextureRectRotated() const { return _rotated; }
    /// The name the picture was set by ("" when set by pointer or missing).
    const std::string& getImageName() const { return _imageName; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    Sprite() = default;

private:
    void show(Texture2D* texture, SpriteFrame* frame, const std::string& name);

    Texture2D* _texture = nullptr; // retained
    SpriteFrame* _frame = nullptr; // retained
    Rect _rect;
    bool _rotated = false;
    bool _flippedX = false, _flippedY = false;
    std::string _imageName;
};

} // namespace engine
