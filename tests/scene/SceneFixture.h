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

#include <string>
#include <vector>

namespace scene_fixture {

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
        for (SceneVane::kSceneType type : stubbed) {
            bool kept = false;
            for (auto k : keep)
                kept = kept || k == type;
            if (kept)
                continue;
            SceneFactory::setMaker(type, [this, type]() -> SceneVane* {
                built.push_back(type);
                return StubScene::create(type);
            });
        }
    }

    /// Replaces the word table with these messages (word number: text).
    void importWords(const std::vector<std::pair<int, std::string>>& messages) {
        using namespace master_fixture;
        std::vector<std::vector<std::string>> rows;
        for (const auto& [word, text] : messages)
            rows.push_back({std::to_string(word + 1), quoted(text)});
        const std::vector<Column> charaWord = {
            {"id", kKey}, {"charaId", kInt}, {"stageId", kInt}, {"mood", kInt}, {"word", kText}};
        importDocument(
            kMasterType::word,
            document({
                table("word_message", {{"id", kKey}, {"message", kText}}, rows),
                table("word_item", {{"itemId", kKey}, {"name", kText}, {"description", kText}}, {}),
                table("word_chara_word_tap", charaWord, {}),
                table("word_chara_word_care", charaWord, {}),
            }),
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
