// The lists the album builds when it opens, over the shipped content with half of it met,
// and what a tap costs on the main thread: the page popups built and filled, and the cells
// of a whole tab (every listener) built and filled.
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/TalkDAO.h"
#include "Element/Album/AlbumBtnChara.h"
#include "Element/Album/AlbumBtnStory.h"
#include "Element/Album/AlbumPopupChara.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Album/AlbumPopupTalk.h"

#include "AssetPaths.h"

#include "ImportCommand.h"
#include "MasterCommands.h"
#include "MasterKind.h"
#include "TempDir.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Ref.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>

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

    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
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

// A page popup as the album opens it on a tap: built, filled from its entry (the chara's
// figure loaded into it), then let go with the frame's pool.
// With `cold`, the caches are emptied first as closing a page does (the scene's texture
// cache clear), so the pictures are found and read again (their pixels are decoded when
// first drawn, which the render benchmarks measure).
template <typename Popup, typename Fill>
void popupOnTap(benchmark::State& state, Fill fill, bool cold = false) {
    if (!albumGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
            engine::TextureCache::getInstance()->removeUnusedTextures();
            state.ResumeTiming();
        }
        Popup* popup = Popup::create();
        if (!popup) {
            state.SkipWithError("the popup's layout could not be loaded");
            return;
        }
        fill(popup);
        engine::AutoreleasePool::getInstance()->drain();
    }
}

void BM_AlbumCharaPageOnTap(benchmark::State& state) {
    GameData* game = albumGame();
    const auto charas = game ? game->getAlbumCharaData() : std::vector<AlbumCharaDTO>{};
    popupOnTap<AlbumPopupChara>(state, [&](AlbumPopupChara* p) {
        if (charas.size() > 1)
            p->setDto(charas[1]);
    });
}
BENCHMARK(BM_AlbumCharaPageOnTap)->Unit(benchmark::kMillisecond);

void BM_AlbumCharaPageOnTapAfterCacheClear(benchmark::State& state) {
    GameData* game = albumGame();
    const auto charas = game ? game->getAlbumCharaData() : std::vector<AlbumCharaDTO>{};
    popupOnTap<AlbumPopupChara>(
        state,
        [&](AlbumPopupChara* p) {
            if (charas.size() > 1)
                p->setDto(charas[1]);
        },
        true);
}
BENCHMARK(BM_AlbumCharaPageOnTapAfterCacheClear)->Unit(benchmark::kMillisecond);

void BM_AlbumItemPageOnTap(benchmark::State& state) {
    GameData* game = albumGame();
    const auto items = game ? game->getAlbumItemData() : std::vector<AlbumItemDTO>{};
    popupOnTap<AlbumPopupItem>(state, [&](AlbumPopupItem* p) {
        if (!items.empty())
            p->setDto(items.front());
    });
}
BENCHMARK(BM_AlbumItemPageOnTap)->Unit(benchmark::kMillisecond);

void BM_AlbumTalkPageOnTap(benchmark::State& state) {
    const auto talks =
        albumGame() ? TalkData::getInstance()->getTalkInfoList() : std::vector<AlbumTalkDTO>{};
    popupOnTap<AlbumPopupTalk>(state, [&](AlbumPopupTalk* p) {
        p->setInAnimName("popup_in");
        if (!talks.empty())
            p->setData(talks.front());
    });
}
BENCHMARK(BM_AlbumTalkPageOnTap)->Unit(benchmark::kMillisecond);

// The listener tab: one cell per album item, each re-adding the people sheet with its own
// texture; and the chara tab.
void BM_AlbumListenerTabCells(benchmark::State& state) {
    GameData* game = albumGame();
    if (!game) {
        state.SkipWithError("content could not be imported");
        return;
    }
    const auto items = game->getAlbumItemData();
    for (auto _ : state) {
        for (const auto& dto : items)
            if (AlbumBtnStory* cell = AlbumBtnStory::create())
                cell->setDto(dto);
        engine::AutoreleasePool::getInstance()->drain();
    }
    state.counters["cells"] = static_cast<double>(items.size());
}
BENCHMARK(BM_AlbumListenerTabCells)->Unit(benchmark::kMillisecond);

void BM_AlbumCharaTabCells(benchmark::State& state) {
    GameData* game = albumGame();
    if (!game) {
        state.SkipWithError("content could not be imported");
        return;
    }
    const auto charas = game->getAlbumCharaData();
    for (auto _ : state) {
        for (const auto& dto : charas)
            if (AlbumBtnChara* cell = AlbumBtnChara::create())
                cell->setDto(dto);
        engine::AutoreleasePool::getInstance()->drain();
    }
    state.counters["cells"] = static_cast<double>(charas.size());
}
BENCHMARK(BM_AlbumCharaTabCells)->Unit(benchmark::kMillisecond);

} // namespace
