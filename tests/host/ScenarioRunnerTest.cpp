// The scenario runner against a scene built here: taps on nodes by name and path, room
// items swiped away one by one, expectations on the dump, and the limit of while-scene.
#include "ScenarioRunner.h"
#include "DesktopActivity.h"
#include "ScenarioScript.h"
#include "SceneQuery.h"

#include "Element/Common/Popup.h"
#include "Scene/SceneVane.h"

#include "HeadlessFixture.h"

#include <engine/Button.h>
#include <engine/DelayTime.h>
#include <engine/Hide.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/Sequence.h>
#include <engine/Show.h>
#include <engine/UserDefault.h>
#include <engine/Widget.h>

#include <new>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;

// The click listener keeps the raw clicks pointer, so the counter has to live as long as the
// button can be tapped. The parent holds the button; the returned pointer is only for further
// set-up.
Button* button(engine::Node* parent, const std::string& name, const Vec2& at, int* clicks) {
    Button* b = Button::create();
    b->setName(name);
    b->setContentSize(Size(100, 60));
    b->setPosition(at);
    b->addClickEventListener([clicks](engine::Ref*) { ++*clicks; });
    parent->addChild(b);
    return b;
}

// A room item as the room builds one: a node named garbage_N whose "collision" widget
// takes the swipe and stops taking touches once it has been thrown.
struct RoomItem {
    engine::Node* node = nullptr;
    Widget* collision = nullptr;
    // Where the finger went down, kept from the began event so that each later move can be
    // measured against it.
    Vec2 began;
    bool thrown = false;
};

// The listener captures item by reference, so the RoomItem must stay at the same address for as
// long as touches can reach its widget. Locals of a test do; elements of a growing vector would
// not.
void addItem(engine::Node* parent, RoomItem& item, const std::string& name, const Vec2& at) {
    item.node = engine::Node::create();
    item.node->setName(name);
    item.node->setPosition(at);
    item.collision = Widget::create();
    item.collision->setName("collision");
    item.collision->setContentSize(Size(120, 120));
    item.collision->setTouchEnabled(true);
    item.collision->addTouchEventListener([&item](engine::Ref*, Widget::kTouchEventType type) {
        if (type == Widget::kTouchEventType::kBegan)
            item.began = item.collision->getTouchBeganPosition();
        if (type != Widget::kTouchEventType::kMoved)
            return;
        const Vec2 d = item.collision->getTouchMovePosition() - item.began;
        // A throw needs an upward move of at least about 31.6 points, compared squared to save the
        // root: (0, 30) gives 900 and is ignored, (0, 32) gives 1024 and throws, (0, -50) fails on
        // its direction.
        if (d.y > 0 && d.x * d.x + d.y * d.y >= 1000) {
            item.thrown = true;
            // With touches off, the next swipe-item passes this item over and takes another one.
            item.collision->setTouchEnabled(false);
        }
    });
    item.node->addChild(item.collision);
    parent->addChild(item.node);
}

// The least scene that the runner takes for the boot scene: it is built with kLogo, and the last
// test drives it with while-scene boot and move-scene. It loads nothing and has no content of its
// own.
class BootLikeScene final : public SceneVane {
public:
    static BootLikeScene* create() {
        auto* s = new (std::nothrow) BootLikeScene();
        // The qualified call runs engine::Scene's own init and bypasses virtual dispatch, so no
        // override of init further down the hierarchy runs.
        if (s && s->engine::Scene::init()) {
            s->autorelease();
            return s;
        }
        // Reached when the allocation gave null as well as when init failed; deleting null does
        // nothing.
        delete s;
        return nullptr;
    }
    // Both callbacks do nothing, so a move asked of this scene through onMoveScene leaves it where
    // it is.
    void onMoveScene(long) override {}
    void rankingInfoCB(int, const std::string&) override {}

private:
    BootLikeScene() : SceneVane(kLogo) {}
};

class ScenarioRunnerTest : public testing_support::HeadlessFixture {
protected:
    // Parses and runs a script in one go. A parse error comes back through failure just as a
    // failed command does, so a mistyped script shows its message in the test. The Context is
    // empty: commands that need an activity, a delegate or a server fail here, which the last test
    // relies on.
    bool play(const std::string& text, std::string& failure) {
        ScenarioScript script;
        std::string error;
        if (!script.parse(text, "s.txt", error)) {
            failure = error;
            return false;
        }
        ScenarioRunner runner(ScenarioRunner::Context{});
        return runner.run(script, failure);
    }
    // For scripts that must succeed. The check is not fatal, so the expectations after it still
    // run and show how far the script got.
    void expectPlays(const std::string& text) {
        std::string failure;
        EXPECT_TRUE(play(text, failure)) << failure;
    }
};

