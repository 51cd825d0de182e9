// What the boot's hand-over to `moravi --open talk:ID` costs in its frame: the talk is looked
// up in the imported tables, its script read and its route checked, and the talk scene built
// with the opening (as the usual hand-over builds the room). The tables hold 60 talks of 40
// lines each; the talk opened is the last.
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "GameStateFixture.h"
#include "MasterFixture.h"
#include "OpenTarget.h"
#include "Scene/SceneFactory.h"
#include "ScenePreview.h"
#include "TalkFixture.h"
#include "TempDir.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/FontLibrary.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTalks = 60;
constexpr int kLines = 40;

void loadTalks() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    static testing_support::TempDir dir;
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    engine::FontLibrary::getInstance()->installMeasurers();
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1080, 1920);
        view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
        director->setOpenGLView(view);
    }
    if (!GameData::getInstance()->getReady()) {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
        game_fixture::loadGame(game_fixture::Tuning(), 5);
    }
    GameData::getInstance()->chara.image_sd = "chara01/sd_chara01.csb";
    std::vector<std::vector<std::string>> talks, lines;
    int lineId = 1;
    for (int t = 1; t <= kTalks; ++t) {
        const std::string root = std::to_string(t);
        talks.push_back(talk_fixture::talk(t, root));
        std::string id = root;
        for (int i = 0; i < kLines; ++i) {
            lines.push_back(talk_fixture::line(
                lineId++, id,
                {{"word", talk_fixture::text("夜中の1時。\\nとなりの布団から、ハルの声がした。")},
                 {"gender", "2"},
                 {"phase", "0"},
                 {"choice_a", talk_fixture::text("0")},
                 {"choice_b", talk_fixture::text("0")},
                 {"choice_c", talk_fixture::text("0")},
                 {"image_talkBG", talk_fixture::text("0")}}));
            id += ".1";
        }
    }
    master_fixture::importDocument(
        kMasterType::talk,
        master_fixture::document(
            {master_fixture::table("talk", talk_fixture::talkColumns(), talks),
             master_fixture::table("talk_detail", talk_fixture::kDetailColumns, lines)}),
        PlayerDAO::getInstance()->getDBPath());
}

void BM_OpenTalkHandOver(benchmark::State& state) {
    loadTalks();
    OpenTarget target;
    std::string error;
    OpenTarget::parse("talk:" + std::to_string(kTalks) + ":" + std::to_string(kTalks) + ".1.1.1",
                      target, error);
    int opened = 0;
    for (auto _ : state) {
        ScenePreview preview(target);
        preview.install();
        SceneVane* scene = SceneFactory::createBootScene(SceneVane::kMain);
        benchmark::DoNotOptimize(scene);
        opened += preview.getState() == ScenePreview::kOpened;
        state.PauseTiming();
        engine::Director::getInstance()->mainLoop(0); // the pool lets the scene go
        state.ResumeTiming();
    }
    // Every hand-over opened the talk (1), none fell back to the room.
    state.counters["opened"] = static_cast<double>(opened) / state.iterations();
}
BENCHMARK(BM_OpenTalkHandOver)->Unit(benchmark::kMillisecond);

} // namespace
