// A screen of the game's kinds of nodes at the desktop window's size, as a player sees it.
// MORAVI_RENDER_SHOTS names a folder to keep the picture in.
#include <engine/Button.h>
#include <engine/ImageView.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/ListView.h>
#include <engine/OffscreenRenderer.h>
#include <engine/ParticleSystem.h>
#include <engine/Text.h>
#include <engine/TextureCache.h>

#include "RenderFixture.h"

using namespace engine;
using render_test::Picture;

namespace {

// Composes one full screen from the engine's own widgets, labels and particles, draws it once into
// a 540 x 960 output and checks a few telling pixels. Pictures are painted in memory and cached by
// name first, then the scene is stacked from back to front: room, dimming layer, popup. No main
// loop runs, so whatever needs time or layout is advanced by explicit calls before the single
// draw.
const Color4B kCream(255, 244, 230, 255), kCoral(255, 138, 128, 255), kPeach(255, 216, 184, 255),
    kWhite(255, 255, 255, 255), kMint(184, 230, 208, 255);
const Color3B kNavy(58, 58, 92);

Label* label(const std::string& text, float size, const Color3B& color, bool bold = false) {
    Label* l = Label::createWithTTF(text, "", size);
    l->setBold(bold);
    l->setTextColor(Color4B(color, 255));
    return l;
}

TEST(Showcase, PopupWithTextButtonsAndAListReadsAsTheGame) {
    OffscreenRenderer out(540, 960);
    GLView* view = render_test::makeView(540, 960, 960);
    const Size win = view->getDesignResolutionSize();
    TextureCache* cache = TextureCache::getInstance();
    // The widgets below ask for these pictures by name, so they have to be in the cache before any
    // widget is created.
    cache->addImage(Picture(120, 120).roundRect(28, kWhite).image().get(), "popup.png");
    cache->addImage(Picture(120, 60).roundRect(30, kCoral).image().get(), "pill.png");
    cache->addImage(Picture(120, 60).roundRect(30, Color4B(230, 110, 100, 255)).image().get(),
                    "pill_on.png");
    cache->addImage(Picture(80, 80).roundRect(40, kMint).image().get(), "listener.png");

    RefPtr<Scene> scene(Scene::create());
    ui::Layout* room = ui::Layout::create();
    room->setContentSize(win);
    room->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    room->setBackGroundColor(Color3B(kCream.r, kCream.g, kCream.b));
    scene->addChild(room);
    ui::Layout* floor = ui::Layout::create();
    floor->setContentSize(Size(win.width, 520));
    floor->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    floor->setBackGroundColor(Color3B(kPeach.r, kPeach.g, kPeach.b));
    room->addChild(floor);

    // Listeners on the floor below the popup, one mirrored.
    for (int i = 0; i < 3; ++i) {
        ui::ImageView* listener = ui::ImageView::create("listener.png");
        listener->setContentSize(Size(120, 120));
        listener->setPosition(Vec2(180 + 300 * i, 200 + 40 * i));
        listener->setScaleX(i == 1 ? -1 : 1);
        room->addChild(listener);
    }

    // Dimmed screen behind the popup.
    ui::Layout* dim = ui::Layout::create();
    dim->setContentSize(win);
    dim->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    dim->setBackGroundColor(Color3B(0, 0, 0));
    // 110 of 255 darkens the room to about 57%: a channel of 255 becomes 145. The popup joins the
    // scene after this layer and so keeps its full white, which the last check relies on.
    dim->setBackGroundColorOpacity(110);
    scene->addChild(dim);

    ui::ImageView* popup = ui::ImageView::create("popup.png");
    popup->setScale9Enabled(true);
    // Leaves borders of 40 pixels around the stretched middle of the 120 x 120 picture. They are
    // wider than the corner radius of 28, so the corners keep their shape at 800 x 900.
    popup->setCapInsets(Rect(40, 40, 40, 40));
    popup->setContentSize(Size(800, 900));
    popup->setPosition(Vec2(480, win.height / 2));
    scene->addChild(popup);
    ui::Layout* band = ui::Layout::create();
    band->setContentSize(Size(800, 110));
    band->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    band->setPosition(Vec2(0, 760));
    band->setBackGroundColor(Color3B(kCoral.r, kCoral.g, kCoral.b));
    popup->addChild(band);
    Label* title = label("きょうのことば", 44, Color3B::WHITE, true);
    title->setPosition(400, 815);
    popup->addChild(title);

    Label* body = label(
        "ネコさんが「おはよう」と言いました。タップして、つぎのお話をきいてみよう！", 32, kNavy);
    // The width is fixed and the height left open, so the text wraps and, anchored at its top,
    // grows down towards the list.
    body->setDimensions(680, 0);
    body->setAnchorPoint(Vec2(0.5f, 1));
    body->setPosition(400, 720);
    popup->addChild(body);

    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(680, 300));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(400, 240));
    // Four rows need 4 * 90 + 3 * 12 = 396 points but the list is 300 high. The fourth starts 306
    // below the top, so it lies wholly outside, from 6 to 96 points under the bottom edge.
    list->setItemsMargin(12);
    const char* const rows[] = {"ありがとう  ×3", "だいすき  ×12", "がんばって  ×1",
                                "おやすみ  ×7"};
    for (const char* row : rows) {
        ui::Layout* item = ui::Layout::create();
        item->setContentSize(Size(680, 90));
        item->setBackGroundColor(Color3B(kCream.r, kCream.g, kCream.b));
        ui::Text* text = ui::Text::create(row, "", 34);
        text->setTextColor(Color4B(kNavy, 255));
        text->setPosition(Vec2(340, 45));
        item->addChild(text);
        list->pushBackCustomItem(item);
    }
    list->doLayout();
    popup->addChild(list);

    ui::Button* ok = ui::Button::create("pill.png", "pill_on.png");
    ok->setScale9Enabled(true);
    ok->setCapInsets(Rect(30, 20, 60, 20));
    ok->setContentSize(Size(320, 110));
    ok->setTitleText("はじめる");
    ok->setTitleFontName("NotoSansCJK-Bold");
    ok->setTitleFontSize(40);
    ok->setPosition(Vec2(220, 110));
    popup->addChild(ok);
    ui::Button* locked = ui::Button::create("pill.png");
    locked->setScale9Enabled(true);
    locked->setCapInsets(Rect(30, 20, 60, 20));
    locked->setContentSize(Size(320, 110));
    locked->setTitleText("ロック中");
    locked->setTitleFontSize(40);
    locked->setPosition(Vec2(580, 110));
    // Uses the same coral picture as the enabled button, so the grey checked below can only come
    // from how a dimmed button is drawn.
    locked->setBright(false);
    popup->addChild(locked);

    ParticleSystem* sparkle = ParticleSystem::create();
    sparkle->setStartColor(Color4B(242, 193, 78, 255));
    sparkle->setEmissionRate(30);
    sparkle->setSpeed(120);
    sparkle->setPosition(700, 815);
    popup->addChild(sparkle);
    // 45 steps of 1/30 s run the emitter for 1.5 seconds, so that particles are already in flight
    // in the one frame drawn.
    for (int i = 0; i < 45; ++i)
        sparkle->update(1.0f / 30);

    out.renderScene(scene.get(), view);
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/showcase.png"));
    }
    // The disabled button is grey; the enabled one coral.
    auto pixelOf = [&](Node* n, Vec2 local) {
        Vec2 w = view->designToWindow(n->convertToWorldSpace(local));
        return out.readPixel(static_cast<int>(w.x), static_cast<int>(w.y));
    };
    Color4B grey = pixelOf(locked, Vec2(20, 55));
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_TRUE(render_test::colorNear(pixelOf(ok, Vec2(20, 55)), kCoral.r, kCoral.g, kCoral.b));
    // The list's fourth row lies below its bottom edge and is clipped away: the popup's white
    // shows there.
    EXPECT_TRUE(render_test::colorNear(pixelOf(list, Vec2(340, -20)), 255, 255, 255));
}

} // namespace
