// Room items: swiped up through real touches they fly to the dust box and hand back to
// the room, first the landed callback and then the end callback; short, downward and
// sideways drags leave them lying.
#include "Element/Room/IconArrow.h"
#include "Element/Room/Item.h"
#include "Element/Room/SimpleThrow.h"

#include "RoomFixture.h"

#include <engine/Action.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrame.h>
#include <engine/Texture2D.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using room_fixture::RoomFixture;

// Drives real Item objects through touches on the running scene. Most tests lay an item with
// placeItem, let its show animation run out, then send a gesture and read the result from the
// callbacks, the timeline's animation or the log. A test that reads events must call watch first,
// since nothing else fills that list.
class RoomItemTest : public RoomFixture {
protected:
    /// Records what reaches the room, in order.
    void watch(Item* item) {
        // The check is pushed whether or not the swipe is allowed, so a refusal still leaves a
        // trace in events. Reading refuse at call time lets a test change the answer after watch.
        item->setSwipeCheck([this](Item*, bool& allowed) {
            events.push_back("check");
            allowed = !refuse;
        });
        item->setLandedCallback([this](const ItemEntity& row, int tag, int rId, bool left) {
            events.push_back(engine::stringFormat("landed %d tag %d rId %d %s", row.itemId, tag,
                                                  rId, left ? "left" : "right"));
        });
        item->setEndCallback(
            [this](int tag) { events.push_back(engine::stringFormat("end %d", tag)); });
    }
    // A throw switches the touch area off and it stays off after landing, so this holds for a
    // landed item as well as for one in the air.
    bool flying(Item* item) const { return !item->getTouchArea()->isTouchEnabled(); }
    /// The durations the throws logged ("speedRatio:%f").
    std::vector<double> loggedDurations() {
        // The log keeps the lines of earlier throws too, so the latest throw is the last entry.
        // The 11 skips the length of "speedRatio:", and atof stops at the first character that is
        // no number.
        std::vector<double> out;
        for (const auto& line : logs().lines())
            if (auto at = line.find("speedRatio:"); at != std::string::npos)
                out.push_back(std::atof(line.c_str() + at + 11));
        return out;
    }

    std::vector<std::string> events;
    bool refuse = false;
};

// The length of the drag decides, not its height alone: (20, 25) is 32.02 long and (30, 10) is
// 31.62, and both throw, while (22.3, 22.3) at 31.54 does not. Length without a rise is not
// enough, as (200, 0) shows.
TEST_F(RoomItemTest, ASwipeStartsOnceTheFingerHasGoneUpAbout32Points) {
    struct Case {
        float dx, dy;
        bool throws;
    } cases[] = {
        {0, 30, false},        {0, 31, false},  {0, 32, true},     {20, 25, true},
        {-20, 25, true},       {30, 10, true},  {31, 1, false},    {31, 0, false},
        {0, -40, false},       {200, 0, false}, {-200, -5, false}, {22.4f, 22.4f, true},
        {22.3f, 22.3f, false},
    };
    int tag = 1000;
    for (const auto& c : cases) {
        // The item takes the old value and the touches below the new one: the first item has tag
        // 1000 and its touches use 1001.
        Item* item = placeItem(engine::Vec2(700, 600), 1, tag++);
        watch(item);
        advance(1.0);
        // Without this a drag that does not throw would still see the end of an earlier round:
        // (31, 1) would find "end 1005" left by (30, 10).
        events.clear();
        const engine::Vec2 at = fingerOn(item);
        touchDown(tag, at);
        step();
        touchMove(tag, at + engine::Vec2(c.dx, c.dy));
        // Asked before the finger lifts and without a frame in between, because the move itself
        // starts the throw, not the release.
        EXPECT_EQ(flying(item), c.throws) << c.dx << ", " << c.dy;
        touchUp(tag, at + engine::Vec2(c.dx, c.dy));
        advance(1.0);
        // rfind from position 0 tests for the prefix, whatever the tag after it. The empty check
        // must come first, as back() needs an element.
        EXPECT_EQ(!events.empty() && events.back().rfind("end", 0) == 0, c.throws)
            << c.dx << ", " << c.dy;
        if (!c.throws) {
            EXPECT_EQ(item->getCsb()->getPosition(), item->getStartPosition());
            EXPECT_EQ(playing(item->getCsb()), "people_wait") << "released, it bobs again";
        }
        // Every round uses the same spot, so the item goes before the next one is laid on it.
        item->removeFromParent();
    }
}

