// Text: the face in use, line breaking, and text drawn where its box is.
#include <engine/FontLibrary.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "RenderFixture.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// The widths and line breaks expected further down are numbers for this face, so a machine where
// another font is picked would fail here first, with the cause in plain sight.
TEST(FontLibraryFace, IsNotoSansCjkJpFoundWithFontconfig) {
    FontLibrary* fonts = FontLibrary::getInstance();
    ASSERT_TRUE(fonts->isAvailable());
    EXPECT_EQ(fonts->getFamily(false), "Noto Sans CJK JP");
    EXPECT_EQ(fonts->getFamily(true), "Noto Sans CJK JP");
    EXPECT_NE(fonts->getFontPath(true), fonts->getFontPath(false)); // a real bold face
}

// One text to break and the lines it must give. A width of 0 sets no limit, so only the breaks in
// the text itself count; the expected lines hold neither \n nor \r.
struct BreakCase {
    const char* name;
    std::string text;
    float width;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

// At 20 points a Japanese character is 20 points wide.
const BreakCase kBreaks[] = {
    {"NoWidthKeepsLinesWhole", "あいうえおかきくけこ", 0, {"あいうえおかきくけこ"}},
    {"ExplicitBreaksStay", "あい\nうえ\r\nお", 0, {"あい", "うえ", "お"}},
    {"JapaneseBreaksBetweenCharacters", "あいうえおかきくけこ", 100, {"あいうえお", "かきくけこ"}},
    {"ClosingMarkStaysWithItsCharacter",
     "あいうえ、かきくけこ",
     80,
     {"あいう", "え、かき", "くけこ"}},
    {"WordsBreakAtSpaces", "one two three", 100, {"one two", "three"}},
    {"EmptyLinesAreKept", "あ\n\nい", 0, {"あ", "", "い"}},
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, LinesFitTheWidth) {
    const BreakCase& c = GetParam();
    FontLibrary::Layout layout = FontLibrary::getInstance()->layout(c.text, 20, c.width);
    EXPECT_EQ(layout.lines, c.lines);
    // The loop below walks the widths, not the lines: were there fewer widths than lines, the
    // extra lines would go unchecked.
    ASSERT_EQ(layout.lineWidths.size(), layout.lines.size());
    for (float w : layout.lineWidths) {
        // With no limit there is nothing to compare with; otherwise half a point is left for
        // rounding.
        if (c.width > 0) {
            EXPECT_LE(w, c.width + 0.5f);
        }
    }
    // Empty lines take a full line height too: "あ\n\nい" must be three line heights tall.
    EXPECT_FLOAT_EQ(layout.size.height, layout.lineHeight * layout.lines.size());
}

// The name becomes part of the test's name, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, LineBreaking, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontLibraryMeasure, JapaneseCharactersAreAsWideAsTheFontSize) {
    // Three characters at 30 points give 3 x 30 = 90.
    Size s = FontLibrary::getInstance()->measure("ぱぴぷ", 30, 0);
    EXPECT_NEAR(s.width, 90, 1);
    EXPECT_GT(s.height, 30);
}

// The faces kept open are set to each size asked for: however many sizes are used, a
// few faces are open, and a size measured again after others still measures as itself.
TEST(FontLibraryFaces, AFewFacesServeEverySize) {
    FontLibrary* fonts = FontLibrary::getInstance();
    ASSERT_TRUE(fonts->isAvailable());
    // The library is shared by all tests, so faces opened by earlier ones are closed first; a bold
    // face left open would upset the exact counts below.
    fonts->closeFonts();
    std::vector<int> sizes;
    // 8, 11, 14 and so on to 80 makes 25 sizes. The count checked after this round is reached only
    // if there are at least kFacesPerStyle of them.
    for (int px = 8; px <= 80; px += 3)
        sizes.push_back(px);
    std::map<int, Size> first;
    for (int px : sizes) {
        first[px] = fonts->measure("ぱぴぷ", static_cast<float>(px), 0);
        EXPECT_NEAR(first[px].width, 3 * px, 2) << px << " px";
        EXPECT_LE(fonts->getOpenFaceCount(), FontLibrary::kFacesPerStyle);
    }
    EXPECT_EQ(fonts->getOpenFaceCount(), FontLibrary::kFacesPerStyle);
    // Going back from the largest size asks for the latest sizes first and the earliest last,
    // after many others have used the faces. The results must be exactly equal, so a face left at
    // another size would show.
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
        const Size again = fonts->measure("ぱぴぷ", static_cast<float>(*it), 0);
        EXPECT_EQ(again.width, first[*it].width) << *it << " px";
        EXPECT_EQ(again.height, first[*it].height) << *it << " px";
    }
    // Bold keeps faces of its own.
    fonts->measure("ぱぴぷ", 30, 0, true);
    // The regular faces are still at their limit and one bold size adds one more, so the limit
    // holds for each style apart.
    EXPECT_EQ(fonts->getOpenFaceCount(), FontLibrary::kFacesPerStyle + 1);
}

