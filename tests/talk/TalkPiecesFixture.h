#pragma once
// The talk pieces in a running scene: the asset package's search paths, a recording audio
// backend, sound switched on, and helpers to find and tap the pieces' widgets.
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "GameStateFixture.h"

#include "GameSceneFixture.h"

#include <engine/AudioEngine.h>
#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/Node.h>
#include <engine/RecordingAudioBackend.h>
#include <engine/Timeline.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace talk_test {

using Call = engine::RecordingAudioBackend::kCall;

class TalkPiecesFixture : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz = tz != nullptr;
        savedTz = tz ? tz : "";
        GameSceneFixture::SetUp();
        game = GameData::getInstance();
        game->playerSetting.bgm = true;
        game->playerSetting.se = true;
    }

    void TearDown() override {
        // Tests change the time zone; the next test in this process starts without it.
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        GameSceneFixture::TearDown();
    }

    /// Imports the fixture master (with its event, "春のイベント" ending on 2030/04/30)
    /// into this test's database and loads the game state over it.
    void loadMaster() {
        game_fixture::Tuning tuning;
        game_fixture::loadGame(tuning, 5);
        // The event table object keeps its rows for the process: read this test's.
        EventInfoDAO::getInstance()->getAllEntityDataList(true);
    }

    /// Times an effect was played.
    int played(const std::string& name) const {
        int n = 0;
        for (const auto& c : audio->calls(Call::kPlayEffect))
            n += c.path == name;
        return n;
    }

    /// The centre of a node in design points.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    static engine::Vec2 centreOf(engine::Node* root, const std::string& path) {
        engine::Node* n = root ? root->findNode(path) : nullptr;
        EXPECT_NE(n, nullptr) << path;
        return n ? centreOf(n) : engine::Vec2();
    }
    static engine::Timeline* timelineOf(engine::Node* csb) {
        return dynamic_cast<engine::Timeline*>(csb->getActionByTag(csb->getTag()));
    }

    GameData* game = nullptr;

private:
    std::string savedTz;
    bool hadTz = false;
};

} // namespace talk_test
