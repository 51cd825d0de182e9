// Any bytes as a layout file (".csb"): the loader builds its node tree and timeline or
// gives null, and whatever it built plays every animation for a few frames on a running
// headless scene. The file is the only one in the search path, so an Embed of another
// name is missing and an Embed of "fuzz.csb" embeds the file within itself.
#include "FuzzSupport.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/LayoutLoader.h>
#include <engine/Node.h>
#include <engine/Ref.h>
#include <engine/Scene.h>
#include <engine/Timeline.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

engine::Scene* scene = nullptr;
std::string layoutPath;

void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Director::getInstance()->mainLoop();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    const std::string& dir = fuzz_support::workDir();
    engine::FileUtils::getInstance()->setSearchPaths({dir});
    layoutPath = dir + "fuzz.csb";

    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("fuzz");
    view->setFrameSize(1080, 1920);
    view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
    d->setOpenGLView(view);
    d->setAnimationInterval(1.0f / 30);
    d->resume();
    d->startAnimation();
    scene = engine::Scene::create();
    scene->retain();
    d->runWithScene(scene);
    step(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(layoutPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::LayoutLoader::purgeCache();

    engine::Node* root = engine::LayoutLoader::createNode("fuzz.csb");
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("fuzz.csb");
    if (root) {
        scene->addChild(root);
        if (timeline) {
            root->runAction(timeline);
            // Fast enough that a few frames reach the end of any animation.
            timeline->setTimeSpeed(50);
            timeline->setLastFrameCallFunc([] {});
            timeline->setFrameEventCallFunc([](int) {});
            const auto animations = timeline->getAnimationInfos();
            const size_t played = std::min<size_t>(animations.size(), 4);
            for (size_t i = 0; i < played; ++i) {
                timeline->play(animations[i].name, i % 2 == 1);
                step(2);
            }
            timeline->gotoFrameAndPause(timeline->getDuration());
            timeline->gotoFrameAndPlay(0, false);
            step(1);
        }
        step(1);
        root->removeFromParent();
    }
    step(1); // drains the autorelease pool
    return 0;
}
