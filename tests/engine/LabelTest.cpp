// Labels: content size from the installed text measurer or the estimate (CJK 1.0 em,
// others 0.55 em, lines 1.3 em), the text area, and the outline.
#include <engine/Label.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// A maxWidth of 0 means no wrapping; size is the font size in the unit of the expected result.
struct EstimateCase {
    const char* name;
    const char* text;
    float size, maxWidth;
    Size expected;
};

class LabelEstimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(LabelEstimate, CountsCharactersByKind) {
    const EstimateCase& c = GetParam();
    // For "Hello" at 20 that is 5 * 0.55 * 20 = 55 wide and 1.3 * 20 = 26 high. With several lines
    // the widest one sets the width and the heights add up.
    const Size s = Label::estimateText(c.text, c.size, c.maxWidth);
    EXPECT_NEAR(s.width, c.expected.width, 1e-3) << c.text;
    EXPECT_NEAR(s.height, c.expected.height, 1e-3) << c.text;
}

// At size 10 a Latin character is 5.5 wide, so three fit into a width of 20 (16.5) and a fourth
// does not (22): ten characters make four lines, 4 * 13 = 52 high. The broken sequence counts as
// three characters, 3 * 5.5 = 16.5.
const EstimateCase kEstimates[] = {
    {"Empty", "", 20, 0, {0, 0}},
    {"Latin", "Hello", 20, 0, {55, 26}},
    {"Japanese", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", 20, 0, {100, 26}},
    {"Mixed", "Lv.\xE5\xA5\xBD", 10, 0, {26.5f, 13}},
    {"TwoLines", "ab\nabcd", 10, 0, {22, 26}},
    {"WrapsAtTheWidth", "abcdefghij", 10, 20, {16.5f, 52}}, // 3 + 3 + 3 + 1 characters
    {"FullWidthDigits", "\xEF\xBC\x91\xEF\xBC\x92", 10, 0, {20, 13}},
    {"BrokenUtf8", "a\xE3\x81", 10, 0, {16.5f, 13}}, // a truncated sequence: bytes as characters
};

INSTANTIATE_TEST_SUITE_P(Texts, LabelEstimate, ::testing::ValuesIn(kEstimates),
                         [](const auto& info) { return std::string(info.param.name); });

class LabelTest : public testing_support::HeadlessFixture {
protected:
    void TearDown() override {
        // The measurer is shared by all labels and outlasts the test. One of them refers to a
        // local variable of its test, so it must not stay installed.
        Label::setTextMeasurer(nullptr);
        HeadlessFixture::TearDown();
    }
};

TEST_F(LabelTest, ContentSizeFollowsTheTextAndTheArea) {
    Label* l = Label::createWithTTF("Hello", "fonts/game.ttf", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(55, 26));
    // The revision tells users of the label that its content changed; only growth is checked, not
    // by how much.
    const unsigned revision = l->getRevision();
    l->setString("Hi");
    EXPECT_EQ(l->getContentSize(), Size(22, 26));
    EXPECT_GT(l->getRevision(), revision);
    // The width comes from the area even though "Hi" needs just 22.
    l->setDimensions(300, 0); // a width: wrapping area, height from the text
    EXPECT_EQ(l->getContentSize(), Size(300, 26));
    l->setDimensions(300, 100);
    EXPECT_EQ(l->getContentSize(), Size(300, 100));
    l->setDimensions(0, 0);
    l->enableOutline(Color4B(0, 0, 0, 255), 2);
    // The outline adds its width on both sides: 22 + 2 * 2 = 26 and 26 + 2 * 2 = 30. Removing it
    // must give the plain size back.
    EXPECT_EQ(l->getContentSize(), Size(26, 30));
    l->disableOutline();
    EXPECT_EQ(l->getContentSize(), Size(22, 26));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, AnInstalledMeasurerDecidesTheSize) {
    std::vector<std::string> asked;
    Label::setTextMeasurer(
        [&](const std::string& text, const std::string& font, float size, float maxWidth) {
            // Recorded as one text for easy comparison; the casts make 30 appear as "30" and not
            // "30.000000".
            asked.push_back(text + "|" + font + "|" + std::to_string(static_cast<int>(size)) + "|" +
                            std::to_string(static_cast<int>(maxWidth)));
            return Size(7, 9);
        });
    Label* l = Label::createWithTTF("abc", "a.ttf", 30, Size(200, 0));
    // The fixed width of 200 wins over the measured 7, while the height of 0 leaves the measured 9
    // in place. getTextSize still reports the bare measurement.
    EXPECT_EQ(l->getContentSize(), Size(200, 9));
    EXPECT_EQ(l->getTextSize(), Size(7, 9));
    ASSERT_FALSE(asked.empty());
    // The area's width must reach the measurer as the wrapping limit. Only the last request is
    // checked, so the label is free to measure more than once.
    EXPECT_EQ(asked.back(), "abc|a.ttf|30|200");
    Label::setTextMeasurer(nullptr);
    // Without a measurer the estimate is back: 3 * 5.5 = 16.5 wide and 13 high.
    EXPECT_EQ(Label::measureText("abc", "a.ttf", 10, 0), Size(16.5f, 13));
}

TEST_F(LabelTest, StyleSettersKeepTheirValues) {
    Label* l = Label::create();
    l->setTextColor(Color4B(1, 2, 3, 4));
    l->setAlignment(Label::kHAlign::kRight, Label::kVAlign::kCenter);
    l->setFontSize(-3); // ignored
    l->setBold(true);
    EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 4));
    EXPECT_EQ(l->getHorizontalAlignment(), Label::kHAlign::kRight);
    EXPECT_EQ(l->getVerticalAlignment(), Label::kVAlign::kCenter);
    // The negative size left the default of 32 untouched.
    EXPECT_EQ(l->getFontSize(), 32);
    EXPECT_TRUE(l->isBold());
    // A label without text has no size, not even the height of one line.
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
}

} // namespace
