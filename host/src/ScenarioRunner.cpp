/*
 * Plays a parsed scenario against the running game and reports the first command that fails.
 * Control goes from run to runBlock to runOne, and back into runBlock for the bodies of repeat and
 * while-scene, so nested blocks recurse. Game time moves as commands step FrameDriver, with
 * touches fed to the director between steps. A false result travels straight up to run with its
 * text left in _failure, while _quit makes the blocks end early with true. The commands must come
 * from ScenarioScript, whose parser has already checked names, ranges and argument counts that are
 * used here unchecked.
 */
#include "ScenarioRunner.h"

#include "AppDelegate.h"
#include "BuiltInServer.h"
#include "Data/GameData.h"
#include "DesktopActivity.h"
#include "FrameDriver.h"
#include "Scene/SceneFactory.h"
#include "SceneQuery.h"
#include "StateDump.h"
#include "Utils/TimeUtil.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>
#include <engine/UserDefault.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

using engine::JsonValue;

// Rounding keeps a quotient that lands a hair under a whole number from losing a frame. With an
// interval of 1/30 s, 0.2 s gives 6 frames and 0.01 s gives 0.
long long framesFor(double seconds) {
    return std::llround(seconds / FrameDriver::kFrameInterval);
}

// Whatever is not one of the five operators tested falls through to >=, so op must already have
// passed the parser's operator check.
template <typename T> bool ordered(const T& a, const std::string& op, const T& b) {
    if (op == "==")
        return a == b;
    if (op == "!=")
        return a != b;
    if (op == "<")
        return a < b;
    if (op == "<=")
        return a <= b;
    if (op == ">")
        return a > b;
    return a >= b;
}

// A dump value against a literal: numbers and texts compare by every operator, true,
// false and null by == and != only; values of different kinds are only ever !=.
bool compare(const JsonValue& actual, const std::string& op, const ScenarioLiteral& expected) {
    double number = 0;
    switch (expected.type) {
    case ScenarioLiteral::kType::kNumber:
        if (engine::Json::getDouble(actual, number))
            return ordered(number, op, expected.number);
        break;
    case ScenarioLiteral::kType::kText:
        if (actual.is<std::string>())
            return ordered(actual.get<std::string>(), op, expected.text);
        break;
    case ScenarioLiteral::kType::kBool:
        if (actual.is<bool>() && (op == "==" || op == "!="))
            return ordered(actual.get<bool>(), op, expected.flag);
        break;
    case ScenarioLiteral::kType::kNull:
        // Two flags are compared: a null value with == gives true == true and holds, with != it
        // gives true == false and fails; a number with != gives false == false and holds.
        if (op == "==" || op == "!=")
            return (actual.is<picojson::null>() == (op == "=="));
        break;
    case ScenarioLiteral::kType::kNow:
        break;
    }
    // Reached when the kinds differ or the operator does not suit the kind: the text "abc" against
    // 5 passes != and fails both == and <.
    return op == "!=";
}

std::string columnText(const ScenarioLiteral& v) {
    char buf[64];
    switch (v.type) {
    case ScenarioLiteral::kType::kText:
        return v.text;
    case ScenarioLiteral::kType::kBool:
        return v.flag ? "1" : "0";
    case ScenarioLiteral::kType::kNow:
        return std::to_string(BVUtils::TimeUtil::getNow() + std::llround(v.number));
    case ScenarioLiteral::kType::kNumber:
        // Below 9e15 a double still holds whole numbers exactly, so 5 is written as "5" with no
        // fraction. Other numbers get 17 significant digits, enough to read back the same double:
        // 0.1 becomes 0.10000000000000001.
        if (v.number == std::floor(v.number) && std::fabs(v.number) < 9e15)
            return std::to_string(std::llround(v.number));
        std::snprintf(buf, sizeof buf, "%.17g", v.number);
        return buf;
    case ScenarioLiteral::kType::kNull:
        break;
    }
    return std::string();
}

// A text shown on screen read as a number ("1,234" reads 1234) against a number; a text
// that is no number fails every operator.
bool numberCompare(const std::string& text, const ScenarioCommand& c) {
    std::string digits;
    for (char ch : text)
        if (ch != ',')
            digits += ch;
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    // Without the empty test an empty label would read as 0. An unread tail, as in "12 pts", also
    // refuses the text.
    if (digits.empty() || *end != '\0')
        return false;
    return ordered(v, c.op, c.value.number);
}

