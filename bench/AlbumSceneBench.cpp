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

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// Sets up the game once per process and tells each benchmark whether that worked. A later call
// only reads the remembered result, so a failed import is not tried again.
bool contentGame() {
    static int state = 0; // 0 not tried, 1 ready, -1 failed
    if (state)
        return state > 0;
    // Counts as failed until the end is reached: the early returns below leave -1 behind.
    state = -1;
    // Static, so the directory with the imported database outlives this call and is still there
    // while the benchmarks run.
    static testing_support::TempDir dir;
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    // Registered before GameData::getInstance() further down, because the game state reads the
    // version when it is made.
    engine::JniHelper::registerStaticMethod(
        game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
        [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
    using namespace moravi::master;
    std::ostringstream out, err;
    if (MasterCommands::pack(
            {"--content", MasterCommands::defaultContentDir(), "--out", dir.path() + "prd"}, out,
            err) != 0)
        return false;
    std::vector<std::string> args{"import"};
    for (const auto& kind : MasterKind::all())
        args.push_back(dir.path() + "prd/" + kind.archive);
    args.push_back("--db");
    args.push_back(dir.path() + "moravi.db");
    // These pointers lead into the strings of args, so args must be complete by now: a later
    // push_back could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    if (runImportCommand(static_cast<int>(argv.size()), argv.data(), out, err) != 0)
        return false;
    SqliteConnection::closeAll();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(1080, 1920);
    // With the width fixed, 1080 / 960 gives 1.125 pixels per design unit, so 1920 pixels show
    // about 1707 units of height.
    view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0f / 30);
    director->runWithScene(engine::Scene::create());
    director->mainLoop();

    DatabaseSetup::initSqlite();
    GameData* game = GameData::getInstance();
    game->setReady(true);
    game->init();
    // The flag flips before each test, so entries 1, 3, 5 and so on are met. It is not reset
    // between the loops: after five items it stands at true, and the first talk is skipped.
    bool meet = false;
    for (const auto& item : ItemDAO::getInstance()->getAlbumEntityDataList())
        if ((meet = !meet))
            game->saveRemovedItemHistory(item.itemId);
    for (const auto& talk : TalkDAO::getInstance()->getAllEntityDataList())
        if ((meet = !meet))
            game->saveTalkHistory(talk.talkId);
    state = 1;
    return true;
}

void BM_AlbumOpen(benchmark::State& state) {
    if (!contentGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    // Overwritten in each iteration, not summed, so the counter shows the entries of one album.
    size_t rows = 0;
    for (auto _ : state) {
        AlbumScene* album = AlbumScene::create();
        if (!album) {
            state.SkipWithError("the album could not be built");
            return;
        }
        rows = album->getTalkList().size() + album->getItemList().size() +
               album->getCharaList().size();
        // The scene is held by the autorelease pool alone. Draining here frees it before the next
        // one is built, and so the teardown is part of the measured time.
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
        // Emptying the caches is kept off the clock; the reloading it causes inside create() is
        // what gets timed.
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
        // Letting the album go here also drops its hold on pictures before the caches are emptied
        // again.
        engine::AutoreleasePool::getInstance()->drain();
    }
}
BENCHMARK(BM_AlbumOpenCold)->Unit(benchmark::kMillisecond);

void BM_AlbumTabSwitch(benchmark::State& state) {
    if (!contentGame()) {
        state.SkipWithError("content could not be imported");
        return;
    }
    // The reference held here keeps the album alive; without it the first drain in the loop would
    // free the scene still in use.
    engine::RefPtr<AlbumScene> album(AlbumScene::create());
    if (!album) {
        state.SkipWithError("the album could not be built");
        return;
    }
    // Flipped before the test, so the first iteration pushes the item tab and the second the story
    // tab. From the second on, each push is a real change of tab.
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
