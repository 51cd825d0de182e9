#pragma once
// The room scene itself over the room fixture: listeners that have a figure, the word
// table the room's notices read, the desktop activity for the ads and the simulated
// video, and the scenes the room moves to replaced by stand-ins that record the move.
#include "AppDelegate.h"
#include "DesktopActivity.h"
#include "RoomFixture.h"
#include "SceneQuery.h"

#include "Data/MainSceneItemData.h"
#include "Element/Room/Item.h"
#include "NativeExt/AdNativeBridge.h"
#include "Scene/MainScene.h"
#include "Scene/SceneFactory.h"

#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/Scheduler.h>

#include <memory>
#include <string>
#include <vector>

namespace main_scene_fixture {

/// Where a move of the room arrives: an empty scene of the asked type.
class StandInScene final : public SceneVane {
public:
    static StandInScene* create(kSceneType type) {
        auto* s = new (std::nothrow) StandInScene(type);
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
    explicit StandInScene(kSceneType type) : SceneVane(type) {}
};

/// The notices of the room (word numbers as the room uses them).
inline std::string roomWordsDocument(const room_fixture::Lines& lines) {
    using namespace master_fixture;
    auto rows = [](const std::vector<std::string>& words) {
        std::vector<std::vector<std::string>> out;
        for (size_t i = 0; i < words.size(); ++i)
            out.push_back({std::to_string(i + 1), "1", "0", "0", quoted(words[i])});
        return out;
    };
    const std::vector<Column> charaWord = {
        {"id", kKey}, {"charaId", kInt}, {"stageId", kInt}, {"mood", kInt}, {"word", kText}};
    return document({
        table("word_message", {{"id", kKey}, {"message", kText}},
              // word n is the row n + 1
              {{"10", quoted("トークが回復しました")},
               {"11", quoted("トークで回復しました")},
               {"18", quoted("レビューしてね")},
               {"30", quoted("最後まで見てね")},
               {"32", quoted("おすすめがあるよ")},
               {"34", quoted("イベント開催中\\nフィーバーをどうぞ")}}),
        table(
            "word_item", {{"itemId", kKey}, {"name", kText}, {"description", kText}},
            {{"1", quoted("まるいの"), quoted("まるい")}, {"2", quoted("しかく"), quoted("かど")}}),
        table("word_chara_word_tap", charaWord, rows(lines.tap)),
        table("word_chara_word_care", charaWord, rows(lines.care)),
    });
}

class MainSceneFixture : public room_fixture::RoomFixture {
protected:
    void SetUp() override {
        // an item of another type than 0, never drawn
        tuning.items.push_back({4, 1, "N", 7, 0});
        for (auto& item : tuning.items)
            item.image = "people.csb";
        srand48(1);
        configure();
        RoomFixture::SetUp();
        master_fixture::importDocument(kMasterType::word, roomWordsDocument(lines),
                                       PlayerDAO::getInstance()->getDBPath());
        DesktopActivity::Options options;
        options.dataDir = tempDir().path();
        options.videoDelay = 0.01;
        options.loadVideoOnStart = false;
        activity = std::make_unique<DesktopActivity>(options);
        activity->registerMethods();
        NativeExt::AdNativeBridge::setAdCallBack(&AppDelegate::onAdResult);
        for (SceneVane::kSceneType type :
             {SceneVane::kTalk, SceneVane::kStory, SceneVane::kAlbum, SceneVane::kSetting})
            SceneFactory::setMaker(type, [this, type]() -> SceneVane* {
                moves.push_back(type);
                return StandInScene::create(type);
            });
        // The fixture's base node is not the room's; the room brings its own.
        base->removeFromParent();
        base = nullptr;
    }
    void TearDown() override {
        if (activity)
            activity->unregisterMethods();
        RoomFixture::TearDown();
    }
    /// Changes to the tuning before the game loads.
    virtual void configure() {}

    /// A new room, entered (the director swaps it in at the end of a frame).
    MainScene* enterRoom() {
        room = MainScene::create();
        runScene(room);
        step(1); // the queued first-entry steps run
        return room;
    }

    BaseNode* roomBase() const { return room->getBaseNode(); }
    /// The room's item nodes, in the order of their tags.
    std::vector<Item*> items() const {
        std::vector<Item*> out;
        for (int tag = MainScene::kItemTagFirst; tag <= MainScene::kItemTagEnd; ++tag)
            if (auto* item = dynamic_cast<Item*>(roomBase()->getChildByTag(tag)))
                out.push_back(item);
        return out;
    }
    /// A new item entry (tag -1) for the room to place, as the game state adds them.
    static void addNewEntry(int itemId, int type = 0) {
        MainSceneItemDTO entry;
        entry.tag = -1;
        entry.type = type;
        entry.itemId = itemId;
        MainSceneItemData::getInstance()->addMainSceneItem(entry);
    }
    /// An entry already placed by an earlier visit, at a chosen place.
    static void addPlacedEntry(int itemId, int tag, float x, float y, int type = 0) {
        MainSceneItemDTO entry;
        entry.tag = tag;
        entry.type = type;
        entry.itemId = itemId;
        entry.x = x;
        entry.y = y;
        entry.ZOrder = static_cast<int>(2000 - y);
        MainSceneItemData::getInstance()->addMainSceneItem(entry);
    }
    /// Swipes an item up, as a player does, and waits for its flight.
    void swipeUp(Item* item, double thenWait = 1.0) {
        const engine::Vec2 at = fingerOn(item);
        swipe(at, at + engine::Vec2(0, 250), 6);
        advance(thenWait);
    }
    /// The touch point of a visible node by name in the running scene.
    bool touchPoint(const std::string& name, engine::Vec2& at) {
        return SceneQuery::findTouchPoint(director()->getRunningScene(), name, at);
    }
    std::vector<std::string> popups() {
        return SceneQuery::popupNames(director()->getRunningScene());
    }
    void foreground() {
        director()->getEventDispatcher()->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_MAIN");
    }
    std::vector<std::string> adLog() const { return activity->getAdLog(); }
    int adCount(const std::string& what) const {
        int n = 0;
        for (const auto& a : adLog())
            n += a == what;
        return n;
    }

    std::unique_ptr<DesktopActivity> activity;
    std::vector<SceneVane::kSceneType> moves;
    MainScene* room = nullptr;
};

} // namespace main_scene_fixture
