// Widget nodes in layout files: each widget type with its own keys and defaults, children
// of scrolling panels going into their containers, and bad values logged and ignored.
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/ImageView.h>
#include <engine/Layout.h>
#include <engine/LayoutLoader.h>
#include <engine/ListView.h>
#include <engine/PageView.h>
#include <engine/ScrollView.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Writes a small JSON layout to a temporary directory, loads it through LayoutLoader and checks
// the widgets that come back. SetUp makes the directory a search path and installs a resolver for
// picture sizes; load() then adds the file header to a root object, writes it and returns the node
// tree. The tests find widgets in that tree by name and cast them to the expected type, so a null
// cast means the wrong widget was built. The search path, caches and resolver live outside the
// fixture object, which is why they are set or emptied around the tests.
class UiLayoutReadersTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
        LayoutLoader::purgeCache();
        // No picture files are written, so sizes that depend on a picture come from this function.
        ui::ImageView::setImageSizeResolver(
            [](const std::string& name, ui::Widget::kTextureResType, Size* size) {
                *size = Size(120, 60); // every picture of these layouts
                // The size is filled in even when the answer is false, so a widget that ignored
                // the answer would show up as 120 x 60.
                return name != "missing.png";
            });
    }
    void TearDown() override {
        // The resolver is static and would otherwise stay in place for whatever test runs next.
        ui::ImageView::setImageSizeResolver(nullptr);
        HeadlessFixture::TearDown();
    }
    Node* load(const std::string& rootJson) {
        tempDir().write("w.csb",
                        R"({"format": "moravi-layout", "version": 1, "root": )" + rootJson + "}");
        // Each call reuses the name w.csb, so both caches are emptied between the write and the
        // load; a result kept from an earlier call could otherwise be returned.
        FileUtils::getInstance()->purgeCachedEntries();
        LayoutLoader::purgeCache();
        return LayoutLoader::createNode("w.csb");
    }
};

TEST_F(UiLayoutReadersTest, ButtonKeysAndDefaults) {
    // btn_talk leaves out size and touchEnabled, and plain leaves out enabled and bright, so one
    // button shows the default of what the other sets.
    Node* root = load(R"({"type": "Node", "children": [
        {"type": "Button", "name": "btn_talk", "normal": "n.png", "pressed": "p.png",
         "disabled": "d.png", "text": "OK", "fontSize": 28, "textColor": [1, 2, 3],
         "scale9": true, "capInsets": [4, 5, 6, 7], "enabled": false, "bright": false,
         "position": [100, 200]},
        {"type": "Button", "name": "plain", "normal": "n.png", "size": [300, 90],
         "touchEnabled": false}]})");
    ASSERT_NE(root, nullptr);
    auto* b = dynamic_cast<ui::Button*>(root->findNode("//btn_talk"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getNormalTextureName(), "n.png");
    EXPECT_EQ(b->getPressedTextureName(), "p.png");
    EXPECT_EQ(b->getDisabledTextureName(), "d.png");
    EXPECT_EQ(b->getTitleText(), "OK");
    EXPECT_EQ(b->getTitleFontSize(), 28);
    EXPECT_EQ(b->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(b->isScale9Enabled());
    EXPECT_EQ(b->getCapInsets(), Rect(4, 5, 6, 7));
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->isBright());
    EXPECT_TRUE(b->isTouchEnabled()) << "buttons take touches unless told otherwise";
    EXPECT_EQ(b->getContentSize(), Size(120, 60)) << "the picture's size";
    EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(b->getPosition(), Vec2(100, 200));

    auto* plain = dynamic_cast<ui::Button*>(root->getChildByName("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(300, 90)) << "a given size wins";
    EXPECT_FALSE(plain->isTouchEnabled());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_TRUE(plain->isBright());
}

TEST_F(UiLayoutReadersTest, ImageViewAndPanelKeys) {
    Node* root = load(R"({"type": "Panel", "name": "panel", "size": [400, 300],
        "bgColor": [9, 8, 7], "bgOpacity": 128, "image": "bg.png", "clip": true,
        "children": [{"type": "ImageView", "name": "icon", "image": "icon.png",
                      "scale9": true, "capInsets": [1, 1, 2, 2]},
                     {"type": "Panel", "name": "collision", "touchEnabled": true,
                      "size": [50, 50]}]})");
    auto* panel = dynamic_cast<ui::Layout*>(root);
    // dynamic_cast of a null pointer is null, so this also catches a failed load.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(400, 300));
    // Unlike a button, whose anchor defaults to its centre, a panel is placed by its lower left
    // corner.
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(panel->hasBackGroundColor());
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(9, 8, 7));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_EQ(panel->getBackGroundImage(), "bg.png");
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_FALSE(panel->isTouchEnabled()) << "panels take no touches by default";

    auto* icon = dynamic_cast<ui::ImageView*>(panel->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureName(), "icon.png");
    EXPECT_EQ(icon->getContentSize(), Size(120, 60));
    EXPECT_TRUE(icon->isScale9Enabled());
    EXPECT_EQ(icon->getCapInsets(), Rect(1, 1, 2, 2));
    auto* collision = dynamic_cast<ui::Layout*>(panel->getChildByName("collision"));
    ASSERT_NE(collision, nullptr);
    EXPECT_TRUE(collision->isTouchEnabled());
    EXPECT_FALSE(collision->hasBackGroundColor());
}

