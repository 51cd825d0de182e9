// The scene base's one-second tick in the room (a save every fifth tick, the item list
// refreshed every sixtieth, the next item drawn when due) and a button press through the
// gate, each of which must stay well inside a frame.
#include "AssetPaths.h"
#include "Data/DatabaseSetup.h"
#include "Element/Button/ButtonVaneAdapter.h"
#include "GameStateFixture.h"
#include "Scene/SceneVane.h"

#include <engine/Button.h>
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

// The smallest concrete scene: both overrides do nothing, so a move or ranking callback has no
// effect here. The private constructor leaves make() as the only way in.
class BenchScene final : public SceneVane {
public:
    static BenchScene* make() {
        auto* s = new BenchScene();
        s->init();
        // Hands the only reference to the autorelease pool, so a caller that keeps the scene must
        // retain it.
        s->autorelease();
        return s;
    }
    void onMoveScene(long) override {}
    void rankingInfoCB(int, const std::string&) override {}

private:
    BenchScene() : SceneVane(kMain) {}
};

// Built on the first call and shared by both benchmarks, so ticks and children carry over between
// them. The static directory keeps the game's files in place until the process exits.
BenchScene* roomScene() {
    static BenchScene* scene = nullptr;
    if (scene)
        return scene;
    static testing_support::TempDir dir;
    bench_support::prepareGame(dir.path());
    engine::Director* director = engine::Director::getInstance();
    bench_support::setPhoneView();
    game_fixture::Tuning tuning;
    tuning.itemMax = 20;
    game_fixture::loadGame(tuning, 5);
    scene = BenchScene::make();
    scene->retain();
    director->runWithScene(scene);
    return scene;
}

void BM_RoomSecondTick(benchmark::State& state) {
    BenchScene* scene = roomScene();
    for (auto _ : state) {
        // Moves the clock along with the tick, so work that is due by time comes up without
        // waiting. Sixty passes hold about twelve saves and one list refresh; the result averages
        // light and heavy ticks.
        engine::Clock::getInstance()->jump(1.0);
        scene->updateTimer(1.0f);
    }
}
BENCHMARK(BM_RoomSecondTick)->Unit(benchmark::kMicrosecond);

void BM_ButtonPress(benchmark::State& state) {
    BenchScene* scene = roomScene();
    struct Owner : ButtonVaneAdapter<int> {};
    static Owner owner;
    static engine::ui::Button* button = nullptr;
    // The library may call this function several times while it settles the iteration count; the
    // statics keep that from stacking buttons.
    if (!button) {
        button = engine::ui::Button::create("btn_pill_coral.png");
        button->setName("btn_bench");
        button->setPosition(480, 800);
        scene->addChild(button);
        // Looks the button up by name under the scene, so it must be named and added first.
        owner.addBtnDefaultInfo(0, scene, "//btn_bench");
        owner.registerBtnFuncEnded(0, [](engine::Ref*, ButtonVane::TouchType) {});
    }
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        owner.initBtn(); // every press may fire
        // Both phases share touch id 1 and the button's own position, which makes them one
        // complete press.
        events->dispatchTouch(engine::EventTouch::kEventCode::kBegan, 1, engine::Vec2(480, 800));
        events->dispatchTouch(engine::EventTouch::kEventCode::kEnded, 1, engine::Vec2(480, 800));
    }
}
BENCHMARK(BM_ButtonPress)->Unit(benchmark::kMicrosecond);

} // namespace
