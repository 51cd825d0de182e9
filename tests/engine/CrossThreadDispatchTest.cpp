// Custom events dispatched from a platform thread (as ad callbacks are) while the main
// thread builds, removes and frees the nodes that listen: a listener never runs for a node
// that has left the scene or died, and nothing is freed under the dispatching thread.
// Run under ThreadSanitizer to see the races themselves.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/EventListener.h>
#include <engine/Node.h>
#include <engine/Text.h>

#include "HeadlessFixture.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace engine;

namespace {

class CrossThreadDispatchTest : public testing_support::HeadlessFixture {};

// A node that says when it has gone.
class Listening final : public Node {
public:
    static Listening* create(std::shared_ptr<std::atomic<bool>> alive) {
        auto* n = createAutoreleased<Listening>();
        n->_alive = std::move(alive);
        return n;
    }
    ~Listening() override { _alive->store(false); }

private:
    std::shared_ptr<std::atomic<bool>> _alive;
};

} // namespace

TEST_F(CrossThreadDispatchTest, ListenersOfNodesThatComeAndGoOnTheMainThread) {
    EventDispatcher* events = director()->getEventDispatcher();
    std::atomic<bool> stop{false};
    std::atomic<int> heard{0}, heardDead{0};
    std::atomic<long> dispatches{0};

    std::thread platform([&] {
        while (!stop.load()) {
            events->dispatchCustomEvent("adstirVideoOnReward");
            // Texts measured off the main thread too (a callback that lays out a message).
            ui::Text::measure("ご褒美", "", 20, 0);
            dispatches.fetch_add(1);
        }
    });
    // Enough frames for many dispatches to meet every step of a node's life.
    for (int frame = 0; frame < 400 || dispatches.load() < 2000; ++frame) {
        for (int k = 0; k < 3; ++k) {
            auto alive = std::make_shared<std::atomic<bool>>(true);
            Listening* node = Listening::create(alive);
            scene()->addChild(node);
            events->addEventListenerWithSceneGraphPriority(
                EventListenerCustom::create("adstirVideoOnReward",
                                            [&heard, &heardDead, alive](EventCustom*) {
                                                heard.fetch_add(1);
                                                if (!alive->load())
                                                    heardDead.fetch_add(1);
                                            }),
                node);
            if ((frame + k) % 2)
                node->removeFromParent(); // dies at this frame's drain
        }
        if (frame % 7 == 0)
            scene()->removeAllChildren();
        ui::Text::setTextMeasurer(frame % 2 ? ui::Text::TextMeasurer()
                                            : [](const std::string&, const std::string&, float size,
                                                 float) { return Size(size, size); });
        step(1);
        if (frame > 100000)
            break; // a dispatching thread that never gets to run
    }
    stop.store(true);
    platform.join();
    ui::Text::setTextMeasurer(nullptr);
    EXPECT_GT(dispatches.load(), 0);
    EXPECT_EQ(heardDead.load(), 0);
}