// A key of the key-value store, typed by the literal: whole numbers as integers, other
// numbers as doubles, texts, flags; now+N as the integer it stands for.
void setUserDefault(const std::string& key, const ScenarioLiteral& v) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    switch (v.type) {
    case ScenarioLiteral::kType::kText:
        store->setStringForKey(key, v.text);
        break;
    case ScenarioLiteral::kType::kBool:
        store->setBoolForKey(key, v.flag);
        break;
    case ScenarioLiteral::kType::kNow:
        store->setInt64ForKey(key, BVUtils::TimeUtil::getNow() + std::llround(v.number));
        break;
    case ScenarioLiteral::kType::kNumber:
        // The range test comes before the cast, which is undefined for values outside int.
        // 2147483647 goes in as a 32-bit integer, 2147483648 as a 64-bit one, and 2.5 as a double.
        if (v.number == std::floor(v.number) && std::fabs(v.number) < 2147483648.0)
            store->setIntegerForKey(key, static_cast<int>(v.number));
        else if (v.number == std::floor(v.number) && std::fabs(v.number) < 9e15)
            store->setInt64ForKey(key, std::llround(v.number));
        else
            store->setDoubleForKey(key, v.number);
        break;
    case ScenarioLiteral::kType::kNull:
        break;
    }
}

} // namespace

// failure is overwritten on success too, with an empty text, and _quit is cleared so that a quit
// in an earlier script does not stop this one. _nextTouch is left alone, so touch ids go on
// counting.
bool ScenarioRunner::run(const ScenarioScript& script, std::string& failure) {
    _file = script.name();
    _failure.clear();
    _quit = false;
    engine::log("scenario: playing %s", _file.c_str());
    const bool ok = runBlock(script.commands());
    failure = _failure;
    engine::log("scenario: %s %s", _file.c_str(), ok ? "passed" : "failed");
    return ok;
}

bool ScenarioRunner::runBlock(const std::vector<ScenarioCommand>& block) {
    for (const ScenarioCommand& c : block) {
        // Tested before each command so that a quit inside a nested block also stops the blocks
        // around it: the inner one returns true, and the outer one sees the flag here.
        if (_quit)
            return true;
        if (!runOne(c))
            return false;
    }
    return true;
}

// The result is always false, so callers can record the reason and leave in one statement. Where
// they write c.optional || fail(...), an optional command passes with no text recorded.
bool ScenarioRunner::fail(const ScenarioCommand& c, const std::string& why) {
    _failure = _file + ":" + std::to_string(c.line) + ": " + c.text + ": " + why;
    return false;
}

// The point is in design points and the director is given window ones. The frame between down and
// up gives the game one frame with the touch held, and the last one a frame after the release.
void ScenarioRunner::tap(const engine::Vec2& at) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 px = director->getOpenGLView()->designToWindow(at);
    const int id = _nextTouch++;
    director->handleTouchBegan(id, px.x, px.y);
    FrameDriver::step(1);
    director->handleTouchEnded(id, px.x, px.y);
    FrameDriver::step(1);
}

void ScenarioRunner::swipe(const engine::Vec2& from, const engine::Vec2& to, float seconds) {
    engine::Director* director = engine::Director::getInstance();
    const engine::GLView* view = director->getOpenGLView();
    const int id = _nextTouch++;
    // At least one step, so that a swipe of 0 s still moves once and the division by n below never
    // divides by zero.
    const long long n = std::max(1LL, framesFor(seconds));
    engine::Vec2 px = view->designToWindow(from);
    director->handleTouchBegan(id, px.x, px.y);
    for (long long i = 1; i <= n; ++i) {
        FrameDriver::step(1);
        // The cast keeps whole-number division from cutting the fraction to 0. With n = 6, i = 3
        // gives the halfway point and i = 6 the end, where the touch is then released.
        px = view->designToWindow(from + (to - from) * (static_cast<float>(i) / n));
        director->handleTouchMoved(id, px.x, px.y);
    }
    director->handleTouchEnded(id, px.x, px.y);
    FrameDriver::step(1);
}

