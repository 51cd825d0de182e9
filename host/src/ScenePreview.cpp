/*
 * Decides which scene the boot hands over to when a particular target is to be opened. install
 * registers a callback with SceneFactory; when called, it runs build, which either creates a plain
 * scene or looks up a talk or story and prepares a scene for it. Each failure is logged and ends
 * in a null scene, which leaves the boot to carry on as usual. The callback records the outcome in
 * state and openedType, and isOnScreen later compares these with the scene being shown.
 */
#include "ScenePreview.h"

#include "SceneQuery.h"

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Data/TalkData.h"
#include "Data/TalkTvData.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkTvDAO.h"
#include "Scene/SceneFactory.h"
#include "Scene/StoryScene.h"
#include "Scene/TalkScene.h"

#include <engine/Log.h>

#include <algorithm>

namespace {

// Talk and TV targets share one scene type; buildScript tells them apart later by choosing the
// table. A kind without a case of its own gives the main scene.
SceneVane::kSceneType sceneTypeOf(OpenTarget::kKind kind) {
    switch (kind) {
    case OpenTarget::kTalk:
    case OpenTarget::kTv:
        return SceneVane::kTalk;
    case OpenTarget::kStory:
        return SceneVane::kStory;
    case OpenTarget::kAlbum:
        return SceneVane::kAlbum;
    case OpenTarget::kSettings:
        return SceneVane::kSetting;
    default:
        return SceneVane::kMain;
    }
}

} // namespace

// The callback holds a raw this, so the preview has to outlive any call to it. Until it runs,
// state keeps its earlier value and isOnScreen relies on that to report false.
void ScenePreview::install() {
    SceneFactory::setBootTarget([this]() -> SceneVane* {
        SceneVane* built = build();
        state = built ? kOpened : kFellBack;
        if (built)
            openedType = built->getSceneType();
        return built;
    });
}

bool ScenePreview::isOnScreen() const {
    SceneVane* current = SceneQuery::currentScene();
    if (!current || state == kWaiting)
        return false;
    // After a fallback there is no opened type to compare with, so any scene other than the logo
    // counts as arrival.
    if (state == kFellBack)
        return current->getSceneType() != SceneVane::kLogo;
    return current->getSceneType() == openedType;
}

SceneVane* ScenePreview::build() {
    const SceneVane::kSceneType type = sceneTypeOf(target.kind);
    // Tested before anything is built, so a missing scene type gets its own log line instead of a
    // bare null.
    if (!SceneFactory::hasScene(type)) {
        engine::logError("open: there is no %s scene, so %s cannot be opened; the boot "
                         "hands over as usual",
                         SceneFactory::nameOf(type), target.describe().c_str());
        return nullptr;
    }
    SceneVane* scene = target.playsScript() ? buildScript() : SceneFactory::create(type);
    if (scene)
        engine::log("open: %s", target.describe().c_str());
    return scene;
}

// Finds the talk row by id, makes sure it has lines, then settles the starting route. The rows are
// loaded only for these checks; the scene receives the entity, the route and the tv flag, not the
// rows.
SceneVane* ScenePreview::buildScript() {
    if (target.kind == OpenTarget::kStory)
        return buildStory();
    const bool tv = target.kind == OpenTarget::kTv;
    const char* table = tv ? "talkTv" : "talk";
    const std::vector<TalkEntity> talks = tv ? TalkTvDAO::getInstance()->getAllEntityDataList()
                                             : TalkDAO::getInstance()->getAllEntityDataList();
    // found points into talks, so that list must stay alive until setOpening has used the entity.
    const auto found = std::find_if(talks.begin(), talks.end(),
                                    [this](const TalkEntity& t) { return t.talkId == target.id; });
    if (found == talks.end()) {
        engine::logError("open: the %s table has no talkId %d, so %s cannot be opened; the boot "
                         "hands over as usual",
                         table, target.id, target.describe().c_str());
        return nullptr;
    }
    std::vector<TalkDetailDTO> rows;
    if (tv)
        TalkTvData::getInstance()->getTalkDetail(found->routeId, rows);
    else
        TalkData::getInstance()->getTalkDetail(found->routeId, rows);
    if (rows.empty()) {
        engine::logError("open: %s %d (route %s) has no lines in %s_detail; the boot hands over "
                         "as usual",
                         table, target.id, found->routeId.c_str(), table);
        return nullptr;
    }
    const std::string from = routeToStart(rows, found->routeId);
    // A talk that belongs to another character is still played; the mismatch is only logged.
    const int charaId = GameData::getInstance()->player.charaId;
    if (found->charaId != charaId)
        engine::log("open: %s %d is chara %d's; it plays with the player's chara %d", table,
                    target.id, found->charaId, charaId);
    // The cast gives null both when create returns null and when it returns some other scene
    // class, so one test covers both.
    auto* scene = dynamic_cast<TalkScene*>(SceneFactory::create(SceneVane::kTalk));
    if (!scene) {
        engine::logError("open: the talk scene could not be built; the boot hands over as usual");
        return nullptr;
    }
    scene->setOpening(*found, from, tv);
    return scene;
}

// Returns an empty string to mean "start at the first line". That is the result for no route, for
// the root route itself and, after a log line, for a route that none of the rows has. A wrong
// route therefore never stops the scene from opening.
std::string ScenePreview::routeToStart(const std::vector<TalkDetailDTO>& rows,
                                       const std::string& root) const {
    if (target.route.empty() || target.route == root)
        return "";
    for (const auto& row : rows)
        if (row.routeId == target.route)
            return target.route;
    engine::logError("open: %s has no line with the route id %s; it plays from its first line "
                     "(%s)",
                     target.describe().c_str(), target.route.c_str(), root.c_str());
    return "";
}

// Follows the same steps as the talk branch of buildScript: find by id, require lines, settle the
// route. Here the line lookup also needs the story's type, and the scene comes from StoryScene's
// own factory instead of SceneFactory.
SceneVane* ScenePreview::buildStory() {
    const std::vector<StoryEntity> stories = StoryDAO::getInstance()->getAllEntityDataList();
    const auto found = std::find_if(stories.begin(), stories.end(), [this](const StoryEntity& s) {
        return s.storyId == target.id;
    });
    if (found == stories.end()) {
        engine::logError("open: the story table has no storyId %d, so %s cannot be opened; the "
                         "boot hands over as usual",
                         target.id, target.describe().c_str());
        return nullptr;
    }
    std::vector<TalkDetailDTO> rows;
    StoryData::getInstance()->getTalkDetail(found->storyId, found->storyType, found->talkRouteId,
                                            TalkDetailDTO::kTalkScene::kStory, rows, true);
    if (rows.empty()) {
        engine::logError("open: story %d (route %s) has no lines in story_talkDetail; the boot "
                         "hands over as usual",
                         target.id, found->talkRouteId.c_str());
        return nullptr;
    }
    const std::string from = routeToStart(rows, found->talkRouteId);
    StoryScene* scene = StoryScene::createWithStory(*found, from);
    if (!scene)
        engine::logError("open: the story scene could not be built; the boot hands over as usual");
    return scene;
}
