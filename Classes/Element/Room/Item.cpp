/*
 * Turns one item row into a figure that can be swiped away, and carries it from creation to
 * landing. Creation picks a jittered target, swaps in the listener's picture and hooks the
 * collision widget to onTouchItem. An accepted upward swipe goes through removeItem, which picks
 * the duration, to removeAction, which runs the flight and ends in landed. There the room gets the
 * row and the ids back through its callbacks, which must be set before the throw if it is to hear
 * of it.
 */
#include "Element/Room/Item.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/SimpleThrow.h"
#include "Manager/SoundManager.h"
#include "Utils/Util.h"

#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Sequence.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Timeline.h>

#include <cmath>
#include <new>

namespace {

float halfWindowWidth() {
    return engine::Director::getInstance()->getWinSize().width / 2;
}

} // namespace

Item::Item(const ItemEntity& row, const engine::Vec2& position, const engine::Vec2& dustBoxPosition,
           engine::Node* base, int rIdValue)
    : item(row), image(row.image), startPosition(position), baseNode(base), rId(rIdValue),
      soundManager(SoundManager::getInstance()) {
    const int j1 = BVUtils::Util::randomJitter();
    const int j2 = BVUtils::Util::randomJitter();
    // An item right of the middle aims 200 to the right of the box, the others 200 to the left.
    // With a box at x 320 and no jitter that gives 520 or 120; y lies 420 below the box plus its
    // own jitter.
    const float side = position.x > halfWindowWidth() ? 200 : -200;
    targetPosition = engine::Vec2(dustBoxPosition.x + side + j1, dustBoxPosition.y - 420 + j2);
}

Item* Item::create(const ItemEntity& row, const std::string& name, const engine::Vec2& position,
                   const engine::Vec2& dustBoxPosition, engine::Node* baseNode, int rId) {
    auto* created = new (std::nothrow) Item(row, position, dustBoxPosition, baseNode, rId);
    if (!created)
        return nullptr;
    // Until autorelease is called the new item belongs to this function alone, so a failed set-up
    // is deleted directly.
    if (!created->initItem()) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    created->setName(name);
    return created;
}

bool Item::initItem() {
    if (!engine::Node::init())
        return false;
    // Every listener shares the frame layout of one sheet; the sheet is added again with
    // this listener's texture (before its layout is loaded, which then finds the frames),
    // so the frames taken below show its own picture. Frames already shown by other
    // listeners keep theirs.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile(kPeopleSheet);
    if (!frames->addSpriteFramesWithFile(kPeopleSheet, kListenerFolder + item.thumbnail)) {
        engine::logError("Item: item %d: no texture %s%s, shown with the sheet's own", item.itemId,
                         kListenerFolder, item.thumbnail.c_str());
        frames->addSpriteFramesWithFile(kPeopleSheet);
    }
    if (!addCsb(item.image, "", startPosition)) {
        engine::logError("Item: item %d: the layout \"%s\" cannot be loaded", item.itemId,
                         item.image.c_str());
        return false;
    }
    engine::Node* csb = getCsb();
    auto* body0 = dynamic_cast<engine::Sprite*>(csb->findNode("//body_0"));
    auto* body1 = dynamic_cast<engine::Sprite*>(csb->findNode("//body_1"));
    auto* collision = dynamic_cast<engine::ui::Widget*>(csb->findNode("//collision"));
    if (!body0 || !body1 || !collision) {
        engine::logError("Item: the layout \"%s\" lacks \"body_0\", \"body_1\" or \"collision\"",
                         item.image.c_str());
        return false;
    }
    body0->setSpriteFrame("images/people_body_0.png");
    body1->setSpriteFrame("images/people_body_1.png");
    setTouchArea(collision);
    collision->setTouchEnabled(true);
    collision->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { onTouchItem(sender, type); });
    return true;
}

bool Item::isStartedLeft() const {
    return startPosition.x < halfWindowWidth();
}

void Item::playShowAction() {
    engine::Node* csb = getCsb();
    // The idle loop starts from the end of the one-shot pop-in, so the two follow each other.
    CsbUtil::play(csb, kPeopleCsb, "people_show", false,
                  [csb] { CsbUtil::play(csb, kPeopleCsb, "people_wait", true); });
}

