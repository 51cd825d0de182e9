#pragma once
// The scene-graph node: a transform, a look (opacity, colour, visibility), children kept
// in z-order, actions and timers, and the enter / exit life cycle.
//
// Life cycle, as the director calls it: onEnter when the node joins the running scene
// (its timers, actions and event listeners resume), onEnterTransitionDidFinish when the
// scene's entering transition has ended, onExitTransitionDidStart when the scene starts
// to leave, onExit when it has left (everything pauses). A child added to a running node
// enters at once; a removed child exits.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes a child; with cleanup its actions and timers are stopped too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return _parent; }
    /// Children in drawing order (z-order, then order of addition).
    const std::vector<Node*>& getChildren();
    size_t getChildrenCount() const { return _children.size(); }
    void sortAllChildren();

    /// First direct child with this name, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    /// "//name" searches the whole subtree (depth first, in order of addition);
    /// "a/b" walks direct children by name; a plain name is a direct child.
    Node* findNode(const std::string& path) const;
    /// Every node in the subtree (this one excluded) whose name matches, depth first.
    void enumerateDescendants(const std::function<bool(Node*)>& visit) const;
    /// The scene this node belongs to (through its parents), or null.
    Scene* getScene() const;

    // --- identity ---
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

    // --- transform ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    /// Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// When set, the anchor does not move the node (position is the bottom-left corner).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    /// Local space to the parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- look ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    /// Own opacity times every ancestor's.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    /// Visible, and every ancestor visible too.
    bool isVisibleInTree() const;
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    void setOnEnterCallback(std::function<void()> f) { _onEnterCallback = std::move(f); }
    void setOnExitCallback(std::function<void()> f) { _onExitCallback = std::move(f); }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ---
    /// Calls the virtual update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
    void schedule(const Scheduler::Callback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses and resumes this node's timers, actions and event listeners.
    void pause();
    void resume();

    /// Prefer create(); public so that generic factories can build nodes.
    Node();

protected:
    virtual void onChildrenOrderChanged() {}
    void childDetached(Node* child, bool cleanup);
    mutable bool _transformDirty = true;

private:
    void insertChild(Node* child, int z);
    static Node* findInSubtree(const Node* node, const std::string& name);

    Node* _parent = nullptr;
    std::vector<Node*> _children; // retained
    bool _childrenDirty = false;
    std::string _name;
    int _tag = kInvalidTag;
    void* _userData = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchor = false;
    mutable AffineTransform _transform;

    uint8_t _opacity = 255;
    Color3B _color;
    bool _visible = true;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    // Atomic: the event dispatcher asks it from platform threads (ad callbacks).
    std::atomic<bool> _running{false};
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
};

} // namespace engine
