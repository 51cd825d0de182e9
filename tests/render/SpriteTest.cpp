// Sprites: whole textures, flipped, and trimmed or turned sprite frames.
#include <engine/OffscreenRenderer.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>

#include "RenderFixture.h"

using namespace engine;
using render_test::Picture;

namespace {

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

class SpriteDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        view = render_test::makeView(200, 200, 200);
        scene = Scene::create();
        keep = scene;
    }
    void draw() { out.renderScene(scene, view); }
    ::testing::AssertionResult at(int x, int y, int r, int g, int b) {
        return render_test::colorNear(out.readPixel(x, y), r, g, b, 4);
    }
    OffscreenRenderer out{200, 200};
    GLView* view = nullptr;
    Scene* scene = nullptr;
    RefPtr<Scene> keep;
};

// 20 x 10: left half red, right half blue.
RefPtr<Texture2D> halves() {
    return Picture(20, 10).fill(0, 0, 10, 10, kRed).fill(10, 0, 20, 10, kBlue).texture();
}

TEST_F(SpriteDrawing, WholeTextureAtItsPositionAndFlipped) {
    Sprite* sprite = Sprite::createWithTexture(halves().get());
    sprite->setScale(5); // 100 x 50 points
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    draw();
    EXPECT_TRUE(at(75, 100, 255, 0, 0));
    EXPECT_TRUE(at(125, 100, 0, 0, 255));
    EXPECT_TRUE(at(100, 130, 0, 0, 0));
    sprite->setFlippedX(true);
    draw();
    EXPECT_TRUE(at(75, 100, 0, 0, 255));
    EXPECT_TRUE(at(125, 100, 255, 0, 0));
}

TEST_F(SpriteDrawing, TrimmedFrameSitsAtItsOffsetInTheOriginalBox) {
    // The frame is the red part of the texture: 10 x 10 of an original 40 x 40 picture,
    // its centre 10 points right of and 10 up from the picture's centre.
    SpriteFrame* frame =
        SpriteFrame::create(halves().get(), Rect(0, 0, 10, 10), false, Vec2(10, 10), Size(40, 40));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(2);
    scene->addChild(sprite);
    draw();
    // The part covers 25..35 of the box on both axes; doubled, 50..70 points.
    EXPECT_TRUE(at(60, 140, 255, 0, 0));
    EXPECT_TRUE(at(40, 140, 0, 0, 0));
    EXPECT_TRUE(at(60, 160, 0, 0, 0));
}

TEST_F(SpriteDrawing, TurnedFrameIsDrawnUpright) {
    // The halves picture stored turned clockwise: 10 across, 20 down, red on top.
    RefPtr<Texture2D> sheet =
        Picture(10, 20).fill(0, 0, 10, 10, kRed).fill(0, 10, 10, 20, kBlue).texture();
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(sheet.get(), Rect(0, 0, 20, 10), true), "halves_turned");
    Sprite* sprite = Sprite::createWithSpriteFrameName("halves_turned");
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(5);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    draw();
    EXPECT_TRUE(at(75, 100, 255, 0, 0));
    EXPECT_TRUE(at(125, 100, 0, 0, 255));
}

} // namespace
