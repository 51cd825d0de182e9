// Pictures not decoded yet and the scenes coming up: a frame that waits shows every
// picture, one that does not leaves a picture out until the worker has decoded it, a scene
// handed to the director starts its pictures decoding before its first frame, and a fade
// has the incoming scene's pictures decoded and its font sizes opened while it still shows
// the outgoing scene.
#include <engine/FileUtils.h>
#include <engine/FontLibrary.h>
#include <engine/Label.h>
#include <engine/OffscreenRenderer.h>
#include <engine/PictureDecoder.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>

#include <cmath>

#include "HeadlessFixture.h"
#include "RenderFixture.h"

using namespace engine;

namespace {

class PictureWarmup : public testing_support::HeadlessFixture {
protected:
    // 540 x 960 pixels for the 960-point design width: 0.5625 pixels a point.
    Size windowSize() const override { return Size(540, 960); }

    void SetUp() override {
        HeadlessFixture::SetUp();
        FileUtils::getInstance()->setResourceRoot(tempDir().path());
        FileUtils::getInstance()->setSearchPaths({"pictures"});
        Image red;
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        for (size_t i = 0; i < px.size(); i += 4)
            px[i + 1] = px[i + 2] = 0;
        ASSERT_TRUE(red.initWithRawData(px.data(), 64, 64));
        std::string png;
        ASSERT_TRUE(red.encode(Image::kFormat::kPng, png));
        tempDir().write("pictures/red.png", png);
        out.getRenderer().setClearColor(Color4B(0, 0, 0, 255));
    }

    // A red square of 400 points at the middle of the design, its texture not decoded.
    Scene* redScene(Sprite** made = nullptr) {
        Scene* s = Scene::create();
        Sprite* sprite = Sprite::create("red.png");
        EXPECT_NE(sprite, nullptr);
        if (!sprite)
            return s;
        sprite->setScale(400.0f / 64);
        sprite->setPosition(480, 852);
        s->addChild(sprite);
        if (made)
            *made = sprite;
        return s;
    }
    bool middleIsRed() const {
        const Color4B c = out.readPixel(270, 480);
        return c.r > 240 && c.g < 16 && c.b < 16;
    }
    void draw(Scene* s) { out.renderScene(s, director()->getOpenGLView()); }

    OffscreenRenderer out{540, 960};
};

TEST_F(PictureWarmup, AFrameWaitsForAPictureOrLeavesItOutUntilItIsDecoded) {
    struct Case {
        const char* name;
        bool waits;
        bool shownAtOnce;
    };
    const Case cases[] = {
        {"waiting (screen captures, headless runs)", true, true},
        {"not waiting (the window)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureCache::getInstance()->removeAllTextures();
        out.getRenderer().setWaitsForPictures(c.waits);
        Sprite* sprite = nullptr;
        RefPtr<Scene> s(redScene(&sprite));
        ASSERT_NE(sprite, nullptr);
        ASSERT_FALSE(sprite->getTexture()->hasPixels());
        // The worker waits until the frame is drawn, so the frame meets the picture still
        // on its way however fast the machine is.
        PictureDecoder::getInstance()->setHeld(true);
        draw(s.get());
        EXPECT_EQ(middleIsRed(), c.shownAtOnce);
        if (!c.shownAtOnce) {
            EXPECT_FALSE(sprite->getTexture()->hasPixels());
            PictureDecoder::getInstance()->waitForIdle();
            // Left out while on its way, not remembered as a picture without pixels.
            draw(s.get());
        }
        PictureDecoder::getInstance()->setHeld(false);
        EXPECT_TRUE(middleIsRed());
        EXPECT_TRUE(sprite->getTexture()->hasPixels());
    }
}

TEST_F(PictureWarmup, AFadeReadiesTheIncomingSceneWhileItShowsTheOutgoingOne) {
    FontLibrary* fonts = FontLibrary::getInstance();
    // A size no other test uses, drawn at 0.5625 pixels a point.
    const float fontSize = 77;
    const int drawnPx = static_cast<int>(std::lround(fontSize * 9 / 16.0f));
    // No face open: readying the scene must open faces at both sizes.
    fonts->closeFonts();
    const bool withFonts = fonts->isAvailable();
    if (withFonts) {
        ASSERT_FALSE(fonts->isReady(77, true));
        ASSERT_FALSE(fonts->isReady(drawnPx, true));
    }

    Sprite* sprite = nullptr;
    Scene* next = redScene(&sprite);
    ASSERT_NE(sprite, nullptr);
    Label* label = Label::createWithTTF("warm", "fonts/bold.ttf", fontSize);
    label->setPosition(480, 300);
    next->addChild(label);
    label->setOpacity(0); // faded in later: readied all the same

    const unsigned long decodedBefore = PictureDecoder::getDecodedCount();
    director()->replaceScene(TransitionFade::create(1.0f, next));
    int framesBeforeShown = 0;
    for (;; ++framesBeforeShown) {
        step();
        auto* fade = dynamic_cast<TransitionFade*>(director()->getRunningScene());
        ASSERT_NE(fade, nullptr);
        if (fade->getSceneToDraw() == next)
            break;
        out.renderFrame(director());
    }
    EXPECT_GE(framesBeforeShown, 10);
    // Decoded in the background while the outgoing scene was shown, not yet taken.
    PictureDecoder::getInstance()->waitForIdle();
    EXPECT_EQ(PictureDecoder::getDecodedCount() - decodedBefore, 1u);
    EXPECT_FALSE(sprite->getTexture()->hasPixels());
    if (withFonts) {
        EXPECT_TRUE(fonts->isReady(77, true)) << "the size its lines are broken at";
        EXPECT_TRUE(fonts->isReady(drawnPx, true)) << "the size it is drawn at";
        EXPECT_EQ(out.getRenderer().getQueuedFontCount(), 0u);
    }
    out.renderFrame(director());
    EXPECT_TRUE(sprite->getTexture()->hasPixels());
    EXPECT_EQ(PictureDecoder::getDecodedCount() - decodedBefore, 1u);
}

TEST_F(PictureWarmup, AScenePutOnTheDirectorIsReadiedBeforeItsFirstFrame) {
    out.getRenderer().attach(director());
    Sprite* sprite = nullptr;
    Scene* next = redScene(&sprite);
    ASSERT_NE(sprite, nullptr);
    const unsigned long decodedBefore = PictureDecoder::getDecodedCount();
    director()->replaceScene(next);
    PictureDecoder::getInstance()->waitForIdle();
    EXPECT_EQ(PictureDecoder::getDecodedCount() - decodedBefore, 1u);
    step();
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_TRUE(middleIsRed());
    EXPECT_EQ(PictureDecoder::getDecodedCount() - decodedBefore, 1u);
    director()->setFrameRenderer(nullptr);
    director()->setScenePreparer(nullptr);
}

} // namespace
