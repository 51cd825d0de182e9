// Buttons: the pressed look, the tap sound, handlers per phase and the process-wide gate
// that lets one button fire per release interval.
#include "Data/GameData.h"
#include "Element/Button/ButtonVaneAdapter.h"

#include "HeadlessFixture.h"

#include <engine/AudioEngine.h>
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/RecordingAudioBackend.h>

#include <memory>

namespace {

using Call = engine::RecordingAudioBackend::kCall;
using TouchType = ButtonVane::TouchType;

// A screen with two buttons in its layout.
class Screen : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static Screen* create() { return engine::createAutoreleased<Screen>(); }
    bool init() override {
        layout = engine::Node::create();
        layout->setContentSize(engine::Size(960, 1704));
        addChild(layout);
        for (int i = 0; i < 2; ++i) {
            auto* button = engine::ui::Button::create("");
            button->setName(i == 0 ? "btn_a" : "btn_b");
            button->setContentSize(engine::Size(200, 100));
            button->setPosition(engine::Vec2(300 + 400 * i, 800));
            auto* group = engine::Node::create();
            // Each button sits inside a group node rather than directly under the layout, so the
            // "//btn_a" and "//btn_b" lookups have to search below the first level to find it.
            group->addChild(button);
            layout->addChild(group);
        }
        return true;
    }
    engine::Node* layout = nullptr;
};

// Every test starts with a fresh screen whose two buttons are bound but have no handlers; each
// test registers the ones it needs. The gate is a static member of ButtonVane, so unlike the
// screen it is shared by all buttons and outlives any one of them.
class ButtonVaneTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::AudioEngine::getInstance()->setBackend(audio);
        GameData::getInstance()->playerSetting.se = true;
        screen = Screen::create();
        scene()->addChild(screen);
        // The controllers are set up before a button is bound under key 0 or 1; any further screen
        // built in a test repeats this order.
        screen->initBtn();
        screen->addBtnDefaultInfo(0, screen->layout, "//btn_a");
        screen->addBtnDefaultInfo(1, screen->layout, "//btn_b");
    }
    // Counts the effects played since the fixture was set up. It is never reset, so later checks
    // in a test expect a running total.
    size_t taps() const { return audio->calls(Call::kPlayEffect).size(); }

    // Shared with the audio engine, so the test can still read the recorded calls after handing
    // the backend over.
    std::shared_ptr<engine::RecordingAudioBackend> audio =
        std::make_shared<engine::RecordingAudioBackend>();
    Screen* screen = nullptr;
    // The centres of the two buttons: 300 + 400 * 0 and 300 + 400 * 1, both at height 800.
    const engine::Vec2 a{300, 800}, b{700, 800};
};

} // namespace

// The gate belongs to no single button: a tap on one swallows a tap on the other three frames
// later, handler and sound alike. After half a second it has opened again.
TEST_F(ButtonVaneTest, TwoButtonsWithinTheIntervalFireOnce) {
    int fired[2] = {0, 0};
    screen->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) { ++fired[0]; });
    screen->registerBtnFuncEnded(1, [&](engine::Ref*, TouchType) { ++fired[1]; });
    tap(a);
    step(3);
    tap(b);
    EXPECT_EQ(fired[0], 1);
    EXPECT_EQ(fired[1], 0);
    EXPECT_EQ(taps(), 1u);
    EXPECT_EQ(audio->calls(Call::kPlayEffect)[0].path, "se_tap.mp3");
    advance(0.5);
    tap(b);
    EXPECT_EQ(fired[1], 1);
    EXPECT_EQ(taps(), 2u);
}

TEST_F(ButtonVaneTest, TheSameButtonTwiceWithinTheIntervalFiresOnce) {
    int fired = 0;
    screen->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) { ++fired; });
    tap(a);
    step(10);
    tap(a);
    EXPECT_EQ(fired, 1);
    step(10);
    // A swallowed tap must not restart the interval. This tap follows the swallowed one by the
    // same ten frames that were too short before, yet it fires, because the interval runs from the
    // first tap.
    tap(a);
    EXPECT_EQ(fired, 2);
}

TEST_F(ButtonVaneTest, PressedLookIsHalfOpacityAndTenPointsLower) {
    engine::ui::Button* button = screen->getButton(0);
    ASSERT_NE(button, nullptr);
    touchDown(7, a);
    // Half of 255 in whole numbers: 255 / 2 = 127.
    EXPECT_EQ(button->getOpacity(), 127);
    EXPECT_FLOAT_EQ(button->getPositionY(), 790);
    touchUp(7, a);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_FLOAT_EQ(button->getPositionY(), 800);
}

TEST_F(ButtonVaneTest, SlidingOffCancelsWithoutSoundAndLeavesTheGateOpen) {
    int ended = 0, canceled = 0;
    screen->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) { ++ended; });
    screen->registerBtnFuncCanceld(0, [&](engine::Ref*, TouchType) { ++canceled; });
    screen->registerBtnFuncEnded(1, [&](engine::Ref*, TouchType) { ++ended; });
    touchDown(3, a);
    // Far outside the button, whose lower edge is at 750, so the release counts as a cancel.
    touchMove(3, engine::Vec2(300, 300));
    touchUp(3, engine::Vec2(300, 300));
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(taps(), 0u);
    EXPECT_EQ(screen->getButton(0)->getOpacity(), 255);
    tap(b); // at once: the cancel did not close the gate
    EXPECT_EQ(ended, 1);
}

