// The message window: how a talk line is split over the four lines, the three looks and
// their colours, taps (only beginning touches, only while touch is on), the skip button,
// and the hidden window letting taps through to what lies behind it.
#include "Element/Talk/TalkWindow.h"

#include "TalkPiecesFixture.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/Layout.h>

namespace {

class TalkWindowTest : public talk_test::TalkPiecesFixture {
protected:
    void SetUp() override {
        TalkPiecesFixture::SetUp();
        window = TalkWindow::create();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->getCsb(), nullptr);
        window->setAnchorPoint(engine::Vec2(0.5f, 0));
        window->setPosition(480, 0);
        window->setTouchAreaSize(engine::Size(kDesignWidth, kDesignHeight));
        scene()->addChild(window, 17);
    }

    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& line : window->getLines())
            out.push_back(line ? line->getString() : "<missing>");
        return out;
    }

    /// Slides the window in and waits until it is in.
    void windowIn() {
        bool in = false;
        window->playWindowIn([&] { in = true; });
        advance(1.0);
        ASSERT_TRUE(in);
    }

    engine::Vec2 middleOfWindow() const {
        return window->convertToWorldSpace(engine::Vec2(480, 190));
    }

    TalkWindow* window = nullptr;
};

} // namespace

TEST_F(TalkWindowTest, LineBreaksOfEitherSpellingSplitTheTextOverAtMostFourLines) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"ひとこと", {"ひとこと", "", "", ""}},
        {"一行目\\n二行目", {"一行目", "二行目", "", ""}},
        {"一行目¥n二行目¥n三行目", {"一行目", "二行目", "三行目", ""}},
        {"一\\n二¥n三\n四", {"一", "二", "三", "四"}},
        // five pieces in a mix of both spellings: the fifth is dropped
        {"あ¥nい\\nう¥nえ\\nお", {"あ", "い", "う", "え"}},
        {"あ\\n\\nう", {"あ", "", "う", ""}},
        {"おわり\\n", {"おわり", "", "", ""}},
        // a backslash or a yen sign alone is text
        {"C:\\\\tmp ¥100", {"C:\\\\tmp ¥100", "", "", ""}},
    };
    for (const auto& c : cases) {
        window->setWords(c.text);
        EXPECT_EQ(shown(), c.lines) << c.text;
    }
}

