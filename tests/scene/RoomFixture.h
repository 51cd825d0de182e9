#pragma once
// A room as the room's widgets see it, over the headless director: the asset package's
// search paths, a recording audio backend, a game state over a fresh database with a
// few chara lines, and a base node in the running scene. Items are placed the way the
// room places them (in the base, with a tag, the dust box's position as their target).
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "DataModel/DAO/ItemEntity.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/Item.h"
#include "FreshTables.h"
#include "GameStateFixture.h"
#include "MasterFixture.h"

#include "GameSceneFixture.h"

#include <engine/AudioEngine.h>
#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/RecordingAudioBackend.h>
#include <engine/Timeline.h>

#include <memory>
#include <string>
#include <vector>

namespace room_fixture {

using AudioCall = engine::RecordingAudioBackend::kCall;

/// The chara lines of the fixture (chara 1; stage 0 lines hold in every stage).
struct Lines {
    std::vector<std::string> tap = {"おはよう"};
    std::vector<std::string> care = {"ありがとう"};
};

using Rows = std::vector<std::vector<std::string>>;

/// The word tables: these messages (word n is the row n + 1), these item names and the
/// chara lines.
inline std::string
wordsDocument(const Lines& lines,
              const Rows& messages = {{"1", master_fixture::quoted("はじめまして")}},
              const Rows& items = {}) {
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
        table("word_message", {{"id", kKey}, {"message", kText}}, messages),
        table("word_item", {{"itemId", kKey}, {"name", kText}, {"description", kText}}, items),
        table("word_chara_word_tap", charaWord, rows(lines.tap)),
        table("word_chara_word_care", charaWord, rows(lines.care)),
    });
}

class RoomFixture : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        testing_support::useThisTestsDatabase();
        game = game_fixture::loadGame(tuning, 5);
        master_fixture::importDocument(kMasterType::word, wordsDocument(lines),
                                       PlayerDAO::getInstance()->getDBPath());
        // The fixture's chara rows name no real files; the room's reads go to the first form.
        game->chara.folder_name = "chara01";
        game->chara.plist_name = "chara01.plist";
        game->chara.image_sd = "chara01/sd_chara01.csb";
        game->chara.tap_se = "se_tap.mp3";
        game->chara.landing_se = "se_item_b.mp3";
        base = BaseNode::create();
        scene()->addChild(base);
    }

    /// Where the room puts the dust box: the base's centre x, 340 below its top.
    engine::Vec2 dustBoxPosition() const {
        return engine::Vec2(base->getRect().getMidX(), base->getRect().getMaxY() - 340);
    }

    /// A listener row as the content names it.
    static ItemEntity listener(int id, int type = 0) {
        ItemEntity row;
        row.itemId = id;
        row.type = type;
        row.baseCarePoint = 3;
        row.image = "people.csb";
        row.thumbnail = engine::stringFormat("listener_%03d_s.png", id);
        return row;
    }

    /// An item lying at `at`, shown, with the tag the room would give it.
    Item* placeItem(const engine::Vec2& at, int id = 1, int tag = 1000, int rId = 0) {
        Item* item = Item::create(listener(id), "garbage_1", at, dustBoxPosition(), base, rId);
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        item->setTag(tag);
        base->addChild(item, static_cast<int>(director()->getWinSize().height + 3 - at.y), tag);
        item->playShowAction();
        return item;
    }

    /// The design point where a finger touches the item (the middle of its figure).
    static engine::Vec2 fingerOn(Item* item) {
        return item->getCsb()->convertToWorldSpace(engine::Vec2(80, 60));
    }

    static engine::Timeline* timelineOf(engine::Node* csb) {
        return dynamic_cast<engine::Timeline*>(csb->getActionByTag(csb->getTag()));
    }

    /// The name of the animation the layout's timeline plays now ("" when none).
    static std::string playing(engine::Node* csb) {
        engine::Timeline* t = timelineOf(csb);
        if (!t || !t->isPlaying())
            return "";
        for (const auto& a : t->getAnimationInfos())
            if (a.startIndex == t->getStartFrame() && a.endIndex == t->getEndFrame())
                return a.name;
        return "";
    }

    /// Effects played, by name, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls(AudioCall::kPlayEffect))
            out.push_back(c.path);
        return out;
    }

    game_fixture::Tuning tuning;
    Lines lines;
    GameData* game = nullptr;
    BaseNode* base = nullptr;
};

} // namespace room_fixture
