// Pictures: whole and partial textures, tint, mirroring, atlas frames stored turned, and
// nine-slice stretching.
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>

#include <functional>
#include <vector>

#include "RenderFixture.h"

using namespace engine;

namespace {

/// RGBA pixels owned by an engine object, as textures are.
class Picture : public Ref {
public:
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void fill(int x0, int y0, int x1, int y1, Color4B c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    }
    int width, height;
    std::vector<uint8_t> rgba;
    int decodes = 0;
    std::function<void()> onDestroy;
    ~Picture() override {
        if (onDestroy)
            onDestroy();
    }
};

/// Draws a part of a picture over its content size, plain or in nine slices.
class PictureNode : public Node {
public:
    RefPtr<Picture> picture;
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
        Picture* pic = n->picture.get();
        SDL_Texture* tex = r.textureFor(pic, pic->width, pic->height, [pic] {
            ++pic->decodes;
            return pic->rgba.data();
        });
        const Size cs = n->getContentSize();
        if (n->nineSlice)
            canvas.drawNineSlice(tex, pic->width, pic->height, n->source, n->margins,
                                 state.toWindow, Rect(0, 0, cs.width, cs.height), state.modulate());
        else
            canvas.drawTexture(tex, pic->width, pic->height, n->source, state.toWindow,
                               Rect(0, 0, cs.width, cs.height), state.modulate(), n->rotated);
        return true;
    });
}

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

// 20 x 10: left half red, right half blue.
RefPtr<Picture> halves() {
    RefPtr<Picture> p(new Picture(20, 10));
    p->release(); // RefPtr holds the one reference
    p->fill(0, 0, 10, 10, kRed);
    p->fill(10, 0, 20, 10, kBlue);
    return p;
}

class TextureDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        teachPictureNode();
        view = render_test::makeView(200, 200, 200);
        scene = Scene::create();
        keep = scene;
    }
    PictureNode* add(RefPtr<Picture> pic, const Rect& source, const Size& size) {
        auto* n = createAutoreleased<PictureNode>();
        n->picture = pic;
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

TEST_F(TextureDrawing, WholePictureIsStretchedOverTheContentAndDecodedOnce) {
    RefPtr<Picture> pic = halves();
    add(pic, Rect(0, 0, 20, 10), Size(200, 100));
    draw();
    draw();
    EXPECT_TRUE(at(50, 150, 255, 0, 0));
    EXPECT_TRUE(at(150, 150, 0, 0, 255));
    EXPECT_TRUE(at(100, 50, 0, 0, 0));
    EXPECT_EQ(pic->decodes, 1);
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
    RefPtr<Picture> white(new Picture(4, 4));
    white->release();
    white->fill(0, 0, 4, 4, kWhite);
    auto* n = add(white, Rect(0, 0, 4, 4), Size(100, 20));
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
    RefPtr<Picture> atlas(new Picture(10, 20));
    atlas->release();
    atlas->fill(0, 0, 10, 10, kRed);
    atlas->fill(0, 10, 10, 20, kBlue);
    auto* n = add(atlas, Rect(0, 0, 10, 20), Size(200, 100));
    n->rotated = true;
    draw();
    EXPECT_TRUE(at(50, 150, 255, 0, 0));
    EXPECT_TRUE(at(150, 150, 0, 0, 255));
}

TEST_F(TextureDrawing, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 x 30: a 10-pixel red frame around a blue middle.
    RefPtr<Picture> frame(new Picture(30, 30));
    frame->release();
    frame->fill(0, 0, 30, 30, kRed);
    frame->fill(10, 10, 20, 20, kBlue);
    auto* n = add(frame, Rect(0, 0, 30, 30), Size(180, 120));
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

TEST_F(TextureDrawing, PicturesNobodyHoldsAreLetGo) {
    bool destroyed = false;
    {
        RefPtr<Picture> pic = halves();
        pic->onDestroy = [&destroyed] { destroyed = true; };
        auto* n = add(pic, Rect(0, 0, 20, 10), Size(20, 10));
        draw();
        n->removeFromParent();
        AutoreleasePool::getInstance()->drain();
    }
    EXPECT_FALSE(destroyed); // the renderer's cache still has it
    for (int i = 0; i < 200; ++i)
        draw();
    EXPECT_TRUE(destroyed);
}

} // namespace
