#include "engine/ListView.h"

#include "engine/EventListener.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

ListView* ListView::create() {
    return createAutoreleased<ListView>();
}

bool ListView::init() {
    if (!ScrollView::init())
        return false;
    setDirection(kDirection::kVertical);
    return true;
}

// ---------------------------------------------------------------- items

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, -1);
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item)
        return;
    _insertAt = index;
    addChild(item);
    _insertAt = -1;
}

void ListView::onInnerChildAdded(Node* child) {
    auto* item = dynamic_cast<Widget*>(child);
    if (!item)
        return; // plain nodes stay as decoration in the container
    if (_insertAt >= 0 && static_cast<size_t>(_insertAt) < _items.size())
        _items.insert(_items.begin() + _insertAt, RefPtr<Widget>(item));
    else
        _items.emplace_back(item);
    doLayout();
}

void ListView::onInnerChildRemoved(Node* child) {
    auto it = std::find_if(_items.begin(), _items.end(),
                           [child](const RefPtr<Widget>& w) { return w.get() == child; });
    if (it == _items.end())
        return;
    ssize_t index = it - _items.begin();
    _items.erase(it);
    if (_curSelectedIndex == index)
        _curSelectedIndex = -1;
    else if (_curSelectedIndex > index)
        --_curSelectedIndex;
    // Laid out once the child has gone: see removeItem.
}

void ListView::onInnerChildrenCleared() {
    _items.clear();
    _curSelectedIndex = -1;
    _selecting = false;
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item)
        return;
    removeChild(item, true);
    doLayout();
}

void ListView::removeLastItem() {
    removeItem(static_cast<ssize_t>(_items.size()) - 1);
}

void ListView::removeAllItems() {
    std::vector<RefPtr<Widget>> items = _items;
    for (auto& item : items)
        removeChild(item.get(), true);
    _items.clear();
    _curSelectedIndex = -1;
    _selecting = false;
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _items.size())
        return nullptr;
    return _items[index].get();
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    items.reserve(_items.size());
    for (const auto& item : _items)
        items.push_back(item.get());
    return items;
}

ssize_t ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item)
            return static_cast<ssize_t>(i);
    return -1;
}

// ---------------------------------------------------------------- layout

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    doLayout();
}

void ListView::setGravity(kGravity gravity) {
    _gravity = gravity;
    doLayout();
}

void ListView::setDirection(kDirection direction) {
    if (direction != kDirection::kHorizontal)
        direction = kDirection::kVertical; // a list runs one way
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::doLayout() {
    if (!_inner)
        return;
    // Items taken out of the container behind the list's back are no longer items.
    _items.erase(
        std::remove_if(_items.begin(), _items.end(),
                       [this](const RefPtr<Widget>& w) { return w->getParent() != _inner; }),
        _items.end());
    bool vertical = getDirection() != kDirection::kHorizontal;
    float total = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Widget* w = _items[i].get();
        total += vertical ? w->getContentSize().height * std::fabs(w->getScaleY())
                          : w->getContentSize().width * std::fabs(w->getScaleX());
        if (i > 0)
            total += _margin;
    }
    const Size& view = getContentSize();
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0;
    for (auto& ref : _items) {
        Widget* w = ref.get();
        float iw = w->getContentSize().width * std::fabs(w->getScaleX());
        float ih = w->getContentSize().height * std::fabs(w->getScaleY());
        Vec2 anchor = w->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : w->getAnchorPoint();
        float left, bottom;
        if (vertical) {
            bottom = cursor - ih;
            cursor = bottom - _margin;
            left = _gravity == kGravity::kRight              ? inner.width - iw
                   : _gravity == kGravity::kCenterHorizontal ? (inner.width - iw) / 2
                                                             : 0;
        } else {
            left = cursor;
            cursor += iw + _margin;
            bottom = _gravity == kGravity::kBottom           ? 0
                     : _gravity == kGravity::kCenterVertical ? (inner.height - ih) / 2
                                                             : inner.height - ih;
        }
        w->setPosition(Vec2(left + anchor.x * iw, bottom + anchor.y * ih));
    }
}

// ---------------------------------------------------------------- selection

ssize_t ListView::itemIndexOf(const Node* node) const {
    while (node && node->getParent() != _inner)
        node = node->getParent();
    if (!node)
        return -1;
    return getIndex(dynamic_cast<const Widget*>(node));
}

ssize_t ListView::itemIndexAt(const Vec2& worldPoint) const {
    for (size_t i = 0; i < _items.size(); ++i) {
        const Widget* w = _items[i].get();
        Vec2 local = w->convertToNodeSpace(worldPoint);
        const Size& s = w->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local))
            return static_cast<ssize_t>(i);
    }
    return -1;
}

void ListView::fireListEvent(kEventType type) {
    if (_listCallback) {
        EventCallback callback = _listCallback;
        callback(this, type);
    }
}

void ListView::beginSelection(const Touch* touch, ssize_t index) {
    // The same press may arrive twice (the list's own listener behind an item that does
    // not swallow); any other press starts afresh, even if an earlier one never ended.
    if (_selecting && touch->getId() == _selectionTouch && touch->getLocation() == _selectionStart)
        return;
    _selecting = false;
    if (index < 0)
        return;
    _selectionTouch = touch->getId();
    _selectionStart = touch->getLocation();
    _curSelectedIndex = index;
    _selecting = true;
    fireListEvent(kEventType::kOnSelectedItemStart);
}

void ListView::endSelection(bool tapped) {
    if (!_selecting)
        return;
    _selecting = false;
    if (tapped && _curSelectedIndex >= 0)
        fireListEvent(kEventType::kOnSelectedItemEnd);
}

bool ListView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch))
        return false;
    // A touch on the list itself (between touchable widgets, or on an item that does not
    // take touches) selects the item under it.
    beginSelection(touch, itemIndexAt(touch->getLocation()));
    return true;
}

void ListView::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    bool tapped = !isDragging();
    ScrollView::onTouchEnded(touch);
    endSelection(tapped);
}

void ListView::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    ScrollView::onTouchCancelled(touch);
    endSelection(false);
}

void ListView::interceptTouchEvent(kTouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<Widget> keep(this);
    bool tapped = !isDragging();
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (!isTouchEnabled() || !isEnabled())
        return;
    switch (type) {
    case kTouchEventType::kBegan:
        beginSelection(touch, itemIndexOf(sender));
        break;
    case kTouchEventType::kMoved:
        break;
    case kTouchEventType::kEnded:
        endSelection(tapped);
        break;
    case kTouchEventType::kCanceled:
        endSelection(false);
        break;
    }
}

} // namespace ui
} // namespace engine
