// The engine's node kinds as the renderer draws them: labels and text widgets with the real
// font, buttons in their looks, image views (files, frames, nine slices), panels, clipped
// lists and particles.
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/ImageView.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/ListView.h>
#include <engine/OffscreenRenderer.h>
#include <engine/ParticleSystem.h>
#include <engine/RenderTarget.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Text.h>
#include <engine/TextureCache.h>

#include "RenderFixture.h"
#include "TempDir.h"

using namespace engine;
using render_test::colorNear;
using render_test::Picture;

namespace {

// Draws small scenes offscreen and checks pixels, to pin down how each kind of node turns its
// settings into colour. The tests build nodes under the fixture's scene, call draw() and read the
// result with at() or readPixel(). The view is 200 pixels wide for a 200-point design, so a point
// equals a pixel, but nodes are placed with y running up and pixels read with y running down: a
// node at height 150 is found at row 50. Some tests change a node and draw again, so a check
// speaks for the latest draw().
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

class NodeKinds : public ::testing::Test {
protected:
    void SetUp() override {
        view = render_test::makeView(200, 200, 200);
        scene = Scene::create();
        // The scene is drawn without being handed to the director, so this reference is what keeps
        // it alive through the test.
        keep = scene;
        // Pictures under cache keys, as a sheet or a file would put them there.
        TextureCache::getInstance()->addImage(Picture(8, 8).fill(0, 0, 8, 8, kRed).image().get(),
                                              "red.png");
        TextureCache::getInstance()->addImage(Picture(8, 8).fill(0, 0, 8, 8, kBlue).image().get(),
                                              "blue.png");
        // fill() takes two corners, so this is a red border 10 pixels wide around a 10 x 10 blue
        // middle, the shape the nine-slice check needs.
        TextureCache::getInstance()->addImage(
            Picture(30, 30).fill(0, 0, 30, 30, kRed).fill(10, 10, 20, 20, kBlue).image().get(),
            "frame9.png");
    }
    void draw() { out.renderScene(scene, view); }
    ::testing::AssertionResult at(int x, int y, int r, int g, int b, int tol = 4) {
        // Hands the result back instead of asserting, so a failure is reported at the line of the
        // test that asked.
        return colorNear(out.readPixel(x, y), r, g, b, tol);
    }
    OffscreenRenderer out{200, 200}; // first: it installs the font measurers
    GLView* view = nullptr;
    Scene* scene = nullptr;
    RefPtr<Scene> keep;
};

TEST_F(NodeKinds, LabelsAreMeasuredWithTheRealFont) {
    // The built-in estimate makes every Latin letter as wide; the font does not.
    Label* narrow = Label::createWithTTF("iiiiiiii", "", 30);
    Label* wide = Label::createWithTTF("WWWWWWWW", "", 30);
    // Both strings have eight letters, so equal letter widths would make the labels equally wide;
    // a factor of two has to come from the font's own metrics.
    EXPECT_LT(narrow->getContentSize().width * 2, wide->getContentSize().width);
    ui::Text* text = ui::Text::create("iiiiiiii", "", 30);
    // The widget and the label must agree on the width of the same string at the same size.
    EXPECT_FLOAT_EQ(text->getContentSize().width, narrow->getContentSize().width);
    // Japanese: one em per character.
    EXPECT_NEAR(Label::createWithTTF("あいう", "", 30)->getContentSize().width, 90, 1);
}

TEST_F(NodeKinds, LabelGlyphsInTextColourTintedByTheNodeColour) {
    // The solid square glyph gives the sampled centre its full colour, away from blended edges.
    Label* label = Label::createWithTTF("■", "", 60);
    label->setTextColor(Color4B(255, 138, 128, 255));
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(60, 100);
    scene->addChild(label);
    Label* tinted = Label::createWithTTF("■", "", 60);
    tinted->setColor(Color3B(0, 255, 0)); // white glyphs tinted green
    tinted->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    tinted->setPosition(140, 100);
    // Over the black background this leaves 255 x 128 / 255 = 128 of the green.
    tinted->setOpacity(128);
    scene->addChild(tinted);
    draw();
    EXPECT_TRUE(at(60, 100, 255, 138, 128, 8));
    EXPECT_TRUE(at(140, 100, 0, 128, 0, 8));
    // Squares of at most 60 points around x = 60 and x = 140 end by 90 and start from 110, so the
    // column between them stays black.
    EXPECT_TRUE(at(100, 100, 0, 0, 0));
}

TEST_F(NodeKinds, OutlinedLabelKeepsItsOutlineInsideItsBox) {
    Label* label = Label::createWithTTF("■", "", 60);
    label->enableOutline(Color4B(0, 0, 255, 255), 6);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(20, 20);
    scene->addChild(label);
    draw();
    const Size cs = label->getContentSize();
    // The row through the label's middle: its bottom edge is 20 points up, half its height is
    // added, and the sum is taken from 200 to flip the axis.
    const int y = static_cast<int>(200 - 20 - cs.height / 2);
    // The box grew by the outline on both sides: the outlined glyph sits in its middle,
    // its blue band as wide on the left as on the right.
    const int x0 = 20, x1 = 20 + static_cast<int>(cs.width);
    // One scan from left to right fills these. High blue with little red is outline, high red and
    // blue is the white glyph, and blended pixels can match neither. Starting at -1 makes an
    // outline or glyph that is not found fail the checks after the loop.
    int firstBlue = -1, lastBlue = -1, firstWhite = -1;
    for (int x = x0; x < x1; ++x) {
        Color4B c = out.readPixel(x, y);
        if (c.b > 200 && c.r < 80) {
            if (firstBlue < 0)
                firstBlue = x;
            lastBlue = x;
        }
        if (firstWhite < 0 && c.r > 200 && c.b > 200)
            firstWhite = x;
    }
    ASSERT_GE(firstBlue, x0);
    EXPECT_GE(firstWhite - firstBlue, 5); // the whole 6-point band
    // Compares the gap left of the outline with the gap right of it; x1 - 1 is the last column of
    // the box.
    EXPECT_NEAR(firstBlue - x0, x1 - 1 - lastBlue, 2);
    EXPECT_TRUE(at(19, y, 0, 0, 0)); // nothing left of the box
}

TEST_F(NodeKinds, WrappedTextWidgetStaysInsideItsArea) {
    ui::Text* text = ui::Text::create("■■■■■■■■", "", 30);
    text->setTextAreaSize(Size(100, 150)); // four squares a line, two lines
    text->setTextColor(kWhite);
    text->setPosition(Vec2(100, 100));
    text->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    scene->addChild(text);
    draw();
    int lit = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool bright = out.readPixel(x, y).r > 128;
            // The 100 x 150 area centred on (100, 100) spans columns 50 to 149 and rows 25 to 174.
            // Unwrapped, eight squares of 30 points would need 240 points and spill out at the
            // sides.
            const bool inArea = x >= 50 && x < 150 && y >= 25 && y < 175;
            lit += bright && inArea;
            outside += bright && !inArea;
        }
    EXPECT_GT(lit, 8 * 20 * 20); // eight squares of about 25 x 25 pixels
    EXPECT_EQ(outside, 0);
}

