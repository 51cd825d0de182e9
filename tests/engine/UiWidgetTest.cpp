// Touch rules of widgets: front-most first and swallowing, canceled when released outside,
// no touches for disabled, invisible, clipped or detached widgets, clicks on ended only,
// and hit tests through transformed parents.
#include <engine/Button.h>
#include <engine/Layout.h>
#include <engine/Node.h>
#include <engine/Widget.h>
#include <gtest/gtest.h>

#include "UiTestFixture.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::Widget;
using Phase = engine::ui::Widget::kTouchEventType;

namespace {

// Sends simulated touches through the scene and checks which widget hears them, in which phases,
// and whether a click results. Most tests build small widgets at known coordinates, attach a
// recorder or a listener, then tap or step through down, move and up. Table-driven tests remove
// their widgets at the end of each case, because the scene is shared and leftovers would catch the
// next case's touches. The button tests also check which look and picture go with each state.
class UiWidgetTest : public ui_test::UiFixture {
protected:
    /// A touchable 200 x 100 widget whose bottom-left corner is at (x, y).
    Widget* makeWidget(Node* parent, float x, float y) {
        Widget* w = Widget::create();
        w->setContentSize(Size(200, 100));
        // Anchoring at the corner makes the position the bottom-left corner, so (100, 100) covers
        // x 100 to 300 and y 100 to 200.
        w->setAnchorPoint(Vec2(0, 0));
        w->setPosition(x, y);
        w->setTouchEnabled(true);
        // The parent keeps the widget alive; the returned pointer is only valid while something
        // holds a reference.
        parent->addChild(w);
        return w;
    }
};

TEST_F(UiWidgetTest, FrontMostWidgetTakesTheTouchAndSwallowsIt) {
    struct Case {
        const char* name;
        bool frontSwallows;
        int frontZ;
        int expectFrontBegan, expectBackBegan;
    };
    const Case cases[] = {
        {"later sibling in front, swallowing", true, 0, 1, 0},
        {"later sibling in front, not swallowing", false, 0, 1, 1},
        {"earlier sibling brought forward by z", true, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One group per case lets a single removal at the end take both widgets away.
        Node* group = Node::create();
        scene()->addChild(group);
        Widget* back = makeWidget(group, 100, 100);
        Widget* front = makeWidget(group, 150, 120);
        // Only the last case has a z. There the names are swapped so that front is the widget
        // added first, which shows that z 5 outranks the order of adding.
        if (c.frontZ != 0) {
            // The first-added widget is drawn last when its z is higher.
            std::swap(back, front);
            front->setLocalZOrder(c.frontZ);
        }
        front->setSwallowTouches(c.frontSwallows);
        ui_test::TouchRecorder frontRec, backRec;
        frontRec.attach(front);
        backRec.attach(back);
        tap(Vec2(200, 150)); // inside both
        auto began = [](const ui_test::TouchRecorder& r) {
            return static_cast<int>(std::count(r.phases.begin(), r.phases.end(), Phase::kBegan));
        };
        EXPECT_EQ(began(frontRec), c.expectFrontBegan);
        EXPECT_EQ(began(backRec), c.expectBackBegan);
        // The front widget gets its click whether or not it swallows; swallowing only decides if
        // the back one hears the touch too.
        EXPECT_EQ(frontRec.clicks, 1);
        group->removeFromParent();
    }
}

TEST_F(UiWidgetTest, PhasesAndClicksFollowWhereTheTouchIsReleased) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 release;
        std::vector<Phase> expect;
        int clicks;
    };
    // The widget covers x 100 to 300 and y 100 to 200, which holds the first two points but not
    // the third.
    const Vec2 inside(150, 150), inside2(250, 160), outside(500, 500);
    // Leaving the widget is no phase of its own: moves keep arriving outside, and the release
    // point alone decides between ended and canceled. A click goes with ended only.
    const Case cases[] = {
        {"tap", {}, inside, {Phase::kBegan, Phase::kEnded}, 1},
        {"move within", {inside2}, inside2, {Phase::kBegan, Phase::kMoved, Phase::kEnded}, 1},
        {"slide off and release outside",
         {outside},
         outside,
         {Phase::kBegan, Phase::kMoved, Phase::kCanceled},
         0},
        {"slide off and back in",
         {outside, inside},
         inside,
         {Phase::kBegan, Phase::kMoved, Phase::kMoved, Phase::kEnded},
         1},
        {"released outside without a move", {}, outside, {Phase::kBegan, Phase::kCanceled}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* w = makeWidget(scene(), 100, 100);
        ui_test::TouchRecorder rec;
        rec.attach(w);
        down(inside);
        for (const Vec2& m : c.moves)
            move(m);
        up(c.release);
        EXPECT_EQ(rec.phases, c.expect);
        EXPECT_EQ(rec.clicks, c.clicks);
        // The highlight must be gone after an ended touch and a canceled one alike.
        EXPECT_FALSE(w->isHighlighted());
        w->removeFromParent();
    }
}

TEST_F(UiWidgetTest, SystemCancelEndsTheTouchAsCanceledWithoutAClick) {
    Widget* w = makeWidget(scene(), 100, 100);
    ui_test::TouchRecorder rec;
    rec.attach(w);
    down(Vec2(150, 150));
    // The touch is still inside the widget here, so the canceled phase comes from the call and not
    // from the position.
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(rec.phases, (std::vector<Phase>{Phase::kBegan, Phase::kCanceled}));
    EXPECT_EQ(rec.clicks, 0);
}

TEST_F(UiWidgetTest, WidgetsThatCannotTakeTouchesLetThemThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*prepare)(Widget* top, Layout* parent);
    };
    const Case cases[] = {
        {"disabled", [](Widget* w, Layout*) { w->setEnabled(false); }},
        {"invisible", [](Widget* w, Layout*) { w->setVisible(false); }},
        {"invisible parent", [](Widget*, Layout* p) { p->setVisible(false); }},
        {"disabled parent widget", [](Widget*, Layout* p) { p->setEnabled(false); }},
        {"touch switched off", [](Widget* w, Layout*) { w->setTouchEnabled(false); }},
        {"outside a clipping parent",
         [](Widget*, Layout* p) {
             p->setClippingEnabled(true);
             p->setContentSize(Size(50, 50)); // the touch point lies outside the panel
         }},
        {"removed from the scene", [](Widget*, Layout* p) { p->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* behind = makeWidget(scene(), 100, 100);
        Layout* parent = Layout::create();
        // The panel starts out covering the whole area, so it does not block the touch by its size
        // until the clipping case shrinks it.
        parent->setContentSize(Size(960, 1704));
        scene()->addChild(parent);
        // In the last case prepare takes the panel out of the scene, which drops the scene's
        // reference; without this one the panel and its child could be destroyed before the tap
        // and the clean-up below.
        engine::RefPtr<Layout> keep(parent); // a case may take it out of the scene
        // The top widget lies exactly over the one behind, so a touch it does not take must reach
        // that one.
        Widget* top = makeWidget(parent, 100, 100);
        ui_test::TouchRecorder topRec, behindRec;
        topRec.attach(top);
        behindRec.attach(behind);
        c.prepare(top, parent);
        tap(Vec2(150, 150));
        EXPECT_TRUE(topRec.phases.empty());
        EXPECT_EQ(behindRec.clicks, 1) << "the widget behind gets the touch";
        behind->removeFromParent();
        parent->removeFromParent();
    }
}

TEST_F(UiWidgetTest, WidgetAddedAfterTouchWasEnabledTakesTouchesOnceInTheScene) {
    Widget* w = Widget::create();
    w->setContentSize(Size(100, 100));
    w->setAnchorPoint(Vec2(0, 0));
    w->setTouchEnabled(true);
    ui_test::TouchRecorder rec;
    rec.attach(w);
    // The test holds its own reference because the widget starts outside the scene and is removed
    // from it once, when nothing else would keep it alive.
    w->retain();
    tap(Vec2(50, 50));
    EXPECT_EQ(rec.clicks, 0);
    scene()->addChild(w);
    tap(Vec2(50, 50));
    EXPECT_EQ(rec.clicks, 1);
    w->removeFromParent();
    tap(Vec2(50, 50));
    EXPECT_EQ(rec.clicks, 1);
    // Adding it again is enough: touches resume without another setTouchEnabled call.
    scene()->addChild(w);
    tap(Vec2(50, 50));
    EXPECT_EQ(rec.clicks, 2);
    w->release();
}

TEST_F(UiWidgetTest, HitTestFollowsTheParentsTransform) {
    struct Case {
        const char* name;
        float rotation, scaleX, scaleY;
        Vec2 point;
        bool hit;
    };
    // The parent sits at (500, 800); the widget is 50 x 20 at its origin.
    // Rotated 90 degrees clockwise and scaled 2, it covers x 500..540, y 700..800.
    // Mirrored (scale x -1), it covers x 450..500, y 800..820.
    const Case cases[] = {
        {"rotated and scaled: inside", 90, 2, 2, Vec2(520, 750), true},
        {"rotated and scaled: near the far corner", 90, 2, 2, Vec2(539, 701), true},
        {"rotated and scaled: where it would lie unrotated", 90, 2, 2, Vec2(520, 810), false},
        {"rotated and scaled: just right of it", 90, 2, 2, Vec2(545, 750), false},
        {"mirrored: inside", 0, -1, 1, Vec2(470, 810), true},
        {"mirrored: where it would lie unmirrored", 0, -1, 1, Vec2(530, 810), false},
        {"squashed to nothing", 0, 0, 0, Vec2(500, 800), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(500, 800);
        parent->setRotation(c.rotation);
        parent->setScale(c.scaleX, c.scaleY);
        scene()->addChild(parent);
        Widget* w = Widget::create();
        w->setContentSize(Size(50, 20));
        w->setAnchorPoint(Vec2(0, 0));
        w->setTouchEnabled(true);
        parent->addChild(w);
        ui_test::TouchRecorder rec;
        rec.attach(w);
        // The direct hit test and a dispatched tap must agree.
        EXPECT_EQ(w->hitTest(c.point), c.hit);
        tap(c.point);
        EXPECT_EQ(rec.clicks, c.hit ? 1 : 0);
        parent->removeFromParent();
    }
}

TEST_F(UiWidgetTest, ButtonShowsPressedLookOnlyWhileHeldInside) {
    Button* b = Button::create("btn_n.png", "btn_p.png", "btn_d.png");
    // A set size makes the touch area independent of whether the pictures are found.
    b->setContentSize(Size(200, 100));
    b->setPosition(300, 300); // centred: covers 200..400 x 250..350
    scene()->addChild(b);
    ASSERT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kNormal);
    down(Vec2(300, 300));
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kPressed);
    EXPECT_EQ(b->getCurrentTextureName(), "btn_p.png");
    // Still held, but outside: the normal look returns at once and the pressed one comes back on
    // re-entry, without waiting for the release.
    move(Vec2(600, 300));
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kNormal);
    move(Vec2(320, 310));
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kPressed);
    up(Vec2(320, 310));
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kNormal);
    EXPECT_EQ(b->getCurrentTextureName(), "btn_n.png");

    b->setBright(false);
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kDisabled);
    EXPECT_EQ(b->getCurrentTextureName(), "btn_d.png");
    // Brightness is restored first so that only setEnabled(false) is in effect. The look then
    // stays normal: the disabled look follows setBright, not setEnabled.
    b->setBright(true);
    b->setEnabled(false);
    down(Vec2(300, 300));
    EXPECT_EQ(b->getCurrentLook(), Button::kLook::kNormal) << "a disabled button is not pressed";
    up(Vec2(300, 300));
}

