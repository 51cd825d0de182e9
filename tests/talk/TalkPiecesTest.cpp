// The talk's presentation pieces: the curtain's order of steps, the title card and its
// jingle, the frame's animations, the stand-by panel's one press per show, the story's
// transformation callback, and the still's touch panel.
#include "Element/Talk/StoryEffect.h"
#include "Element/Talk/StoryStill.h"
#include "Element/Talk/TalkCurtain.h"
#include "Element/Talk/TalkEffect.h"
#include "Element/Talk/TalkFrame.h"
#include "Element/Talk/TalkStandBy.h"

#include "Element/Common/BaseNode.h"
#include "TalkPiecesFixture.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/Layout.h>

namespace {

using talk_test::Call;

// Adds nothing to the shared fixture. It gives these tests their own suite name, and StandByTest
// builds on it. Being in the unnamed namespace, it can be used in this source file alone.
class TalkPiecesTest : public talk_test::TalkPiecesFixture {};

} // namespace

// The callbacks write their names into one vector, so comparing the whole vector checks the order
// and the number of calls together. The last case passes 7 and expects the white layout, the same
// as for kWhite.
TEST_F(TalkPiecesTest, CurtainClosesRunsTheChangeThenOpens) {
    struct Case {
        int kind;
        const char* csb;
    } cases[] = {{TalkCurtain::kTalk, TalkCurtain::kCsbTalk},
                 {TalkCurtain::kWhite, TalkCurtain::kCsbWhite},
                 {7, TalkCurtain::kCsbWhite}};
    for (const auto& c : cases) {
        TalkCurtain* curtain = TalkCurtain::create(c.kind);
        ASSERT_NE(curtain, nullptr);
        scene()->addChild(curtain, 22, 3);
        EXPECT_EQ(curtain->getCsbName(), c.csb);
        EXPECT_FALSE(curtain->getCsb()->isVisible());
        std::vector<std::string> order;
        curtain->show([&] { order.push_back("closed"); }, [&] { order.push_back("done"); });
        EXPECT_TRUE(curtain->getCsb()->isVisible());
        // A few steps in, neither callback may have run: the first waits for the curtain to shut
        // and is not called from within show().
        step(3);
        EXPECT_TRUE(order.empty());
        // The change has to come in this half second and "done" must not. The next 0.6 seconds may
        // add "done" but no second "closed", which would make the vector three long.
        advance(0.5);
        EXPECT_EQ(order, (std::vector<std::string>{"closed"})) << c.csb;
        advance(0.6);
        EXPECT_EQ(order, (std::vector<std::string>{"closed", "done"})) << c.csb;
        curtain->removeFromParent();
    }
}

TEST_F(TalkPiecesTest, WhiteInAndWhiteOutEachRunTheirCallbackOnce) {
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kWhite);
    scene()->addChild(curtain);
    engine::Node* white = curtain->getCsb()->findNode("//white");
    ASSERT_NE(white, nullptr);
    int in = 0, out = 0;
    // Opacity carries the fade here: 255 once whiteIn has ended, 0 once whiteOut has. The second
    // check of the first counter makes sure that whiteOut does not run whiteIn's callback again.
    curtain->whiteIn([&] { ++in; });
    advance(1.0);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(white->getOpacity(), 255);
    curtain->whiteOut([&] { ++out; });
    advance(1.5);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(white->getOpacity(), 0);
    curtain->hide();
    EXPECT_FALSE(curtain->getCsb()->isVisible());
}

// The removal happens inside the curtain's own callback, while the sequence that show() started
// still has its opening half to go. The 1.5 seconds run past the point where the test above
// expects "done", so a leftover step would have its chance to touch the removed curtain.
TEST_F(TalkPiecesTest, CurtainThatRemovesItselfAtClosedIsSafe) {
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kTalk);
    scene()->addChild(curtain);
    bool closed = false;
    curtain->show(
        [&] {
            // Set before the removal, so that nothing captured here is used once the curtain has
            // left the scene.
            closed = true;
            curtain->removeFromParent();
        },
        nullptr);
    advance(1.5);
    EXPECT_TRUE(closed);
}