TEST_F(UiLayoutReadersTest, ScrollingPanelsHoldTheirChildrenInTheirContainers) {
    Node* root = load(R"({"type": "Node", "children": [
        {"type": "ListView", "name": "list", "size": [300, 400], "margin": 10,
         "direction": "vertical", "children": [
            {"type": "Panel", "name": "row0", "size": [300, 100]},
            {"type": "Panel", "name": "row1", "size": [300, 100]}]},
        {"type": "ScrollView", "name": "scroll", "size": [400, 400], "innerSize": [400, 1000],
         "direction": "horizontal", "touchEnabled": false},
        {"type": "PageView", "name": "pages", "size": [960, 800], "children": [
            {"type": "Panel", "name": "p0"}, {"type": "Panel", "name": "p1"}]}]})");
    ASSERT_NE(root, nullptr);
    auto* list = dynamic_cast<ui::ListView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
    // The rows hang from the top of the 400 high view: row0 has its bottom at 400 - 100 = 300,
    // row1 at 300 - 10 - 100 = 190.
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 190);
    EXPECT_TRUE(list->isTouchEnabled()) << "scrolling panels scroll unless told otherwise";
    // The search by name passes through the list's inner container and reaches the same object as
    // the item index.
    EXPECT_EQ(root->findNode("//row1"), list->getItem(1));

    auto* scroll = dynamic_cast<ui::ScrollView*>(root->getChildByName("scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::kDirection::kHorizontal);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(400, 1000));
    // 400 - 1000 = -600 puts the upper edge of the content at the upper edge of the view, in a
    // horizontal view as well.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, -600) << "the top is shown";
    EXPECT_FALSE(scroll->isTouchEnabled());

    auto* pages = dynamic_cast<ui::PageView*>(root->getChildByName("pages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageCount(), 2u);
    // p1 gives no size and takes that of the view, which also puts it one width, 960, to the
    // right.
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(960, 800));
    EXPECT_FLOAT_EQ(pages->getPage(1)->getPositionX(), 960);
}

TEST_F(UiLayoutReadersTest, BadWidgetValuesAreLoggedAndIgnored) {
    Node* root = load(R"({"type": "ListView", "direction": "diagonal", "margin": "wide",
        "bgOpacity": 0, "bgColor": [1, 2, 3], "children": [
        {"type": "Button", "normal": 5, "enabled": "no"},
        {"type": "ImageView", "image": "missing.png"}]})");
    auto* list = dynamic_cast<ui::ListView*>(root);
    ASSERT_NE(list, nullptr);
    // An unknown direction falls back to vertical, and a margin that is a string leaves 0.
    EXPECT_EQ(list->getDirection(), ui::ScrollView::kDirection::kVertical);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 0);
    EXPECT_FALSE(list->hasBackGroundColor()) << "opacity 0 draws nothing";
    EXPECT_TRUE(logs().contains("direction"));
    EXPECT_TRUE(logs().contains("margin"));
    // Bad values cost a child its setting, not its place in the list. The assertion also guards
    // the getItem calls below.
    ASSERT_EQ(list->getItemCount(), 2u);
    auto* b = dynamic_cast<ui::Button*>(list->getItem(0));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->getNormalTextureName(), "");
    // The resolver answered false for missing.png, so the 120 x 60 it wrote is not used.
    EXPECT_EQ(list->getItem(1)->getContentSize(), Size(0, 0));
}

} // namespace
