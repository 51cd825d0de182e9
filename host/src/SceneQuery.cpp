/*
 * Answers questions about the running scene graph: which game scene is showing, where a named node
 * can be touched, what text a node holds and which popups are open. Names and paths are first
 * turned into a NamePattern, then walk visits the tree and matches tests each node against the
 * pattern. The searches return the first hit in drawing order and leave the out parameter
 * untouched when they find nothing. No state is kept between calls, so each answer reflects the
 * tree at that moment.
 */
#include "SceneQuery.h"

#include "Brisvane/HouseWall.h"
#include "Element/Album/AlbumPopupBase.h"
#include "Element/Common/Popup.h"
#include "Element/Tutorial/PopupTutorial.h"
#include "Scene/SceneFactory.h"
#include "Scene/SceneVane.h"

#include <engine/Button.h>
#include <engine/Director.h>
#include <engine/Label.h>
#include <engine/Node.h>
#include <engine/Scene.h>
#include <engine/Text.h>
#include <engine/Widget.h>

#include <functional>

namespace {

using engine::Node;

// Empty parts are kept: "a/b" gives "a" and "b", while "a/" gives "a" and "". The result has at
// least one part, even for an empty string.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = s.find('/', start);
        parts.push_back(
            s.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// Node and its parents carry the names of the segments, last segment first; anchored
// paths also start right below root.
bool matches(const Node* node, const std::vector<std::string>& segments, bool anchored,
             const Node* root) {
    // For "a/b", the node must be named b and its parent a. n then stands on a's parent, which has
    // to be root if the path is anchored. Reaching root while segments remain is a mismatch, so
    // root's own name is never part of a path.
    const Node* n = node;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!n || n == root || n->getName() != *it)
            return false;
        n = n->getParent();
    }
    return !anchored || n == root;
}

// Depth first, in drawing order; stops when visit returns true.
bool walk(Node* node, const std::function<bool(Node*)>& visit) {
    for (Node* child : node->getChildren()) {
        if (visit(child) || walk(child, visit))
            return true;
    }
    return false;
}

// The widget through which a node takes touches: itself or its nearest widget ancestor
// with touches on, when that one can take them now.
engine::ui::Widget* touchTaker(Node* node) {
    for (Node* n = node; n; n = n->getParent()) {
        auto* w = dynamic_cast<engine::ui::Widget*>(n);
        // The search ends at the first widget with touches on, even if it can't take them now; an
        // ancestor further up is not tried in its place.
        if (w && w->isTouchEnabled())
            return w->canTakeTouches() ? w : nullptr;
    }
    return nullptr;
}

// A name or path split for matches: "//a/b" anywhere, "a/b" right below root, "a" anywhere.
struct NamePattern {
    std::vector<std::string> segments;
    bool anchored = false;
};

NamePattern patternOf(const std::string& name) {
    NamePattern p;
    std::string path = name;
    // rfind with position 0 can only match at the start, so this is a prefix test. "//a/b" becomes
    // a, b unanchored; "a/b" is anchored; a lone "a" has no slash and so stays unanchored.
    if (path.rfind("//", 0) == 0)
        path = path.substr(2);
    else
        p.anchored = path.find('/') != std::string::npos;
    p.segments = split(path);
    return p;
}

} // namespace

namespace SceneQuery {

engine::Scene* searchedScene() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // During a fade the running scene is the transition itself, so the search goes to the scene
    // being left, or to the incoming one if there is none.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(running))
        return fade->getOutScene() ? fade->getOutScene() : fade->getInScene();
    return running;
}

// The game scene may be the engine scene itself or one of its direct children; deeper nodes are
// not looked at. Null means nothing is running or no such scene was found.
SceneVane* currentScene() {
    engine::Scene* scene = searchedScene();
    if (!scene)
        return nullptr;
    if (auto* game = dynamic_cast<SceneVane*>(scene))
        return game;
    for (Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<SceneVane*>(child))
            return game;
    return nullptr;
}

std::string currentSceneName() {
    SceneVane* scene = currentScene();
    return scene ? SceneFactory::nameOf(scene->getSceneType()) : std::string();
}