TEST_F(RoomItemTest, LongDownwardAndSidewaysDragsNeverThrow) {
    struct Case {
        engine::Vec2 by;
    } cases[] = {{{0, -500}}, {{400, 0}}, {{-400, 0}}, {{300, -300}}};
    for (const auto& c : cases) {
        Item* item = placeItem(engine::Vec2(300, 800));
        watch(item);
        advance(1.0);
        const engine::Vec2 at = fingerOn(item);
        swipe(at, at + c.by, 20);
        advance(1.0);
        EXPECT_FALSE(flying(item));
        // Not even "check" may appear: a drag in the wrong direction ends before the room is
        // asked, unlike a refused swipe.
        EXPECT_TRUE(events.empty());
        item->removeFromParent();
    }
}

TEST_F(RoomItemTest, ThrowsLastFourTenthsToFiftyFiveHundredthsOfASecondAndLandOnTheTarget) {
    std::set<long> seen;
    for (long seed = 1; seed <= 24; ++seed) {
        // Seeding before the item is made keeps each round repeatable, while the changing seed
        // varies the duration.
        srand48(seed);
        Item* item = placeItem(engine::Vec2(200, 700));
        int landedAt = -1;
        int frame = 0;
        // Captures frame by reference, so it stores the number of the step during which the
        // landing came.
        item->setLandedCallback([&](const ItemEntity&, int, int, bool) { landedAt = frame; });
        advance(1.0);
        const engine::Vec2 at = fingerOn(item);
        touchDown(1, at);
        touchMove(1, at + engine::Vec2(0, 40));
        touchUp(1, at + engine::Vec2(0, 40));
        // Thirty steps are one second, well over the longest flight of 17. An item that never
        // lands leaves landedAt at -1 and fails the comparison below.
        for (frame = 1; frame <= 30 && landedAt < 0; ++frame)
            step();
        ASSERT_FALSE(loggedDurations().empty());
        const double d = loggedDurations().back();
        const long hundredths = std::lround(d * 100);
        EXPECT_TRUE(hundredths == 40 || hundredths == 45 || hundredths == 50 || hundredths == 55)
            << d;
        // At 30 frames a second 0.40 s gives 12 frames, 0.45 gives 13.5 and so 14, 0.50 gives 15
        // and 0.55 gives 17. The small subtraction keeps a rounding error just above 12 from
        // counting as 13.
        seen.insert(hundredths);
        // Lands in the frame where the flight's time has run out.
        EXPECT_EQ(landedAt, static_cast<int>(std::ceil(d * 30 - 1e-4))) << d;
        EXPECT_EQ(item->getCsb()->getPosition(), item->getTargetPosition());
        item->removeFromParent();
    }
    EXPECT_EQ(seen.size(), 4u) << "each of the four durations comes up";
}

// The side of the aim and isStartedLeft part at x 480: the item there still aims 200 to the left,
// yet does not count as started left.
TEST_F(RoomItemTest, ItemsAimBesideTheDustBoxOnTheirOwnSide) {
    struct Case {
        float x;
        float side;
        bool startedLeft;
    } cases[] = {
        {100, -200, true}, {479, -200, true}, {480, -200, false},
        {481, 200, false}, {900, 200, false},
    };
    const engine::Vec2 box = dustBoxPosition();
    for (const auto& c : cases) {
        for (long seed : {3L, 11L, 29L}) {
            srand48(seed);
            Item* item = placeItem(engine::Vec2(c.x, 500));
            // The target is fixed when the item is made, so no swipe is needed to read it.
            const engine::Vec2 t = item->getTargetPosition();
            // Each axis may scatter from -20 to 19 around its aim. An item at x 100 therefore
            // heads for 220 to 181 left of the box, and 440 to 401 below it.
            EXPECT_GE(t.x - box.x - c.side, -20) << c.x;
            EXPECT_LE(t.x - box.x - c.side, 19) << c.x;
            EXPECT_GE(t.y - (box.y - 420), -20);
            EXPECT_LE(t.y - (box.y - 420), 19);
            EXPECT_EQ(item->isStartedLeft(), c.startedLeft) << c.x;
            item->removeFromParent();
        }
    }
}

