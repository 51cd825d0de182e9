// The one JSON entry point: good documents parse, bad ones end as a failure with a log line
// (never an exception, a stack overflow or a crash), and typed reads never throw.
#include <engine/Json.h>

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Json;
using engine::JsonValue;

// Wraps inner in depth pairs of brackets: nested("[", "]", 2) gives [[1]]. The inner text may add
// a level of its own, which the case at the depth limit uses.
std::string nested(const char* open, const char* close, int depth, const char* inner = "1") {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// The case at the depth limit puts {} inside kMaxDepth - 1 objects, so the innermost object is
// exactly level kMaxDepth and must still be accepted.
TEST(Json, GoodDocumentsParse) {
    struct Case {
        const char* label;
        std::string text;
    } cases[] = {
        {"object", "{\"serverTime\": 1700000000}"},
        {"array", "[1, 2.5, \"x\", true, null, {}]"},
        {"surrounding blanks", " \r\n\t{\"a\":[]}\n\n "},
        {"brackets inside strings", "[\"[[[[{{{{\", \"\\\"]]]\"]"},
        {"objects at the depth limit", nested("{\"a\":", "}", Json::kMaxDepth - 1, "{}")},
        {"unicode escapes", "{\"w\":\"\\u3053\\u3068\\u3070\"}"},
        {"bare number", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::LogCapture log;
        JsonValue v;
        std::string error;
        EXPECT_TRUE(Json::parse(c.text, v, &error)) << error;
        // Success must be silent, so a log line always points to a document that failed.
        EXPECT_TRUE(log.lines().empty());
    }
}

// The deeply nested cases could exhaust the stack of a parser that calls itself for each bracket,
// so depth has to be limited before it gets that far.
TEST(Json, BadDocumentsFailWithALogLine) {
    struct Case {
        const char* label;
        // A std::string can hold the NUL case: it is built with length 8, the 7 characters of the
        // object plus the NUL, which counts as trailing garbage.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blanks only", "  \n "},
        {"trailing garbage", "{\"serverTime\":1} x"},
        {"two documents", "{}{}"},
        {"trailing comma", "[1,]"},
        {"single quotes", "{'a':1}"},
        {"unterminated string", "{\"a\":\"abc"},
        {"unterminated object", "{\"a\":1"},
        {"bare word", "nul"},
        {"NaN", "[NaN]"},
        {"1e999", "{\"serverTime\":1e999}"},
        {"-1e999", "[-1e999]"},
        {"objects one beyond the limit", nested("{\"a\":", "}", Json::kMaxDepth + 1)},
        {"arrays beyond picojson's own limit", nested("[", "]", 101)},
        {"50,000 nested objects", nested("{\"a\":", "}", 50000)},
        {"a million open brackets", std::string(1000000, '[')},
        {"HTML error page", "<html><body>502 Bad Gateway</body></html>"},
        {"NUL inside", std::string("{\"a\":1}\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::LogCapture log;
        // Starts as true, so finding null afterwards proves that the failed parse reset the value
        // and did not merely leave it alone.
        JsonValue v(true);
        std::string error;
        // The last argument names the document, and the log line must begin with it so that a
        // reader can tell which source was bad.
        EXPECT_FALSE(Json::parse(c.text, v, &error, "server time"));
        EXPECT_TRUE(v.is<picojson::null>()) << "a failed parse leaves null";
        EXPECT_FALSE(error.empty());
        // Exactly one line per failure; ASSERT also guards the access to the first line below.
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 can only match at the very beginning, so a result of 0 means
        // "starts with".
        EXPECT_EQ(log.lines()[0].rfind("server time parse error: ", 0), 0u) << log.lines()[0];
    }
}

TEST(Json, TypedReadsOfTheWrongTypeAreFalseNotExceptions) {
    JsonValue v;
    // One document with a member of each kind. big is above the int64 maximum of about 9.22e18,
    // while neg is exactly the minimum, -2^63.
    ASSERT_TRUE(Json::parse("{\"s\":\"12\",\"i\":12,\"d\":1.5,\"b\":true,\"n\":null,"
                            "\"big\":1e19,\"neg\":-9223372036854775808,\"arr\":[1]}",
                            v));
    std::string s;
    int64_t i = 0;
    double d = 0;
    bool b = false;
    EXPECT_FALSE(Json::getInt64(*Json::member(v, "s"), i)) << "text is not an integer";
    EXPECT_FALSE(Json::getString(*Json::member(v, "i"), s));
    EXPECT_FALSE(Json::getInt64(*Json::member(v, "d"), i)) << "1.5 is not an integer";
    EXPECT_FALSE(Json::getInt64(*Json::member(v, "big"), i)) << "beyond int64";
    // The lowest int64 is still in range, and has to be read without passing through its positive
    // counterpart, which does not fit.
    EXPECT_TRUE(Json::getInt64(*Json::member(v, "neg"), i));
    EXPECT_EQ(i, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(Json::getBool(*Json::member(v, "n"), b));
    EXPECT_FALSE(Json::getDouble(*Json::member(v, "s"), d));
    EXPECT_TRUE(Json::getDouble(*Json::member(v, "i"), d)) << "an integer reads as a number";
    // A missing member is a null pointer, not a JSON null, so the two can be told apart. Elsewhere
    // here the pointer is dereferenced directly because the member is known to exist.
    EXPECT_EQ(Json::member(v, "missing"), nullptr);
    EXPECT_EQ(Json::member(*Json::member(v, "arr"), "0"), nullptr) << "an array has no members";
    EXPECT_EQ(Json::member(JsonValue(), "a"), nullptr);

    // The reads with a fallback treat a wrong type, a JSON null and a value that is not an object
    // alike: the fallback comes back.
    EXPECT_EQ(Json::intOr(v, "s", -1), -1);
    EXPECT_EQ(Json::intOr(v, "i", -1), 12);
    EXPECT_EQ(Json::stringOr(v, "i", "fallback"), "fallback");
    EXPECT_DOUBLE_EQ(Json::doubleOr(v, "b", 2.0), 2.0);
    EXPECT_TRUE(Json::boolOr(v, "n", true));
    EXPECT_EQ(Json::intOr(JsonValue(std::string("not an object")), "i", 7), 7);
}

TEST(Json, IntegersKeepAllTheirDigits) {
    JsonValue v;
    ASSERT_TRUE(Json::parse("[9007199254740993, 1234567890123456789]", v));
    int64_t a = 0, b = 0;
    ASSERT_TRUE(Json::getInt64(v.get<engine::JsonArray>()[0], a));
    ASSERT_TRUE(Json::getInt64(v.get<engine::JsonArray>()[1], b));
    // This is 2^53 + 1, the first whole number a double cannot hold; read through a double it
    // would end in 992.
    EXPECT_EQ(a, 9007199254740993LL);
    EXPECT_EQ(b, 1234567890123456789LL);
    // Writing must keep the digits as well, with no exponent or rounding.
    EXPECT_EQ(Json::serialize(v), "[9007199254740993,1234567890123456789]");
}

TEST(Json, NonFiniteNumbersBecomeNullInsteadOfThrowing) {
    // picojson's JsonValue(double) throws for these; Json::number does not.
    EXPECT_TRUE(Json::number(std::nan("")).is<picojson::null>());
    EXPECT_TRUE(Json::number(-HUGE_VAL).is<picojson::null>());
    EXPECT_DOUBLE_EQ(Json::number(0.5).get<double>(), 0.5);
    engine::JsonObject o;
    o["inf"] = Json::number(std::numeric_limits<double>::infinity());
    o["ok"] = JsonValue(int64_t(3));
    std::string text;
    // JSON has no infinity, so null stands in for it, and one such number does not stop the rest
    // of the object from being written.
    EXPECT_NO_THROW(text = Json::serialize(JsonValue(o)));
    JsonValue back;
    ASSERT_TRUE(Json::parse(text, back)) << text;
    EXPECT_TRUE(Json::member(back, "inf")->is<picojson::null>());
    EXPECT_EQ(Json::intOr(back, "ok"), 3);
}

} // namespace
