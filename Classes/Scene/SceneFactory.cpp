#include "Scene/SceneFactory.h"

#include "Scene/AlbumScene.h"
#include "Scene/MainScene.h"
#include "Scene/PrologueScene.h"
#include "Scene/SettingScene.h"
#include "Scene/StoryScene.h"
#include "Scene/TalkScene.h"
#include "Scene/TutorialMainScene.h"
#include "Scene/TutorialTalkScene.h"

#include <engine/Log.h>

#include <map>

namespace {

struct Registry {
    std::map<SceneVane::kSceneType, SceneFactory::Maker> makers;
    SceneFactory::StandIn standIn;
    SceneFactory::Maker bootTarget;
    SceneVane::kSceneType lastRequested = SceneVane::kLogo;
};

// Built on first use, so a maker can be plugged in even while other globals are still being
// constructed.
Registry& registry() {
    static Registry r;
    return r;
}

const std::pair<SceneVane::kSceneType, const char*> kNames[] = {
    {SceneVane::kLogo, "boot"},
    {SceneVane::kPrologue, "prologue"},
    {SceneVane::kTutorialRoom, "tutorial-room"},
    {SceneVane::kTutorialTalk, "tutorial-talk"},
    {SceneVane::kMain, "room"},
    {SceneVane::kTalk, "talk"},
    {SceneVane::kStory, "story"},
    {SceneVane::kAlbum, "album"},
    {SceneVane::kSetting, "settings"},
};

} // namespace

SceneFactory::Maker SceneFactory::builtInMaker(SceneVane::kSceneType type) {
    // The game's scenes, one line each (the boot scene is built by the delegate at launch).
    switch (type) {
    case SceneVane::kPrologue:
        return [] { return PrologueScene::createScene(); };
    case SceneVane::kTutorialRoom:
        return [] { return TutorialMainScene::createScene(); };
    case SceneVane::kTutorialTalk:
        return [] { return TutorialTalkScene::createScene(); };
    case SceneVane::kMain:
        return [] { return MainScene::createScene(); };
    case SceneVane::kTalk:
        return [] { return TalkScene::create(); };
    case SceneVane::kStory:
        return [] { return StoryScene::createScene(); };
    case SceneVane::kAlbum:
        return [] { return AlbumScene::create(); };
    case SceneVane::kSetting:
        return [] { return SettingScene::createScene(); };
    // kLogo and kNoTimer end here. The null becomes an empty Maker, which create and hasScene test
    // for.
    default:
        return nullptr;
    }
}

SceneVane* SceneFactory::create(SceneVane::kSceneType type) {
    Registry& r = registry();
    r.lastRequested = type;
    auto own = r.makers.find(type);
    // Copied out of the map, so a maker that changes its own entry through setMaker does not
    // destroy the function being run.
    Maker maker = own != r.makers.end() ? own->second : builtInMaker(type);
    if (maker)
        return maker();
    if (r.standIn) {
        engine::log("scene: there is no %s scene; the stand-in is shown in its place",
                    nameOf(type));
        return r.standIn(type);
    }
    engine::logError("scene: there is no %s scene (type %d)", nameOf(type), static_cast<int>(type));
    return nullptr;
}

void SceneFactory::setMaker(SceneVane::kSceneType type, Maker maker) {
    if (maker)
        registry().makers[type] = std::move(maker);
    else
        registry().makers.erase(type);
}

void SceneFactory::setBootTarget(Maker maker) {
    registry().bootTarget = std::move(maker);
}

SceneVane* SceneFactory::createBootScene(SceneVane::kSceneType chosen) {
    // Taken out before it is called, so a boot started from inside the maker does not find it
    // again. The explicit null is needed because a moved-from std::function has no guaranteed
    // state.
    Maker target = std::move(registry().bootTarget);
    registry().bootTarget = nullptr;
    if (target) {
        if (SceneVane* scene = target())
            return scene;
        engine::log("scene: the boot hands over to the %s scene, as the player's stage leads",
                    nameOf(chosen));
    }
    return create(chosen);
}

void SceneFactory::setStandIn(StandIn standIn) {
    registry().standIn = std::move(standIn);
}

bool SceneFactory::hasScene(SceneVane::kSceneType type) {
    return registry().makers.count(type) != 0 || builtInMaker(type) != nullptr;
}

SceneVane::kSceneType SceneFactory::lastRequested() {
    return registry().lastRequested;
}

const char* SceneFactory::nameOf(SceneVane::kSceneType type) {
    for (const auto& [t, name] : kNames)
        if (t == type)
            return name;
    return "";
}

// The match is exact, so "Room" is not "room". Without a match, out keeps its old value.
bool SceneFactory::typeOfName(const std::string& name, SceneVane::kSceneType& out) {
    for (const auto& [t, n] : kNames) {
        if (name == n) {
            out = t;
            return true;
        }
    }
    return false;
}
