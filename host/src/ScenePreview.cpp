#include "ScenePreview.h"

#include "SceneQuery.h"

#include "Scene/SceneFactory.h"

#include <engine/Log.h>

namespace {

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
    if (state == kFellBack)
        return current->getSceneType() != SceneVane::kLogo;
    return current->getSceneType() == openedType;
}

SceneVane* ScenePreview::build() {
    const SceneVane::kSceneType type = sceneTypeOf(target.kind);
    if (!SceneFactory::hasScene(type)) {
        engine::logError("open: the %s scene is not built yet, so %s cannot be opened; the boot "
                         "hands over as usual",
                         SceneFactory::nameOf(type), target.describe().c_str());
        return nullptr;
    }
    SceneVane* scene = target.playsScript() ? buildScript() : SceneFactory::create(type);
    if (scene)
        engine::log("open: %s", target.describe().c_str());
    return scene;
}

SceneVane* ScenePreview::buildScript() {
    engine::logError("open: %s cannot be opened by this build; the boot hands over as usual",
                     target.describe().c_str());
    return nullptr;
}
