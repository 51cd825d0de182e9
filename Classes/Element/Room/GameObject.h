#pragma once
// A node that owns one picture: a layout node or a sprite, kept as its only content child.
// Room items build on it.
#include <string>

#include <engine/Node.h>

namespace engine {
class Sprite;
}

class GameObject : public engine::Node {
public:
    /// What the object holds.
    enum kContent { kNone = 0, kSprite = 1, kCsb = 2 };

    static GameObject* create();

    /// Hooks for objects that follow a position; nothing here.
    virtual void updatePos(float x, float y) {}
    virtual void resetPos() {}

    /// Loads a layout file, names its node and places it; it becomes the content. False
    /// (and nothing added) when the file cannot be loaded.
    bool addCsb(const std::string& file, const std::string& name, const engine::Vec2& position);
    /// The same with a picture file.
    bool addSprite(const std::string& file, const engine::Vec2& position);

    engine::Node* getCsb() const { return kind == kCsb ? content : nullptr; }
    engine::Sprite* getSprite() const;
    kContent getContentKind() const { return kind; }
    /// The content's position (zero without content).
    engine::Vec2 getPos() const;
    void setPos(const engine::Vec2& position);
    void setSpriteScale(float scale);

    /// Runs the timeline of `file` on the content's child named `childName` (the content
    /// itself when the name is empty or its own) and plays frames start..end when
    /// 0 < start < end, otherwise from frame 0 to the timeline's end.
    void playAnimation(const std::string& file, const std::string& childName, bool loop,
                       int startFrame, int endFrame);

protected:
    void setContent(engine::Node* node, kContent contentKind);

    engine::Node* content = nullptr; // child
    kContent kind = kNone;
};
