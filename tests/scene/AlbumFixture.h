/*
 * Sets up a headless game in which an album scene can be opened, tapped and inspected. SetUp
 * points the engine's file, audio and JNI calls at test settings, loadGame() fills the master
 * tables, and openAlbum() builds and runs a scene over that data. Tests adjust the player's state
 * through game between the last two calls, so the scene finds it when it opens. Sounds and browser
 * calls pile up in audio and browsed while the scene runs, and the tests read them afterwards.
 */
#pragma once
// An album over the headless director and a small game: the asset package's search
// paths, a recording audio backend, four charas (the first released), three listeners,
// three talks, the word of the other apps' address, and the browser's calls recorded.
#include "AssetPaths.h"
#include "Brisvane/HouseWall.h"
#include "Data/GameData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "Element/Album/AlbumBtnChara.h"
#include "Element/Album/AlbumBtnItem.h"
#include "Element/Album/AlbumBtnStory.h"
#include "Element/Album/AlbumPopupChara.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Common/BaseNode.h"
#include "Element/Talk/TalkCurtain.h"
#include "FreshTables.h"
#include "GameStateFixture.h"
#include "MasterFixture.h"
#include "Scene/AlbumScene.h"
#include "Scene/SceneFactory.h"
#include "TalkFixture.h"

#include "HeadlessFixture.h"

#include <engine/AudioEngine.h>
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/Label.h>
#include <engine/ListView.h>
#include <engine/PageView.h>
#include <engine/RecordingAudioBackend.h>
#include <engine/Sprite.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace album_fixture {

using AudioCall = engine::RecordingAudioBackend::kCall;
// loadGame() stores this as word 27, and the browser test expects the same text back in browsed.
inline constexpr const char* kOtherApps = "http://127.0.0.1:9/other-apps";

// Sets only the released flag; a caller that cares about order fills in index itself.
inline AlbumCharaDTO chara(bool opened) {
    AlbumCharaDTO dto;
    dto.isOpened = opened;
    return dto;
}

// GoogleTest builds a new fixture object for each test, so the recorded calls, browsed and tuning
// start fresh every time.
class AlbumFixture : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
        engine::AudioEngine::getInstance()->setBackend(audio);
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
        // The lambda captures this fixture, so each SetUp registers it again and the address lands
        // in the running test's own list.
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "onLaunchBrowser", "(Ljava/lang/String;)V",
            [this](const engine::JniHelper::Args& args) {
                // A call without arguments is still recorded, as an empty entry, so browsed.size()
                // counts every launch.
                browsed.push_back(args.empty() ? "" : std::get<std::string>(args[0]));
                return engine::Value();
            });
        // The wall's page is never fetched for real here: a closed port refuses at once.
        Brisvane::HouseWall::setWallUrl("http://127.0.0.1:9/wall/");
        testing_support::useThisTestsDatabase();
        // Read by loadGame(), so a test that wants other charas has to change it before that call.
        tuning.charas = {{100, 20}, {250, 20}, {500, 20}, {900, 20}};
    }
    void TearDown() override {
        // The address is set through a static call and would otherwise carry over into the next
        // test.
        Brisvane::HouseWall::setWallUrl("");
        HeadlessFixture::TearDown();
    }

    /// Loads the game with three talks and the word of the other apps' address.
    GameData* loadGame() {
        game = game_fixture::loadGame(tuning, 5);
        const std::string db = PlayerDAO::getInstance()->getDBPath();
        using namespace master_fixture;
        std::vector<std::vector<std::string>> words;
        // Words 1 to 26 share one filler text and only 27 differs, so reading a wrong id shows up
        // as a wrong address.
        for (int id = 1; id <= 27; ++id)
            words.push_back({std::to_string(id), quoted(id == 27 ? kOtherApps : "word")});
        importDocument(kMasterType::word,
                       document({table("word_message", {{"id", kKey}, {"message", kText}}, words),
                                 table("word_item",
                                       {{"itemId", kKey}, {"name", kText}, {"description", kText}},
                                       {{"1", quoted("もふもふ"), quoted("ふわふわ")}})}),
                       db);
        importDocument(kMasterType::talk,
                       document({table("talk", talk_fixture::talkColumns(),
                                       {talk(1, "はじめまして", "bg_talk_01.jpg"),
                                        talk(2, "ゴロゴロの午後", "bg_talk_05.jpg"),
                                        talk(3, "夜ふかし", "bg_talk_09.jpg")})}),
                       db);
        // The listeners wear the pictures of the asset package.
        for (int id = 1; id <= 3; ++id)
            ItemDAO::getInstance()->updateBySentence(
                "image = ?, thumbnail = ?", "itemId = ?",
                SqlParams{engine::stringFormat("listener_%03d.png", id),
                          engine::stringFormat("listener_%03d.png", id), id});
        // Has to stay last: the imports and the picture update above write to the database after
        // the game was loaded.
        testing_support::reloadCachedMasters();
        return game;
    }

    static std::vector<std::string> talk(int id, const std::string& title,
                                         const std::string& thumbnail) {
        return talk_fixture::talk(id, std::to_string(id),
                                  {{"title", talk_fixture::text(title)},
                                   {"thumbnail", talk_fixture::text(thumbnail)},
                                   {"description", talk_fixture::text("ハルとのおしゃべり。")}});
    }

    /// A new album, running.
    AlbumScene* openAlbum() {
        AlbumScene* album = AlbumScene::create();
        // EXPECT instead of ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void. A failed create() is reported and handed back as null without being run.
        EXPECT_NE(album, nullptr);
        if (album)
            runScene(album);
        return album;
    }

    static std::vector<engine::ui::Widget*> rows(AlbumScene* album) {
        std::vector<engine::ui::Widget*> out = album->getListView()->getItems();
        // Works on a copy, so the list view keeps its spacer. The list must hold at least one
        // item, since erasing from an empty vector is undefined.
        out.erase(out.begin()); // the spacer
        return out;
    }
    // Starts from the middle of the content size in the node's own space, so the anchor point does
    // not shift the result: a 100 x 40 node is measured at (50, 20) and then converted to world
    // space for tap().
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // Paths of the effects in the order played, counted from the last audio->clear().
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls(AudioCall::kPlayEffect))
            out.push_back(c.path);
        return out;
    }
    // The ranking panel itself must exist, since its child is looked up without a check.
    static engine::Node* panel(AlbumScene* album, const char* name) {
        return album->getBG()->getChildByName("panel_ranking")->getChildByName(name);
    }
    // A null node or one that is not a label gives an empty text, so a missing label fails the
    // comparison instead of crashing the test.
    static std::string textOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->getString() : "";
    }
    /// Waits out the buttons' shared gate (one button per 0.5 s).
    void pastGate() { advance(0.6); }

    std::shared_ptr<engine::RecordingAudioBackend> audio =
        std::make_shared<engine::RecordingAudioBackend>();
    game_fixture::Tuning tuning;
    // Null until loadGame() has run.
    GameData* game = nullptr;
    std::vector<std::string> browsed;
};

} // namespace album_fixture
