// Base64 decoding: valid text round-trips, anything invalid gives an empty result.
#include <engine/Base64.h>

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, DecodesStandardTextWithAndWithoutPadding) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"TQ==", "M"},
        {"TWE=", "Ma"},
        {"TWFu", "Man"},
        {"TWE", "Ma"},
        {"TQ", "M"},
        {"iVBORw0KGgo=", "\x89PNG\r\n\x1a\n"},
        {"AAEC/w==", std::string("\x00\x01\x02\xff", 4)},
        {"TWFu\r\nTWFu\n", "ManMan"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        EXPECT_TRUE(engine::Base64::decode(c.text, out));
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (size_t len : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
        std::string bytes = all.substr(0, len);
        EXPECT_EQ(engine::Base64::decode(engine::Base64::encode(bytes)), bytes) << len;
    }
}

TEST(Base64, InvalidTextGivesAnEmptyResultAndALogLine) {
    const char* cases[] = {
        "T",          // one digit cannot hold a byte
        "TWFuT",      // the same after a full group
        "TW=u",       // padding in the middle
        "TQ=",        // padding that does not complete the group
        "TQ===",      // too much padding
        "====",       // padding only
        "TWFu!",      // outside the alphabet
        "TWF-",       // URL-safe alphabet is not accepted
        "TW\x80u",    // high byte
        "data:image", // a data URL prefix
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        testing_support::LogCapture log;
        EXPECT_EQ(engine::Base64::decode(std::string(text)), "");
        EXPECT_TRUE(log.contains("Base64"));
        std::string out = "stale";
        EXPECT_FALSE(engine::Base64::decode(text, out));
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