TEST_F(NodeKinds, ButtonShowsTheLookOfItsState) {
    ui::Button* button = ui::Button::create("red.png", "blue.png");
    button->setContentSize(Size(100, 60));
    button->setPosition(Vec2(100, 100));
    button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    scene->addChild(button);
    draw();
    // The button covers columns 50 to 149 and rows 70 to 129, so this point stays inside it
    // through all the looks.
    EXPECT_TRUE(at(80, 100, 255, 0, 0));
    button->setHighlighted(true);
    draw();
    EXPECT_TRUE(at(80, 100, 0, 0, 255));
    button->setHighlighted(false);
    button->setBright(false); // no disabled picture: the normal one greyed
    draw();
    Color4B grey = out.readPixel(80, 100);
    // Equal channels mean the red has lost its hue, and the lower limit of 100 rules out a button
    // that just went nearly black.
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(grey.r, 100);
    // The button is still not bright, so loading the picture is enough to replace the greyed look.
    button->loadTextureDisabled("blue.png");
    draw();
    EXPECT_TRUE(at(80, 100, 0, 0, 255));
}

TEST_F(NodeKinds, PressedButtonWithoutAPressedPictureDarkensAndTitleIsCentred) {
    ui::Button* button = ui::Button::create("red.png");
    button->setContentSize(Size(160, 80));
    button->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    button->setPosition(Vec2(20, 60));
    button->setTitleText("■");
    button->setTitleFontSize(40);
    button->setTitleColor(Color3B(255, 255, 255));
    scene->addChild(button);
    draw();
    EXPECT_TRUE(at(100, 100, 255, 255, 255, 8)); // the title in the middle
    // The title is about 40 points wide around x = 100, so x = 30 shows the button's own picture
    // beside it.
    EXPECT_TRUE(at(30, 100, 255, 0, 0));
    button->setHighlighted(true);
    draw();
    Color4B dark = out.readPixel(30, 100);
    // The two limits ask for a visibly dimmed red without fixing the exact factor.
    EXPECT_LT(dark.r, 230);
    EXPECT_GT(dark.r, 150);
}

