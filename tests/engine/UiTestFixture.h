#pragma once
// A director without a window for the widget tests: a 1080 x 1920 view with the 960 x 1704
// design resolution fitted to the width, 1/30 s frames, one running scene, and touches sent
// to the event dispatcher at design points.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/GLView.h>
#include <engine/Ref.h>
#include <engine/Scene.h>
#include <engine/Widget.h>
#include <gtest/gtest.h>

#include <vector>

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director* d = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create("ui-test");
        view->setFrameSize(1080, 1920);
        view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
        d->setOpenGLView(view);
        d->setAnimationInterval(1.0f / 30);
        _scene = engine::Scene::create();
        d->runWithScene(_scene);
        d->mainLoop();
    }
    void TearDown() override {
        engine::Director::getInstance()->end();
        engine::AutoreleasePool::getInstance()->drain();
    }

    engine::Scene* scene() const { return _scene; }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance()->mainLoop();
    }
    void send(engine::EventTouch::kEventCode code, const engine::Vec2& p, int id = 0) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(code, id, p);
    }
    void down(const engine::Vec2& p, int id = 0) {
        send(engine::EventTouch::kEventCode::kBegan, p, id);
    }
    void move(const engine::Vec2& p, int id = 0) {
        send(engine::EventTouch::kEventCode::kMoved, p, id);
    }
    void up(const engine::Vec2& p, int id = 0) {
        send(engine::EventTouch::kEventCode::kEnded, p, id);
    }
    void cancel(const engine::Vec2& p, int id = 0) {
        send(engine::EventTouch::kEventCode::kCancelled, p, id);
    }
    void tap(const engine::Vec2& p) {
        down(p);
        frames();
        up(p);
        frames();
    }
    /// Down at `from`, `steps` moves (a frame each) along the line to `to`, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 5) {
        down(from);
        frames();
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / steps));
            frames();
        }
        up(to);
        frames();
    }

private:
    engine::Scene* _scene = nullptr;
};

/// Writes down every touch phase and click a widget reports.
struct TouchRecorder {
    std::vector<engine::ui::Widget::kTouchEventType> phases;
    int clicks = 0;
    void attach(engine::ui::Widget* w) {
        w->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::kTouchEventType t) { phases.push_back(t); });
        w->addClickEventListener([this](engine::Ref*) { ++clicks; });
    }
};

} // namespace ui_test