TEST_F(ScenarioRunnerTest, TapNodeFindsVisibleTouchableNodesByNameAndPath) {
    int a = 0, hidden = 0, outer = 0, b = 0, c = 0;
    button(scene(), "btn_a", Vec2(100, 300), &a);
    button(scene(), "btn_hidden", Vec2(300, 300), &hidden)->setVisible(false);
    Button* box = button(scene(), "outer", Vec2(500, 300), &outer);
    // A plain node that takes no touches itself. It sits at (30, 20) within the 100 by 60 button,
    // so a tap on it has to count as a click on the button.
    engine::Node* label = engine::Node::create();
    label->setName("label");
    label->setContentSize(Size(40, 20));
    label->setPosition(30, 20);
    box->addChild(label);
    // Visible but never touch-enabled. Asking for it must fail with a message of its own, not with
    // the one for a node that cannot be found.
    Widget* inert = Widget::create();
    inert->setName("inert");
    inert->setContentSize(Size(100, 100));
    scene()->addChild(inert);
    auto* panel = engine::ui::Layout::create();
    panel->setName("panel");
    panel->setContentSize(Size(400, 200));
    panel->setPosition(100, 800);
    scene()->addChild(panel);
    button(panel, "btn_b", Vec2(50, 50), &b);
    // A second node of the same name, hidden: the visible one is taken.
    button(scene(), "btn_c", Vec2(700, 1300), &c)->setVisible(false);
    button(scene(), "btn_c", Vec2(700, 1500), &c);

    // The two path forms, with and without the leading //, reach the same btn_b, which is why b
    // ends at 2. The three lines with a question mark find nothing to tap and still let the script
    // pass.
    expectPlays("tap-node btn_a\n"
                "tap-node label\n"
                "tap-node //panel/btn_b\n"
                "tap-node panel/btn_b\n"
                "tap-node btn_c\n"
                "wait 1\n"
                "tap-node? btn_hidden\n"
                "tap-node? inert\n"
                "tap-node? nothing\n");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(outer, 1); // through its touchable ancestor
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(hidden, 0);

    struct Case {
        const char* line;
        const char* why;
    } refused[] = {
        {"tap-node btn_hidden", "s.txt:1: tap-node btn_hidden: no visible node \"btn_hidden\""},
        {"tap-node inert", "no visible node \"inert\" takes touches"},
        {"tap-node //nowhere/btn_b", "no visible node"},
        {"tap-node btn_b/panel", "no visible node"},
    };
    for (const auto& r : refused) {
        std::string failure;
        EXPECT_FALSE(play(std::string(r.line) + "\n", failure)) << r.line;
        EXPECT_NE(failure.find(r.why), std::string::npos) << failure;
    }
}

TEST_F(ScenarioRunnerTest, SwipeItemThrowsEachRoomItemThatStillTakesTouches) {
    RoomItem thrown, first, second;
    addItem(scene(), thrown, "garbage_1", Vec2(100, 400));
    thrown.collision->setTouchEnabled(false); // already on its way to the dust box
    addItem(scene(), first, "garbage_2", Vec2(400, 400));
    addItem(scene(), second, "garbage_13", Vec2(700, 400));
    // Not a room item, whatever it takes.
    RoomItem other;
    addItem(scene(), other, "garbage_x", Vec2(400, 900));

    // One command throws one item: garbage_1 is passed over because its touches are off, garbage_2
    // goes, and garbage_13 stays although it takes touches too.
    expectPlays("swipe-item\n");
    EXPECT_TRUE(first.thrown);
    EXPECT_FALSE(second.thrown);
    // The first line throws garbage_13. Nothing is left for the second, which passes only because
    // of its question mark; garbage_x is not picked even now.
    expectPlays("swipe-item\nswipe-item?\n");
    EXPECT_TRUE(second.thrown);
    EXPECT_FALSE(other.thrown);
    std::string failure;
    EXPECT_FALSE(play("wait 0.5\nswipe-item\n", failure));
    EXPECT_NE(failure.find("s.txt:2: swipe-item: no room item takes touches"), std::string::npos)
        << failure;
}