TEST_F(NodeKinds, ImageViewFromAFileAFrameAndNineSlices) {
    testing_support::TempDir dir;
    // Writes a real file whose folder then joins the search paths, so this view loads from disk,
    // unlike those using the cached pictures.
    RenderTarget pic(10, 10);
    pic.clear(Color4B(0, 255, 0, 255));
    ASSERT_TRUE(pic.saveToFile(dir.path() + "fixture_green.png"));
    FileUtils::getInstance()->addSearchPath(dir.path(), true);

    ui::ImageView* file = ui::ImageView::create("fixture_green.png");
    file->setContentSize(Size(10, 10));
    file->setPosition(Vec2(20, 180)); // widgets are anchored at their middle
    scene->addChild(file);

    // A frame: the blue half of a two-colour texture, stored turned.
    RefPtr<Texture2D> sheet =
        Picture(10, 20).fill(0, 0, 10, 10, kRed).fill(0, 10, 10, 20, kBlue).texture();
    // The rectangle starts at row 10 and so picks the blue half of the sheet.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(sheet.get(), Rect(0, 10, 10, 10), false), "blue_frame");
    ui::ImageView* frame = ui::ImageView::create("blue_frame", ui::Widget::kTextureResType::kPlist);
    frame->setContentSize(Size(40, 40));
    frame->setPosition(Vec2(150, 150));
    scene->addChild(frame);

    // A frame name given as a file still finds the frame.
    ui::ImageView* named = ui::ImageView::create("blue_frame");
    named->setContentSize(Size(20, 20));
    named->setPosition(Vec2(180, 20));
    scene->addChild(named);

    ui::ImageView* nine = ui::ImageView::create("frame9.png");
    nine->setScale9Enabled(true);
    // The middle third of the 30-pixel picture may stretch while the borders keep their size. At
    // 100 points wide, blue runs from x = 10 to 90; stretching the whole picture evenly would make
    // the red border about 33 wide, and the check at x = 15 would find red.
    nine->setCapInsets(Rect(10, 10, 10, 10));
    nine->setContentSize(Size(100, 80));
    nine->setPosition(Vec2(50, 50));
    nine->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    scene->addChild(nine);
    draw();
    EXPECT_TRUE(at(20, 20, 0, 255, 0));
    // The 40-point view centred on (150, 150) covers columns 130 to 169 and rows 30 to 69, so
    // (165, 65) lies near its corner and (175, 50) just outside.
    EXPECT_TRUE(at(150, 50, 0, 0, 255));
    EXPECT_TRUE(at(165, 65, 0, 0, 255));
    EXPECT_TRUE(at(175, 50, 0, 0, 0));
    EXPECT_TRUE(at(180, 180, 0, 0, 255));
    EXPECT_TRUE(at(5, 150, 255, 0, 0));  // left border stays 10 points
    EXPECT_TRUE(at(15, 150, 0, 0, 255)); // stretched middle
    EXPECT_TRUE(at(85, 150, 0, 0, 255));
    EXPECT_TRUE(at(95, 150, 255, 0, 0));
}

