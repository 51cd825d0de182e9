// Scroll view: the inner container stays within bounds under drags and jumps, drags that
// start on a child widget scroll and cancel that widget's touch, taps still click, and
// children scrolled out of the view take no touches.
#include <engine/Button.h>
#include <engine/ScrollView.h>
#include <gtest/gtest.h>

#include "UiTestFixture.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ScrollView;
using Phase = engine::ui::Widget::kTouchEventType;
using Event = engine::ui::ScrollView::kEventType;

namespace {

// Drives a scroll view with drags, taps and jumps and checks where its inner container ends up.
// makeView attaches the listener after the sizes are set, so events holds what later calls and
// gestures cause. The container's y is -600 with the top shown and 0 with the bottom shown, and it
// moves with the finger: up the screen is a larger y and shows lower content. Touch points are in
// screen terms, so a child is found at 100 + container position + its own position.
class UiScrollViewTest : public ui_test::UiFixture {
protected:
    /// A 400 x 400 view at (100, 100) holding 400 x 1000 of content: y runs -600 .. 0.
    ScrollView* makeView() {
        ScrollView* v = ScrollView::create();
        v->setContentSize(Size(400, 400));
        v->setPosition(100, 100);
        v->setInnerContainerSize(Size(400, 1000));
        scene()->addChild(v);
        v->addEventListener([this](engine::Ref*, Event e) { events.push_back(e); });
        return v;
    }
    std::vector<Event> events;
};

TEST_F(UiScrollViewTest, StartsWithTheTopShownAndDragsWithinBounds) {
    struct Case {
        const char* name;
        float fingerDy;
        float expectY;
    };
    // -600 + 300 = -300; 1000 would give 400 and is held at 0; -200 would give -800 and is held at
    // -600.
    const Case cases[] = {
        {"drag up 300 shows lower content", 300, -300},
        {"drag up past the end stops at the bottom", 1000, 0},
        {"drag down at the top stays", -200, -600},
        {"a move within the drag threshold does not scroll", 8, -600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = makeView();
        EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -600));
        drag(Vec2(300, 120), Vec2(300, 120 + c.fingerDy), 1);
        EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, c.expectY);
        EXPECT_FLOAT_EQ(v->getInnerContainerPosition().x, 0) << "a vertical view keeps x";
        v->removeFromParent();
    }
}

TEST_F(UiScrollViewTest, MovesBackFollowTheFingerAtOnceAfterHittingABound) {
    ScrollView* v = makeView();
    down(Vec2(300, 110));
    move(Vec2(300, 300));  // drag starts: -600 + 190
    move(Vec2(300, 2000)); // clamps at 0
    move(Vec2(300, 1900)); // back down by 100
    up(Vec2(300, 1900));
    // -600 + 190 = -410, then the bound 0, then -100. Had the overshoot been remembered, the last
    // move would still have left the container at 0.
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -100);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Event::kScrollingBegan);
    EXPECT_EQ(events.back(), Event::kScrollingEnded);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::kScrollToBottom), 1);
}

TEST_F(UiScrollViewTest, JumpsLandOnTheBounds) {
    ScrollView* v = makeView();
    struct Case {
        const char* name;
        void (*jump)(ScrollView*);
        float expectY;
    };
    // Percent counts from the top: 50 is -600 + 300. The cases share one view, since each jump
    // sets a position regardless of the last.
    const Case cases[] = {
        {"bottom", [](ScrollView* s) { s->jumpToBottom(); }, 0},
        {"top", [](ScrollView* s) { s->jumpToTop(); }, -600},
        {"half way", [](ScrollView* s) { s->jumpToPercentVertical(50); }, -300},
        {"past 100 percent", [](ScrollView* s) { s->jumpToPercentVertical(150); }, 0},
        {"below 0 percent", [](ScrollView* s) { s->jumpToPercentVertical(-20); }, -600},
        {"a position out of bounds",
         [](ScrollView* s) { s->setInnerContainerPosition(Vec2(50, 90)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.jump(v);
        EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, c.expectY);
        EXPECT_FLOAT_EQ(v->getInnerContainerPosition().x, 0);
    }
    // Puts the container at -600 + 150 = -450, which must read back as the percentage put in.
    v->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 25);
}

TEST_F(UiScrollViewTest, InnerContainerIsNeverSmallerThanTheView) {
    ScrollView* v = makeView();
    v->setInnerContainerSize(Size(100, 100));
    // Sizes below the view's are raised to it, which leaves 400 - 400 = 0 to scroll.
    EXPECT_EQ(v->getInnerContainerSize(), Size(400, 400));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
    drag(Vec2(300, 120), Vec2(300, 400));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(UiScrollViewTest, HorizontalViewScrollsSideways) {
    ScrollView* v = makeView();
    v->setDirection(ScrollView::kDirection::kHorizontal);
    v->setInnerContainerSize(Size(1000, 400));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
    // The finger goes 250 left and 50 up; the vertical part is dropped.
    drag(Vec2(450, 300), Vec2(200, 350));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(-250, 0));
    v->jumpToRight();
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(-600, 0));
    // Sideways, 0 percent is x 0 and 100 percent is -600, so the value falls as the percentage
    // grows.
    v->jumpToPercentHorizontal(50);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(-300, 0));
}

