// Value conversions and deep copies.
#include <engine/Value.h>

#include <gtest/gtest.h>

namespace {

using engine::Value;

// Each row reads one value through all four getters. Fractions are cut off, so 2.5 and "1.5" give
// 2 and 1. The strings "0" and "false" are false while "abc" is true although its number is 0. A
// container gives false, 0 and an empty string.
TEST(Value, ConvertsBetweenKinds) {
    struct Case {
        Value value;
        bool asBool;
        int asInt;
        double asDouble;
        std::string asString;
    } cases[] = {
        {Value(), false, 0, 0, ""},
        {Value(true), true, 1, 1, "true"},
        {Value(false), false, 0, 0, "false"},
        {Value(42), true, 42, 42, "42"},
        {Value(-3), true, -3, -3, "-3"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value(3.0f), true, 3, 3, "3"},
        {Value("17"), true, 17, 17, "17"},
        {Value("1.5"), true, 1, 1.5, "1.5"},
        {Value("0"), false, 0, 0, "0"},
        {Value("false"), false, 0, 0, "false"},
        {Value("abc"), true, 0, 0, "abc"},
        {Value(engine::ValueVector{Value(1)}), false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, LargeNumbersSaturateInsteadOfWrapping) {
    EXPECT_EQ(Value(1e30).asInt(), INT32_MAX);
    EXPECT_EQ(Value(-1e30).asInt64(), INT64_MIN);
    // Keeping just the low 32 bits would give 705032704; the result must be the nearest limit
    // instead.
    EXPECT_EQ(Value(5000000000LL).asInt(), INT32_MAX);
    EXPECT_EQ(Value(5000000000LL).asInt64(), 5000000000LL);
}

TEST(Value, CopiesAreDeepAndSelfAssignmentFromInsideWorks) {
    engine::ValueMap inner{{"k", Value("v")}};
    Value a(engine::ValueMap{{"inner", Value(inner)}});
    Value b = a;
    // Writes two levels down in the copy, so a map shared at either level would show the change in
    // a.
    b.asValueMap()["inner"].asValueMap()["k"] = Value("changed");
    EXPECT_EQ(a.asValueMap().at("inner").asValueMap().at("k").asString(), "v");

    // Replacing a value with one of its own children.
    Value child = a.asValueMap().at("inner");
    // The source lives inside the map that a owns. The assignment must take the child out before
    // it frees the old content, or it would read freed memory.
    a = std::move(a.asValueMap()["inner"]);
    EXPECT_EQ(a, child);

    const Value text("x");
    // On a const value of another kind, the container getters give an empty container instead of
    // failing.
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_TRUE(text.asValueVector().empty());
}

} // namespace
