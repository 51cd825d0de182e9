// UTF-8 read leniently, the width classes of the size estimates, and outside text made
// safe for log lines.
#include <engine/Label.h>
#include <engine/Text.h>
#include <engine/Utf8.h>

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Utf8, CodePointsOfWellFormedAndBrokenText) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint32_t> points;
    } cases[] = {
        {"ascii", "ab", {'a', 'b'}},
        {"kana", "\xe3\x81\x82", {0x3042}},
        {"emoji", "\xf0\x9f\x98\x80", {0x1F600}},
        {"cut at the end", "a\xe3\x81", {'a', 0xE3, 0x81}},
        {"bad continuation", "\xe3\x41\x42", {0xE3, 'A', 'B'}},
        {"stray continuation", "\x80z", {0x80, 'z'}},
        {"lead byte past the range", "\xf8\x80\x80\x80", {0xF8, 0x80, 0x80, 0x80}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.text.size();)
            got.push_back(Utf8::nextCodePoint(c.text, i));
        EXPECT_EQ(got, c.points) << c.what;
    }
}

TEST(Utf8, LabelsAndTextsEstimateTheSameSize) {
    // Two emoji, kana, latin and a line break: both estimates once disagreed on emoji.
    for (const std::string text : {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", "\xe3\x81\x82"
                                                                       "abc\nx"}) {
        const Size label = Label::estimateText(text, 20, 0);
        const Size widget = ui::Text::estimateSize(text, "", 20, 0);
        EXPECT_FLOAT_EQ(label.width, widget.width) << text;
        EXPECT_FLOAT_EQ(label.height, widget.height) << text;
    }
    EXPECT_FLOAT_EQ(Label::estimateText("\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 20, 0).width, 40);
}

TEST(Utf8, PrintableEscapesControlsAndBrokenBytesOnly) {
    struct Case {
        std::string text, printable;
    } cases[] = {
        {"/prd/master.zip", "/prd/master.zip"},
        {"a\nFAKE 200", "a\\x0aFAKE 200"},
        {"\x1b[2J", "\\x1b[2J"},
        {"tab\there\r", "tab\\x09here\\x0d"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"}, // the C1 escape introducer
        {"\xff\xfe", "\\xff\\xfe"},
        {"ご褒美", "ご褒美"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::printable(c.text), c.printable) << c.printable;
}

TEST(Utf8, StrictSequenceLengthRefusesWhatIsNotWellFormed) {
    const struct {
        const char* text;
        size_t length;
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},         // é
        {"\xE3\x81\x82", 3},     // あ
        {"\xF0\x9F\x98\x80", 4}, // an emoji
        {"\xC0\xAF", 0},         // overlong "/"
        {"\xE0\x80\xAF", 0},     // overlong in three bytes
        {"\xED\xA0\x80", 0},     // a surrogate
        {"\xF4\x90\x80\x80", 0}, // past U+10FFFF
        {"\xE3\x81", 0},         // cut short
        {"\x80", 0},             // a continuation byte alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::Utf8::sequenceLength(c.text, 0), c.length)
            << engine::Utf8::printable(c.text);
}
