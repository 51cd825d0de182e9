#pragma once
// Whole scenes over the room fixture: scenes the one under test moves to are stand-ins
// that only record that they were built, pages opened in the browser are recorded, and a
// widget is pressed where a finger would press it.
#include "RoomFixture.h"

#include "Scene/SceneFactory.h"
#include "Scene/SceneVane.h"

#include <engine/Director.h>
#include <engine/JniHelper.h>
#include <engine/Scene.h>
#include <engine/Widget.h>

#include <algorithm>
#include <string>
#include <vector>

namespace scene_fixture {

/// A scene that does nothing: what the scene under test hands over to.
using testing_support::StubScene;

class SceneFixture : public room_fixture::RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        for (int t = SceneVane::kLogo; t <= SceneVane::kSetting; ++t) {
            auto type = static_cast<SceneVane::kSceneType>(t);
            stubbed.push_back(type);
        }
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "onLaunchBrowser", "(Ljava/lang/String;)V",
            [this](const engine::JniHelper::Args& args) {
                if (!args.empty())
                    if (auto* s = std::get_if<std::string>(&args[0]))
                        pages.push_back(*s);
                return engine::Value();
            });
    }

    /// Every scene type but `keep` is built as a stand-in that records its type.
    void stubScenesExcept(std::vector<SceneVane::kSceneType> keep) {
        std::vector<SceneVane::kSceneType> types;
        for (SceneVane::kSceneType type : stubbed)
            if (std::find(keep.begin(), keep.end(), type) == keep.end())
                types.push_back(type);
        testing_support::stubScenes(types, built);
    }

    /// Replaces the word table with these messages (word number: text).
    void importWords(const std::vector<std::pair<int, std::string>>& messages) {
        room_fixture::Rows rows;
        for (const auto& [word, text] : messages)
            rows.push_back({std::to_string(word + 1), master_fixture::quoted(text)});
        master_fixture::importDocument(
            kMasterType::word, room_fixture::wordsDocument(room_fixture::Lines{{}, {}}, rows),
            PlayerDAO::getInstance()->getDBPath());
    }

    /// The scene the director shows once transitions have ended.
    SceneVane* running() { return dynamic_cast<SceneVane*>(director()->getRunningScene()); }

    /// A touch down and up in the middle of a widget.
    void press(engine::Node* widget, int framesHeld = 1) {
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->getContentSize();
        tap(widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)), framesHeld);
    }

    std::vector<SceneVane::kSceneType> stubbed;
    std::vector<SceneVane::kSceneType> built;
    std::vector<std::string> pages;
};

} // namespace scene_fixture
