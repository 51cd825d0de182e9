// The web view on the main thread: a frame of the wall page drawn offscreen at the desktop
// window's size (540 x 960), still and while the finger scrolls it, and laying the page out
// (done when it loads, when its size changes and when a picture arrives).
#include <benchmark/benchmark.h>

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/HtmlPage.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>
#include <engine/WebView.h>

#include "DevServer.h"
#include "LogCapture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace engine;

std::string wallPage() {
    std::string page;
    FileUtils::readFile(std::string(MORAVI_SOURCE_DIR) + "/content/wall/index.html", page);
    return page;
}

// The wall page from the development server over the build's packed content, with its
// icons, in a full-screen web view.
void BM_WebViewFrame(benchmark::State& state) {
    const bool scrolling = state.range(0) != 0;
    OffscreenRenderer out(540, 960);
    HtmlPage::install();
    RefPtr<GLView> view(GLView::create("bench"));
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(960, 1706, GLView::kResolutionPolicy::kFixedWidth);
    Director* director = Director::getInstance();
    director->setOpenGLView(view.get());
    moravi::server::DevServer::Options options;
    options.root = std::string(MORAVI_BINARY_DIR) + "/master";
    moravi::server::DevServer server(options);
    std::string error;
    if (!server.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RefPtr<Scene> scene(Scene::create());
    director->runWithScene(scene.get());
    ui::WebView* web = ui::WebView::create();
    web->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    web->setContentSize(Size(960, 1706));
    bool loaded = false;
    web->setOnDidFinishLoading([&](ui::WebView*, const std::string&) { loaded = true; });
    scene->addChild(web);
    web->loadURL(server.baseAddress() + "/wall/");
    auto* page = [&]() -> HtmlPage* {
        for (int i = 0; i < 2000; ++i) {
            director->mainLoop(1.0f / 30);
            auto* p = dynamic_cast<HtmlPage*>(web->getPage());
            if (loaded && p && p->getPendingImageCount() == 0)
                return p;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return nullptr;
    }();
    if (!page) {
        state.SkipWithError("the wall page did not load");
        return;
    }
    out.renderFrame(director); // the first frame makes the pictures' copies
    out.renderFrame(director);
    float step = 7;
    for (auto _ : state) {
        if (scrolling) {
            // A finger dragging the page a few pixels a frame, up and down its length.
            if (web->getScrollY() + step > web->getMaxScrollY() || web->getScrollY() + step < 0)
                step = -step;
            web->setScrollY(web->getScrollY() + step);
        }
        out.renderFrame(director);
    }
    state.counters["quads"] = out.getRenderer().getLastQuadCount();
    director->end();
}
BENCHMARK(BM_WebViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WebViewLayout(benchmark::State& state) {
    OffscreenRenderer out(16, 16); // the font library, as in the game
    const std::string page = wallPage();
    testing_support::LogCapture quiet; // its pictures are not fetched without an address
    for (auto _ : state) {
        HtmlPage html;
        html.setDocument(page, "");
        html.layout(360, 640);
        benchmark::DoNotOptimize(html.getContentHeight());
    }
}
BENCHMARK(BM_WebViewLayout)->Unit(benchmark::kMillisecond);

} // namespace
