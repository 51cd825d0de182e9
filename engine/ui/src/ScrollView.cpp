#include "engine/ScrollView.h"

#include "engine/EventListener.h"

#include <algorithm>

namespace engine {
namespace ui {

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    _inner = Layout::create();
    if (!_inner)
        return false;
    Layout::addChild(_inner, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (!child)
        return;
    _inner->addChild(child, localZOrder);
    if (child->getParent() == _inner)
        onInnerChildAdded(child);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    _inner->addChild(child, localZOrder, tag);
    if (child->getParent() == _inner)
        onInnerChildAdded(child);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    _inner->addChild(child, localZOrder, name);
    if (child->getParent() == _inner)
        onInnerChildAdded(child);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child || child == _inner)
        return;
    if (child->getParent() == _inner) {
        RefPtr<Node> keep(child);
        onInnerChildRemoved(child);
        _inner->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildren(bool cleanup) {
    onInnerChildrenCleared();
    _inner->removeAllChildren(cleanup);
}

// ---------------------------------------------------------------- geometry

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (_inner)
        applyInnerSize();
    onViewSizeChanged();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    _requestedInnerSize = size;
    applyInnerSize();
}

void ScrollView::applyInnerSize() {
    const Size& view = getContentSize();
    Size old = _inner->getContentSize();
    Size now(std::max(_requestedInnerSize.width, view.width),
             std::max(_requestedInnerSize.height, view.height));
    Vec2 pos = _inner->getPosition();
    float top = pos.y + old.height;
    if (old == Size::ZERO)
        top = view.height; // a new container starts with its top shown
    _inner->setContentSize(now);
    _inner->setPosition(clampInner(Vec2(pos.x, top - now.height)));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

Vec2 ScrollView::clampInner(const Vec2& p) const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    float minX = std::min(0.0f, view.width - inner.width);
    float minY = std::min(0.0f, view.height - inner.height);
    return Vec2(std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _inner->setPosition(clampInner(position));
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition(
        Vec2(_inner->getPositionX(), getContentSize().height - _inner->getContentSize().height));
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2(_inner->getPositionX(), 0));
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition(Vec2(0, _inner->getPositionY()));
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition(
        Vec2(getContentSize().width - _inner->getContentSize().width, _inner->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    float minY = getContentSize().height - _inner->getContentSize().height;
    setInnerContainerPosition(Vec2(_inner->getPositionX(), minY - minY * percent / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float minX = getContentSize().width - _inner->getContentSize().width;
    setInnerContainerPosition(Vec2(minX * percent / 100.0f, _inner->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    jumpToPercentHorizontal(percent.x);
    jumpToPercentVertical(percent.y);
}

float ScrollView::getScrolledPercentVertical() const {
    float minY = getContentSize().height - _inner->getContentSize().height;
    if (minY >= 0)
        return 0;
    return (minY - _inner->getPositionY()) / minY * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float minX = getContentSize().width - _inner->getContentSize().width;
    if (minX >= 0)
        return 0;
    return _inner->getPositionX() / minX * 100.0f;
}

// ---------------------------------------------------------------- dragging

void ScrollView::fireEvent(kEventType type) {
    if (_eventCallback) {
        EventCallback callback = _eventCallback;
        callback(this, type);
    }
}

void ScrollView::handlePress(Touch* touch) {
    if (_trackedTouch >= 0 && _trackedTouch != touch->getId())
        return; // one finger scrolls
    if (_trackedTouch == touch->getId() && !_dragging && touch->getLocation() == _pressPoint)
        return; // the same press arriving by a second path (own listener and propagation)
    // Otherwise a new press with the id of a touch that never reported its end (its widget
    // stopped listening) starts afresh.
    _trackedTouch = touch->getId();
    _dragging = false;
    _pressPoint = _lastPoint = touch->getLocation();
}

void ScrollView::handleMove(Touch* touch, Widget* sender) {
    if (touch->getId() != _trackedTouch)
        return;
    Vec2 p = touch->getLocation();
    Vec2 delta;
    if (!_dragging) {
        Vec2 moved = p - _pressPoint;
        float along = _direction == kDirection::kVertical     ? std::fabs(moved.y)
                      : _direction == kDirection::kHorizontal ? std::fabs(moved.x)
                      : _direction == kDirection::kBoth       ? moved.length()
                                                              : 0.0f;
        if (along <= _dragThreshold) {
            _lastPoint = p;
            return;
        }
        _dragging = true;
        fireEvent(kEventType::kScrollingBegan);
        delta = moved; // the content catches up with the finger
    } else {
        delta = p - _lastPoint;
    }
    _lastPoint = p;
    if (sender && sender != this)
        sender->setHighlighted(false);
    moveInnerBy(delta);
}

bool ScrollView::handleRelease(Touch* touch) {
    if (touch->getId() != _trackedTouch)
        return false;
    bool wasDragging = _dragging;
    _trackedTouch = -1;
    _dragging = false;
    if (wasDragging) {
        onDragEnded();
        fireEvent(kEventType::kScrollingEnded);
    }
    return !wasDragging;
}

void ScrollView::moveInnerBy(const Vec2& delta) {
    Vec2 d = delta;
    if (_direction == kDirection::kVertical)
        d.x = 0;
    else if (_direction == kDirection::kHorizontal)
        d.y = 0;
    else if (_direction == kDirection::kNone)
        return;
    Vec2 before = _inner->getPosition();
    Vec2 after = clampInner(before + d);
    if (after == before)
        return;
    _inner->setPosition(after);
    fireEvent(kEventType::kScrolling);
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    float minX = std::min(0.0f, view.width - inner.width);
    float minY = std::min(0.0f, view.height - inner.height);
    if (after.y != before.y && after.y == minY)
        fireEvent(kEventType::kScrollToTop);
    if (after.y != before.y && after.y == 0)
        fireEvent(kEventType::kScrollToBottom);
    if (after.x != before.x && after.x == 0)
        fireEvent(kEventType::kScrollToLeft);
    if (after.x != before.x && after.x == minX)
        fireEvent(kEventType::kScrollToRight);
}

// ---------------------------------------------------------------- touches

void ScrollView::onExit() {
    _trackedTouch = -1;
    _dragging = false;
    Layout::onExit();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Layout::onTouchBegan(touch))
        return false;
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    Layout::onTouchMoved(touch);
    handleMove(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    Layout::onTouchEnded(touch);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    Layout::onTouchCancelled(touch);
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(kTouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<Widget> keep(this); // a scroll event's handler may remove the view
    recordTouchPosition(type, touch);
    if (!isTouchEnabled() || !isEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
    case kTouchEventType::kBegan:
        handlePress(touch);
        break;
    case kTouchEventType::kMoved:
        handleMove(touch, sender);
        break;
    case kTouchEventType::kEnded:
    case kTouchEventType::kCanceled:
        handleRelease(touch);
        break;
    }
}

} // namespace ui
} // namespace engine