TEST_F(ButtonVaneTest, AScreenBuiltWhileTheGateIsClosedWorksAtOnce) {
    int fired = 0;
    screen->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) {
        // The handler replaces the screen; the old root (and its timer) goes away.
        screen->removeFromParent();
    });
    tap(a);
    // Removing the screen has left the shared gate closed. No time passes before the next tap, so
    // setting up the new screen has to open it.
    EXPECT_TRUE(ButtonVane::_ended);
    Screen* next = Screen::create();
    scene()->addChild(next);
    next->initBtn();
    next->addBtnDefaultInfo(0, next->layout, "//btn_a");
    next->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) { ++fired; });
    tap(a);
    EXPECT_EQ(fired, 1);
}

TEST_F(ButtonVaneTest, OnlyRegisteredHandlersBringTheTapSound) {
    // A default button: pressed look, silent, no handler.
    tap(a);
    EXPECT_EQ(taps(), 0u);
    EXPECT_EQ(screen->getButton(0)->getOpacity(), 255);
    // Waits out the release interval, so the next tap counts whether or not the silent one closed
    // the gate.
    advance(0.6);
    // A handler for a key never added does nothing.
    screen->registerBtnFuncEnded(5, [](engine::Ref*, TouchType) { FAIL(); });
    // Registering a handler does not create a controller for an unknown key; only adding the
    // button does.
    EXPECT_FALSE(screen->hasButton(5));
    screen->registerBtnFuncEnded(0, [](engine::Ref*, TouchType) {});
    tap(a);
    EXPECT_EQ(taps(), 1u);
}

TEST_F(ButtonVaneTest, LockDimsAndDisablesUnlockRestores) {
    // This pointer is taken before the rebinding below and used after it, so adding the same key
    // again has to keep the existing controller.
    ButtonVane* vane = screen->getButtonVane(1);
    engine::ui::Button* button = screen->getButton(1);
    button->setColor(engine::Color3B(200, 100, 51));
    screen->addBtnDefaultInfo(1, screen->layout, "//btn_b"); // rebinding reads the colour
    int fired = 0;
    screen->registerBtnFuncEnded(1, [&](engine::Ref*, TouchType) { ++fired; });
    vane->lock(true);
    // Each channel is halved and rounded down: 51 becomes 25.
    EXPECT_EQ(button->getColor(), engine::Color3B(100, 50, 25));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isBright());
    tap(b);
    EXPECT_EQ(fired, 0);
    vane->unlock();
    // The colour comes back from the value read at binding. Doubling the dimmed one would give 50
    // instead of 51 for blue.
    EXPECT_EQ(button->getColor(), engine::Color3B(200, 100, 51));
    tap(b);
    EXPECT_EQ(fired, 1);
}

TEST_F(ButtonVaneTest, ANameThatMatchesNothingLeavesTheControllerUnbound) {
    screen->addBtnDefaultInfo(9, screen->layout, "//btn_missing");
    // The key exists although no button was found, so hasButton alone does not prove that
    // getButton returns something.
    EXPECT_TRUE(screen->hasButton(9));
    EXPECT_EQ(screen->getButton(9), nullptr);
    screen->getButtonVane(9)->lock(true); // nothing to do, nothing breaks
    screen->getButtonVane(9)->action(ButtonVane::kPressed);
}

TEST_F(ButtonVaneTest, ATapNearTheTopEdgeFiresThoughThePressedButtonSinks) {
    int fired = 0;
    screen->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) { ++fired; });
    // The button spans y 750..850; a press at 845 is outside once it has sunk 10 points.
    tap(engine::Vec2(300, 845));
    // Once sunk, the button spans 740..840, so testing the release against its moved position
    // would turn this tap into a cancel.
    EXPECT_EQ(fired, 1);
}

TEST_F(ButtonVaneTest, TimelineModePressesShareOneTimeline) {
    tempDir().write("layouts/btn_anim.csb",
                    R"({"format": "moravi-layout", "version": 1,
                        "root": {"type": "Node", "name": "btn_anim"},
                        "timeline": {"fps": 60, "duration": 20, "tracks": [],
                          "animations": [{"name": "push", "start": 0, "end": 5},
                                         {"name": "release", "start": 6, "end": 20}]}})");
    // Needed before the binding below, which asks for the layout by its bare file name.
    engine::FileUtils::getInstance()->addSearchPath(tempDir().path() + "layouts", true);
    ButtonVane* vane = screen->getButtonVane(0);
    ASSERT_TRUE(vane->setBaseProc(screen->layout, "//btn_a", "btn_anim.csb", "push", "release",
                                  false, false));
    int fired = 0;
    screen->registerBtnFuncEnded(0, [&](engine::Ref*, TouchType) { ++fired; });
    engine::ui::Button* button = screen->getButton(0);
    for (int i = 0; i < 5; ++i) {
        tap(a, 2);
        // Long enough for the gate to open and for the release animation, frames 6 to 20 at 60 per
        // second, to finish.
        advance(0.6);
    }
    EXPECT_EQ(fired, 5);
    // Five presses and releases leave one running action on the button. Starting a new timeline
    // for each press without reusing or stopping the old one would pile them up.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
}