TEST(FontLibraryFaces, ThreadsMeasuringAtTheirOwnSizesEachGetTheirOwn) {
    FontLibrary* fonts = FontLibrary::getInstance();
    ASSERT_TRUE(fonts->isAvailable());
    const int kThreads = FontLibrary::kFacesPerStyle + 2; // more sizes than faces
    std::vector<Size> expected;
    // Measured on one thread before the others start: sizes 12, 17, 22 and up. The threads only
    // read this list, so it needs no lock.
    for (int i = 0; i < kThreads; ++i)
        expected.push_back(fonts->measure("あいう abc", 12.0f + 5 * i, 0));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on changing it while the thread runs; the rest
    // is shared by reference.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < 100; ++n) {
                const Size s = fonts->measure("あいう abc", 12.0f + 5 * i, 0);
                if (s.width != expected[i].width || s.height != expected[i].height)
                    ++wrong;
            }
        });
    // Joining comes before the count is read, and before the locals that the threads hold by
    // reference go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

/// A box of text drawn through the renderer's text path.
class TextBox : public Node {
public:
    FontLibrary::TextStyle style;
    std::string text;
};

// The drawer is registered with the Renderer class, not with one renderer, so it outlasts a test.
// Every test that draws a TextBox calls this first, and the flag keeps the drawer from being added
// twice.
void teachTextBox() {
    static bool taught = false;
    if (taught)
        return;
    taught = true;
    Renderer::addNodeDrawer([](Renderer& r, Canvas& canvas, Node* node, const DrawState& state) {
        auto* box = dynamic_cast<TextBox*>(node);
        // Nodes of other kinds are declined with false; true is returned only once the text has
        // been drawn.
        if (!box)
            return false;
        r.drawText(canvas, state, box->text, box->style, box->getContentSize());
        return true;
    });
}

TEST(TextDrawing, GlyphsLandInTheBoxInTheTintedColour) {
    teachTextBox();
    GLView* view = render_test::makeView(200, 200, 200);
    Scene* scene = Scene::create();
    auto* box = createAutoreleased<TextBox>();
    box->text = "■■"; // solid squares: their middles are fully covered
    box->style.fontSize = 40;
    // The box is as large as its text, about 80 points wide for two squares of 40, so no alignment
    // is needed to know where the glyphs fall.
    box->setContentSize(FontLibrary::getInstance()->measure(box->text, 40, 0));
    // The style's own colour is left alone here, so the colour read back has to come from the
    // node's tint.
    box->setColor(Color3B(255, 138, 128));
    box->setPosition(20, 100);
    scene->addChild(box);
    OffscreenRenderer out(200, 200);
    out.renderScene(scene, view);
    const Size cs = box->getContentSize();
    // Middle of the first square: x = 20 + 20, y = box middle.
    const int y = static_cast<int>(200 - (100 + cs.height / 2));
    EXPECT_TRUE(render_test::colorNear(out.readPixel(40, y), 255, 138, 128, 6));
    EXPECT_TRUE(render_test::colorNear(out.readPixel(80, y), 255, 138, 128, 6));
    // Outside the box nothing is drawn.
    EXPECT_TRUE(render_test::colorNear(out.readPixel(10, y), 0, 0, 0));
    // The box's bottom edge is at 100 from the bottom, which is row 100 from the top; row 105 is
    // just below it.
    EXPECT_TRUE(
        render_test::colorNear(out.readPixel(40, static_cast<int>(200 - 100 + 5)), 0, 0, 0));
}

