/*
 * Builds the tree of nodes and gives each its transform, life cycle, actions and timers. A parent
 * retains its children, and a child points back without owning. Entering and leaving pass down the
 * tree, and a node's running state decides whether new children enter at once and whether new
 * actions and timers start paused. Transforms and child order are worked out lazily: setters only
 * mark them dirty, and the next getter does the work. Actions, timers and listeners live in the
 * Director's managers, keyed by the node, so the destructor must clear them there.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Gives each added child a higher number than the one before, which settles the order between
// children of equal z.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
} // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    for (Node* child : _children) {
        // A child that someone else retains lives on, so it must not keep a pointer to this dead
        // parent.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // The managers know the node only by its address, so their entries must go with it. If there
    // is no Director, none is created just for this.
    if (Director::hasInstance()) {
        Director* d = Director::getInstance();
        d->getActionManager()->forgetTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    // Set before the insertion, because that may call the child's onEnter(), which can then
    // already see its tag.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!child || child == this)
        return;
    if (child->_parent) {
        ENGINE_ASSERT_LINE(); // a node has one parent
        return;
    }
    // The tree's own reference, given back when the child is removed or this node is destroyed.
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    child->_transformDirty = true;
    _children.push_back(child);
    _childrenDirty = true;
    // Under a running parent the child enters right away. Otherwise it waits for the parent's own
    // onEnter(). The child is fully linked by now, so its callbacks can use the tree.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The caller has already taken the child out of the list and still holds the reference. Without
// cleanup the child's actions and timers stay paused in the managers, so it can be added again and
// go on where it was.
void Node::childDetached(Node* child, bool cleanup) {
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // Cleared last, so the exit callbacks can still reach the parent.
    child->_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end())
        return;
    // Out of the list before its callbacks run, so a second removal from inside them finds nothing
    // and the child is released only once.
    _children.erase(it);
    childDetached(child, cleanup);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* n = getChildByTag(tag))
        removeChild(n, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* n = getChildByName(name))
        removeChild(n, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> children;
    // The callbacks may add or remove children. They then work on the emptied member list and not
    // on the one being walked here.
    children.swap(_children);
    for (Node* child : children) {
        childDetached(child, cleanup);
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::sortAllChildren() {
    if (!_childrenDirty)
        return;
    // Arrival numbers break ties, so children of equal z are drawn in the order they were added.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder)
            return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
    onChildrenOrderChanged();
}

// Returns the live list after sorting it. Code that adds or removes children while walking it
// needs a copy.
const std::vector<Node*>& Node::getChildren() {
    sortAllChildren();
    return _children;
}

// Of several children with the same name, the first in the list is returned. That is the order of
// addition until a sort puts the list in z order.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->_name == name)
            return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag)
            return c;
    return nullptr;
}

Node* Node::findInSubtree(const Node* node, const std::string& name) {
    // Order of addition, depth first.
    std::vector<Node*> kids = node->_children;
    std::sort(kids.begin(), kids.end(),
              [](const Node* a, const Node* b) { return a->_orderOfArrival < b->_orderOfArrival; });
    for (Node* c : kids) {
        if (c->_name == name)
            return c;
        if (Node* found = findInSubtree(c, name))
            return found;
    }
    return nullptr;
}

// A path starting with "//" searches the whole subtree for the rest as one name. Any other path
// goes down one direct child per part, with empty parts skipped, so "/a//b" finds the same node as
// "a/b". A path that names nothing, such as "", gives null and not this node.
Node* Node::findNode(const std::string& path) const {
    if (path.size() > 2 && path[0] == '/' && path[1] == '/')
        return findInSubtree(this, path.substr(2));
    const Node* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty())
            current = current->getChildByName(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

void Node::enumerateDescendants(const std::function<bool(Node*)>& visit) const {
    for (Node* c : _children) {
        if (visit(c))
            return;
        c->enumerateDescendants(visit);
    }
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent)
        n = n->_parent;
    // Null when the topmost node is not a scene, for example in a subtree that has not been added
    // yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---------------------------------------------------------------- transform

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformDirty = true;
}

void Node::setNormalizedPosition(const Vec2& p) {
    // Worked out once from the parent's present size. The position does not follow a later resize,
    // and without a parent it becomes (0, 0).
    Size s = _parent ? _parent->getContentSize() : Size::ZERO;
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    _transformDirty = true;
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    _transformDirty = true;
}

void Node::setScaleX(float sx) {
    _scaleX = sx;
    _transformDirty = true;
}

void Node::setScaleY(float sy) {
    _scaleY = sy;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

// Rebuilt only after a setter has marked it dirty, so code that changes a field used here must set
// _transformDirty too.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        float rad = _rotation * kDegToRad;
        float cs = std::cos(rad), sn = std::sin(rad);
        if (_rotation == 0) {
            cs = 1;
            sn = 0;
        }
        // Clockwise rotation with y up.
        AffineTransform t;
        // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0)
        // goes to (0, -1): right turns to down.
        t.a = cs * _scaleX;
        t.b = -sn * _scaleX;
        t.c = sn * _scaleY;
        t.d = cs * _scaleY;
        Vec2 anchor = _ignoreAnchor ? Vec2::ZERO : getAnchorPointInPoints();
        // Shifts the node so that its anchor lands on its position. Size 40x20 with a middle
        // anchor at position (100, 50), unscaled and unturned, gives an origin of (80, 40).
        t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

// Walks up to the root on each call, putting every parent's transform outside the result so far.
// Only the single steps are cached, so a moved parent needs no notice to its children.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates, with scale and rotation applied.
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---------------------------------------------------------------- look

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
}

// Multiplies down the parents in whole numbers, dropping the fraction at each level: 128 under a
// parent of 128 gives 16384 / 255 = 64. A parent at 255 changes nothing.
uint8_t Node::getDisplayedOpacity() const {
    unsigned o = _opacity;
    for (const Node* p = _parent; p; p = p->_parent)
        o = o * p->_opacity / 255;
    return static_cast<uint8_t>(o);
}

void Node::setColor(const Color3B& color) {
    _color = color;
}

void Node::setVisible(bool visible) {
    _visible = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible)
            return false;
    return true;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z)
        return;
    // The arrival number stays, so among siblings of the new z the node takes its place by when it
    // was added. The parent sorts when its children are next asked for.
    _localZOrder = z;
    if (_parent)
        _parent->_childrenDirty = true;
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    // Set before the children and the callback run, so a child added by them enters through
    // insertChild() at once.
    _running = true;
    resume();
    // Children may be added or removed by an onEnter: walk a retained copy.
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    // Skips children that were removed meanwhile and those that have already entered.
    for (auto& c : kids)
        if (c->_parent == this && !c->_running)
            c->onEnter();
    if (_onEnterCallback)
        _onEnterCallback();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this)
            c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    // The copy may hold a child that another child's callback has just removed, and that one must
    // not be called through this parent.
    for (auto& c : kids)
        if (c->_parent == this)
            c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Pausing keeps actions and timers for a later onEnter(); only cleanup() drops them.
    pause();
    // Cleared before the children leave, so a child added by one of their callbacks does not enter
    // a node that is on its way out.
    _running = false;
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this && c->_running)
            c->onExit();
    if (_onExitCallback)
        _onExitCallback();
}

// Drops the actions and timers of the whole subtree for good. Event listeners are not touched
// here; they are removed when the node is destroyed.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : _children)
        c->cleanup();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // An action given to a node that has not entered starts out paused, and resume() in onEnter()
    // sets it going. This makes it possible to run actions while a scene is still being built.
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // No target is passed: the manager finds the action by itself, even if another node runs it.
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- timers

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to this node. The destructor unschedules everything for
    // the node, so the callback does not outlive it.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !_running,
                                                            [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// The key together with the node names the timer, and unschedule() and isScheduled() need the same
// key again.
void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !_running, key);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->scheduleOnce(callback, this, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// Timers, actions and listeners stop together, for this node alone. Children are not paused; in
// onExit() each of them does it for itself.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

// The counterpart of pause(), also for this node alone. onEnter() calls it on each entry, so a
// pause made by hand before entering does not last.
void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

} // namespace engine