// Id, tag, rId and side all differ between the two items, so a swapped or mixed-up value shows in
// the strings.
TEST_F(RoomItemTest, ALandingCallsTheRoomBackInOrderWithTheItemsValues) {
    Item* left = placeItem(engine::Vec2(250, 600), 7, 1003, 42);
    Item* right = placeItem(engine::Vec2(750, 600), 2, 1004, 0);
    watch(left);
    watch(right);
    advance(1.0);
    audio->clear();
    swipe(fingerOn(left), fingerOn(left) + engine::Vec2(0, 120), 4);
    EXPECT_EQ(playing(left->getCsb()), "people_jump");
    EXPECT_EQ(effects(), std::vector<std::string>{"se_item_a.mp3"});
    // The first flight ends before the second swipe, which keeps the two groups of events from
    // interleaving.
    advance(1.0);
    swipe(fingerOn(right), fingerOn(right) + engine::Vec2(10, 120), 4);
    advance(1.0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"check", "landed 7 tag 1003 rId 42 left", "end 1003",
                                        "check", "landed 2 tag 1004 rId 0 right", "end 1004"}));
    // After the throw the item takes no more touches.
    events.clear();
    // fingerOn follows the figure to where it landed, so this swipe does start on the item.
    swipe(fingerOn(left), fingerOn(left) + engine::Vec2(0, 120), 4);
    EXPECT_TRUE(events.empty());
}

TEST_F(RoomItemTest, ARefusedSwipeLeavesTheItemWhereItIs) {
    Item* item = placeItem(engine::Vec2(700, 500));
    watch(item);
    refuse = true;
    advance(1.0);
    swipe(fingerOn(item), fingerOn(item) + engine::Vec2(0, 200), 5);
    advance(1.0);
    EXPECT_FALSE(flying(item));
    EXPECT_FALSE(events.empty());
    // One drag may ask the room more than once, so the number of checks is left open.
    for (const auto& e : events)
        EXPECT_EQ(e, "check");
    refuse = false;
    events.clear();
    // A refusal must not use the item up: the same item flies as soon as the room allows it.
    swipe(fingerOn(item), fingerOn(item) + engine::Vec2(0, 200), 5);
    advance(1.0);
    EXPECT_EQ(events.back(), "end 1000");
}

TEST_F(RoomItemTest, TheRoomMayTakeTheItemAwayInItsLandedCallback) {
    Item* item = placeItem(engine::Vec2(700, 500));
    bool ended = false;
    // The item leaves its parent inside its own callback, and the end callback must still follow.
    // The checks afterwards avoid the item pointer, since the object may be gone by then.
    item->setLandedCallback(
        [item](const ItemEntity&, int, int, bool) { item->removeFromParent(); });
    item->setEndCallback([&](int) { ended = true; });
    advance(1.0);
    swipe(fingerOn(item), fingerOn(item) + engine::Vec2(0, 80), 3);
    advance(1.0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(base->getChildByTag(1000), nullptr);
}

TEST_F(RoomItemTest, PressAndReleasePlayTheirAnimations) {
    Item* item = placeItem(engine::Vec2(600, 700));
    EXPECT_EQ(playing(item->getCsb()), "people_show");
    advance(0.4);
    EXPECT_EQ(playing(item->getCsb()), "people_wait");
    touchDown(5, fingerOn(item));
    step();
    EXPECT_EQ(playing(item->getCsb()), "people_push");
    advance(0.5);
    // Lifting the finger where it went down is no swipe, so the item goes through its release
    // animation and back to waiting.
    touchUp(5, fingerOn(item));
    step();
    EXPECT_EQ(playing(item->getCsb()), "people_release");
    advance(0.5);
    EXPECT_EQ(playing(item->getCsb()), "people_wait");
}

TEST_F(RoomItemTest, EachListenerKeepsItsOwnTexture) {
    Item* first = placeItem(engine::Vec2(300, 600), 3);
    // Made after the first from the same layout, so a texture shared between listeners would show
    // up as number 19 on the first item.
    Item* second = placeItem(engine::Vec2(700, 600), 19, 1001);
    // Gives an empty string when the sprite or its frame is missing, so the find below fails the
    // test instead of following a null pointer.
    auto texture = [](Item* item, const char* body) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getCsb()->findNode(body));
        return sprite && sprite->getSpriteFrame()
                   ? sprite->getSpriteFrame()->getTexture()->getPath()
                   : std::string();
    };
    EXPECT_NE(texture(first, "//body_0").find("listener/listener_003_s.png"), std::string::npos);
    EXPECT_NE(texture(first, "//body_1").find("listener/listener_003_s.png"), std::string::npos);
    EXPECT_NE(texture(second, "//body_0").find("listener/listener_019_s.png"), std::string::npos);
    // The press shows the other body of the same listener, never the newest one's.
    advance(1.0);
    touchDown(1, fingerOn(first));
    advance(0.3);
    EXPECT_NE(texture(first, "//body_1").find("listener_003_s.png"), std::string::npos);
    touchUp(1, fingerOn(first));
}

