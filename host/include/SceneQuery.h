#pragma once
// What a scenario looks for in the running scene: the game scene and its name, the point
// to touch a node by name, the room items still to be thrown, the popups that are open.
//
// Room items are the nodes the room names "garbage_N"; one takes touches through a widget
// of its own (its "collision" area) while that widget takes touches, which it stops doing
// once the item has been swiped away.
#include <string>
#include <vector>

#include <engine/Types.h>

namespace engine {
class Node;
class Scene;
} // namespace engine
class SceneVane;

namespace SceneQuery {

/// The scenes searched: the running scene, or the scene a transition is leaving.
engine::Scene* searchedScene();
/// The game scene running now: the running scene itself or (the boot) its first game
/// scene child; during a transition, the scene being left until it has finished. Null when
/// there is none.
SceneVane* currentScene();
/// SceneFactory's name of the current scene's type; "" when there is none.
std::string currentSceneName();

/// The centre, in design points, of the first visible node named `name` (a plain name
/// anywhere, "a/b" below the scene, "//a/b" anywhere) that takes touches itself or through
/// a touch-enabled widget ancestor. False when there is none.
bool findTouchPoint(engine::Node* root, const std::string& name, engine::Vec2& out);
/// The first visible node named `name` (as findTouchPoint names it), touchable or not;
/// null when there is none.
engine::Node* findVisibleNode(engine::Node* root, const std::string& name);
/// The centre of a node in design points.
engine::Vec2 centreOf(const engine::Node* node);
/// The text a node shows: a label's or text widget's string, a button's title. False for
/// a node that shows no text.
bool textOf(const engine::Node* node, std::string& out);
/// True for a node name the room gives its items.
bool isRoomItemName(const std::string& name);
/// The centre of the touch area of the first room item that still takes touches.
bool findRoomItem(engine::Node* root, engine::Vec2& out);
/// The popups open under root in drawing order (front-most last): their node names, or
/// their layout's name when they have none.
std::vector<std::string> popupNames(engine::Node* root);

} // namespace SceneQuery