TEST_F(NodeKinds, PanelColourAtItsOwnOpacityTimesTheNodes) {
    scene->addChild(render_test::Swatch::create(200, 200, Color3B(255, 255, 255)));
    render_test::teachFixtureKinds();
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setBackGroundColor(Color3B(0, 0, 0));
    // This panel fades its background colour alone, the second one the whole node. Either way
    // black at 128 of 255 over white leaves 255 - 128 = 127, so both must show the same grey.
    panel->setBackGroundColorOpacity(128);
    scene->addChild(panel);
    ui::Layout* faded = ui::Layout::create();
    faded->setContentSize(Size(100, 100));
    faded->setPosition(Vec2(100, 100));
    faded->setBackGroundColor(Color3B(0, 0, 0));
    faded->setOpacity(128);
    scene->addChild(faded);
    draw();
    EXPECT_TRUE(at(50, 150, 127, 127, 127));
    EXPECT_TRUE(at(150, 50, 127, 127, 127));
    // Neither panel reaches this quarter, so the white ground shows unchanged.
    EXPECT_TRUE(at(150, 150, 255, 255, 255));
}

TEST_F(NodeKinds, ListViewClipsItsItemsToItsBounds) {
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(100, 100));
    list->setPosition(Vec2(50, 50));
    // The items are 60 tall in a list that covers rows 50 to 149. Red fills rows 50 to 109 and
    // blue would fill 110 to 169, so row 140 shows blue while row 160 is black only because of the
    // clipping.
    for (int i = 0; i < 4; ++i) {
        ui::ImageView* item = ui::ImageView::create(i % 2 ? "blue.png" : "red.png");
        item->setContentSize(Size(100, 60));
        list->pushBackCustomItem(item);
    }
    list->doLayout();
    scene->addChild(list);
    draw();
    EXPECT_TRUE(at(100, 60, 255, 0, 0)); // first item at the top of the list
    EXPECT_TRUE(at(100, 140, 0, 0, 255));
    EXPECT_TRUE(at(100, 160, 0, 0, 0)); // the rest of the list is cut off below it
    EXPECT_TRUE(at(100, 40, 0, 0, 0));
    EXPECT_TRUE(at(40, 100, 0, 0, 0));
}

TEST_F(NodeKinds, ParticlesShowAroundTheEmitter) {
    ParticleSystem* ps = ParticleSystem::create();
    ps->setEmissionRate(60);
    ps->setSpeed(40);
    ps->setLife(2);
    ps->setStartColor(Color4B(242, 193, 78, 255));
    ps->setPosition(100, 100);
    scene->addChild(ps);
    // The scene is not run by a director, so time is advanced by hand: 30 steps of 1/60 make half
    // a second. At 60 a second that is about 30 particles, each having moved up to roughly 20
    // points, and with a life of 2 seconds they are still there to be drawn.
    for (int i = 0; i < 30; ++i)
        ps->update(1.0f / 60);
    ASSERT_GT(ps->getParticleCount(), 0u);
    draw();
    int gold = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 60; x < 140; ++x) {
            Color4B c = out.readPixel(x, y);
            // The black background fails the red limit, while gold has far more red (242) than
            // blue (78), so partly blended particle pixels still count.
            gold += c.r > 60 && c.r > c.b;
        }
    EXPECT_GT(gold, 50);
    EXPECT_TRUE(at(5, 5, 0, 0, 0));
}

} // namespace
