// The album drawn headless at 540 x 960, the way a player sees it: each tab with its
// cells, and the detail pages of a listener and of a talk. The pictures are saved when
// MORAVI_RENDER_SHOTS names a folder ("album_<name>.png").
#include "AlbumFixture.h"

#include <engine/GLView.h>
#include <engine/OffscreenRenderer.h>

#include <cstdlib>
#include <memory>

namespace {

class AlbumSceneScreenshotTest : public album_fixture::AlbumFixture {
protected:
    engine::Size windowSize() const override { return engine::Size(540, 960); }
    void SetUp() override {
        // First, so the texts are measured with the real fonts.
        out = std::make_unique<engine::OffscreenRenderer>(540, 960);
        AlbumFixture::SetUp();
    }
    engine::Color4B at(const engine::Vec2& design) const {
        const engine::Vec2 w = director()->getOpenGLView()->designToWindow(design);
        return out->readPixel(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    void shoot(const std::string& name) {
        out->renderFrame(director());
        if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS"))
            EXPECT_TRUE(out->saveToFile(std::string(dir) + "/album_" + name + ".png"));
    }
    std::unique_ptr<engine::OffscreenRenderer> out;
};

TEST_F(AlbumSceneScreenshotTest, EachTabAndTheDetailPagesReadAsAGame) {
    loadGame();
    game->saveRemovedItemHistory(1);
    game->saveRemovedItemHistory(3);
    game->saveTalkHistory(1);
    AlbumScene* album = openAlbum();
    advance(1.0);
    const float top = album->getBaseNode()->getRect().getMaxY();
    struct Case {
        const char* tab;
        const char* name;
        int opens; // the entry whose page is opened after the tab's picture, or -1
    } cases[] = {{"btn_01", "chara", -1}, {"btn_03", "listeners", 0}, {"btn_02", "talks", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pastGate();
        if (std::string(c.tab) != "btn_01")
            tap(centreOf(album->getBG()->findNode(std::string("//") + c.tab)));
        advance(1.0);
        shoot(c.name);
        // the header's coral band across the top
        const engine::Color4B header = at(engine::Vec2(480, top - 30));
        EXPECT_GT(header.r, 230);
        EXPECT_LT(header.g, 170);
        if (c.opens < 0)
            continue;
        album->setPageView(c.opens);
        advance(1.0);
        ASSERT_NE(album->getPageView(), nullptr);
        shoot(std::string(c.name) + "_detail");
        // the page's mask dims the header; the popup's card is light
        EXPECT_LT(at(engine::Vec2(480, top - 30)).r, header.r);
        const engine::Color4B card = at(engine::Vec2(480, top / 2 - 150));
        EXPECT_GT(card.r + card.g + card.b, 600);
        auto* popup = dynamic_cast<AlbumPopupBase*>(
            album->getPageView()->getPage(0)->getChildByTag(AlbumScene::kTagPopup));
        ASSERT_NE(popup, nullptr);
        pastGate();
        popup->pushBtn();
        advance(1.0);
        ASSERT_EQ(album->getPageView(), nullptr);
    }
}

} // namespace
