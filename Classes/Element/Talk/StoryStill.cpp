/*
 * Stacks a story picture and a touch panel on one base node, the picture at order 1 and the panel
 * above it at 2. init fails without the base node but accepts a missing layout. The layout starts
 * hidden, and isVisible reports on it, not on this node.
 */
#include "Element/Talk/StoryStill.h"

#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"

#include <engine/Layout.h>

StoryStill* StoryStill::create() {
    return engine::createAutoreleased<StoryStill>();
}

bool StoryStill::init() {
    if (!engine::Node::init())
        return false;
    baseNode = BaseNode::create();
    if (!baseNode)
        return false;
    addChild(baseNode);
    setContentSize(baseNode->getRect().size);
    csb = CsbUtil::load(kCsb);
    if (csb) {
        // Anchor (0, 1) is the top left corner, so the picture hangs from the top left of the
        // base.
        csb->setAnchorPoint(engine::Vec2(0, 1));
        csb->setPosition(baseNode->getPosTopLeft());
        baseNode->addChild(csb, 1);
        csb->setVisible(false);
        CsbUtil::play(csb, kCsb, "still_move", false);
    }
    return true;
}

void StoryStill::setAlbumMode(bool mode, AlbumCallback callback) {
    albumCallback = std::move(callback);
    albumMode = mode;
    // A repeated call replaces the earlier panel, so panels do not pile up.
    if (panel)
        panel->removeFromParent();
    panel = engine::ui::Layout::create();
    panel->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    panel->setContentSize(baseNode->getRect().size);
    panel->setTouchEnabled(true);
    panel->addTouchEventListener([](engine::Ref*, engine::ui::Widget::kTouchEventType) {});
    baseNode->addChild(panel, 2);
}

void StoryStill::updateImage(const std::string&) {}

bool StoryStill::isVisible() const {
    return csb && csb->isVisible();
}
