// Pictures: whole and partial textures, tint, mirroring, atlas frames stored turned, and
// nine-slice stretching.
#include <engine/Image.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>
#include <engine/Texture2D.h>

#include <vector>

#include "RenderFixture.h"

using namespace engine;

namespace {

using render_test::Picture;

/// Draws a part of a texture over its content size, plain or in nine slices.
class PictureNode : public Node {
public:
    RefPtr<Texture2D> texture;
    Rect source;
    bool rotated = false;
    bool nineSlice = false;
    Canvas::Margins margins;
};

void teachPictureNode() {
    static bool taught = false;
    if (taught)
        return;
    taught = true;
    Renderer::addNodeDrawer([](Renderer& r, Canvas& canvas, Node* node, const DrawState& state) {
        auto* n = dynamic_cast<PictureNode*>(node);
        if (!n)
            return false;
        Texture2D* t = n->texture.get();
        SDL_Texture* tex = r.textureFor(t);
        const Size cs = n->getContentSize();
        if (n->nineSlice)
            canvas.drawNineSlice(tex, t->getPixelsWide(), t->getPixelsHigh(), n->source, n->margins,
                                 state.toWindow, Rect(0, 0, cs.width, cs.height), state.modulate());
        else
            canvas.drawTexture(tex, t->getPixelsWide(), t->getPixelsHigh(), n->source,
                               state.toWindow, Rect(0, 0, cs.width, cs.height), state.modulate(),
                               n->rotated);
        return true;
    });
}

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

// 20 x 10: left half red, right half blue.
RefPtr<Texture2D> halves() {
    return Picture(20, 10).fill(0, 0, 10, 10, kRed).fill(10, 0, 20, 10, kBlue).texture();
}

class TextureDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        teachPictureNode();
        view = render_test::makeView(200, 200, 200);
        scene = Scene::create();
        keep = scene;
    }
    PictureNode* add(RefPtr<Texture2D> texture, const Rect& source, const Size& size) {
        auto* n = createAutoreleased<PictureNode>();
        n->texture = texture;
        n->source = source;
        n->setContentSize(size);
        scene->addChild(n);
        return n;
    }
    void draw() { out.renderScene(scene, view); }
    ::testing::AssertionResult at(int x, int y, int r, int g, int b) {
        return render_test::colorNear(out.readPixel(x, y), r, g, b, 4);
    }
    GLView* view = nullptr;
    Scene* scene = nullptr;
    RefPtr<Scene> keep; // outlives pool drains
    OffscreenRenderer out{200, 200};
};

TEST_F(TextureDrawing, WholePictureIsStretchedOverTheContent) {
    add(halves(), Rect(0, 0, 20, 10), Size(200, 100));
    draw();
    EXPECT_TRUE(at(50, 150, 255, 0, 0));
    EXPECT_TRUE(at(150, 150, 0, 0, 255));
    EXPECT_TRUE(at(100, 50, 0, 0, 0));
}

TEST_F(TextureDrawing, ChangedPictureIsUploadedAgain) {
    RefPtr<Texture2D> texture = halves();
    add(texture, Rect(0, 0, 20, 10), Size(200, 100));
    draw();
    EXPECT_TRUE(at(50, 150, 255, 0, 0));
    texture->initWithImage(Picture(20, 10).fill(0, 0, 20, 10, kWhite).image().get());
    draw();
    EXPECT_TRUE(at(50, 150, 255, 255, 255));
}

TEST_F(TextureDrawing, ANewTextureAtAFreedAddressIsNotMistakenForTheOld) {
    for (int round = 0; round < 4; ++round) {
        const Color4B c = round % 2 ? kBlue : kRed;
        auto* n =
            add(Picture(4, 4).fill(0, 0, 4, 4, c).texture(), Rect(0, 0, 4, 4), Size(200, 200));
        draw();
        ASSERT_TRUE(at(100, 100, c.r, c.g, c.b)) << "round " << round;
        n->removeFromParent();
        AutoreleasePool::getInstance()->drain(); // the node and its texture go
    }
}

TEST_F(TextureDrawing, MirroredPictureSwapsSides) {
    auto* n = add(halves(), Rect(0, 0, 20, 10), Size(200, 100));
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(100, 100);
    n->setScaleX(-1);
    draw();
    EXPECT_TRUE(at(50, 100, 0, 0, 255));
    EXPECT_TRUE(at(150, 100, 255, 0, 0));
    n->setScaleX(1);
    n->setScaleY(-1); // upside down: sides stay
    draw();
    EXPECT_TRUE(at(50, 100, 255, 0, 0));
}

TEST_F(TextureDrawing, RotatedPictureAndTintAndPartialSource) {
    auto* n =
        add(Picture(4, 4).fill(0, 0, 4, 4, kWhite).texture(), Rect(0, 0, 4, 4), Size(100, 20));
    n->setColor(Color3B(255, 138, 128));
    n->setAnchorPoint(Vec2(0, 0.5f));
    n->setPosition(100, 100);
    n->setRotation(-90); // counter-clockwise: points up the screen
    // Only the blue half of the halves picture.
    auto* blue = add(halves(), Rect(10, 0, 10, 10), Size(40, 40));
    blue->setPosition(0, 0);
    draw();
    EXPECT_TRUE(at(100, 50, 255, 138, 128));
    EXPECT_TRUE(at(150, 100, 0, 0, 0));
    EXPECT_TRUE(at(20, 180, 0, 0, 255));
    EXPECT_TRUE(at(2, 198, 0, 0, 255));
}

TEST_F(TextureDrawing, AtlasFrameStoredTurnedIsDrawnUpright) {
    // An atlas holding the halves picture turned a quarter clockwise: 10 wide, 20 high,
    // red on top (the picture's left), blue below.
    auto* n = add(Picture(10, 20).fill(0, 0, 10, 10, kRed).fill(0, 10, 10, 20, kBlue).texture(),
                  Rect(0, 0, 10, 20), Size(200, 100));
    n->rotated = true;
    draw();
    EXPECT_TRUE(at(50, 150, 255, 0, 0));
    EXPECT_TRUE(at(150, 150, 0, 0, 255));
}

TEST_F(TextureDrawing, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 x 30: a 10-pixel red frame around a blue middle.
    auto* n = add(Picture(30, 30).fill(0, 0, 30, 30, kRed).fill(10, 10, 20, 20, kBlue).texture(),
                  Rect(0, 0, 30, 30), Size(180, 120));
    n->nineSlice = true;
    n->margins = Canvas::Margins{10, 10, 10, 10};
    n->setPosition(10, 10);
    draw();
    // Frame stays 10 points thick; the middle is blue over 160 x 100.
    EXPECT_TRUE(at(15, 100, 255, 0, 0));
    EXPECT_TRUE(at(25, 100, 0, 0, 255));
    EXPECT_TRUE(at(175, 100, 0, 0, 255));
    EXPECT_TRUE(at(185, 100, 255, 0, 0));
    EXPECT_TRUE(at(100, 75, 255, 0, 0)); // top edge (design y 125)
    EXPECT_TRUE(at(100, 85, 0, 0, 255));
    // A box smaller than its corners shrinks them evenly instead of overlapping.
    n->setContentSize(Size(10, 10));
    draw();
    EXPECT_TRUE(at(12, 188, 255, 0, 0));
    EXPECT_TRUE(at(30, 188, 0, 0, 0));
}

} // namespace
