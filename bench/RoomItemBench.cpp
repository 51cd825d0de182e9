// One swiped item's whole main-thread cost, from the touch that throws it to its removal:
// the touch phases, every frame of its flight (timeline and throw), the landing
// callbacks, and the end animation after which the room takes it away. The room around
// it holds the chara in its dust box and five more listeners idling, as a room does.
#include "AssetPaths.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/Item.h"
#include "Element/Room/RoomDustBox.h"
#include "GameStateFixture.h"

#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>
#include <engine/Scene.h>

#include <benchmark/benchmark.h>

namespace {

struct Room {
    engine::Scene* scene = nullptr;
    BaseNode* base = nullptr;
    engine::Vec2 dustBox;
};

Room& room() {
    static Room r;
    if (r.scene)
        return r;
    static testing_support::TempDir dir;
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    engine::JniHelper::registerStaticMethod(
        game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
        [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(1080, 1920);
    view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0f / 30);
    game_fixture::loadGame(game_fixture::Tuning(), 5);
    r.scene = engine::Scene::create();
    r.scene->retain();
    director->runWithScene(r.scene);
    r.base = BaseNode::create();
    r.scene->addChild(r.base);
    r.dustBox = engine::Vec2(r.base->getRect().getMidX(), r.base->getRect().getMaxY() - 340);
    if (RoomDustBox* dust = RoomDustBox::create("csb/zuno_UI/res/chara/chara01/sd_chara01.csb")) {
        dust->setAnchorPoint(engine::Vec2(0, 1));
        dust->setPosition(r.dustBox);
        r.base->addChild(dust, 2);
    }
    for (int i = 0; i < 5; ++i) {
        ItemEntity row;
        row.itemId = i + 2;
        row.image = "people.csb";
        row.thumbnail = engine::stringFormat("listener_%03d_s.png", i + 2);
        const engine::Vec2 at(120 + i * 170.0f, 420 + (i % 2) * 300.0f);
        if (Item* item = Item::create(row, "garbage_idle", at, r.dustBox, r.base, 0)) {
            r.base->addChild(item, 100, 1010 + i);
            item->playShowAction();
        }
    }
    director->mainLoop();
    return r;
}

void BM_ItemThrow(benchmark::State& state) {
    Room& r = room();
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    ItemEntity row;
    row.itemId = 1;
    row.image = "people.csb";
    row.thumbnail = "listener_001_s.png";
    const engine::Vec2 at(760, 600);
    // Benchmarks that ran before may have pointed the files elsewhere.
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Item* item = Item::create(row, "garbage_1", at, r.dustBox, r.base, 0);
        if (!item) {
            state.SkipWithError("the listener's layout cannot be loaded");
            break;
        }
        r.base->addChild(item, 1000, 1000);
        item->playShowAction();
        bool removed = false;
        // The room's two callbacks: the award lives elsewhere; the end animation and the
        // removal are part of an item's way out.
        item->setLandedCallback([](const ItemEntity&, int, int, bool) {});
        item->setEndCallback([&r, &removed](int tag) {
            engine::Node* child = r.base->getChildByTag(tag);
            auto* landed = dynamic_cast<Item*>(child);
            if (!landed)
                return;
            engine::Node* csb = landed->getCsb();
            CsbUtil::play(csb, Item::kPeopleCsb, "people_action", false, [&r, &removed, tag] {
                if (engine::Node* gone = r.base->getChildByTag(tag))
                    gone->removeFromParent();
                removed = true;
            });
        });
        for (int i = 0; i < 12; ++i)
            director->mainLoop(); // shown and idling
        const engine::Vec2 finger = item->getCsb()->convertToWorldSpace(engine::Vec2(80, 60));
        state.ResumeTiming();

        events->dispatchTouch(engine::EventTouch::kEventCode::kBegan, 1, finger);
        director->mainLoop();
        events->dispatchTouch(engine::EventTouch::kEventCode::kMoved, 1,
                              finger + engine::Vec2(0, 40));
        events->dispatchTouch(engine::EventTouch::kEventCode::kEnded, 1,
                              finger + engine::Vec2(0, 40));
        int n = 1;
        while (!removed && n < 120) {
            director->mainLoop();
            ++n;
        }
        frames = n;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ItemThrow)->Unit(benchmark::kMicrosecond);

} // namespace
