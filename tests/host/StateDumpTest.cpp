// Paths into the dump, as expect reads them.
#include "StateDump.h"

#include <gtest/gtest.h>

namespace {

TEST(StateDumpTest, PathsWithDotsIndexesFromEitherEndAndLength) {
    engine::JsonValue dump;
    ASSERT_TRUE(engine::Json::parse(
        R"({"player":{"charaId":2},"roomItems":[{"x":1.5},{"x":2}],"messages":["a","b"],"scene":"room"})",
        dump));
    // Negative indexes count from the end: with two roomItems, [-1] is the second, whose x is 2,
    // and [-3] lies before the first and is missing, just as [2] lies past the last. Length works
    // on arrays and on text ("room" gives 4) but not on numbers.
    struct Case {
        const char* path;
        const char* value; // serialised; nullptr: not in the dump
    } cases[] = {
        {"player.charaId", "2"},     {"roomItems[0].x", "1.5"},          {"roomItems[-1].x", "2"},
        {"roomItems.length", "2"},   {"messages[-1]", "\"b\""},          {"messages[-2]", "\"a\""},
        {"scene.length", "4"},       {"roomItems[2]", nullptr},          {"roomItems[-3]", nullptr},
        {"player.stageId", nullptr}, {"player.charaId.length", nullptr}, {"messages.x", nullptr},
        {"nothing", nullptr},
    };
    for (const auto& c : cases) {
        engine::JsonValue v;
        const bool found = StateDump::lookup(dump, c.path, v);
        EXPECT_EQ(found, c.value != nullptr) << c.path;
        // Both conditions are needed, as a wrongly found path has no expected text to compare
        // with.
        if (found && c.value) {
            EXPECT_EQ(engine::Json::serialize(v), c.value) << c.path;
        }
    }
}

} // namespace