TEST_F(TalkPiecesTest, TitleCardShowsTitleMarksAndEndsWithItsCallback) {
    TalkEffect* effect = TalkEffect::create();
    ASSERT_NE(effect, nullptr);
    scene()->addChild(effect, 15);
    EXPECT_FALSE(effect->getCsb()->isVisible());
    EXPECT_GT(effect->getContentSize().height, kDesignHeight); // the dimmer covers the screen
    ASSERT_NE(effect->getFrameDisplay(), nullptr);
    effect->setTitle("今日のごはん");
    effect->setNewState(true);
    effect->setRareState(false);
    auto* title = dynamic_cast<engine::Label*>(effect->getFrameDisplay()->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "今日のごはん");
    EXPECT_TRUE(effect->getCsb()->findNode("node_frame/new_text")->isVisible());
    EXPECT_FALSE(effect->getFrameDisplay()->getChildByName("panel_rare")->isVisible());
    // The mark was switched off above, so this shows that the setter works in both directions on
    // the same card.
    effect->setRareState(true);
    EXPECT_TRUE(effect->getFrameDisplay()->getChildByName("panel_rare")->isVisible());

    // The talk scene hides the card at its reset; the next card shows it again.
    effect->getFrameDisplay()->setVisible(false);
    int ended = 0;
    effect->playAnimation([&] { ++ended; });
    step(2);
    EXPECT_TRUE(effect->getCsb()->isVisible());
    EXPECT_TRUE(effect->getFrameDisplay()->isVisible());
    advance(3.0);
    EXPECT_EQ(ended, 1);
}

// The jingle falls between 0.4 and 0.6 seconds after the start, with music on or off. With music
// on, exactly one volume call is recorded by then: the setting 0.8 gives 0.4, half of it. With
// music off there must be no volume call at all.
TEST_F(TalkPiecesTest, TitleCardTurnsTheMusicDownOnlyWhenItIsOnButAlwaysPlaysTheJingle) {
    game->setting.volume_bgm = 0.8f;
    for (bool music : {true, false}) {
        // played() counts over everything recorded so far. Without this, the second round would
        // find the first round's jingle and fail its check for 0.
        audio->clear();
        game->playerSetting.bgm = music;
        TalkEffect* effect = TalkEffect::create();
        scene()->addChild(effect);
        effect->playAnimation(nullptr);
        advance(0.4);
        EXPECT_EQ(played(TalkEffect::kJingle), 0) << music;
        advance(0.2);
        EXPECT_EQ(played(TalkEffect::kJingle), 1) << music;
        const auto volumes = audio->calls(Call::kMusicVolume);
        if (music) {
            ASSERT_EQ(volumes.size(), 1u);
            EXPECT_FLOAT_EQ(volumes[0].volume, 0.4f);
        } else {
            EXPECT_TRUE(volumes.empty());
        }
        effect->removeFromParent();
    }
}

