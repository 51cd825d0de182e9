// Pictures from Base64 text (the event banner of the settings screen).
#include "Utils/Util.h"

#include "HeadlessFixture.h"

#include <engine/Button.h>
#include <engine/Image.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>

namespace {

// A 1 x 1 PNG.
const char* const kPixelPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAE"
                              "hQGAhKmMIQAAAABJRU5ErkJggg==";

using ImageFromBase64Test = testing_support::HeadlessFixture;

} // namespace

// On success the name passed in becomes both the key of the frame in the shared cache and the
// button's normal texture, so the test looks for it in both places.
TEST_F(ImageFromBase64Test, ABannerPictureBecomesTheButtonsFrame) {
    engine::ui::Button* button = engine::ui::Button::create("");
    engine::RefPtr<engine::Image> image(new engine::Image());
    // RefPtr holds a reference of its own; giving up the one from new leaves it as the sole owner.
    image->release();
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
    texture->release();
    ASSERT_TRUE(BVUtils::Util::createImgFromBase64(button, image.get(), texture.get(), kPixelPng,
                                                   "eventBanner.png"));
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("eventBanner.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect().size.width, 1);
    EXPECT_EQ(frame->getRect().size.height, 1);
    EXPECT_EQ(button->getNormalTextureName(), "eventBanner.png");
}

TEST_F(ImageFromBase64Test, TextThatIsNotAPictureLeavesTheButtonAlone) {
    engine::ui::Button* button = engine::ui::Button::create("btn.png");
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
    texture->release();
    // The empty text, text that is not Base64, and well-formed Base64 that holds no picture must
    // all be refused in the same way.
    for (const char* bad : {"", "not base64 !!", "aGVsbG8gd29ybGQ="}) {
        EXPECT_FALSE(BVUtils::Util::createImgFromBase64(button, image.get(), texture.get(), bad,
                                                        "broken.png"))
            << bad;
        // Checked after each text, since one button serves all three and a change by an earlier
        // text would otherwise be blamed on a later one.
        EXPECT_EQ(button->getNormalTextureName(), "btn.png");
    }
    // A refused text must not leave a frame in the cache, where a later look-up by name would find
    // it.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("broken.png"), nullptr);
}
