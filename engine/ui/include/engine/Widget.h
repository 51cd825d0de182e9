#pragma once
// The base of every UI widget: a node that can take touches.
//
// While touch is enabled the widget owns a one-by-one touch listener with scene-graph
// priority, so the front-most widget under a finger gets it first and, swallowing by
// default, keeps it from the widgets behind. A touch counts when it begins inside the
// widget's content rectangle (through all node transforms) and inside every clipping
// ancestor, while the widget and its widget ancestors are enabled and it and all its
// ancestors are visible. Phases reach the touch callback as began, moved, ended (released
// inside) or canceled (released outside, or taken over by a scrolling parent); the click
// callback fires on ended only. Widgets inside scroll containers pass their touches on to
// them (propagation), so a drag that starts on a button still scrolls the list.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

namespace ui {

class Widget : public Node {
public:
    enum class kTouchEventType { kBegan, kMoved, kEnded, kCanceled };
    using TouchEventType = kTouchEventType;
    enum class kTextureResType { kLocal, kPlist };
    using TextureResType = kTextureResType;
    using TouchCallback = std::function<void(Ref* sender, kTouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- touch ---
    /// Registers (or drops) the widget's touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    /// A disabled widget takes no touches (nor do widgets below a disabled one).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    /// The bright state selects the normal look (true) or the disabled look (false).
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    /// True while a touch that began on the widget is down inside it.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    /// A swallowing widget keeps its touches from the listeners behind it (default true).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    /// Whether touch phases are passed on to the widget ancestors (default true).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    /// Replaces the touch callback (one per widget).
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    /// Replaces the click callback, called when a touch ends inside the widget.
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    /// Design-space positions of the current or last touch on this widget, or on a widget
    /// inside it whose touches propagate to it.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    /// True when the world point lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when every clipping ancestor contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    /// Whether this widget clips its children (panels and scroll containers can).
    virtual bool isClippingEnabled() const { return false; }
    /// Visible, enabled and touchable as the touch rules above require.
    bool canTakeTouches() const;

    /// The nearest ancestor that is a widget (plain nodes in between are skipped).
    Widget* getWidgetParent() const;

    /// Touch handlers of the listener; public for containers and tests.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    /// A descendant's touch phase, handed up when it propagates; containers scroll on it.
    virtual void interceptTouchEvent(kTouchEventType type, Widget* sender, Touch* touch);

    Widget();

protected:
    /// Called when the look changes: normal, pressed (highlighted) or disabled (not bright).
    virtual void onLookChanged() {}
    void propagateTouchEvent(kTouchEventType type, Touch* touch);
    /// Notes the touch's position for the phase in the began / move / end positions.
    void recordTouchPosition(kTouchEventType type, const Touch* touch);
    void fireTouchEvent(kTouchEventType type);

private:
    EventListenerTouchOneByOne* _listener = nullptr; // retained while touch is enabled
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

} // namespace ui
} // namespace engine