TEST_F(TalkPiecesTest, FramePlaysTheRareOrNormalAnimation) {
    struct Case {
        bool rare;
        int kind;
        const char* animation;
    } cases[] = {{true, TalkFrame::kIn, "rare_in"},
                 {true, TalkFrame::kOut, "rare_out"},
                 {false, TalkFrame::kIn, "nomal_in"},
                 {false, TalkFrame::kOut, "nomal_out"}};
    for (const auto& c : cases) {
        TalkFrame* frame = TalkFrame::create();
        scene()->addChild(frame, 13);
        // Hidden first, so that the check for visibility below proves that playAnimation itself
        // shows the frame.
        frame->setVisible(false);
        frame->setIsRare(c.rare);
        int ended = 0;
        frame->playAnimation(c.kind, [&] { ++ended; });
        EXPECT_TRUE(frame->isVisible());
        engine::Timeline* t = timelineOf(frame->getCsb());
        ASSERT_NE(t, nullptr);
        // Compared before time moves on: the start frame tells which named range was chosen.
        EXPECT_EQ(t->getStartFrame(), t->getAnimationInfo(c.animation).startIndex) << c.animation;
        advance(1.0);
        EXPECT_EQ(ended, 1) << c.animation;
        if (c.kind == TalkFrame::kIn) {
            EXPECT_EQ(frame->getCsb()->findNode("//frame_rare")->isVisible(), c.rare);
            EXPECT_EQ(frame->getCsb()->findNode("//frame_nomal")->isVisible(), !c.rare);
        }
        frame->removeFromParent();
    }
    // Another kind plays nothing and never calls back.
    TalkFrame* frame = TalkFrame::create();
    scene()->addChild(frame);
    int ended = 0;
    // Code that waits for the callback to go on must therefore pass kIn or kOut.
    frame->playAnimation(5, [&] { ++ended; });
    advance(1.0);
    EXPECT_EQ(ended, 0);
}

class StandByTest : public TalkPiecesTest {
protected:
    // The base SetUp comes first because it prepares the scene the panel is added to. If the panel
    // cannot be created, the fatal check here also keeps the test body from running.
    void SetUp() override {
        TalkPiecesTest::SetUp();
        standBy = TalkStandBy::create();
        ASSERT_NE(standBy, nullptr);
        standBy->setAnchorPoint(engine::Vec2(0.5f, 0));
        standBy->setPosition(480, 0);
        scene()->addChild(standBy, 14);
        standBy->setStartCallback([this] { ++starts; });
        standBy->setCancelCallback([this] { ++cancels; });
    }
    // The assertion ends only this helper when it fails; the calling test goes on.
    void showAndWait() {
        bool shown = false;
        standBy->show([&] { shown = true; });
        advance(1.0);
        ASSERT_TRUE(shown);
    }
    // Looked up at each tap, so the point follows the panel's present place. A missing button is
    // reported by centreOf.
    engine::Vec2 start() { return centreOf(standBy->getCsb(), "//btn_start"); }
    engine::Vec2 cancel() { return centreOf(standBy->getCsb(), "//btn_cancel"); }

    TalkStandBy* standBy = nullptr;
    int starts = 0, cancels = 0;
};

// The 0.6 second waits rule out the button gate as the reason a later tap is ignored: what remains
// is the one press per show. Start uses up the first show (1 and 0), cancel the second (1 and 1).
TEST_F(StandByTest, OnlyTheFirstPressAfterEachShowCounts) {
    showAndWait();
    tap(start());
    advance(0.6); // past the button gate
    tap(start());
    advance(0.6);
    tap(cancel());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(cancels, 0);

    showAndWait();
    tap(cancel());
    advance(0.6);
    tap(start());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(cancels, 1);
}

TEST_F(StandByTest, ButtonsWorkOnlyOnceThePanelIsIn) {
    standBy->show(nullptr);
    step(2);
    tap(start());
    EXPECT_EQ(starts, 0);
    // The early tap must not use up the show's single press, so the same button has to count now.
    advance(1.0);
    tap(start());
    EXPECT_EQ(starts, 1);
}

TEST_F(StandByTest, HideWithACallbackDropsTheButtons) {
    showAndWait();
    bool hidden = false;
    standBy->hide([&] { hidden = true; });
    advance(1.0);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(standBy->getCsb()->isVisible());
    EXPECT_FALSE(standBy->hasButton(TalkStandBy::kStart));
    EXPECT_FALSE(standBy->hasButton(TalkStandBy::kCancel));
}

