/*
 * Holds one picture node and routes position, scale and animation calls to it. addCsb and
 * addSprite both end in setContent, which keeps content and kind in step; the getters depend on
 * that pairing.
 */
#include "Element/Room/GameObject.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Sprite.h>
#include <engine/Timeline.h>

GameObject* GameObject::create() {
    return engine::createAutoreleased<GameObject>();
}

void GameObject::setContent(engine::Node* node, kContent contentKind) {
    // The old picture leaves first, so the object never shows two.
    if (content)
        content->removeFromParent();
    content = node;
    kind = node ? contentKind : kNone;
    if (node)
        addChild(node);
}

bool GameObject::addCsb(const std::string& file, const std::string& name,
                        const engine::Vec2& position) {
    // Loaded before setContent is reached, so a failure keeps the current picture.
    engine::Node* node = CsbUtil::load(file);
    if (!node)
        return false;
    node->setName(name);
    node->setPosition(position);
    setContent(node, kCsb);
    return true;
}

bool GameObject::addSprite(const std::string& file, const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite)
        return false;
    sprite->setPosition(position);
    setContent(sprite, kSprite);
    return true;
}

engine::Sprite* GameObject::getSprite() const {
    // The static cast relies on kind being kSprite only when addSprite supplied the node.
    return kind == kSprite ? static_cast<engine::Sprite*>(content) : nullptr;
}

engine::Vec2 GameObject::getPos() const {
    return content ? content->getPosition() : engine::Vec2();
}

void GameObject::setPos(const engine::Vec2& position) {
    if (content)
        content->setPosition(position);
}

void GameObject::setSpriteScale(float scale) {
    if (engine::Sprite* sprite = getSprite())
        sprite->setScale(scale);
}

void GameObject::playAnimation(const std::string& file, const std::string& childName, bool loop,
                               int startFrame, int endFrame) {
    if (!content)
        return;
    engine::Node* target = content;
    // A child that is not found gives null, which CsbUtil::timeline answers with null, and nothing
    // plays.
    if (!childName.empty() && childName != content->getName())
        target = content->findNode("//" + childName);
    engine::Timeline* timeline = CsbUtil::timeline(target, file);
    if (!timeline)
        return;
    // Frames 10 to 40 play just that range; 0 to 40 fails the first test, so the whole timeline
    // plays from frame 0.
    if (0 < startFrame && startFrame < endFrame)
        timeline->gotoFrameAndPlay(startFrame, endFrame, loop);
    else
        timeline->gotoFrameAndPlay(0, loop);
}
