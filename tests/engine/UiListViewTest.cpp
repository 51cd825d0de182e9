// List view: items laid out with margins in both directions, insertion and removal, and
// selection on a tap (not on a drag), whether the item itself takes touches or not.
#include <engine/Button.h>
#include <engine/Layout.h>
#include <engine/ListView.h>
#include <gtest/gtest.h>

#include "UiTestFixture.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::Widget;
using ListEvent = engine::ui::ListView::kEventType;

namespace {

// Builds lists of plain panels at a known place on the screen and checks where items land and
// which selection events touches cause. makeList adds the list to the running scene and records
// its events in selections, a vector shared by the whole fixture, so tests with several gestures
// clear it in between. Layout tests read positions straight after a change, without running a
// frame. Touch tests send design points: the list spans y 200 to 600, and items are counted down
// from 600.
Layout* makeItem(float w, float h, bool touchable = false) {
    Layout* item = Layout::create();
    item->setContentSize(Size(w, h));
    item->setTouchEnabled(touchable);
    return item;
}

class UiListViewTest : public ui_test::UiFixture {
protected:
    /// A 300 x 400 vertical list at (100, 200).
    ListView* makeList() {
        ListView* list = ListView::create();
        list->setContentSize(Size(300, 400));
        list->setPosition(100, 200);
        list->setTouchEnabled(true);
        scene()->addChild(list);
        // The index is read from the list while the event is being delivered, so the pair shows
        // what a listener would see at that moment.
        list->addEventListener([this](engine::Ref* sender, ListEvent e) {
            selections.push_back({e, static_cast<ListView*>(sender)->getCurSelectedIndex()});
        });
        return list;
    }
    std::vector<std::pair<ListEvent, ssize_t>> selections;
};

TEST_F(UiListViewTest, ItemsRunFromTheTopWithMarginsBetweenThem) {
    struct Case {
        const char* name;
        std::vector<float> heights;
        float margin;
        float innerHeight;
        std::vector<float> bottoms; // item y in the container
    };
    // First case: 400 - 100 = 300, then 300 - 10 - 50 = 240, then 240 - 10 - 120 = 110. The long
    // list needs 5 * 100 + 4 * 10 = 540, with no margin after the last item, which ends at 0.
    const Case cases[] = {
        {"short list fills the view from the top", {100, 50, 120}, 10, 400, {300, 240, 110}},
        {"no margin", {100, 50}, 0, 400, {300, 250}},
        {"long list grows the container",
         {100, 100, 100, 100, 100},
         10,
         540,
         {440, 330, 220, 110, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListView* list = makeList();
        list->setItemsMargin(c.margin);
        for (float h : c.heights)
            list->pushBackCustomItem(makeItem(300, h));
        EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, c.innerHeight);
        // 0 for a container as high as the view, 400 - 540 = -140 for the long list.
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 400 - c.innerHeight)
            << "the top is shown";
        ASSERT_EQ(list->getItemCount(), c.bottoms.size());
        for (size_t i = 0; i < c.bottoms.size(); ++i)
            EXPECT_FLOAT_EQ(list->getItem(i)->getPositionY(), c.bottoms[i]) << "item " << i;
        list->removeFromParent();
    }
}

TEST_F(UiListViewTest, ItemAnchorAndMarginChangesAreLaidOut) {
    ListView* list = makeList();
    Layout* a = makeItem(100, 100);
    a->setAnchorPoint(Vec2(0.5f, 0)); // album cells sit on the middle of their bottom edge
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(makeItem(100, 100));
    // The position is that of the anchor: the left edge is at 0, plus half of the width of 100,
    // and the bottom is at 400 - 100.
    EXPECT_EQ(a->getPosition(), Vec2(50, 300));
    list->setItemsMargin(20);
    // 300 - 20 - 100: items already in the list move when the margin changes.
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 180);
    list->setGravity(ListView::kGravity::kRight);
    // Right aligned, the left edge is at 300 - 100 = 200 and the anchor 50 further.
    EXPECT_FLOAT_EQ(a->getPositionX(), 250);
}

TEST_F(UiListViewTest, HorizontalListRunsLeftToRight) {
    ListView* list = makeList();
    list->setDirection(ListView::kDirection::kHorizontal);
    list->setItemsMargin(5);
    for (int i = 0; i < 4; ++i)
        list->pushBackCustomItem(makeItem(100, 50));
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 415);
    std::vector<float> xs;
    for (Widget* w : list->getItems())
        xs.push_back(w->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{0, 105, 210, 315}));
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 350) << "items hang from the top";
}

