// The database work of the game state that runs on the main thread while playing: the
// save every five seconds and the records of one swiped item.
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"

#include "TempDir.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>

#include <benchmark/benchmark.h>

namespace {

// One database for the whole run, set up the way a launch does.
GameData* preparedGame() {
    static testing_support::TempDir* dir = nullptr;
    static GameData* game = nullptr;
    if (game)
        return game;
    dir = new testing_support::TempDir();
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(dir->path());
    DatabaseSetup::initSqlite();
    game = GameData::getInstance();
    PlayerEntity player;
    PlayerDAO::getInstance()->getEntityData(player);
    game->setPlayerInfo(player);
    MainSceneItemData* room = MainSceneItemData::getInstance();
    room->clearMainSceneItemList();
    for (int i = 0; i < 20; ++i) {
        MainSceneItemDTO item;
        item.tag = 1000 + i;
        item.itemId = i % 7 + 1;
        item.x = 100.5f + i * 30;
        item.y = 400.25f + i * 11;
        item.ZOrder = i;
        room->addMainSceneItem(item);
    }
    return game;
}

void BM_SavePlayer(benchmark::State& state) {
    GameData* game = preparedGame();
    int64_t points = 0;
    for (auto _ : state) {
        PlayerEntity p = game->getPlayerInfo();
        p.carePoint = ++points;
        p.totalCarePoint = points * 2;
        game->setPlayerInfo(p);
        game->updatePlayerInfo();
    }
}
BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMillisecond);

void BM_SwipeRecord(benchmark::State& state) {
    GameData* game = preparedGame();
    int itemId = 0;
    for (auto _ : state) {
        itemId = itemId % 30 + 1;
        game->saveRemovedItemHistory(itemId);
        benchmark::DoNotOptimize(game->isListenerAtTheFirstTime(itemId));
    }
}
BENCHMARK(BM_SwipeRecord)->Unit(benchmark::kMillisecond);

} // namespace