// The centre is taken in the node's own coordinates and then converted, so a node of 100 by 40
// starts from (50, 20) whatever its position, scale or parents.
engine::Vec2 centreOf(const Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

bool findTouchPoint(Node* root, const std::string& name, engine::Vec2& out) {
    if (!root || name.empty())
        return false;
    const NamePattern p = patternOf(name);
    return walk(root, [&](Node* node) {
        // A node with the right name that is hidden or can't be touched does not end the search; a
        // later node of the same name may still qualify. The point is the centre of the named
        // node, even when an ancestor is the one taking the touch.
        if (!matches(node, p.segments, p.anchored, root) || !node->isVisibleInTree() ||
            !touchTaker(node))
            return false;
        out = centreOf(node);
        return true;
    });
}

Node* findVisibleNode(Node* root, const std::string& name) {
    if (!root || name.empty())
        return nullptr;
    const NamePattern p = patternOf(name);
    Node* found = nullptr;
    walk(root, [&](Node* node) {
        if (!matches(node, p.segments, p.anchored, root) || !node->isVisibleInTree())
            return false;
        found = node;
        return true;
    });
    return found;
}

// Returns false and leaves out alone for a node that is none of the three text-bearing types. An
// empty text still returns true, so callers can tell "no text" from "empty text".
bool textOf(const Node* node, std::string& out) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        out = label->getString();
        return true;
    }
    if (auto* text = dynamic_cast<const engine::ui::Text*>(node)) {
        out = text->getString();
        return true;
    }
    if (auto* button = dynamic_cast<const engine::ui::Button*>(node)) {
        out = button->getTitleText();
        return true;
    }
    return false;
}

// Needs at least one digit and nothing but digits after the prefix: "garbage_12" passes,
// "garbage_" and "garbage_1a" do not.
bool isRoomItemName(const std::string& name) {
    static const std::string prefix = "garbage_";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

bool findRoomItem(Node* root, engine::Vec2& out) {
    if (!root)
        return false;
    return walk(root, [&](Node* node) {
        if (!isRoomItemName(node->getName()) || !node->isVisibleInTree())
            return false;
        // The touch may be taken by the item itself or by a widget below it, so the item is tried
        // first and then its descendants. Ancestors are not considered here, unlike in touchTaker.
        // An item without such an area is passed over and the search goes on.
        Node* area = nullptr;
        auto takes = [](Node* n) {
            auto* w = dynamic_cast<engine::ui::Widget*>(n);
            return w && w->isTouchEnabled() && w->canTakeTouches();
        };
        if (takes(node))
            area = node;
        else
            walk(node, [&](Node* n) {
                if (!takes(n))
                    return false;
                area = n;
                return true;
            });
        if (!area)
            return false;
        out = centreOf(area);
        return true;
    });
}

std::vector<std::string> popupNames(Node* root) {
    std::vector<std::string> names;
    if (!root)
        return names;
    // A popup is known by its name, else by its layout file's base name.
    auto nameOf = [](const std::string& given, std::string file) {
        if (!given.empty())
            return given;
        // Without a slash, find_last_of gives npos and adding 1 wraps to 0, which keeps the whole
        // string. "ui/Shop.csb" becomes "Shop".
        file = file.substr(file.find_last_of('/') + 1);
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".csb") == 0)
            file.resize(file.size() - 4);
        return file;
    };
    // A hidden child is skipped with its whole subtree, and a recognised popup is listed without
    // looking inside it, so popups nested in another are not reported. The lambda is held in a
    // std::function so that it can call itself.
    std::function<void(Node*)> visit = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (!child->isVisible())
                continue;
            // Tested ahead of Popup so that a tutorial popup is listed by its node name alone,
            // without the layout file fallback.
            if (dynamic_cast<PopupTutorial*>(child)) {
                names.push_back(child->getName());
                continue;
            }
            if (auto* popup = dynamic_cast<Popup*>(child)) {
                names.push_back(nameOf(popup->getName(), popup->getCsbFile()));
                continue;
            }
            // the album's detail pages and the cross-promotion wall count as popups too
            if (auto* page = dynamic_cast<AlbumPopupBase*>(child)) {
                names.push_back(nameOf(page->getName(), page->getLayoutFile()));
                continue;
            }
            if (auto* wall = dynamic_cast<Brisvane::HouseWall*>(child)) {
                names.push_back(wall->getName());
                continue;
            }
            visit(child);
        }
    };
    visit(root);
    return names;
}

} // namespace SceneQuery
