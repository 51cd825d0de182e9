#include "engine/Widget.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace engine {
namespace ui {

Widget::Widget() = default;

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Widget::~Widget() {
    if (_listener) {
        if (Director::hasInstance())
            Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
        _listener = nullptr;
    }
}

// ---------------------------------------------------------------- states

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->retain();
        _listener->setSwallowTouches(_swallowTouches);
        _listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        _listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        _listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        _listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
        dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
    } else {
        // A touch in progress ends here without a further phase: the owner switched
        // touches off on purpose (a swiped item, a locked button).
        dispatcher->removeEventListener(_listener);
        _listener->release();
        _listener = nullptr;
        setHighlighted(false);
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
}

void Widget::setBright(bool bright) {
    if (bright == _bright)
        return;
    _bright = bright;
    onLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    onLookChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener)
        _listener->setSwallowTouches(swallow);
}

// ---------------------------------------------------------------- hit testing

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform world = getNodeToWorldTransform();
    // A node squashed to nothing (scale 0, as popups start) covers no point at all.
    if (world.a * world.d - world.b * world.c == 0)
        return false;
    Vec2 local = world.inverse().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint))
            return false;
    }
    return true;
}

bool Widget::canTakeTouches() const {
    if (!_touchEnabled || !_enabled || !isVisibleInTree())
        return false;
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled())
            return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p))
            return w;
    return nullptr;
}

// ---------------------------------------------------------------- touch phases

bool Widget::onTouchBegan(Touch* touch) {
    if (!canTakeTouches())
        return false;
    Vec2 p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p))
        return false;
    RefPtr<Widget> keep(this); // a callback may remove the widget
    _touchBeganPosition = p;
    _touchMovePosition = p;
    setHighlighted(true);
    // The containers hear first, so that a scrolling parent can take the touch over
    // before the widget reports its own phase.
    propagateTouchEvent(kTouchEventType::kBegan, touch);
    fireTouchEvent(kTouchEventType::kBegan);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    Vec2 p = touch->getLocation();
    _touchMovePosition = p;
    setHighlighted(hitTest(p) && isClippingParentContainsPoint(p));
    propagateTouchEvent(kTouchEventType::kMoved, touch);
    fireTouchEvent(kTouchEventType::kMoved);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    Vec2 p = touch->getLocation();
    _touchEndPosition = p;
    propagateTouchEvent(kTouchEventType::kEnded, touch);
    // Ended only when released inside and not taken over by a scrolling parent. A release
    // where the finger last was keeps the verdict of that point: the widget itself may
    // have moved meanwhile (a pressed button sinks a little), the finger has not.
    bool inside = _highlighted;
    if (inside && p != _touchMovePosition)
        inside = hitTest(p) && isClippingParentContainsPoint(p);
    setHighlighted(false);
    fireTouchEvent(inside ? kTouchEventType::kEnded : kTouchEventType::kCanceled);
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(kTouchEventType::kCanceled, touch);
    setHighlighted(false);
    fireTouchEvent(kTouchEventType::kCanceled);
}

void Widget::recordTouchPosition(kTouchEventType type, const Touch* touch) {
    Vec2 p = touch->getLocation();
    switch (type) {
    case kTouchEventType::kBegan:
        _touchBeganPosition = _touchMovePosition = p;
        break;
    case kTouchEventType::kMoved:
        _touchMovePosition = p;
        break;
    case kTouchEventType::kEnded:
    case kTouchEventType::kCanceled:
        _touchEndPosition = p;
        break;
    }
}

void Widget::interceptTouchEvent(kTouchEventType type, Widget* sender, Touch* touch) {
    recordTouchPosition(type, touch);
    if (!_propagateTouchEvents)
        return;
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(kTouchEventType type, Touch* touch) {
    if (!_propagateTouchEvents)
        return;
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(type, this, touch);
}

void Widget::fireTouchEvent(kTouchEventType type) {
    // Copies: a callback may replace the widget's callbacks while it runs.
    if (_touchCallback) {
        TouchCallback callback = _touchCallback;
        callback(this, type);
    }
    if (type == kTouchEventType::kEnded && _clickCallback) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
}

} // namespace ui
} // namespace engine