TEST_F(ScenarioRunnerTest, SwipeNodeStartsOnTheNodeAndNodeExpectationsWaitForIt) {
    // A list that records where a finger went down and how far it moved.
    Widget* list = Widget::create();
    list->setName("list");
    list->setContentSize(Size(400, 600));
    list->setPosition(Vec2(100, 200));
    list->setTouchEnabled(true);
    Vec2 began, moved;
    // Captures the locals by reference. The listener only records: began is set once per touch,
    // while moved is overwritten by each move and ends as the last position.
    list->addTouchEventListener([&](engine::Ref*, Widget::kTouchEventType type) {
        if (type == Widget::kTouchEventType::kBegan)
            began = list->getTouchBeganPosition();
        if (type == Widget::kTouchEventType::kMoved)
            moved = list->getTouchMovePosition();
    });
    scene()->addChild(list);
    // A count label, and a popup that shows after a second and hides a second later.
    engine::Label* count = engine::Label::create();
    count->setName("fan_count");
    count->setString("1,234");
    scene()->addChild(count);
    engine::Node* late = engine::Node::create();
    late->setName("late");
    late->setVisible(false);
    scene()->addChild(late);
    // Hidden for the first second, visible for the next, hidden from then on. Both WITHIN 2 limits
    // below leave room for this, even with the half-second swipe played first.
    late->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::Show::create(),
                                             engine::DelayTime::create(1), engine::Hide::create()));

    // The label's "1,234" is matched as text by the quoted value, and as the number 1234 by the
    // bare 1000, so the comma must not stop the reading. The optional swipe on a missing node is
    // passed over.
    expectPlays("swipe-node list 0 -250 0.5\n"
                "swipe-node? nothing 0 100\n"
                "expect-text fan_count == \"1,234\"\n"
                "expect-text fan_count > 1000\n"
                "expect-node late WITHIN 2\n"
                "expect-no-node late WITHIN 2\n"
                "set userDefault.launchStatus 7\n"
                "set userDefault.note \"x\"\n"
                "expect userDefault.launchStatus == 7\n"
                "expect userDefault.note == \"x\"\n");
    // Down on the list's centre (a widget is placed by its centre), up 250 points lower.
    EXPECT_NEAR(began.x, 100, 0.5);
    EXPECT_NEAR(began.y, 200, 0.5);
    EXPECT_NEAR(moved.x, 100, 0.5);
    // The start at 200 plus the offset of -250 gives -50: a negative second number moves the
    // finger towards lower y.
    EXPECT_NEAR(moved.y, -50, 0.5);
    // The script wrote to the same store the game reads, not to a copy inside the runner.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("launchStatus"), 7);

    // These run after the script above, when late has hidden itself for good, so waiting another
    // 0.5 seconds for it has to fail. The text refusals quote what the label really shows, not the
    // expected value.
    struct Case {
        const char* line;
        const char* why;
    } refused[] = {
        {"swipe-node nothing 0 100", "no visible node \"nothing\""},
        {"expect-node late WITHIN 0.5", "no visible node \"late\""},
        {"expect-no-node fan_count", "a visible node \"fan_count\""},
        {"expect-text fan_count == \"1,235\"", "actual \"1,234\""},
        {"expect-text fan_count < 1000", "actual \"1,234\""},
        {"expect-text list == \"\"", "shows no text"},
    };
    for (const auto& r : refused) {
        std::string failure;
        EXPECT_FALSE(play(std::string(r.line) + "\n", failure)) << r.line;
        EXPECT_NE(failure.find(r.why), std::string::npos) << failure;
    }
}

