/*
 * Keeps at most one timeline per node in use by giving it the node's own tag and searching for
 * that tag before creating another. play, replay and playThen all go through timeline, so they
 * share its playhead and its single last-frame callback.
 */
#include "Element/Common/CsbUtil.h"

#include <engine/Label.h>
#include <engine/LayoutLoader.h>
#include <engine/Log.h>
#include <engine/Node.h>
#include <engine/Timeline.h>

namespace CsbUtil {

namespace {

/// The timeline running on node (found by the node's tag), or null.
engine::Timeline* running(engine::Node* node) {
    return node ? dynamic_cast<engine::Timeline*>(node->getActionByTag(node->getTag())) : nullptr;
}

} // namespace

engine::Node* load(const std::string& file) {
    return engine::LayoutLoader::createNode(file);
}

// When a timeline already runs on the node it is returned as it is and file is not consulted; use
// replay to change to another file.
engine::Timeline* timeline(engine::Node* node, const std::string& file) {
    if (!node)
        return nullptr;
    if (engine::Timeline* t = running(node))
        return t;
    engine::Timeline* created = engine::LayoutLoader::createTimeline(file);
    if (!created)
        return nullptr;
    created->setTag(node->getTag());
    node->runAction(created);
    return created;
}

bool play(engine::Node* node, const std::string& file, const std::string& animation, bool loop,
          std::function<void()> onEnd) {
    engine::Timeline* t = timeline(node, file);
    if (!t || !t->IsAnimationInfoExists(animation)) {
        engine::logError("%s: no animation \"%s\"", file.c_str(), animation.c_str());
        return false;
    }
    if (onEnd) {
        // The callback fires once per play: a one-shot animation clears it first, so a
        // later animation does not run it again.
        if (loop) {
            t->setLastFrameCallFunc(std::move(onEnd));
        } else {
            t->setLastFrameCallFunc([t, onEnd] {
                t->clearLastFrameCallFunc();
                onEnd();
            });
        }
    } else {
        // Drops a callback left by an earlier animation, which would otherwise run at the end of
        // this one.
        t->clearLastFrameCallFunc();
    }
    t->play(animation, loop);
    return true;
}

bool replay(engine::Node* node, const std::string& file, const std::string& animation, bool loop,
            std::function<void()> onEnd) {
    if (!node)
        return false;
    // With the old timeline gone, play finds none under the tag and creates a new one.
    node->stopAllActionsByTag(node->getTag());
    return play(node, file, animation, loop, std::move(onEnd));
}

bool isPlaying(engine::Node* node) {
    engine::Timeline* t = running(node);
    return t && t->isPlaying();
}

bool hasTimeline(engine::Node* node) {
    return running(node) != nullptr;
}

void playThen(engine::Node* node, const std::string& file, const std::string& animation,
              std::function<void()> onEnd) {
    // onEnd is passed as a copy, so it is still here to run when play fails.
    if (!play(node, file, animation, false, onEnd) && onEnd)
        onEnd();
}

bool setText(engine::Node* node, const std::string& text) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label)
        return false;
    label->setString(text);
    return true;
}

} // namespace CsbUtil