TEST_F(TalkWindowTest, EmptyWordsBlankEveryLine) {
    window->setWords("一\\n二\\n三\\n四");
    window->setWords("");
    EXPECT_EQ(shown(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(TalkWindowTest, WindowTypesShowOneLookWithItsColours) {
    struct Case {
        int type;
        bool canSkip;
        const char* visible;
        bool skipVisible;
        engine::Color3B color;
    } cases[] = {
        {TalkWindow::kTalk, true, "window_talk", true, TalkWindow::kTalkColor},
        {TalkWindow::kTalk, false, "window_talk", false, TalkWindow::kTalkColor},
        {TalkWindow::kGuide, true, "window_talk_guide", false, TalkWindow::kGuideColor},
        {TalkWindow::kGuideFinal, true, "window_talk_guide_final", false, TalkWindow::kGuideColor},
    };
    const char* const looks[] = {"window_talk", "window_talk_guide", "window_talk_guide_final"};
    for (const auto& c : cases) {
        window->setCanShowSkipBtn(c.canSkip);
        window->setWindowType(c.type);
        for (const char* look : looks)
            EXPECT_EQ(window->getWindowTouch()->findNode(std::string("//") + look)->isVisible(),
                      std::string(look) == c.visible)
                << c.type << " " << look;
        EXPECT_EQ(window->getBtnSkip()->isVisible(), c.skipVisible) << c.type;
        for (const auto& line : window->getLines()) {
            EXPECT_EQ(line->getTextColor().r, c.color.r) << c.type;
            EXPECT_EQ(line->getTextColor().g, c.color.g) << c.type;
            EXPECT_EQ(line->getTextColor().b, c.color.b) << c.type;
        }
        EXPECT_EQ(window->getTapIndicator()->getColor(), c.color) << c.type;
    }
    // Any other role leaves the look as it was.
    for (int other : {0, 4, -1}) {
        window->setWindowType(other);
        EXPECT_TRUE(window->getWindowTouch()->findNode("//window_talk_guide_final")->isVisible());
    }
}

TEST_F(TalkWindowTest, TapsCountOnlyWhileTouchIsOnAndOncePerTouch) {
    int taps = 0;
    window->setTapCallback([&] { ++taps; });
    // The engine turns touch off while the window slides, as it does here.
    window->setTouchEnable(false);
    bool in = false;
    window->playWindowIn([&] {
        in = true;
        window->setTouchEnable(true);
    });
    step(2);
    ASSERT_FALSE(in);
    tap(middleOfWindow());
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(played("se_tap.mp3"), 0);

    advance(1.0);
    ASSERT_TRUE(in);
    tap(middleOfWindow(), 3); // held for a few frames: still one tap
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(played("se_tap.mp3"), 1);
    // Anywhere on the screen counts: the touch area covers it.
    tap(engine::Vec2(100, 1500));
    EXPECT_EQ(taps, 2);

    // Sliding out, the engine switches touch off again.
    window->setTouchEnable(false);
    window->playWindowOut(nullptr);
    tap(middleOfWindow());
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(played("se_tap.mp3"), 2);
}

TEST_F(TalkWindowTest, WithoutATapCallbackATapMakesNoSound) {
    windowIn();
    tap(middleOfWindow());
    EXPECT_EQ(played("se_tap.mp3"), 0);
}

TEST_F(TalkWindowTest, TheTapCallbackMayReplaceItself) {
    std::vector<int> order;
    windowIn();
    window->setTapCallback([&] {
        order.push_back(1);
        window->setTapCallback([&] { order.push_back(2); });
    });
    tap(middleOfWindow());
    tap(middleOfWindow());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TalkWindowTest, HiddenWindowLetsTapsThroughToWhatLiesBehind) {
    // A button under the window, as the stand-by panel's buttons are.
    auto* behind = engine::ui::Button::create("btn_pill_coral.png");
    ASSERT_NE(behind, nullptr);
    behind->setPosition(middleOfWindow());
    scene()->addChild(behind, 14);
    int pressed = 0;
    behind->addClickEventListener([&](engine::Ref*) { ++pressed; });
    int taps = 0;
    window->setTapCallback([&] { ++taps; });

    windowIn();
    tap(middleOfWindow());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(pressed, 0); // the window in front takes it

    window->playNoWindow();
    step(2);
    EXPECT_FALSE(window->getWindowTouch()->isVisible());
    tap(middleOfWindow());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(pressed, 1);
}

TEST_F(TalkWindowTest, SkipButtonRunsTheSkipCallbackOnlyWhileEnabled) {
    int skips = 0;
    window->setSkipCallback([&] { ++skips; });
    window->setCanShowSkipBtn(true);
    window->setWindowType(TalkWindow::kTalk);
    windowIn();
    const engine::Vec2 skip = centreOf(window->getBtnSkip());

    window->setSkipButtonEnable(false);
    tap(skip);
    EXPECT_EQ(skips, 0);

    window->setSkipButtonEnable(true);
    tap(skip);
    EXPECT_EQ(skips, 1);

    advance(0.6);
    window->setBtnSkipEnabled(false);
    tap(skip);
    EXPECT_EQ(skips, 1);
    window->setBtnSkipEnabled(true);

    // Registered again (after answers), it still works.
    window->registerBtn();
    tap(skip);
    EXPECT_EQ(skips, 2);
}

TEST_F(TalkWindowTest, WindowAnimationsEndInTheirLooks) {
    windowIn();
    EXPECT_TRUE(window->getWindowTouch()->isVisible());
    EXPECT_TRUE(window->getTouchArea()->isTouchEnabled());
    // After sliding in, the next-line marker loops.
    engine::Timeline* t = timelineOf(window->getCsb());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isLooping());
    EXPECT_EQ(t->getStartFrame(), t->getAnimationInfo("text_next").startIndex);

    bool out = false;
    window->playWindowOut([&] { out = true; });
    advance(1.0);
    EXPECT_TRUE(out);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getWindowTouch()->getOpacity(), 0);
}
