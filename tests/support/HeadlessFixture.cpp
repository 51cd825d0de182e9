/*
 * Runs the engine's director without a window for one test: setting up resets the clock, points
 * file writes at a temporary directory and starts an empty scene, and tearing down ends the
 * director before the rest is released. Frames come from step, which calls the main loop directly;
 * advance, tap, swipe and runScene are built on it. The four touch methods dispatch at once,
 * between frames, under the id the caller gives.
 */
#include "HeadlessFixture.h"

#include <engine/Clock.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/Ref.h>

#include <cmath>

namespace testing_support {

using engine::Director;
using engine::EventTouch;
using engine::Vec2;

void HeadlessFixture::SetUp() {
    // Created first and dropped last, so log lines from the rest of set-up and tear-down are
    // captured too.
    _log = std::make_unique<LogCapture>();
    _temp = std::make_unique<TempDir>();
    engine::Clock::getInstance()->reset();
    engine::FileUtils::getInstance()->setWritablePath(_temp->path());

    Director* d = director();
    engine::GLView* view = engine::GLView::create("headless");
    view->setFrameSize(windowSize().width, windowSize().height);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  engine::GLView::kResolutionPolicy::kFixedWidth);
    d->setOpenGLView(view);
    d->setAnimationInterval(kFrameInterval);
    d->resume();
    d->startAnimation();

    _scene = engine::Scene::create();
    _scene->retain();
    d->runWithScene(_scene);
}

void HeadlessFixture::TearDown() {
    director()->end();
    if (_scene) {
        _scene->release();
        _scene = nullptr;
    }
    engine::AutoreleasePool::getInstance()->drain();
    _temp.reset();
    _log.reset();
}

engine::Scene* HeadlessFixture::runScene(engine::Scene* scene) {
    if (!scene)
        return nullptr;
    // Retaining before releasing matters when the same scene is passed again: its count can't
    // reach zero in between.
    scene->retain();
    if (_scene)
        _scene->release();
    _scene = scene;
    director()->replaceScene(scene);
    step(1); // the director swaps scenes at the end of a frame
    return scene;
}

void HeadlessFixture::resizeWindow(float width, float height) {
    if (auto* view = director()->getOpenGLView()) {
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, view->getResolutionPolicy());
    }
}

void HeadlessFixture::step(int frames) {
    for (int i = 0; i < frames; ++i)
        director()->mainLoop();
}

void HeadlessFixture::advance(double seconds) {
    const double interval = director()->getAnimationInterval();
    // At 1/30 s per frame, 0.6 s gives 18 frames, while 0.01 s is 0.3 of a frame and runs none.
    step(static_cast<int>(std::lround(seconds / interval)));
}

void HeadlessFixture::touchDown(int id, const Vec2& point) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::kEventCode::kBegan, id, point);
}

void HeadlessFixture::touchMove(int id, const Vec2& point) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::kEventCode::kMoved, id, point);
}

void HeadlessFixture::touchUp(int id, const Vec2& point) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::kEventCode::kEnded, id, point);
}

void HeadlessFixture::touchCancel(int id, const Vec2& point) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::kEventCode::kCancelled, id, point);
}

void HeadlessFixture::tap(const Vec2& point, int framesHeld) {
    const int id = _nextTouchId++;
    touchDown(id, point);
    step(framesHeld);
    touchUp(id, point);
}

void HeadlessFixture::swipe(const Vec2& from, const Vec2& to, int frames) {
    const int id = _nextTouchId++;
    touchDown(id, from);
    // Zero or a negative count still makes one move, straight to `to`.
    const int n = frames < 1 ? 1 : frames;
    for (int i = 1; i <= n; ++i) {
        // Each move follows a frame: with 6 frames the first lands a sixth of the way and the last
        // on `to`, where the touch ends without a further frame.
        step(1);
        touchMove(id, from + (to - from) * (static_cast<float>(i) / n));
    }
    touchUp(id, to);
}

} // namespace testing_support