TEST(TextDrawing, CentredTextSitsInTheMiddleOfAWideBoxAndOutlinesShow) {
    teachTextBox();
    GLView* view = render_test::makeView(200, 200, 200);
    Scene* scene = Scene::create();
    auto* box = createAutoreleased<TextBox>();
    box->text = "■";
    box->style.fontSize = 40;
    box->style.hAlign = FontLibrary::kHAlign::kCenter;
    box->style.vAlign = FontLibrary::kVAlign::kCenter;
    box->style.color = Color3B(255, 255, 255);
    box->style.outlineSize = 4;
    box->style.outlineColor = Color3B(0, 0, 255);
    // In a box of 200 the square of about 40 is centred on (100, 100), leaving (20, 100) inside
    // the box but clear of glyph and outline.
    box->setContentSize(Size(200, 200));
    scene->addChild(box);
    OffscreenRenderer out(200, 200);
    out.renderScene(scene, view);
    EXPECT_TRUE(render_test::colorNear(out.readPixel(100, 100), 255, 255, 255, 6));
    EXPECT_TRUE(render_test::colorNear(out.readPixel(20, 100), 0, 0, 0));
    // Left of the square's edge the outline shows in its own colour.
    int blue = 0;
    // The glyph's exact edge depends on the font, so the row is searched up to the centre rather
    // than read at one pixel. Strong blue with little red rules out both the white fill and the
    // black background.
    for (int x = 60; x < 100; ++x) {
        Color4B c = out.readPixel(x, 100);
        if (c.b > 200 && c.r < 60)
            ++blue;
    }
    // The outline is 4 wide; asking for 2 leaves room for blended pixels on either side of it.
    EXPECT_GE(blue, 2);
}

TEST(TextDrawing, JapaneseLabelIsSavedForLooking) {
    // Draws a sample of the game's kinds of text; MORAVI_RENDER_SHOTS names a folder to keep it.
    teachTextBox();
    render_test::teachFixtureKinds();
    GLView* view = render_test::makeView(540, 300, 960);
    Scene* scene = Scene::create();
    auto* bg = render_test::Swatch::create(960, 600, Color3B(255, 244, 230));
    scene->addChild(bg);
    auto* title = createAutoreleased<TextBox>();
    title->text = "ことばのへや";
    title->style.fontSize = 44;
    title->style.bold = true;
    title->style.hAlign = FontLibrary::kHAlign::kCenter;
    title->setContentSize(Size(960, 70));
    title->setPosition(0, 430);
    title->setColor(Color3B(58, 58, 92));
    scene->addChild(title);
    auto* body = createAutoreleased<TextBox>();
    body->text = "今日もきてくれてありがとう！「お話」をタップすると、あたらしい言葉がきけるよ。";
    body->style.fontSize = 32;
    body->style.maxWidth = 800;
    // Measured with the same size and width limit as the style, so the box is as tall as the
    // wrapped text that is drawn in it.
    body->setContentSize(FontLibrary::getInstance()->measure(body->text, 32, 800));
    body->setPosition(80, 250);
    body->setColor(Color3B(58, 58, 92));
    scene->addChild(body);
    auto* pill = render_test::Swatch::create(360, 90, Color3B(255, 138, 128));
    pill->setPosition(300, 60);
    scene->addChild(pill);
    auto* label = createAutoreleased<TextBox>();
    label->text = "はじめる";
    label->style.fontSize = 40;
    label->style.bold = true;
    label->style.hAlign = FontLibrary::kHAlign::kCenter;
    label->style.vAlign = FontLibrary::kVAlign::kCenter;
    label->setContentSize(Size(360, 90));
    // As a child of the pill and of the same size, the label moves with it, and centring in its
    // own box centres the text on the pill.
    pill->addChild(label);
    OffscreenRenderer out(540, 300);
    out.renderScene(scene, view);
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/text.png"));
    }
    // The wrapped body text takes two lines inside 800 points.
    EXPECT_EQ(FontLibrary::getInstance()->layout(body->text, 32, 800).lines.size(), 2u);
}

} // namespace
