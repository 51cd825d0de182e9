// Scenario files: what a line means, and that a malformed one stops the run before it
// starts, naming its line.
#include "ScenarioScript.h"

#include <gtest/gtest.h>

namespace {

using K = ScenarioCommand::kKind;

TEST(ScenarioScriptTest, ReadsCommandsBlocksCommentsAndQuotedValues) {
    const std::string text = "# a scenario\n"
                             "\n"
                             "wait 1.5   # a comment after a command\n"
                             "repeat 3\n"
                             "  while-scene boot\n"
                             "    swipe 1 2 3 4 0.5\n"
                             "  end\n"
                             "  tap-node? //popup_base/btn_ok\n"
                             "end\n"
                             "expect messages[-1] == \"a # is no comment in \\\"quotes\\\"\"\n"
                             "expect-scene room WITHIN 10\n"
                             "set player.talkRecoverAt now+3600\n"
                             "server version talk 7\n"
                             "quit\n";
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "s.txt", error)) << error;
    const auto& c = script.commands();
    // Only top-level commands are counted: wait, repeat, expect, expect-scene, set, server and
    // quit. Blank and comment lines add nothing, and the commands inside repeat are held in its
    // body.
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, K::kWait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    // Lines are numbered as in the file, from 1 and with the comment and the blank line counted,
    // so that a message leads to the right place.
    EXPECT_EQ(c[0].line, 3);
    // The command as written, without the comment and the spaces before it; the runner's failure
    // messages quote it.
    EXPECT_EQ(c[0].text, "wait 1.5");
    ASSERT_EQ(c[1].kind, K::kRepeat);
    EXPECT_EQ(c[1].count, 3);
    ASSERT_EQ(c[1].body.size(), 2u);
    EXPECT_EQ(c[1].body[0].kind, K::kWhileScene);
    EXPECT_EQ(c[1].body[0].scene, "boot");
    ASSERT_EQ(c[1].body[0].body.size(), 1u);
    // A swipe's five numbers are split up: the four coordinates go to numbers and the last one,
    // the duration, to seconds. This swipe sits two levels deep, in while-scene inside repeat.
    EXPECT_EQ(c[1].body[0].body[0].numbers, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(c[1].body[0].body[0].seconds, 0.5);
    EXPECT_EQ(c[1].body[1].kind, K::kTapNode);
    // The question mark is not part of the kind or the name; it only sets optional.
    EXPECT_TRUE(c[1].body[1].optional);
    EXPECT_EQ(c[1].body[1].name, "//popup_base/btn_ok");
    EXPECT_EQ(c[2].kind, K::kExpect);
    EXPECT_EQ(c[2].name, "messages[-1]");
    EXPECT_EQ(c[2].op, "==");
    EXPECT_EQ(c[2].value.type, ScenarioLiteral::kType::kText);
    // A # inside quotes does not start a comment, and each \" becomes a plain quote.
    EXPECT_EQ(c[2].value.text, "a # is no comment in \"quotes\"");
    EXPECT_EQ(c[3].kind, K::kExpectScene);
    EXPECT_DOUBLE_EQ(c[3].seconds, 10);
    // Parsing does not read the clock. It keeps the type kNow and the offset 3600, so the time can
    // be worked out when the command runs.
    EXPECT_EQ(c[4].value.type, ScenarioLiteral::kType::kNow);
    EXPECT_DOUBLE_EQ(c[4].value.number, 3600);
    EXPECT_EQ(c[5].kind, K::kServerVersion);
    EXPECT_EQ(c[5].count, 7);
    // True here because of the server version line, the only server command in the text.
    EXPECT_TRUE(script.usesServer());
    EXPECT_EQ(c[6].kind, K::kQuit);
}

// Covers the commands on nodes, on the user defaults and on the server's base data, and above all
// the fields they share with other commands in a different sense.
TEST(ScenarioScriptTest, ReadsTheNodeStoreAndBaseCommands) {
    const std::string text = "swipe-node? //list/cell_1 0 -300 0.5\n"
                             "expect-node popup_tv WITHIN 2\n"
                             "expect-no-node popup_tv\n"
                             "expect-text //footer/fan_count >= 1000\n"
                             "set userDefault.launchStatus 3\n"
                             "expect userDefault.masterVer:talk == 0\n"
                             "server base enforceUpdate \"ON\"\n";
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "s.txt", error)) << error;
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, K::kSwipeNode);
    EXPECT_TRUE(c[0].optional);
    EXPECT_EQ(c[0].name, "//list/cell_1");
    // Two offsets here, not the four coordinates of swipe; the start comes from the node. The
    // duration again goes to seconds.
    EXPECT_EQ(c[0].numbers, (std::vector<float>{0, -300}));
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[1].kind, K::kExpectNode);
    EXPECT_FALSE(c[1].optional);
    EXPECT_DOUBLE_EQ(c[1].seconds, 2);
    EXPECT_EQ(c[2].kind, K::kExpectNode);
    // expect-no-node has no kind of its own: it is kExpectNode with optional set. The same flag
    // means "may be missing" for tap-node and swipe-node, so code that reads optional has to look
    // at the kind first.
    EXPECT_TRUE(c[2].optional); // waits for the node to go
    // Without WITHIN the limit is 0, so there is no waiting time.
    EXPECT_DOUBLE_EQ(c[2].seconds, 0);
    EXPECT_EQ(c[3].kind, K::kExpectText);
    EXPECT_EQ(c[3].op, ">=");
    EXPECT_DOUBLE_EQ(c[3].value.number, 1000);
    EXPECT_EQ(c[4].kind, K::kSet);
    EXPECT_EQ(c[4].name, "userDefault.launchStatus");
    // A store key may hold a colon and is kept whole, with its userDefault prefix.
    EXPECT_EQ(c[5].name, "userDefault.masterVer:talk");
    EXPECT_EQ(c[6].kind, K::kServerBase);
    // The key is kept bare, without a prefix; writing base.enforceUpdate is refused in the next
    // test.
    EXPECT_EQ(c[6].name, "enforceUpdate");
    EXPECT_EQ(c[6].value.text, "ON");
    EXPECT_TRUE(script.usesServer());
}

