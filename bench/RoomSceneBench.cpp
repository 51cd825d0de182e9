// The room scene's main-thread work: one swipe from the touch to the landing with its
// care point award (which saves the item's removal count), one frame of a full room
// during a fever with its offscreen picture, and the first frame of a new room. The room
// runs on a game state of its own: 20 listeners that have figures, a fever that does not
// end while measured.
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Data/WordData.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/Item.h"
#include "GameStateFixture.h"
#include "Scene/MainScene.h"

#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>
#include <engine/OffscreenRenderer.h>
#include <engine/PictureDecoder.h>
#include <engine/Scene.h>
#include <engine/TextureCache.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kRoomItems = 20;

engine::Director* director() {
    return engine::Director::getInstance();
}

/// The program's window: 540 x 960 pixels showing the 960-wide design.
void programView() {
    bench_support::setPhoneView(540, 960);
    director()->setAnimationInterval(1.0f / 30);
}

/// A fresh game state for the room, apart from what other benchmarks left behind. A room
/// of an earlier run leaves first: it keeps the game's singletons.
void freshGame() {
    engine::Director* d = engine::Director::getInstance();
    if (d->getRunningScene()) {
        d->replaceScene(engine::Scene::create());
        d->mainLoop();
    }
    static testing_support::TempDir* dir = nullptr;
    delete dir;
    dir = new testing_support::TempDir();
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    GameData::destroyInstance();
    WordData::destroyInstance();
    MainSceneItemData::destroyInstance();
    sqliteDAO::destroyInstances();
    programView();
    bench_support::prepareGame(dir->path());
    game_fixture::Tuning tuning;
    tuning.itemMax = kRoomItems;
    // A gauge that never fills: the room stays, with no move to the release story.
    tuning.charas = {{1000000000000LL, 20}, {2000000000000LL, 20}};
    tuning.items = {{1, 0, "N", 3, 50}, {2, 0, "N", 5, 50}, {3, 0, "N", 8, 20}};
    for (auto& item : tuning.items)
        item.image = "people.csb";
    GameData* game = game_fixture::loadGame(tuning, 5);
    game->chara.image_sd = "chara01/sd_chara01.csb";
    game->chara.image_BG = "bg_room_01.jpg";
    game->setting.fever_time = 1000000; // the fever outlasts the measurement
    // Every listener met before: no new-listener popup opens over the room.
    for (const auto& item : tuning.items)
        game->saveRemovedItemHistory(item.id);
}

/// A new room entered with `items` listeners lying in a grid.
MainScene* enterRoom(int items) {
    MainSceneItemData* list = MainSceneItemData::getInstance();
    list->clearMainSceneItemList();
    for (int i = 0; i < items; ++i) {
        MainSceneItemDTO e;
        e.tag = MainScene::kItemTagFirst + i;
        e.itemId = 1 + i % 3;
        e.x = 100 + (i % 5) * 190.0f;
        e.y = 300 + (i / 5) * 150.0f;
        e.ZOrder = static_cast<int>(1710 - e.y);
        list->addMainSceneItem(e);
    }
    MainScene* room = MainScene::create();
    engine::Director* d = director();
    if (d->getRunningScene())
        d->replaceScene(room);
    else
        d->runWithScene(room);
    for (int i = 0; i < 40; ++i)
        d->mainLoop(); // entered, every item shown and idling
    return room;
}

/// The touches of a swipe up over an item, and the frames until it has landed in the dust
/// box and its points are counted.
void BM_RoomSwipe(benchmark::State& state) {
    freshGame();
    engine::Director* d = director();
    engine::EventDispatcher* events = d->getEventDispatcher();
    MainScene* room = enterRoom(kRoomItems);
    room->retain();
    int frames = 0;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (next == kRoomItems) {
            // The room is empty: a new one with all its items back.
            room->release();
            room = enterRoom(kRoomItems);
            room->retain();
            next = 0;
        }
        auto* item = dynamic_cast<Item*>(
            room->getBaseNode()->getChildByTag(MainScene::kItemTagFirst + next++));
        if (!item) {
            state.SkipWithError("no item to swipe");
            break;
        }
        const engine::Vec2 finger = item->getCsb()->convertToWorldSpace(engine::Vec2(80, 60));
        const size_t landedBefore = room->getRemovedItemTags().size();
        state.ResumeTiming();

        events->dispatchTouch(engine::EventTouch::kEventCode::kBegan, 1, finger);
        d->mainLoop();
        events->dispatchTouch(engine::EventTouch::kEventCode::kMoved, 1,
                              finger + engine::Vec2(0, 60));
        events->dispatchTouch(engine::EventTouch::kEventCode::kEnded, 1,
                              finger + engine::Vec2(0, 60));
        int n = 1;
        while (room->getRemovedItemTags().size() == landedBefore && n < 60) {
            d->mainLoop();
            ++n;
        }
        frames = n;
    }
    state.counters["frames"] = frames;
    room->release();
}
BENCHMARK(BM_RoomSwipe)->Unit(benchmark::kMicrosecond);

/// The landing alone: the care point award and what the room shows for it.
void BM_RoomLandingAward(benchmark::State& state) {
    freshGame();
    MainScene* room = enterRoom(0);
    ItemEntity row;
    GameData::getInstance()->getItemEntityById(2, row);
    for (auto _ : state)
        room->removeNormalItemCB(row, MainScene::kItemTagEnd, 0, false);
}
BENCHMARK(BM_RoomLandingAward)->Unit(benchmark::kMicrosecond);

/// One frame of a room with 20 items during a fever, the popups closed, drawn offscreen.
void BM_RoomFrame(benchmark::State& state) {
    engine::OffscreenRenderer out(540, 960);
    freshGame();
    engine::Director* d = director();
    MainScene* room = enterRoom(kRoomItems);
    GameData::getInstance()->feverRequest = 1;
    for (int i = 0; i < 90; ++i)
        d->mainLoop(); // the fever starts at the next tick and its cut-in plays
    if (!GameData::getInstance()->isFever)
        state.SkipWithError("no fever");
    for (auto _ : state) {
        d->mainLoop();
        out.renderFrame(d);
    }
    state.counters["items"] =
        static_cast<double>(MainSceneItemData::getInstance()->getMainSceneItemNum());
    (void)room;
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

/// The first frame drawn of a new room whose pictures have not been decoded: at once
/// (argument 0: the frame decodes them), or after the renderer has readied the room as it
/// does while a fade still shows the scene before (1: decoded on the worker meanwhile).
/// Font sizes stay open from the first run on, so this is the pictures' share.
void BM_RoomFirstFrame(benchmark::State& state) {
    engine::OffscreenRenderer out(540, 960);
    freshGame();
    engine::Director* d = director();
    const bool readied = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        d->replaceScene(engine::Scene::create());
        d->mainLoop();
        engine::TextureCache::getInstance()->removeUnusedTextures();
        MainScene* room = enterRoom(kRoomItems);
        if (readied) {
            out.getRenderer().prepareScene(room, d->getOpenGLView());
            engine::PictureDecoder::getInstance()->waitForIdle();
        }
        state.ResumeTiming();
        out.renderFrame(d);
    }
}
BENCHMARK(BM_RoomFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