TEST_F(RoomItemTest, AMissingTextureFallsBackToTheSheetsOwn) {
    ItemEntity row = listener(4);
    row.thumbnail = "no_such_listener.png";
    // Calls create directly because placeItem builds its own listener row and could not carry the
    // changed thumbnail.
    Item* item = Item::create(row, "garbage_1", engine::Vec2(500, 500), dustBoxPosition(), base, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(logs().contains("no_such_listener.png"));
    auto* body = dynamic_cast<engine::Sprite*>(item->getCsb()->findNode("//body_0"));
    ASSERT_NE(body->getSpriteFrame(), nullptr);
    EXPECT_NE(body->getSpriteFrame()->getTexture()->getPath().find("people_sprite.png"),
              std::string::npos);
}

TEST_F(RoomItemTest, ALayoutWithoutTheListenerChildrenMakesNoItem) {
    tempDir().write("csb/zuno_UI/res/bare_people.csb",
                    R"({"format": "moravi-layout", "version": 1,
                        "root": {"type": "Node", "name": "people", "size": [160, 160],
                                 "children": [{"type": "Sprite", "name": "body_0"}]}})");
    std::vector<std::string> paths = AssetPaths::searchPaths();
    // setSearchPaths replaces the whole list, so the temporary directory is put in front of the
    // usual paths rather than set alone.
    paths.insert(paths.begin(), tempDir().path() + "csb/zuno_UI/res");
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    struct Case {
        const char* image;
        const char* logged;
    } cases[] = {{"bare_people.csb", "lacks"}, {"no_such_layout.csb", "cannot be loaded"}};
    // Both ways to fail give a null item, so the log text tells them apart: a layout that loads
    // but lacks children, and one that does not load.
    for (const auto& c : cases) {
        ItemEntity row = listener(1);
        row.image = c.image;
        EXPECT_EQ(
            Item::create(row, "garbage_1", engine::Vec2(500, 500), dustBoxPosition(), base, 0),
            nullptr);
        EXPECT_TRUE(logs().contains(c.logged)) << c.image;
    }
}

TEST_F(RoomItemTest, TheSwipeIconPointsTheGestureUntilTheThrow) {
    Item* item = placeItem(engine::Vec2(700, 600));
    item->showSwipeIcon();
    ASSERT_NE(item->getIconArrow(), nullptr);
    EXPECT_TRUE(item->getIconArrow()->getCsb()->isVisible());
    EXPECT_EQ(item->getIconArrow()->getPosition(), engine::Vec2(140, 116));
    advance(1.0);
    swipe(fingerOn(item), fingerOn(item) + engine::Vec2(0, 80), 3);
    // Read straight after the swipe, with no time for the flight to end, so the arrow must vanish
    // at the throw and not at the landing.
    EXPECT_FALSE(item->getIconArrow()->getCsb()->isVisible());
}

TEST_F(RoomItemTest, SimpleThrowIsOneHopOf300Points) {
    SimpleThrow simple;
    engine::Node* node = engine::Node::create();
    base->addChild(node);
    node->setPosition(100, 200);
    engine::ActionInterval* a =
        simple.throwAction(node, engine::Vec2(100, 200), engine::Vec2(400, 900), 0.5f, {0, 50});
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.5f);
    node->runAction(a);
    float highest = 0;
    // The hop takes 15 frames; the five more show that the node stays at its end point.
    for (int i = 0; i < 20; ++i) {
        step();
        // Above the straight line from start to end by the hop's height at most.
        const float t = std::min(1.0f, (i + 1) / 15.0f);
        // Takes the straight line's height off the node's: after 7 frames t is 0.467 and the line
        // is at about 527, so what remains is the hop alone.
        highest = std::max(highest, node->getPositionY() - (200 + 700 * t));
    }
    EXPECT_EQ(node->getPosition(), engine::Vec2(400, 900));
    // The middle of the hop falls between frames 7 and 8, so the highest sample lies a little
    // under 300; a parabola would give 298.7 there.
    EXPECT_NEAR(highest, 300, 12);
}

} // namespace
