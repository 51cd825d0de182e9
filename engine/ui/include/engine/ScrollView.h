#pragma once
// A scrolling panel: children live in an inner container, at least as large as the view,
// that a drag moves within bounds (no inertia: the content follows the finger and stops
// where it is released). A press becomes a drag once the finger has moved more than the
// drag threshold along the scroll direction; from then on the widget under the finger
// loses its highlight, so its touch ends as canceled. Drags reach the view from its own
// listener and, propagated, from the widgets inside it.
//
// Positions: the inner container's bottom-left corner in the view's space; it lies between
// (view - inner) and 0 on each axis. Vertically, the top is shown at y = view h - inner h.
#include <functional>

#include "engine/Layout.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
public:
    enum class kDirection { kNone, kVertical, kHorizontal, kBoth };
    enum class kEventType {
        kScrollToTop,
        kScrollToBottom,
        kScrollToLeft,
        kScrollToRight,
        kScrolling,
        kScrollingBegan,
        kScrollingEnded
    };
    using EventCallback = std::function<void(Ref* sender, kEventType type)>;
    static constexpr float kDefaultDragThreshold = 10;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(kDirection direction) { _direction = direction; }
    kDirection getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _inner; }
    /// The inner size asked for; the container is never smaller than the view. The top
    /// (and left) edge of the content stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// Moves the inner container, kept within bounds.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// 0 shows the top (left), 100 the bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    /// Where the content stands: 0 at the top (left), 100 at the bottom (right).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }
    void setDragThreshold(float points) { _dragThreshold = points; }
    float getDragThreshold() const { return _dragThreshold; }
    bool isDragging() const { return _dragging; }

    /// Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    void setContentSize(const Size& size) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(kTouchEventType type, Widget* sender, Touch* touch) override;

    ScrollView() = default;

protected:
    /// A child joined or is about to leave the inner container.
    virtual void onInnerChildAdded(Node* child) {}
    virtual void onInnerChildRemoved(Node* child) {}
    virtual void onInnerChildrenCleared() {}
    /// The view's size changed.
    virtual void onViewSizeChanged() {}
    /// A drag ended (released or cancelled).
    virtual void onDragEnded() {}
    /// The press, move and release of the one touch that scrolls. `sender` is the widget
    /// the touch is on (this view itself for its own touches). Release answers whether the
    /// press was a tap (never became a drag).
    void handlePress(Touch* touch);
    void handleMove(Touch* touch, Widget* sender);
    bool handleRelease(Touch* touch);
    void fireEvent(kEventType type);
    Vec2 clampInner(const Vec2& position) const;
    /// Moves the container by a finger movement (projected on the direction).
    void moveInnerBy(const Vec2& delta);

    Layout* _inner = nullptr; // a child of this view

private:
    void applyInnerSize();

    kDirection _direction = kDirection::kVertical;
    Size _requestedInnerSize;
    EventCallback _eventCallback;
    float _dragThreshold = kDefaultDragThreshold;
    int _trackedTouch = -1;
    bool _dragging = false;
    Vec2 _pressPoint;
    Vec2 _lastPoint;
};

} // namespace ui
} // namespace engine