TEST_F(StandByTest, TalkCountNeverShowsBelowZero) {
    auto* label = dynamic_cast<engine::Label*>(standBy->getCsb()->findNode("//label_count"));
    ASSERT_NE(label, nullptr);
    // 12 comes after -2 to show that the limit at zero does not stick: -2 gives "0", and the next
    // count shows in full.
    const std::pair<int, const char*> cases[] = {{5, "5"}, {0, "0"}, {-2, "0"}, {12, "12"}};
    for (const auto& [count, text] : cases) {
        standBy->setTalkCount(count);
        EXPECT_EQ(label->getString(), text) << count;
    }
}

// Both kinds run on one effect, so the second call must set isDone() back to false after the first
// left it true. The opening part ends with the callback, then the timeline stays on the loop's
// range.
TEST_F(TalkPiecesTest, StoryEffectCallsBackOnceWhileItsLoopRepeats) {
    StoryEffect* effect = StoryEffect::create();
    ASSERT_NE(effect, nullptr);
    scene()->addChild(effect, 16);
    for (const auto& [kind, loop] :
         {std::pair<int, const char*>{StoryEffect::kStart, "lvup_loop"},
          std::pair<int, const char*>{StoryEffect::kEnd, "lvup_end_loop"}}) {
        int calls = 0;
        effect->playAnimation(kind, [&] { ++calls; });
        EXPECT_FALSE(effect->isDone());
        advance(8.0); // the loop turns several times
        EXPECT_EQ(calls, 1) << loop;
        EXPECT_TRUE(effect->isDone());
        engine::Timeline* t = timelineOf(effect->getCsb());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isLooping());
        EXPECT_EQ(t->getStartFrame(), t->getAnimationInfo(loop).startIndex);
    }
    EXPECT_NE(effect->getCsb()->findNode("//chara_before"), nullptr);
    EXPECT_NE(effect->getCsb()->findNode("//chara_after"), nullptr);
}

TEST_F(TalkPiecesTest, StoryEffectLightLoopsItsOwnTimeline) {
    StoryEffect* effect = StoryEffect::create();
    scene()->addChild(effect);
    effect->playAnimLightLoop();
    engine::Node* light = effect->getCsb()->findNode("//light_effect");
    ASSERT_NE(light, nullptr);
    // The light is asked for its own action, by its own tag; the effect's main timeline is a
    // different one.
    engine::Timeline* t = timelineOf(light);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_TRUE(t->isLooping());
    engine::Node* rays = light->findNode("//rays");
    advance(1.0);
    const float turned = rays->getRotation();
    EXPECT_GT(turned, 0);
    advance(7.0); // past the end of the timeline: it goes round again
    EXPECT_TRUE(t->isPlaying());
}

TEST_F(TalkPiecesTest, StillInAlbumModeKeepsTouchesFromTheAlbumBehind) {
    auto* behind = engine::ui::Button::create("btn_pill_coral.png");
    behind->setPosition(480, 852);
    scene()->addChild(behind, 1);
    int pressed = 0;
    behind->addClickEventListener([&](engine::Ref*) { ++pressed; });

    StoryStill* still = StoryStill::create();
    ASSERT_NE(still, nullptr);
    scene()->addChild(still, 2);
    EXPECT_FALSE(still->isVisible());
    EXPECT_FLOAT_EQ(still->getContentSize().width, 960);
    // Before album mode the still lets touches through: this tap reaches the button although the
    // still lies above it (2 over 1). After setAlbumMode the panel takes the same tap, and the
    // count stays at 1.
    tap(engine::Vec2(480, 852));
    EXPECT_EQ(pressed, 1);

    still->setAlbumMode(true, nullptr);
    ASSERT_NE(still->getPanel(), nullptr);
    EXPECT_TRUE(still->getAlbumMode());
    tap(engine::Vec2(480, 852));
    EXPECT_EQ(pressed, 1);
    // Setting an image does not by itself make the still visible.
    still->updateImage("anything.png");
    EXPECT_FALSE(still->isVisible());
}