TEST_F(UiListViewTest, InsertRemoveAndIndexKeepTheOrder) {
    ListView* list = makeList();
    Layout* a = makeItem(300, 100);
    Layout* b = makeItem(300, 100);
    Layout* c = makeItem(300, 100);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{a, b, c}));
    EXPECT_EQ(list->getIndex(c), 2);
    // c has moved down one place: 400 - 3 * 100.
    EXPECT_FLOAT_EQ(c->getPositionY(), 100);
    list->removeItem(0);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{b, c}));
    EXPECT_EQ(list->getIndex(a), -1);
    EXPECT_FLOAT_EQ(b->getPositionY(), 300) << "moves up into the gap";
    list->removeItem(7); // out of range: nothing
    EXPECT_EQ(list->getItem(-1), nullptr);
    EXPECT_EQ(list->getItemCount(), 2u);
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(UiListViewTest, TapSelectsTheItemAndADragDoesNot) {
    struct Case {
        const char* name;
        bool touchableItems;
        Vec2 from, to;
        // A press on an item reports the start at once; the end follows on a release that was no
        // drag. A drag therefore leaves the start alone in the list.
        std::vector<std::pair<ListEvent, ssize_t>> expect;
    };
    // Items of 100 with margin 10 from the top of the list (y 600): item 0 at 500..600,
    // item 1 at 390..490, item 2 at 280..380 on the screen.
    const Case cases[] = {
        {"tap on a touchable item",
         true,
         Vec2(200, 330),
         Vec2(200, 330),
         {{ListEvent::kOnSelectedItemStart, 2}, {ListEvent::kOnSelectedItemEnd, 2}}},
        {"tap on an item that takes no touches",
         false,
         Vec2(200, 440),
         Vec2(200, 440),
         {{ListEvent::kOnSelectedItemStart, 1}, {ListEvent::kOnSelectedItemEnd, 1}}},
        {"small jitter is still a tap",
         true,
         Vec2(200, 550),
         Vec2(206, 555),
         {{ListEvent::kOnSelectedItemStart, 0}, {ListEvent::kOnSelectedItemEnd, 0}}},
        {"drag on a touchable item",
         true,
         Vec2(200, 330),
         Vec2(200, 430),
         {{ListEvent::kOnSelectedItemStart, 2}}},
        {"drag on a plain item",
         false,
         Vec2(200, 330),
         Vec2(200, 430),
         {{ListEvent::kOnSelectedItemStart, 2}}},
        {"tap between items", true, Vec2(200, 495), Vec2(200, 495), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selections.clear();
        ListView* list = makeList();
        list->setItemsMargin(10);
        // Six items need 6 * 100 + 5 * 10 = 650, more than the view's 400, so the drags have
        // something to scroll.
        for (int i = 0; i < 6; ++i)
            list->pushBackCustomItem(makeItem(300, 100, c.touchableItems));
        // With equal ends this still sends moves, of zero length, between press and release.
        drag(c.from, c.to);
        EXPECT_EQ(selections, c.expect);
        list->removeFromParent();
    }
}

TEST_F(UiListViewTest, ButtonInAnItemStillClicksAndSelects) {
    ListView* list = makeList();
    Layout* row = makeItem(300, 100, true);
    Button* b = Button::create();
    b->setContentSize(Size(80, 80));
    b->setPosition(50, 50);
    row->addChild(b);
    // A plain item goes first so that the row has index 1, which a list stuck at 0 would not
    // report.
    list->pushBackCustomItem(makeItem(300, 100));
    list->pushBackCustomItem(row);
    ui_test::TouchRecorder rec;
    rec.attach(b);
    // Row 1 spans 400..500 on the screen; the button is centred at (150, 450).
    tap(Vec2(150, 450));
    EXPECT_EQ(rec.clicks, 1);
    // The touch reaches the list through both the button and the row, giving a start and an end,
    // while the button still gets its click.
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections.back(), std::make_pair(ListEvent::kOnSelectedItemEnd, ssize_t(1)));
    // The list knows where the touch on its row began (the album finds the cell by it).
    EXPECT_EQ(list->getTouchBeganPosition(), Vec2(150, 450));
}

TEST_F(UiListViewTest, PressLostByAnItemThatStoppedListeningBlocksNothing) {
    ListView* list = makeList();
    for (int i = 0; i < 6; ++i)
        list->pushBackCustomItem(makeItem(300, 100, true));
    // Rows on the screen: 0 at 500..600, 1 at 400..500, 2 at 300..400.
    down(Vec2(200, 450));
    list->getItem(1)->setTouchEnabled(false); // its end never arrives
    up(Vec2(200, 450));
    // Drops what the first press reported, so the next tap is judged alone.
    selections.clear();
    tap(Vec2(200, 350));
    EXPECT_EQ(selections,
              (std::vector<std::pair<ListEvent, ssize_t>>{{ListEvent::kOnSelectedItemStart, 2},
                                                          {ListEvent::kOnSelectedItemEnd, 2}}));
    drag(Vec2(200, 350), Vec2(200, 400));
    // Six rows of 100 in a view of 400 start at -200, and the finger moves 50 up.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -200 + 50) << "and it still scrolls";
}

} // namespace
