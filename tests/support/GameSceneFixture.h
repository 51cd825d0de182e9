#pragma once
// What every test of the game's scenes and pieces stands on: a headless director with the
// asset package's search paths, a recording audio backend and the app version the game
// state reads when it is made; and stand-in scenes for the moves out of the scene under
// test, each recording that it was built.
#include "AssetPaths.h"
#include "GameStateFixture.h"
#include "HeadlessFixture.h"

#include "Scene/SceneFactory.h"
#include "Scene/SceneVane.h"

#include <engine/AudioEngine.h>
#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/RecordingAudioBackend.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace testing_support {

class GameSceneFixture : public HeadlessFixture {
protected:
    static constexpr const char* kAppVersion = "1.2.0";

    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
        engine::AudioEngine::getInstance()->setBackend(audio);
        // The game state reads the app version when it is made.
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value(kAppVersion); });
    }

    std::shared_ptr<engine::RecordingAudioBackend> audio =
        std::make_shared<engine::RecordingAudioBackend>();
};

/// A scene that does nothing: what the scene under test hands over to.
class StubScene final : public SceneVane {
public:
    static StubScene* create(kSceneType type) {
        auto* s = new (std::nothrow) StubScene(type);
        if (s && s->init()) {
            s->autorelease();
            return s;
        }
        delete s;
        return nullptr;
    }
    void onMoveScene(long) override {}
    void rankingInfoCB(int, const std::string&) override {}

private:
    explicit StubScene(kSceneType type) : SceneVane(type) {}
};

/// The factory builds each of these scene types as a stand-in and adds its type to `built`
/// (which must outlive the makers: a fixture's member).
inline void stubScenes(const std::vector<SceneVane::kSceneType>& types,
                       std::vector<SceneVane::kSceneType>& built) {
    for (SceneVane::kSceneType type : types)
        SceneFactory::setMaker(type, [&built, type]() -> SceneVane* {
            built.push_back(type);
            return StubScene::create(type);
        });
}

} // namespace testing_support
