// One frame of the engine: a scene of 1,000 nodes with 100 running actions and 50 playing
// timelines, stepped by Director::mainLoop at 30 frames per second.
#include <benchmark/benchmark.h>

#include <engine/Director.h>
#include <engine/GLView.h>
#include <engine/MoveBy.h>
#include <engine/Node.h>
#include <engine/RepeatForever.h>
#include <engine/RotateBy.h>
#include <engine/Scene.h>
#include <engine/Sequence.h>
#include <engine/Timeline.h>

#include <memory>

using namespace engine;

namespace {

// One second of animation (60 frames at 60 fps), built once and shared read-only by all 50
// figures. A track finds its node by name, so these names must match the parts made in
// BM_FrameStep; "face" has no track and stays still.
std::shared_ptr<const Timeline::Data> benchTimeline() {
    auto data = std::make_shared<Timeline::Data>();
    data->file = "bench.csb";
    data->fps = 60;
    data->duration = 60;
    // BM_FrameStep plays this clip by its name.
    data->animations.push_back({"loop", 0, 60});
    // Three keys go from a to b and back to a, as in 0, 40, 0 for the position, so the loop closes
    // without a jump.
    auto track = [](const char* node, Timeline::kProperty p, float a, float b) {
        Timeline::Track t;
        t.node = node;
        t.property = p;
        Timeline::Key k0, k1, k2;
        k0.frame = 0;
        // The one number fills all three value slots, which lets the same helper serve properties
        // of one or several components.
        k0.value[0] = k0.value[1] = k0.value[2] = a;
        k0.ease = Timeline::kEase::kOut;
        k1.frame = 30;
        k1.value[0] = k1.value[1] = k1.value[2] = b;
        k2.frame = 60;
        k2.value[0] = k2.value[1] = k2.value[2] = a;
        t.keys = {k0, k1, k2};
        return t;
    };
    data->tracks.push_back(track("body", Timeline::kProperty::kPosition, 0, 40));
    data->tracks.push_back(track("body", Timeline::kProperty::kScale, 1, 1.2f));
    data->tracks.push_back(track("arm", Timeline::kProperty::kRotation, 0, 45));
    data->tracks.push_back(track("shadow", Timeline::kProperty::kOpacity, 255, 100));
    return data;
}

// The scene is built before the timed loop. The library may call this function several times while
// settling on an iteration count, and each call makes its own view and scene.
void BM_FrameStep(benchmark::State& state) {
    Director* d = Director::getInstance();
    GLView* view = GLView::create("bench");
    view->setFrameSize(1080, 1920);
    view->setDesignResolutionSize(960, 1704, GLView::kResolutionPolicy::kFixedWidth);
    d->setOpenGLView(view);
    d->setAnimationInterval(1.0f / 30);
    Scene* scene = Scene::create();
    d->runWithScene(scene);

    // 50 animated figures of 5 nodes (a root and four parts) = 250 nodes.
    auto data = benchTimeline();
    int nodes = 0;
    for (int i = 0; i < 50; ++i) {
        Node* root = Node::create();
        root->setTag(100 + i);
        // Ten figures to a row; i / 10 is an integer division on purpose. Figure 23 stands in
        // column 3 of row 2, at (270, 600).
        root->setPosition(static_cast<float>(i % 10) * 90, static_cast<float>(i / 10) * 300);
        for (const char* part : {"body", "arm", "shadow", "face"}) {
            Node* n = Node::create();
            n->setName(part);
            root->addChild(n);
            ++nodes;
        }
        scene->addChild(root);
        ++nodes;
        Timeline* t = Timeline::create(data);
        t->setTag(root->getTag());
        root->runAction(t);
        t->play("loop", true);
    }
    // 750 more nodes in groups of 15; 100 of them move or turn for ever.
    int actions = 0;
    // Each group counts itself and 14 children: 50 * 15 = 750, which with the 250 above makes
    // 1,000. The scene itself is not counted.
    for (int g = 0; g < 50; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        ++nodes;
        for (int k = 0; k < 14; ++k) {
            Node* n = Node::create();
            n->setPosition(static_cast<float>(k) * 60, static_cast<float>(g) * 30);
            group->addChild(n, k % 3);
            ++nodes;
            // True for k = 0 and k = 7, so two nodes per group act and the cap of 100 is reached
            // exactly in the last group.
            if (actions < 100 && k % 7 == 0) {
                // Moves and turns alternate, 50 of each. The two moves cancel out, so a node does
                // not drift however long the run.
                if (actions % 2 == 0)
                    n->runAction(RepeatForever::create(Sequence::create(
                        MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
                else
                    n->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
                ++actions;
            }
        }
    }
    d->mainLoop(); // settle the pool
    for (auto _ : state)
        d->mainLoop();
    state.counters["nodes"] = nodes;
    state.counters["actions"] = actions;
    state.counters["timelines"] = 50;
    d->end();
}

} // namespace

BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);