bool ScenarioRunner::runOne(const ScenarioCommand& c) {
    using K = ScenarioCommand::kKind;
    std::string error;
    switch (c.kind) {
    case K::kWait:
        FrameDriver::step(framesFor(c.seconds));
        return true;
    case K::kFrames:
        FrameDriver::step(c.count);
        return true;
    case K::kClock:
        engine::Clock::getInstance()->jump(c.seconds);
        return true;
    case K::kTap:
        tap(engine::Vec2(c.numbers[0], c.numbers[1]));
        return true;
    case K::kSwipe:
        swipe(engine::Vec2(c.numbers[0], c.numbers[1]), engine::Vec2(c.numbers[2], c.numbers[3]),
              static_cast<float>(c.seconds));
        return true;
    case K::kTapNode: {
        engine::Vec2 at;
        if (!SceneQuery::findTouchPoint(SceneQuery::searchedScene(), c.name, at))
            return c.optional ||
                   fail(c, "no visible node \"" + c.name + "\" takes touches in the " +
                               SceneQuery::currentSceneName() + " scene");
        tap(at);
        return true;
    }
    case K::kSwipeNode: {
        engine::Node* node = SceneQuery::findVisibleNode(SceneQuery::searchedScene(), c.name);
        if (!node)
            return c.optional || fail(c, "no visible node \"" + c.name + "\" in the " +
                                             SceneQuery::currentSceneName() + " scene");
        const engine::Vec2 from = SceneQuery::centreOf(node);
        swipe(from, from + engine::Vec2(c.numbers[0], c.numbers[1]), static_cast<float>(c.seconds));
        return true;
    }
    case K::kSwipeItem: {
        engine::Vec2 at;
        if (!SceneQuery::findRoomItem(SceneQuery::searchedScene(), at))
            return c.optional || fail(c, "no room item takes touches in the " +
                                             SceneQuery::currentSceneName() + " scene");
        swipe(at, at + engine::Vec2(0, kItemSwipeDistance), kItemSwipeSeconds);
        return true;
    }
    case K::kType:
        if (!_context.activity)
            return fail(c, "there is no desktop activity with a text field");
        if (!_context.activity->isTextFieldVisible())
            return fail(c, "the native text field is not shown");
        _context.activity->setTextFieldString(c.value.text);
        FrameDriver::step(1);
        return true;
    case K::kRepeat:
        for (long long i = 0; i < c.count && !_quit; ++i)
            if (!runBlock(c.body))
                return false;
        return true;
    case K::kWhileScene: {
        long long turns = 0;
        while (!_quit && SceneQuery::currentSceneName() == c.scene) {
            // A body that steps no frames might never leave the scene, so the turns are bounded.
            // With a limit of 3, three turns are played and the fourth arrival here fails.
            if (++turns > kMaxWhileTurns)
                return fail(c, "still in the " + c.scene + " scene after " +
                                   std::to_string(kMaxWhileTurns) + " turns");
            if (!runBlock(c.body))
                return false;
        }
        return true;
    }
    case K::kMoveScene: {
        SceneVane::kSceneType type;
        SceneFactory::typeOfName(c.scene, type);
        if (!GameData::getInstance()->getReady() || SceneQuery::currentSceneName() == "boot")
            return fail(c, "the game is still booting");
        SceneVane* scene = SceneFactory::create(type);
        if (!scene)
            return fail(c, "there is no " + c.scene + " scene");
        // The command returns once the change is asked for and steps no frame for the fade, so a
        // script has to let time pass, for example with expect-scene and WITHIN, before it relies
        // on the new scene.
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
        return true;
    }
    case K::kBackground:
    case K::kForeground:
        if (!_context.delegate)
            return fail(c, "there is no application delegate to call");
        if (c.kind == K::kBackground)
            _context.delegate->applicationDidEnterBackground();
        else
            _context.delegate->applicationWillEnterForeground();
        return true;
    case K::kServerDown:
    case K::kServerUp:
    case K::kServerCorrupt:
    case K::kServerVersion:
    case K::kServerBase:
        if (!_context.server)
            return fail(c, "this run has no built-in server (--server names another one)");
        if (c.kind == K::kServerCorrupt) {
            // The order is tied to the parser, which stores 0 for zip, 1 for document and 2 for
            // rows in c.count; that number indexes this table with no range check.
            static const BuiltInServer::kCorruption kHow[] = {
                BuiltInServer::kCorruption::kNotZip, BuiltInServer::kCorruption::kBadDocument,
                BuiltInServer::kCorruption::kRefusedRows};
            if (!_context.server->corruptNext(ScenarioScript::kindOfName(c.name), kHow[c.count],
                                              error))
                return fail(c, error);
            return true;
        }
        if (c.kind == K::kServerBase) {
            if (!_context.server->setBaseColumn(c.name, columnText(c.value), error))
                return fail(c, error);
            return true;
        }
        if (c.kind == K::kServerVersion) {
            if (!_context.server->setVersion(ScenarioScript::kindOfName(c.name), c.count, error))
                return fail(c, error);
            return true;
        }
        if (!_context.server->setDown(c.kind == K::kServerDown, error))
            return fail(c, error);
        return true;
    case K::kScreenshot: {
        engine::OffscreenRenderer offscreen(_context.width, _context.height);
        offscreen.renderFrame(engine::Director::getInstance());
        if (!offscreen.saveToFile(c.name))
            return fail(c, "cannot save " + c.name);
        return true;
    }
    case K::kDump: {
        StateDump::Sources sources{_context.messages, _context.activity, _context.server};
        const std::string text = engine::Json::serialize(StateDump::build(sources), true);
        if (!engine::FileUtils::writeFileAtomically(c.name, text + "\n"))
            return fail(c, "cannot write " + c.name);
        return true;
    }
    case K::kExpectScene: {
        // The scene is tested before each step, so with 0 s allowed a single test decides. 2 s at
        // 1/30 s a frame allows 60 steps and 61 tests, the last one after the last step.
        long long left = framesFor(c.seconds);
        while (SceneQuery::currentSceneName() != c.scene) {
            if (left-- <= 0) {
                const std::string now = SceneQuery::currentSceneName();
                return fail(c, "the scene is " + (now.empty() ? std::string("none") : now) +
                                   (c.seconds > 0 ? " after the time allowed" : ""));
            }
            FrameDriver::step(1);
        }
        return true;
    }
    case K::kExpectNode: {
        // expect-node waits for the node to show, expect-no-node for it to go.
        const bool wanted = !c.optional;
        long long left = framesFor(c.seconds);
        // The scene is looked up anew on each turn, since a step may have replaced it and the node
        // with it.
        while ((SceneQuery::findVisibleNode(SceneQuery::searchedScene(), c.name) != nullptr) !=
               wanted) {
            if (left-- <= 0)
                return fail(c, std::string(wanted ? "no visible node " : "a visible node ") + "\"" +
                                   c.name + "\" in the " + SceneQuery::currentSceneName() +
                                   " scene" + (c.seconds > 0 ? " after the time allowed" : ""));
            FrameDriver::step(1);
        }
        return true;
    }
    case K::kExpectText: {
        engine::Node* node = SceneQuery::findVisibleNode(SceneQuery::searchedScene(), c.name);
        std::string text;
        if (!node)
            return fail(c, "no visible node \"" + c.name + "\" in the " +
                               SceneQuery::currentSceneName() + " scene");
        if (!SceneQuery::textOf(node, text))
            return fail(c, "the node \"" + c.name + "\" shows no text");
        // The literal's kind picks the reading: a label showing 10 is less than the text "9",
        // because texts compare character by character, but not less than the number 9.
        const bool held = c.value.type == ScenarioLiteral::kType::kNumber
                              ? numberCompare(text, c)
                              : compare(JsonValue(text), c.op, c.value);
        if (!held)
            return fail(c, "actual " + engine::Json::serialize(JsonValue(text)));
        return true;
    }
    case K::kExpect: {
        StateDump::Sources sources{_context.messages, _context.activity, _context.server};
        sources.withSaved = c.name.rfind("saved", 0) == 0;
        const JsonValue dump = StateDump::build(sources);
        JsonValue actual;
        if (!StateDump::lookup(dump, c.name, actual))
            return fail(c, "the dump has no " + c.name);
        if (!compare(actual, c.op, c.value))
            return fail(c, "actual " + engine::Json::serialize(actual));
        return true;
    }
    case K::kSet:
        // What follows the prefix is the key, dots included: userDefault.a.b sets the key a.b.
        // Other paths go to setColumn with their table name still in front.
        if (c.name.rfind("userDefault.", 0) == 0) {
            setUserDefault(c.name.substr(std::string("userDefault.").size()), c.value);
            return true;
        }
        if (!StateDump::setColumn(c.name, columnText(c.value), error))
            return fail(c, error);
        return true;
    case K::kQuit:
        _quit = true;
        return true;
    case K::kKill:
        // What has passed so far passed; the process then goes the way a killed one does,
        // with no background save and no destructors.
        std::cout << "moravi: killed at line " << c.line << "\n" << std::flush;
        // std::_Exit need not flush streams, so both are flushed by hand first. The status is 0
        // because reaching this command means that no expectation played before it failed.
        std::cerr << std::flush;
        std::_Exit(0);
    }
    return true;
}
