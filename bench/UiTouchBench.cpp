// Touches through the widgets: a swipe step (one move) and a tap (down and up) over a
// scene of 1,000 nodes holding 200 touchable buttons and a list of 100 rows.
#include <benchmark/benchmark.h>

#include <engine/Button.h>
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/GLView.h>
#include <engine/Layout.h>
#include <engine/ListView.h>
#include <engine/Scene.h>

namespace {

using namespace engine;

// Makes a new view and scene on each call, unlike a shared fixture; each benchmark calls it once
// before its loop and ends the director afterwards.
Scene* buildScene() {
    Director* d = Director::getInstance();
    auto* view = GLView::create("bench");
    view->setFrameSize(1080, 1920);
    view->setDesignResolutionSize(960, 1704, GLView::kResolutionPolicy::kFixedWidth);
    d->setOpenGLView(view);
    Scene* scene = Scene::create();
    int nodes = 0;
    for (int g = 0; g < 20; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        ++nodes;
        // A button and its two children count as three nodes. With the group node that is 31 per
        // group, 620 after 20 groups.
        for (int i = 0; i < 10; ++i, nodes += 3) {
            auto* b = ui::Button::create();
            b->setContentSize(Size(80, 40));
            // The remainders scatter the buttons: group 19, button 9 lands at x = (893 + 819) %
            // 900 = 812 and y = (1577 + 333) % 1600 = 310.
            b->setPosition((g * 47 + i * 91) % 900, (g * 83 + i * 37) % 1600);
            // An empty listener, so the handler itself adds next to nothing to the timing.
            b->addTouchEventListener([](Ref*, ui::Widget::kTouchEventType) {});
            b->addChild(Node::create());
            b->addChild(Node::create());
            group->addChild(b);
        }
    }
    auto* list = ui::ListView::create();
    list->setContentSize(Size(960, 800));
    scene->addChild(list);
    // Rows also count three each, taking the total from 620 to 920; the list itself is not
    // counted.
    for (int i = 0; i < 100 && nodes < 1000; ++i, nodes += 3) {
        auto* row = ui::Layout::create();
        row->setContentSize(Size(960, 120));
        row->setTouchEnabled(true);
        row->addChild(Node::create());
        row->addChild(Node::create());
        list->pushBackCustomItem(row);
    }
    // Plain nodes fill the remaining 80 places.
    for (; nodes < 1000; ++nodes)
        scene->addChild(Node::create());
    d->runWithScene(scene);
    // One turn of the loop before any touch is sent keeps the first frame out of the timing.
    d->mainLoop();
    return scene;
}

void BM_TouchMoveOverWidgets(benchmark::State& state) {
    buildScene();
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // The touch goes down once, outside the loop, so only moves are timed.
    events->dispatchTouch(EventTouch::kEventCode::kBegan, 0, Vec2(400, 300));
    float y = 300;
    for (auto _ : state) {
        // Climbs one unit a step up to 701, then jumps back to 300.
        y = y > 700 ? 300 : y + 1;
        events->dispatchTouch(EventTouch::kEventCode::kMoved, 0, Vec2(400, y));
    }
    // Lifts the same touch, id 0, where the last move left it, before the director ends.
    events->dispatchTouch(EventTouch::kEventCode::kEnded, 0, Vec2(400, y));
    Director::getInstance()->end();
}
BENCHMARK(BM_TouchMoveOverWidgets)->Unit(benchmark::kMicrosecond);

void BM_TapOnWidgets(benchmark::State& state) {
    buildScene();
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    int i = 0;
    for (auto _ : state) {
        // The steps of 37 and 53 spread the taps: tap 26 falls at x = 962 % 960 = 2, y = 1378.
        Vec2 p((i * 37) % 960, (i * 53) % 1700);
        ++i;
        events->dispatchTouch(EventTouch::kEventCode::kBegan, 0, p);
        events->dispatchTouch(EventTouch::kEventCode::kEnded, 0, p);
    }
    Director::getInstance()->end();
}
BENCHMARK(BM_TapOnWidgets)->Unit(benchmark::kMicrosecond);

} // namespace