TEST_F(UiWidgetTest, ButtonWithoutPressedPictureFallsBackToNormal) {
    Button* b = Button::create("only.png");
    b->setContentSize(Size(100, 100));
    scene()->addChild(b);
    // Sets the pressed state directly, without a touch. With only a normal picture given, both the
    // pressed and the disabled state show that one.
    b->setHighlighted(true);
    EXPECT_EQ(b->getCurrentTextureName(), "only.png");
    b->setBright(false);
    EXPECT_EQ(b->getCurrentTextureName(), "only.png");
}

TEST_F(UiWidgetTest, HandlerMayRemoveItsWidgetOrSwitchTouchesOff) {
    Widget* w = makeWidget(scene(), 100, 100);
    int ended = 0;
    w->addTouchEventListener([&](engine::Ref* sender, Phase p) {
        if (p == Phase::kEnded) {
            ++ended;
            // The scene holds the only lasting reference, so the widget may be destroyed from
            // inside its own callback; the dispatch has to survive that.
            static_cast<Widget*>(sender)->removeFromParent();
        }
    });
    tap(Vec2(150, 150));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    // A swiped item switches its touch off during a move: no further phase arrives.
    Widget* item = makeWidget(scene(), 100, 100);
    ui_test::TouchRecorder rec;
    item->addTouchEventListener([&](engine::Ref* sender, Phase p) {
        rec.phases.push_back(p);
        if (p == Phase::kMoved)
            static_cast<Widget*>(sender)->setTouchEnabled(false);
    });
    down(Vec2(150, 150));
    move(Vec2(150, 190));
    // Neither this move nor the release is delivered, and no canceled phase replaces them; the
    // highlight is cleared all the same.
    move(Vec2(150, 195));
    up(Vec2(150, 195));
    EXPECT_EQ(rec.phases, (std::vector<Phase>{Phase::kBegan, Phase::kMoved}));
    EXPECT_FALSE(item->isHighlighted());
}

TEST_F(UiWidgetTest, TouchPositionsAreKeptInDesignPoints) {
    Widget* w = makeWidget(scene(), 100, 100);
    down(Vec2(110, 120));
    move(Vec2(130, 140));
    up(Vec2(150, 160));
    // Each phase stores its own position, and the three points differ so that a mix-up would show.
    EXPECT_EQ(w->getTouchBeganPosition(), Vec2(110, 120));
    EXPECT_EQ(w->getTouchMovePosition(), Vec2(130, 140));
    EXPECT_EQ(w->getTouchEndPosition(), Vec2(150, 160));

    // Window pixels from the host arrive converted: 1080 px wide shows 960 points.
    engine::Director::getInstance()->handleTouchBegan(1, 135, 1920 - 135);
    // 135 pixels from the left and from the bottom become 135 x 960 / 1080 = 120 points. Window y
    // counts down from the top, hence 1920 - 135. The result (120, 120) lies inside the widget, so
    // its stored began position is replaced.
    engine::Director::getInstance()->handleTouchEnded(1, 135, 1920 - 135);
    EXPECT_NEAR(w->getTouchBeganPosition().x, 120, 0.01);
    EXPECT_NEAR(w->getTouchBeganPosition().y, 120, 0.01);
}

} // namespace
