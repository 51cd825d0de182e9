// What a tap in a talk costs on the main thread: the next line written into the window,
// the answers of a choice row built from their layout, and the first frame that draws a
// line never drawn before (its four lines rasterised at the window's size); and at a talk's
// end, the result card built from its layout and shown.
#include "AssetPaths.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkAnswer.h"
#include "Element/Talk/TalkWindow.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/FontLibrary.h>
#include <engine/GLView.h>
#include <engine/Log.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the scene on the first call and returns the same one afterwards, so the benchmarks here
// share one director, view and background.
engine::Scene* talkScene() {
    static engine::Scene* scene = nullptr;
    if (scene)
        return scene;
    // An empty sink drops log messages, so writing them out adds nothing to the timings.
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    // Must come before the sprite below, whose relative path is looked up through these search
    // paths.
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    engine::FontLibrary::getInstance()->installMeasurers();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(540, 960);
    // With the width fixed, 540 pixels show 960 units, a scale of 0.5625; 960 pixels of height
    // then hold about 1706 units.
    view->setDesignResolutionSize(960, 1706, engine::GLView::kResolutionPolicy::kFixedWidth);
    director->setOpenGLView(view);
    scene = engine::Scene::create();
    // The static pointer needs a reference of its own to stay valid between benchmarks.
    scene->retain();
    auto* bg = engine::Sprite::create("csb/material/bg_talk/bg_talk_01.jpg");
    bg->setAnchorPoint(engine::Vec2(0, 1));
    // With its anchor at the top left, the picture hangs from the top edge of the design area.
    bg->setPosition(0, 1706);
    scene->addChild(bg);
    director->runWithScene(scene);
    return scene;
}

// Makes the window once, inside the shared scene, and waits out its entrance before a benchmark
// gets it.
TalkWindow* talkWindow() {
    static TalkWindow* window = nullptr;
    if (window)
        return window;
    engine::Scene* scene = talkScene();
    window = TalkWindow::create();
    window->retain();
    window->setAnchorPoint(engine::Vec2(0.5f, 0));
    window->setPosition(480, 0);
    window->setWindowType(TalkWindow::kTalk);
    scene->addChild(window);
    window->playWindowIn(nullptr);
    // Thirty steps of 1/30 s advance the scene by one second, so the entrance is not part of a
    // measurement.
    for (int i = 0; i < 30; ++i)
        engine::Director::getInstance()->mainLoop(1.0f / 30);
    return window;
}

// The number makes each text differ from the one before. Breaks are two characters, a backslash or
// yen sign followed by n, not real newlines; the three of them split the text into four lines.
std::string line(int64_t n) {
    return "きみの部屋のチャイムが、\\nふたたび鳴った。" + std::to_string(n) +
           "¥nドアの向こうで、\\nだれかが笑っている。";
}

void BM_TalkSetWords(benchmark::State& state) {
    TalkWindow* window = talkWindow();
    int64_t n = 0;
    for (auto _ : state)
        window->setWords(line(n++));
}
BENCHMARK(BM_TalkSetWords)->Unit(benchmark::kMicrosecond);

void BM_TalkAnswersBuilt(benchmark::State& state) {
    engine::Scene* scene = talkScene();
    TalkDetailDTO row;
    row.talkDetailId = 1;
    row.routeId = "1";
    row.choice_a = "寝ること";
    row.choice_b = "料理";
    row.choice_c = "歌";
    // Each round removes its row by tag 4 before the next is added, so rows do not pile up in the
    // shared scene.
    for (auto _ : state) {
        TalkAnswer* answer = TalkAnswer::create(row);
        scene->addChild(answer, 18, 4);
        answer->show(nullptr);
        scene->removeChildByTag(4);
    }
}
BENCHMARK(BM_TalkAnswersBuilt)->Unit(benchmark::kMicrosecond);

void BM_TalkFrameWithANewLine(benchmark::State& state) {
    TalkWindow* window = talkWindow();
    // Same pixel size as the view's frame in talkScene.
    engine::OffscreenRenderer out(540, 960);
    int64_t n = 0;
    for (auto _ : state) {
        // A fresh number each round keeps the frame from drawing a text it has already drawn.
        window->setWords(line(n++));
        out.renderFrame(engine::Director::getInstance());
    }
}
BENCHMARK(BM_TalkFrameWithANewLine)->Unit(benchmark::kMillisecond);

void BM_TalkResultCardBuilt(benchmark::State& state) {
    engine::Scene* scene = talkScene();
    const bool isTalk = state.range(0) != 0;
    for (auto _ : state) {
        PopupResult* popup = PopupResult::create(isTalk);
        scene->addChild(popup, 19, 5);
        popup->show();
        scene->removeChildByTag(5);
    }
}
// Runs twice, with isTalk true for 1 and false for 0.
BENCHMARK(BM_TalkResultCardBuilt)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
