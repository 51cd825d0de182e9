// Opening the album over the shipped content with half of it met: the scene built with
// the three tabs' lists read and the first tab's cells laid out (with its pictures and
// layouts already loaded, and as the first opening of a session), and a switch of tab.
#include "AssetPaths.h"
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/TalkDAO.h"
#include "Scene/AlbumScene.h"

#include "GameStateFixture.h"
#include "ImportCommand.h"
#include "MasterCommands.h"
#include "MasterKind.h"
#include "TempDir.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/LayoutLoader.h>
#include <engine/Log.h>
#include <engine/Ref.h>
#include <engine/Scene.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

bool contentGame() {
    static int state = 0; // 0 not tried, 1 ready, -1 failed
    if (state)
        return state > 0;
    state = -1;
    static testing_support::TempDir dir;
    bench_support::prepareGame(dir.path());
    if (!bench_support::importShippedContent(dir.path()))
        return false;
    SqliteConnection::closeAll();

    engine::Director* director = engine::Director::getInstance();
    bench_support::setPhoneView();
    director->setAnimationInterval(1.0f / 30);
    director->runWithScene(engine::Scene::create());
    director->mainLoop();

    DatabaseSetup::initSqlite();
    GameData* game = GameData::getInstance();
    game->setReady(true);
    game->init();
    bench_support::meetHalfTheContent(game);
    state = 1;
    return true;
}

void BM_AlbumOpen(benchmark::State& state) {
    if (!contentGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        AlbumScene* album = AlbumScene::create();
        if (!album) {
            state.SkipWithError("the album could not be built");
            return;
        }
        rows = album->getTalkList().size() + album->getItemList().size() +
               album->getCharaList().size();
        engine::AutoreleasePool::getInstance()->drain();
    }
    state.counters["entries"] = static_cast<double>(rows);
}
BENCHMARK(BM_AlbumOpen)->Unit(benchmark::kMillisecond);

// The first opening of a session: no picture decoded and no layout file read yet.
void BM_AlbumOpenCold(benchmark::State& state) {
    if (!contentGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::LayoutLoader::purgeCache();
        state.ResumeTiming();
        AlbumScene* album = AlbumScene::create();
        if (!album) {
            state.SkipWithError("the album could not be built");
            return;
        }
        engine::AutoreleasePool::getInstance()->drain();
    }
}
BENCHMARK(BM_AlbumOpenCold)->Unit(benchmark::kMillisecond);

void BM_AlbumTabSwitch(benchmark::State& state) {
    if (!contentGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    engine::RefPtr<AlbumScene> album(AlbumScene::create());
    if (!album) {
        state.SkipWithError("the album could not be built");
        return;
    }
    bool talks = false;
    for (auto _ : state) {
        // the two longest lists in turn
        if ((talks = !talks))
            album->pushTabItem();
        else
            album->pushTabStory();
        engine::AutoreleasePool::getInstance()->drain();
    }
}
BENCHMARK(BM_AlbumTabSwitch)->Unit(benchmark::kMillisecond);

} // namespace