void Item::onTouchItem(engine::Ref* sender, TouchType type) {
    engine::Node* csb = getCsb();
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    switch (type) {
    case TouchType::kBegan:
        if (widget)
            touchBeganPosition = widget->getTouchBeganPosition();
        if (CsbUtil::hasTimeline(csb))
            CsbUtil::play(csb, kPeopleCsb, "people_push", false);
        break;
    case TouchType::kMoved: {
        if (widget)
            touchMovePosition = widget->getTouchMovePosition();
        // Only upward travel counts, but sideways travel adds to the distance: dx 10 and dy 30
        // make 100 + 900 = 1000 and pass, dx 10 and dy 29 make 941 and do not. A finger going down
        // or level is refused at any distance.
        const double dy = static_cast<double>(touchMovePosition.y) - touchBeganPosition.y;
        const double dx = static_cast<double>(touchMovePosition.x) - touchBeganPosition.x;
        if (dy <= 0 || dx * dx + dy * dy < kSwipeDistanceSquared)
            break;
        // With no check set, the swipe is accepted. A refusal leaves the touch area on, so a later
        // move of the same touch asks again.
        bool allowed = true;
        if (swipeCheck)
            swipeCheck(this, allowed);
        if (!allowed)
            break;
        // removeItem can land the item at once when there is no flight, and the room may then drop
        // it; this reference keeps the item alive for the lines that follow.
        engine::RefPtr<Item> keep(this);
        // Touch goes off before the throw, so that an item in flight is not swiped a second time.
        if (touchArea)
            touchArea->setTouchEnabled(false);
        removeItem(engine::Vec2(static_cast<float>(dx), static_cast<float>(dy)));
        CsbUtil::play(csb, kPeopleCsb, "people_jump", false);
        break;
    }
    case TouchType::kEnded:
    case TouchType::kCanceled:
        CsbUtil::play(csb, kPeopleCsb, "people_release", false,
                      [csb] { CsbUtil::play(csb, kPeopleCsb, "people_wait", true); });
        break;
    }
}

void Item::removeItem(const engine::Vec2& swipe) {
    // A unit value of 0.1 gives floor(0.4) = 0 and k = -2, so the default ratio of 0.5 becomes 0.5
    // * 0.8 = 0.4 seconds; 0.6 gives k = 0 and keeps the ratio. The division by 10.0f must stay in
    // floating point, or k would have no effect.
    const int k = static_cast<int>(std::floor(BVUtils::Util::randomUnit() * 4)) % 5 - 2;
    const float duration = getSpeedRatio() * (1 + k / 10.0f);
    engine::log("speedRatio:%f", duration);
    SimpleThrow simpleThrow;
    removeAction(&simpleThrow, duration, swipe);
}

void Item::removeAction(AbstractThrowAction* throwAction, float duration,
                        const engine::Vec2& swipe) {
    engine::Node* csb = getCsb();
    // Returning here skips the landing too, so neither callback runs without a layout or a throw
    // action.
    if (!csb || !throwAction)
        return;
    soundManager->playSE("se_item_a.mp3");
    hideSwipeIcon();
    engine::ActionInterval* flight =
        throwAction->throwAction(csb, startPosition, targetPosition, duration, swipe);
    engine::Sequence* sequence =
        flight ? engine::Sequence::create({flight, engine::CallFunc::create([this] { landed(); })})
               : nullptr;
    // With no flight to wait for, the item lands at once, and the room still gets its callbacks.
    if (!sequence) {
        landed();
        return;
    }
    sequence->setTag(kThrowActionTag);
    csb->runAction(sequence);
}

void Item::landed() {
    // The callbacks may take the item out of the room; it stays alive until they return.
    engine::RefPtr<Item> keep(this);
    // The callbacks are copied first, so one that replaces or clears them on the item does not
    // destroy the function being run, and the end callback is still called.
    const LandedCallback onLanded = landedCB;
    const EndCallback onEnd = endCB;
    if (onLanded)
        onLanded(item, getTag(), rId, isStartedLeft());
    if (onEnd)
        onEnd(getTag());
}

void Item::showSwipeIcon() {
    engine::Node* csb = getCsb();
    if (!csb)
        return;
    // The arrow is made on first use and then reused. On a layout of 100 by 100 it sits at x 20 +
    // 75 = 95 and y 20 + 60 = 80.
    if (!iconArrow) {
        IconArrow* arrow = IconArrow::create();
        if (!arrow)
            return;
        const engine::Size s = csb->getContentSize();
        arrow->setPosition(20 + s.width * 0.25f * 3, 20 + s.height / 5 * 3);
        csb->addChild(arrow);
        setIconArrow(arrow);
    }
    iconArrow->show(IconArrow::kSwipe);
}

void Item::hideSwipeIcon() {
    if (iconArrow)
        iconArrow->hide();
}