TEST(ScenarioScriptTest, AMalformedLineIsRefusedWithItsLineNumber) {
    // where is the start of the expected message. Most rows fix only the file and line, so the
    // wording after it may change freely; the rows with more text fix that as well. An unclosed
    // block is reported at the line that opened it, not at the end of the file.
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"wait 1\nfly 3\n", "s.txt:2: unknown command \"fly\""},
        {"wait\n", "s.txt:1:"},
        {"wait -1\n", "s.txt:1:"},
        {"wait ten\n", "s.txt:1:"},
        {"frames 1.5\n", "s.txt:1:"},
        {"clock 60\n", "s.txt:1:"},
        {"tap 1\n", "s.txt:1:"},
        {"swipe 1 2 3\n", "s.txt:1:"},
        {"tap-node\n", "s.txt:1:"},
        {"swipe-item now\n", "s.txt:1:"},
        {"repeat 2\nwait 1\n", "s.txt:1: this block has no end"},
        {"wait 1\nend\n", "s.txt:2: end without a block"},
        {"while-scene lobby\nend\n", "s.txt:1:"},
        {"expect-scene room IN 3\n", "s.txt:1:"},
        {"expect player.charaId = 2\n", "s.txt:1:"},
        {"expect player..charaId == 2\n", "s.txt:1:"},
        {"expect messages[x] == 2\n", "s.txt:1:"},
        {"expect player.charaId == two\n", "s.txt:1:"},
        {"expect messages[0] == \"open\n", "s.txt:1: a quote is not closed"},
        {"server corrupt everything\n", "s.txt:1:"},
        {"server version base 3\n", "s.txt:1:"},
        {"server restart\n", "s.txt:1:"},
        {"set gaugePercent 3\n", "s.txt:1:"},
        {"set player.stageId\n", "s.txt:1:"},
        {"quit now\n", "s.txt:1:"},
        {"swipe-node btn 10\n", "s.txt:1:"},
        {"swipe-node btn 10 20 90\n", "s.txt:1:"},
        {"expect-node\n", "s.txt:1:"},
        {"expect-no-node btn WITHIN\n", "s.txt:1:"},
        {"expect-text btn == true\n", "s.txt:1:"},
        {"expect-text btn 3\n", "s.txt:1:"},
        {"set userDefault.launchStatus null\n", "s.txt:1:"},
        {"set player.a.b 1\n", "s.txt:1:"},
        {"server base enforceUpdate\n", "s.txt:1:"},
        {"server base base.enforceUpdate 1\n", "s.txt:1:"},
        {"server base enforceUpdate true\n", "s.txt:1:"},
        {"type hello\n", "s.txt:1:"},
        {"server corrupt talk badly\n", "s.txt:1:"},
        {"move-scene boot\n", "s.txt:1:"},
        {"move-scene lobby\n", "s.txt:1:"},
        {"type \"a\" \"b\"\n", "s.txt:1:"},
    };
    for (const auto& c : cases) {
        ScenarioScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "s.txt", error)) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix check: a
        // message that has the text further on does not pass.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
        // Nothing is kept from a refused script, not even the good lines: "wait 1" before "fly 3"
        // must not be left behind to be run.
        EXPECT_TRUE(script.commands().empty());
    }
}

TEST(ScenarioScriptTest, KindNamesAndLiterals) {
    // Two names may share one number, as base and master do for 0, and app and install_app for 1.
    // An unknown name gives -1, and a near miss such as "stories" is not taken for "story".
    EXPECT_EQ(ScenarioScript::kindOfName("base"), 0);
    EXPECT_EQ(ScenarioScript::kindOfName("master"), 0);
    EXPECT_EQ(ScenarioScript::kindOfName("app"), 1);
    EXPECT_EQ(ScenarioScript::kindOfName("install_app"), 1);
    EXPECT_EQ(ScenarioScript::kindOfName("story"), 5);
    EXPECT_EQ(ScenarioScript::kindOfName("stories"), -1);
    // Reused for all the calls below, so its fields are checked only after a call that succeeded.
    ScenarioLiteral v;
    EXPECT_TRUE(ScenarioScript::parseLiteral("-2.5e1", false, v));
    EXPECT_DOUBLE_EQ(v.number, -25);
    // Hexadecimal and nan are forms the C library's strtod accepts, so a parser built on it has to
    // turn them away itself.
    EXPECT_FALSE(ScenarioScript::parseLiteral("0x10", false, v));
    EXPECT_FALSE(ScenarioScript::parseLiteral("nan", false, v));
    // The second argument decides whether now is allowed: with false even a well-formed now+5 is
    // refused, with true the signed offset is stored, here -5.
    EXPECT_FALSE(ScenarioScript::parseLiteral("now+5", false, v));
    EXPECT_TRUE(ScenarioScript::parseLiteral("now-5", true, v));
    EXPECT_DOUBLE_EQ(v.number, -5);
    EXPECT_TRUE(ScenarioScript::parseLiteral("false", false, v));
    EXPECT_EQ(v.type, ScenarioLiteral::kType::kBool);
}

} // namespace
