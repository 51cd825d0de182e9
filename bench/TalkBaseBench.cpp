// What a tap that advances a talk line costs on the main thread: the touch reaches the
// talk window, the script engine finds the next line, writes it into the window and the
// chara reacts. A talk of forty lines by one speaker is played tap by tap and started
// again (outside the timing) when it has ended.
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkComponent.h"
#include "GameStateFixture.h"
#include "TempDir.h"

#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/FontLibrary.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>
#include <engine/Scene.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLines = 40;
constexpr float kFrame = 1.0f / 30;

std::vector<TalkDetailDTO> script() {
    std::vector<TalkDetailDTO> rows;
    std::string id = "1";
    for (int i = 0; i < kLines; ++i) {
        TalkDetailDTO row;
        row.talkDetailId = i + 1;
        row.routeId = id;
        row.word = "夜中の1時。\\nとなりの布団から、ハルの声がした。" + std::to_string(i);
        row.gender = 2;
        row.choice_a = row.choice_b = row.choice_c = "0";
        row.image_talkBG = "0";
        rows.push_back(row);
        id += ".1";
    }
    return rows;
}

engine::Scene* stage() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1080, 1920);
        view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
        director->setOpenGLView(view);
    }
    if (!director->getRunningScene()) {
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
    }
    return director->getRunningScene();
}

TalkBase* talkBase() {
    static TalkBase* talk = nullptr;
    if (talk)
        return talk;
    static testing_support::TempDir dir;
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    // Labels measure their text with the real fonts, as in the program.
    engine::FontLibrary::getInstance()->installMeasurers();
    if (!GameData::getInstance()->getReady()) {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
        game_fixture::loadGame(game_fixture::Tuning(), 5);
    }
    GameData::getInstance()->chara.image_sd = "chara01/sd_chara01.csb";
    talk = TalkBase::create();
    talk->retain();
    stage()->addChild(talk, 100);
    CharaEntity chara = GameData::getInstance()->chara;
    chara.image_talkBG = "bg_talk_01.jpg";
    talk->initUI(TalkBase::kTalk, chara);
    return talk;
}

void restart(TalkBase* talk, const std::vector<TalkDetailDTO>& rows) {
    talk->setTalkDetailData(rows, "1");
    talk->startTalk("1", true);
    for (int i = 0; i < 30; ++i)
        engine::Director::getInstance()->mainLoop(kFrame);
}

void BM_TalkTap(benchmark::State& state) {
    TalkBase* talk = talkBase();
    const std::vector<TalkDetailDTO> rows = script();
    int reachedLast = 0, restarts = 0;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at(300, 150);
    restart(talk, rows);
    int id = 1;
    int taps = 0;
    for (auto _ : state) {
        // The last line is never tapped past: every tap advances a line.
        if (++taps == kLines) {
            taps = 1;
            state.PauseTiming();
            ++restarts;
            reachedLast += talk->getTalkComponent()->getId() == rows.back().routeId;
            restart(talk, rows);
            state.ResumeTiming();
        }
        dispatcher->dispatchTouch(engine::EventTouch::kEventCode::kBegan, id, at);
        dispatcher->dispatchTouch(engine::EventTouch::kEventCode::kEnded, id, at);
        ++id;
    }
    // Every run of taps reached the last line (1 when every tap advanced a line).
    state.counters["reachedLast"] = restarts ? static_cast<double>(reachedLast) / restarts : 0;
    // A tap that ended the talk instead would show here.
    state.counters["ends"] = talk->getSentCount(TalkBase::kSeqEnd);
}
BENCHMARK(BM_TalkTap)->Unit(benchmark::kMicrosecond);

// The tap and the frame that follows it (the chara's reaction, the window's marker).
void BM_TalkTapAndFrame(benchmark::State& state) {
    TalkBase* talk = talkBase();
    const std::vector<TalkDetailDTO> rows = script();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at(300, 150);
    restart(talk, rows);
    int id = 100000;
    int taps = 0;
    for (auto _ : state) {
        // The last line is never tapped past: every tap advances a line.
        if (++taps == kLines) {
            taps = 1;
            state.PauseTiming();
            restart(talk, rows);
            state.ResumeTiming();
        }
        dispatcher->dispatchTouch(engine::EventTouch::kEventCode::kBegan, id, at);
        dispatcher->dispatchTouch(engine::EventTouch::kEventCode::kEnded, id, at);
        engine::Director::getInstance()->mainLoop(kFrame);
        ++id;
    }
}
BENCHMARK(BM_TalkTapAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