TEST_F(UiScrollViewTest, DragStartingOnAButtonScrollsAndCancelsTheButton) {
    ScrollView* v = makeView();
    Button* b = Button::create();
    b->setContentSize(Size(200, 100));
    b->setPosition(200, 950); // near the top of the content: shown at view y 350
    v->addChild(b);
    // addChild hands the child to the container, which is what makes it scroll.
    EXPECT_EQ(b->getParent(), v->getInnerContainer());
    ui_test::TouchRecorder rec;
    rec.attach(b);

    tap(Vec2(300, 450)); // view (100,100) + (200, 350)
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600);

    // Keeps the phases of the tap out of the check of the last phase below.
    rec.phases.clear();
    drag(Vec2(300, 450), Vec2(300, 380));
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600) << "pulling down at the top stays";
    // Five moves of 6 are each shorter than the 8 that did not scroll in the first test, yet the
    // view ends up the full 30 on: the distance covered before the drag began is made up.
    drag(Vec2(300, 450), Vec2(300, 480)); // scrolls 30 up; the finger stays on the button
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -570);
    EXPECT_EQ(rec.clicks, 1) << "a drag is no click";
    EXPECT_EQ(rec.phases.back(), Phase::kCanceled);
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(UiScrollViewTest, ChildScrolledOutOfTheViewTakesNoTouch) {
    ScrollView* v = makeView();
    Button* b = Button::create();
    b->setContentSize(Size(200, 100));
    b->setPosition(200, 50); // bottom of the content: below the view while the top is shown
    v->addChild(b);
    ui_test::TouchRecorder rec;
    rec.attach(b);
    // The button is drawn at y = 100 - 600 + 50 = -450: outside the view's clip.
    tap(Vec2(300, -450));
    EXPECT_EQ(rec.clicks, 0);
    v->jumpToBottom(); // now at view y 50: screen y 150
    tap(Vec2(300, 150));
    EXPECT_EQ(rec.clicks, 1);
}

TEST_F(UiScrollViewTest, ButtonThatKeepsItsTouchesToItselfDoesNotScrollTheView) {
    ScrollView* v = makeView();
    Button* b = Button::create();
    b->setContentSize(Size(300, 300));
    b->setPosition(200, 850); // shown at screen 150..450 x 250..550 (clipped at 500)
    b->setPropagateTouchEvents(false);
    v->addChild(b);
    ui_test::TouchRecorder rec;
    rec.attach(b);
    // The button's centre is at y 100 - 600 + 850 = 350, so both 300 and 420 are inside it. With
    // propagation off, not even a began event reaches the listener.
    drag(Vec2(300, 300), Vec2(300, 420));
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600);
    EXPECT_EQ(rec.clicks, 1) << "released inside: a click, not a scroll";
    EXPECT_TRUE(events.empty());
}

TEST_F(UiScrollViewTest, ReachingEachEndIsReportedOnce) {
    ScrollView* v = makeView();
    drag(Vec2(300, 120), Vec2(300, 900));  // to the bottom of the content
    drag(Vec2(300, 490), Vec2(300, -200)); // back to the top (the finger may leave the view)
    // The first drag moves 156 at a time: -444, -288, -132, then 0 on the fourth move. The fifth
    // is held at 0 and must not report the bottom again.
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::kScrollToBottom), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::kScrollToTop), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::kScrollingBegan), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::kScrollingEnded), 2);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600);
}

} // namespace
