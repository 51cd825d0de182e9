// The lists the album builds when it opens, over the shipped content with half of it met.
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/TalkDAO.h"

#include "ImportCommand.h"
#include "MasterCommands.h"
#include "MasterKind.h"
#include "TempDir.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// One database for the whole run: the content packed and imported as the boot does.
GameData* albumGame() {
    static testing_support::TempDir* dir = nullptr;
    static GameData* game = nullptr;
    if (game)
        return game;
    dir = new testing_support::TempDir();
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(dir->path());
    using namespace moravi::master;
    std::ostringstream out, err;
    if (MasterCommands::pack(
            {"--content", MasterCommands::defaultContentDir(), "--out", dir->path() + "prd"}, out,
            err) != 0)
        return nullptr;
    std::vector<std::string> args{"import"};
    for (const auto& kind : MasterKind::all())
        args.push_back(dir->path() + "prd/" + kind.archive);
    args.push_back("--db");
    args.push_back(dir->path() + "moravi.db");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    if (runImportCommand(static_cast<int>(argv.size()), argv.data(), out, err) != 0)
        return nullptr;
    SqliteConnection::closeAll();

    DatabaseSetup::initSqlite();
    game = GameData::getInstance();
    game->init();
    bool meet = false;
    for (const auto& item : ItemDAO::getInstance()->getAlbumEntityDataList())
        if ((meet = !meet))
            game->saveRemovedItemHistory(item.itemId);
    for (const auto& talk : TalkDAO::getInstance()->getAllEntityDataList())
        if ((meet = !meet))
            game->saveTalkHistory(talk.talkId);
    return game;
}

void BM_AlbumTalkList(benchmark::State& state) {
    if (!albumGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    size_t talks = 0;
    for (auto _ : state) {
        auto list = TalkData::getInstance()->getTalkInfoList();
        talks = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["talks"] = static_cast<double>(talks);
}
BENCHMARK(BM_AlbumTalkList)->Unit(benchmark::kMillisecond);

void BM_AlbumCharaItemLists(benchmark::State& state) {
    GameData* game = albumGame();
    if (!game) {
        state.SkipWithError("content could not be imported");
        return;
    }
    size_t charas = 0, items = 0;
    for (auto _ : state) {
        auto charaList = game->getAlbumCharaData();
        auto itemList = game->getAlbumItemData();
        charas = charaList.size();
        items = itemList.size();
        benchmark::DoNotOptimize(charaList);
        benchmark::DoNotOptimize(itemList);
    }
    state.counters["charas"] = static_cast<double>(charas);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_AlbumCharaItemLists)->Unit(benchmark::kMillisecond);

} // namespace
