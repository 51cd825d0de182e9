// Content sizes: texts measured by the estimate or a measurer, wrapped in an area;
// pictures sized by the picture unless a size was set.
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/ImageView.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Text.h>
#include <engine/TextureCache.h>
#include <gtest/gtest.h>

#include <vector>

#include "TempDir.h"
#include "UiTestFixture.h"

using engine::Size;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;

namespace {

// Checks how widgets arrive at their content size. The first test calls the text estimate directly
// with a table of cases; the later ones share a fixture and read sizes back from live Text,
// ImageView and Button widgets. Two static hooks, a text measurer and an image size resolver,
// replace real fonts and pictures, and the fixture clears them after each test. The last test
// installs no resolver, so its sizes come from a real file, the texture cache and the sprite frame
// cache.
TEST(UiTextTest, EstimateCountsWideCharactersAsOneEm) {
    struct Case {
        const char* name;
        const char* text;
        float maxWidth;
        Size expect;
    };
    // At size 20 a narrow character counts 11, a wide one 20, and a line is 26 high; a maxWidth of
    // 0 means no wrapping. Within 50, two wide characters fit (40) and a third would make 60, so
    // five characters need three lines: 40 x 78.
    const Case cases[] = {
        {"latin", "abcd", 0, Size(4 * 11, 26)},
        {"japanese", "日本語", 0, Size(60, 26)},
        {"mixed", "A字", 0, Size(31, 26)},
        {"two lines", "ab\n日本", 0, Size(40, 52)},
        {"wraps at the width", "日本語です", 50, Size(40, 78)},
        {"empty", "", 0, Size(0, 0)},
        {"broken utf-8 counts bytes", "\xE6\x97", 0, Size(22, 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Size s = Text::estimateSize(c.text, "", 20, c.maxWidth);
        EXPECT_FLOAT_EQ(s.width, c.expect.width);
        EXPECT_FLOAT_EQ(s.height, c.expect.height);
    }
}

class UiContentSizeTest : public ui_test::UiFixture {
protected:
    // The hooks are static and outlive a test. The measurer set below writes to a vector local to
    // its test body, so a later Text would write to a dead vector if it stayed set.
    void TearDown() override {
        Text::setTextMeasurer(nullptr);
        ImageView::setImageSizeResolver(nullptr);
        UiFixture::TearDown();
    }
};

TEST_F(UiContentSizeTest, TextTakesTheMeasuredSizeOrItsArea) {
    Text* t = Text::create("abcd", "font.ttf", 20);
    EXPECT_EQ(t->getContentSize(), Size(44, 26));
    std::vector<float> widths;
    Text::setTextMeasurer(
        [&](const std::string& text, const std::string& font, float size, float maxWidth) {
            widths.push_back(maxWidth);
            return Size(text.size() * 10.0f, size);
        });
    t->setString("abcdef");
    EXPECT_EQ(t->getContentSize(), Size(60, 20));
    // The area replaces the measured size as content size, while getAutoRenderSize still gives the
    // text's own 60 x 20.
    t->setTextAreaSize(Size(300, 100));
    EXPECT_EQ(t->getContentSize(), Size(300, 100));
    EXPECT_EQ(t->getAutoRenderSize(), Size(60, 20));
    EXPECT_EQ(widths.back(), 300) << "the area's width wraps";
}

TEST_F(UiContentSizeTest, PictureGivesTheSizeUnlessOneWasSet) {
    ImageView::setImageSizeResolver(
        [](const std::string& name, Widget::kTextureResType type, Size* size) {
            if (name == "missing.png")
                return false;
            *size = type == Widget::kTextureResType::kPlist ? Size(10, 20) : Size(64, 32);
            return true;
        });
    ImageView* img = ImageView::create("a.png");
    EXPECT_EQ(img->getContentSize(), Size(64, 32));
    img->loadTexture("frame.png", Widget::kTextureResType::kPlist);
    EXPECT_EQ(img->getContentSize(), Size(10, 20));
    // From here the caller owns the size: a.png resolves to 64 x 32, yet loading it leaves 100 x
    // 100 until ignoreContentAdaptWithSize(true) hands sizing back to the picture.
    img->setContentSize(Size(100, 100));
    img->loadTexture("a.png");
    EXPECT_EQ(img->getContentSize(), Size(100, 100)) << "a set size sticks";
    img->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(img->getContentSize(), Size(64, 32));

    // A failed lookup gives a zero size but keeps the requested name.
    ImageView* lost = ImageView::create("missing.png");
    EXPECT_EQ(lost->getContentSize(), Size(0, 0));
    EXPECT_EQ(lost->getTextureName(), "missing.png");

    Button* b = Button::create("a.png", "b.png");
    EXPECT_EQ(b->getContentSize(), Size(64, 32));
    b->setScale9Enabled(true);
    b->setContentSize(Size(200, 80));
    b->loadTextureNormal("c.png");
    EXPECT_EQ(b->getContentSize(), Size(200, 80));
}

TEST_F(UiContentSizeTest, PicturesAreFoundAsFilesTexturesOrSpriteFrames) {
    testing_support::TempDir dir;
    std::vector<unsigned char> rgba(8 * 4 * 4, 200);
    engine::RefPtr<engine::Image> pic(new engine::Image());
    // Drops the reference that came with new; the RefPtr holds its own, which keeps the picture
    // alive for the uses below.
    pic->release();
    ASSERT_TRUE(pic->initWithRawData(rgba.data(), 8, 4));
    ASSERT_TRUE(pic->saveToFile(dir.path() + "pic.png"));
    engine::FileUtils::getInstance()->addSearchPath(dir.path(), true);

    ImageView* fromFile = ImageView::create("pic.png");
    EXPECT_EQ(fromFile->getContentSize(), Size(8, 4));
    EXPECT_EQ(fromFile->getTextureResType(), Widget::kTextureResType::kLocal);

    // A picture decoded in memory and kept under a name (the settings banner).
    engine::TextureCache::getInstance()->addImage(pic.get(), "eventBanner.png");
    Button* banner = Button::create();
    banner->loadTextureNormal("eventBanner.png");
    EXPECT_EQ(banner->getContentSize(), Size(8, 4));

    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("pic.png");
    ASSERT_NE(texture, nullptr);
    // The frame is 3 x 2 while the whole texture is 8 x 4, so the size alone tells which source
    // answered.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, 3, 2)), "images/frame_a.png");
    ImageView* fromFrame = ImageView::create("images/frame_a.png");
    EXPECT_EQ(fromFrame->getContentSize(), Size(3, 2));
    EXPECT_EQ(fromFrame->getTextureResType(), Widget::kTextureResType::kPlist)
        << "a frame name loaded as a local picture resolves to the frame";
    // The normal picture decides size and type: the pressed one is a plain 8 x 4 file.
    Button* framed = Button::create("images/frame_a.png", "pic.png");
    EXPECT_EQ(framed->getContentSize(), Size(3, 2));
    EXPECT_EQ(framed->getTextureResType(), Widget::kTextureResType::kPlist);

    ImageView* none = ImageView::create("nowhere.png");
    EXPECT_EQ(none->getContentSize(), Size(0, 0));
}

} // namespace
