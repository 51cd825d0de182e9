// The main-thread work of the first session's screens: building the settings screen (its
// layout and the event banner's picture), a switch press (the setting written to the
// database and the buttons refreshed), a page of the guide's popup, and building the
// tutorial room of a first start (eight listeners placed).
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Element/Tutorial/PopupTutorial.h"
#include "GameStateFixture.h"
#include "Scene/SettingScene.h"
#include "Scene/TutorialMainScene.h"

#include <engine/Button.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>
#include <engine/Scene.h>

#include <benchmark/benchmark.h>

namespace {

void setUpGame() {
    static bool done = false;
    if (done)
        return;
    done = true;
    static testing_support::TempDir dir;
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    engine::JniHelper::registerStaticMethod(
        game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
        [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1080, 1920);
        view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
        director->setOpenGLView(view);
    }
    game_fixture::Tuning tuning;
    game_fixture::loadGame(tuning, 5);
}

void BM_SettingSceneBuild(benchmark::State& state) {
    setUpGame();
    for (auto _ : state) {
        engine::RefPtr<SettingScene> scene(SettingScene::create());
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_SettingSceneBuild)->Unit(benchmark::kMillisecond);

void BM_SettingSwitchPress(benchmark::State& state) {
    setUpGame();
    engine::RefPtr<SettingScene> scene(SettingScene::create());
    bool on = GameData::getInstance()->getPlayerSettingInfo().noticeTvCount;
    for (auto _ : state) {
        // The half that can be pressed: OFF while on, ON while off.
        engine::ui::Button* b =
            scene->getBtn(on ? SettingScene::kNoticeTvOff : SettingScene::kNoticeTvOn);
        scene->pushBtn(b, ButtonVane::TouchType::kEnded);
        on = !on;
    }
}
BENCHMARK(BM_SettingSwitchPress)->Unit(benchmark::kMicrosecond);

void BM_TutorialPopupPage(benchmark::State& state) {
    setUpGame();
    engine::RefPtr<PopupTutorial> popup(PopupTutorial::create());
    for (auto _ : state) {
        popup->setText("おや、部屋にリスナーが集まってきたよ。\\nハルのおしゃべりを聞きにきた、\\n"
                       "ちいさな生きものたちなんだ。\\nそっと上にスワイプしてね。");
        popup->setNextWord();
    }
}
BENCHMARK(BM_TutorialPopupPage)->Unit(benchmark::kMicrosecond);

void BM_TutorialRoomFirstStart(benchmark::State& state) {
    setUpGame();
    GameData* game = GameData::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        game->setTutorialPhase(TutorialMainScene::kPhaseItem);
        MainSceneItemData::getInstance()->clearMainSceneItemList();
        state.ResumeTiming();
        engine::RefPtr<TutorialMainScene> room(TutorialMainScene::create());
        room->startPhase(); // the eight listeners
        benchmark::DoNotOptimize(room.get());
    }
}
BENCHMARK(BM_TutorialRoomFirstStart)->Unit(benchmark::kMillisecond);

} // namespace
