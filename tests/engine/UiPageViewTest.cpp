// Page view: pages take the view's size and sit side by side; a drag further than the
// threshold turns the page (and fires the turning event), a shorter one springs back.
#include <engine/Button.h>
#include <engine/Layout.h>
#include <engine/PageView.h>
#include <gtest/gtest.h>

#include "UiTestFixture.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::PageView;
using engine::ui::Widget;

namespace {

// Drags a finger across a page view and checks which page is shown, where the container rests and
// how many turning events came. makePages builds the view with pages that are given no size of
// their own and attaches its listener last, so turns counts what happens after the build. The
// container's x is the page index times the width, negated: page 1 rests at -960. A test that runs
// several cases has to reset turns itself.
class UiPageViewTest : public ui_test::UiFixture {
protected:
    /// A full-width 960 x 1000 page view at (0, 100) with `n` pages.
    PageView* makePages(int n) {
        PageView* pv = PageView::create();
        pv->setContentSize(Size(960, 1000));
        pv->setPosition(0, 100);
        for (int i = 0; i < n; ++i)
            pv->addPage(Layout::create());
        scene()->addChild(pv);
        pv->addEventListener([this](engine::Ref*, PageView::kEventType) { ++turns; });
        return pv;
    }
    int turns = 0;
};

TEST_F(UiPageViewTest, DragTurnsThePageOnlyBeyondTheThreshold) {
    struct Case {
        const char* name;
        ssize_t startPage;
        float threshold; // 0: the default (half the width, 480)
        float fingerDx;
        ssize_t expectPage;
        int expectTurns;
    };
    // Finger moves to the left are negative and bring the next page. The distances sit just on
    // either side of the limits: 149 and 151 around 150, 470 and 490 around 480.
    const Case cases[] = {
        {"just below a threshold of 150", 0, 150, -149, 0, 0},
        {"just beyond a threshold of 150", 0, 150, -151, 1, 1},
        {"back to the previous page", 1, 150, 200, 0, 1},
        {"no page before the first", 0, 150, 400, 0, 0},
        {"no page after the last", 2, 150, -400, 2, 0},
        {"default threshold: 470 springs back", 0, 0, -470, 0, 0},
        {"default threshold: 490 turns", 0, 0, -490, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turns = 0;
        PageView* pv = makePages(3);
        // 0 leaves the setter uncalled, so the view keeps its default.
        if (c.threshold > 0)
            pv->setCustomScrollThreshold(c.threshold);
        pv->setCurrentPageIndex(c.startPage);
        EXPECT_EQ(turns, 0) << "setting the page directly is silent";
        drag(Vec2(700, 500), Vec2(700 + c.fingerDx, 520));
        EXPECT_EQ(pv->getCurrentPageIndex(), c.expectPage);
        EXPECT_EQ(turns, c.expectTurns);
        // drag runs a single frame after the release, so the page must have settled by then.
        EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -960.0f * c.expectPage)
            << "the page sits square in the view";
        pv->removeFromParent();
    }
}

TEST_F(UiPageViewTest, PagesTakeTheViewSizeSideBySide) {
    PageView* pv = makePages(3);
    std::vector<float> xs;
    for (Widget* page : pv->getPages()) {
        EXPECT_EQ(page->getContentSize(), Size(960, 1000));
        xs.push_back(page->getPositionX());
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 960, 1920}));
    pv->setContentSize(Size(800, 600));
    EXPECT_EQ(pv->getPage(2)->getContentSize(), Size(800, 600));
    // Pages already added are resized and moved too: 2 * 800 = 1600.
    EXPECT_FLOAT_EQ(pv->getPage(2)->getPositionX(), 1600);
}

TEST_F(UiPageViewTest, RemovingAndInsertingPagesKeepsTheCurrentPageInRange) {
    PageView* pv = makePages(3);
    pv->scrollToPage(2);
    EXPECT_EQ(turns, 1);
    // Removes the page on show; index 2 no longer exists, so the view falls back to 1.
    pv->removePageAtIndex(2);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -960);
    Layout* first = Layout::create();
    pv->insertPage(first, 0);
    EXPECT_EQ(pv->getPage(0), first);
    EXPECT_EQ(pv->getCurrentPageIndex(), 2) << "the page shown stays shown";
    pv->scrollToPage(9);
    EXPECT_EQ(pv->getCurrentPageIndex(), 2);
    pv->removeAllPages();
    EXPECT_EQ(pv->getPageCount(), 0u);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    drag(Vec2(700, 500), Vec2(100, 500)); // nothing to turn: no crash, no event
    // Still the one turn from scrollToPage(2): removal, insertion and the request for page 9 were
    // silent as well.
    EXPECT_EQ(turns, 1);
}

TEST_F(UiPageViewTest, ButtonOnAPageClicksOnATapAndCancelsOnATurn) {
    PageView* pv = makePages(2);
    pv->setCustomScrollThreshold(150);
    Button* b = Button::create();
    b->setContentSize(Size(200, 200));
    b->setPosition(480, 500); // centre of page 0: screen (480, 600)
    pv->getPage(0)->addChild(b);
    ui_test::TouchRecorder rec;
    rec.attach(b);
    tap(Vec2(480, 600));
    EXPECT_EQ(rec.clicks, 1);
    // 200 exceeds the threshold of 150 but not the default of 480. The release at x 280 is also
    // outside the button, which spans 380 to 580.
    drag(Vec2(480, 600), Vec2(280, 600));
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
}

} // namespace
