// Scene changes: the order and the frames of enter and exit callbacks, directly and under
// a fade.
#include <engine/Director.h>
#include <engine/Scene.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

/// Records its life-cycle calls, with the frame they came in, into a shared journal.
class JournalScene final : public Scene {
public:
    // The scene is autoreleased, so the caller owns no reference. The journal and the frame
    // counter are borrowed and must outlive the last callback.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal,
                                const int* frame) {
        auto* s = createAutoreleased<JournalScene>();
        s->_tag = name;
        s->_journal = journal;
        s->_frame = frame;
        return s;
    }
    void onEnter() override {
        // The base class runs first here and in the other overrides, so an entry is written once
        // the engine's part of that step is done.
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("enterDone");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }

private:
    // Reads the frame through the pointer at the moment of the call, giving entries such as
    // "A.exit@1".
    void note(const char* what) {
        _journal->push_back(_tag + "." + what + "@" + std::to_string(*_frame));
    }
    std::string _tag;
    std::vector<std::string>* _journal = nullptr;
    const int* _frame = nullptr;
};

class SceneTransitionTest : public testing_support::HeadlessFixture {
protected:
    // The base set-up must come first, since it prepares the engine that runScene uses. Clearing
    // the journal drops A's own entry, so the tests see just what follows from their scene change.
    void SetUp() override {
        HeadlessFixture::SetUp();
        a = JournalScene::create("A", &journal, &frame);
        runScene(a);
        journal.clear();
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted up before the step, so callbacks in the first step carry "@1".
            ++frame;
            step(1);
        }
    }
    std::vector<std::string> journal;
    int frame = 0;
    JournalScene* a = nullptr;
};

TEST_F(SceneTransitionTest, DirectReplaceExitsTheOldSceneBeforeTheNewOneEnters) {
    director()->replaceScene(JournalScene::create("B", &journal, &frame));
    // Replacing takes effect in the next frame, not at the call, so nothing is marked "@0". The
    // two further frames would show a late or repeated callback.
    runFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exitStart@1", "A.exit@1", "B.enter@1",
                                                 "B.enterDone@1"}));
}

// At 30 frames a second, frames is seconds times 30: 0.3 s gives 9.
struct FadeCase {
    float seconds;
    int frames; // frames the fade lasts
};

class FadeOrder : public SceneTransitionTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeOrder, OldSceneExitsAndNewSceneFinishesEnteringWhenTheFadeEnds) {
    const FadeCase c = GetParam();
    auto* b = JournalScene::create("B", &journal, &frame);
    director()->replaceScene(TransitionFade::create(c.seconds, b));
    runFrames(1);
    // One frame in, both scenes are half-way through the change: A has begun to leave but not
    // exited, and B has entered but not finished entering.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exitStart@1", "B.enter@1"}));
    // While the fade lasts, the fade itself is the running scene, and B takes that place when it
    // ends.
    EXPECT_NE(dynamic_cast<TransitionFade*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(director()->getScenesOnScreen().size(), 2u);
    // The five extra frames would reveal callbacks that come late or twice.
    runFrames(c.frames + 5);
    // Entered in frame 1, the fade steps from frame 2 on and ends after its frames.
    const std::string done = "@" + std::to_string(1 + c.frames);
    // For the 0.5 s case the last two entries are marked "@16". Within that frame A must exit
    // before B is told that its entrance is finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exitStart@1", "B.enter@1", "A.exit" + done,
                                                 "B.enterDone" + done}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Durations, FadeOrder,
                         ::testing::Values(FadeCase{0.5f, 15}, FadeCase{1.0f, 30},
                                           FadeCase{0.3f, 9}),
                         [](const auto& info) {
                             // Names must differ within the suite, so two cases with the same
                             // frame count would clash.
                             return "Frames" + std::to_string(info.param.frames);
                         });

TEST_F(SceneTransitionTest, AFadeShowsTheOldSceneFirstThenTheNewOne) {
    auto* b = JournalScene::create("B", &journal, &frame);
    director()->replaceScene(TransitionFade::create(1.0f, b));
    runFrames(1);
    auto* fade = dynamic_cast<TransitionFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    // The fade entered in frame 1 and has now stepped 6 times, 0.2 s of its 1 s, so the old scene
    // is still drawn.
    runFrames(6);
    EXPECT_EQ(fade->getSceneToDraw(), a);
    const uint8_t early = fade->getFadeOpacity();
    runFrames(6); // about 0.4 s in
    EXPECT_GT(fade->getFadeOpacity(), early);
    // 18 steps are 0.6 s. Together with the check at 0.2 s this pins the switch to somewhere
    // between the two, not to an exact frame.
    runFrames(6);
    EXPECT_EQ(fade->getSceneToDraw(), b);
}

TEST_F(SceneTransitionTest, ANewSceneDuringAFadeEndsTheFadeFirst) {
    RefPtr<JournalScene> keepA(a); // looked at after they have left
    auto* b = JournalScene::create("B", &journal, &frame);
    RefPtr<JournalScene> keepB(b);
    director()->replaceScene(TransitionFade::create(1.0f, b));
    // Leaves the fade 4 steps into its 30, so neither A's exit nor the end of B's entrance has
    // come by itself when C is asked for.
    runFrames(5);
    auto* c = JournalScene::create("C", &journal, &frame);
    director()->replaceScene(c);
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(c->isRunning());
    // Every scene that entered has exited exactly once.
    int aExits = 0, bExits = 0;
    // rfind with position 0 tests for a prefix. The "@" in it keeps "A.exitStart@" from being
    // counted as an exit.
    for (const auto& j : journal) {
        aExits += j.rfind("A.exit@", 0) == 0;
        bExits += j.rfind("B.exit@", 0) == 0;
    }
    EXPECT_EQ(aExits, 1);
    EXPECT_EQ(bExits, 1);
}

} // namespace