TEST_F(ScenarioRunnerTest, TypeFillsTheShownTextFieldAndTheDumpShowsWhatTheActivityGot) {
    DesktopActivity::Options options;
    options.dataDir = tempDir().path();
    DesktopActivity activity(options);
    // Paired with unregisterMethods at the end of the test, which has to come before the local
    // activity is destroyed.
    activity.registerMethods();
    ScenarioRunner::Context context;
    context.activity = &activity;
    // Like play, but with a Context that points to the activity, which type and the activity paths
    // in the dump need. Each call makes a new runner; the activity's state carries over from one
    // script to the next.
    auto playWith = [&](const std::string& text, std::string& failure) {
        ScenarioScript script;
        if (!script.parse(text, "s.txt", failure))
            return false;
        ScenarioRunner runner(context);
        return runner.run(script, failure);
    };
    std::string failure;
    // No text field has been shown yet, so type must fail instead of storing text nobody could
    // have entered.
    EXPECT_FALSE(playWith("type \"hello\"\n", failure));
    EXPECT_NE(failure.find("the native text field is not shown"), std::string::npos) << failure;

    activity.initTextField(20, 80, 200, 150, "hint");
    activity.setTextFieldString("from the game");
    activity.setTextFieldVisible(true);
    activity.sendEvent("talk", "start", "12");
    // The first two lines check the state set from C++ before type changes it. Typing replaces the
    // whole text and does not append: "from the game" is gone afterwards. The single sendEvent
    // call gives one analytics entry, and nothing was shared, so shares is empty.
    EXPECT_TRUE(playWith("expect activity.textField.visible == true\n"
                         "expect activity.textField.text == \"from the game\"\n"
                         "type \"こんにちは\"\n"
                         "expect activity.textField.text == \"こんにちは\"\n"
                         "expect activity.analytics.length == 1\n"
                         "expect activity.analytics[0].category == \"talk\"\n"
                         "expect activity.analytics[0].label == \"12\"\n"
                         "expect activity.shares.length == 0\n",
                         failure))
        << failure;
    // The game's own getter must return the typed text too, not only the dump.
    EXPECT_EQ(activity.getTextFieldString(), "こんにちは");
    activity.setTextFieldVisible(false);
    activity.unregisterMethods();
}

TEST_F(ScenarioRunnerTest, ExpectationsReadTheDumpAndNameTheActualValue) {
    // The dump is expected to list this popup as popup_tv, the file's name without its folders and
    // extension.
    Popup* popup = Popup::create("csb/zuno_UI/res/popup_tv.csb");
    ASSERT_NE(popup, nullptr);
    scene()->addChild(popup);
    // Text is ordered as well as compared: "popup_tv" comes after its own prefix "popup", so >=
    // holds. A boolean and a number are never equal, so false != 0 is true.
    expectPlays("expect popups.length == 1\n"
                "expect popups[0] == \"popup_tv\"\n"
                "expect popups[-1] >= \"popup\"\n"
                "expect messages.length == 0\n"
                "expect isFever == false\n"
                "expect isFever != 0\n"
                "expect masterVersions.base <= 0\n"
                "expect scene == \"\"\n");
    // With one popup shown, index 1 is just past the end and counts as missing, not as null.
    // Booleans have no order, so false < true is refused. The last row shows that a whole array is
    // printed as JSON in the message.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect popups.length > 1", "s.txt:1: expect popups.length > 1: actual 1"},
        {"expect popups[0] == \"popup_rev\"", "actual \"popup_tv\""},
        {"expect popups[1] == \"popup_tv\"", "the dump has no popups[1]"},
        {"expect player.nothing == 1", "the dump has no player.nothing"},
        {"expect isFever < true", "actual false"},
        {"expect popups == null", "actual [\"popup_tv\"]"},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_FALSE(play(std::string(c.line) + "\n", failure)) << c.line;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
}

TEST_F(ScenarioRunnerTest, WhileSceneStopsAtItsLimitAndQuitEndsTheRun) {
    runScene(BootLikeScene::create());
    std::string failure;
    // The body never leaves the scene and asks for no frames, so only the turn limit can end the
    // loop; without it this test would hang.
    EXPECT_FALSE(play("while-scene boot\n  frames 0\nend\n", failure));
    EXPECT_NE(failure.find("still in the boot scene after 10000 turns"), std::string::npos)
        << failure;
    // A block that leaves the scene ends the loop; quit ends the run there.
    expectPlays("while-scene room\n  wait 1\nend\n"
                "repeat 3\n  quit\n  expect scene == \"room\"\nend\n"
                "expect scene == \"room\"\n");
    // Commands that need the program's parts fail without them.
    EXPECT_FALSE(play("background\n", failure));
    EXPECT_NE(failure.find("no application delegate"), std::string::npos) << failure;
    EXPECT_FALSE(play("server down\n", failure));
    EXPECT_NE(failure.find("no built-in server"), std::string::npos) << failure;
    runScene(BootLikeScene::create());
    // A move is refused for as long as the boot scene is the one running.
    EXPECT_FALSE(play("move-scene album\n", failure));
    EXPECT_NE(failure.find("the game is still booting"), std::string::npos) << failure;
}

} // namespace
