// The shared room pieces: the base node's design rectangle, the round buttons and their
// badges, the arrow, and the review and TV popups.
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/BtnShare.h"
#include "Element/Room/BtnTv.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/IconNoti.h"
#include "Element/Room/PopupReview.h"
#include "Element/Room/PopupTv.h"

#include "HeadlessFixture.h"

#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/Label.h>
#include <engine/LayoutLoader.h>
#include <engine/Timeline.h>

namespace {

class RoomPiecesTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    }
};

// The centre of a named widget of a layout, in design points.
engine::Vec2 centreOf(engine::Node* root, const std::string& path) {
    engine::Node* n = root->findNode(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n)
        return {};
    engine::Size s = n->getContentSize();
    return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

engine::Timeline* timelineOf(engine::Node* csb) {
    return dynamic_cast<engine::Timeline*>(csb->getActionByTag(csb->getTag()));
}

} // namespace

TEST_F(RoomPiecesTest, BaseNodeSpansTheScreenScaledToADesignWidthOf960) {
    struct Case {
        float w, h, designHeight;
    } cases[] = {
        {1080, 1920, 1706.6667f}, {640, 1136, 1704}, {540, 960, 1706.6667f}, {960, 1280, 1280}};
    for (const auto& c : cases) {
        resizeWindow(c.w, c.h);
        BaseNode* base = BaseNode::create();
        EXPECT_NEAR(base->getRect().size.height, c.designHeight, 0.01) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(base->getRect().size.width, 960);
        EXPECT_NEAR(base->getPosTopRight().y, c.designHeight, 0.01);
        EXPECT_FLOAT_EQ(base->getPosBottomMid().x, 480);
        EXPECT_NEAR(base->getPosMid().y, c.designHeight / 2, 0.01);
    }
}

TEST_F(RoomPiecesTest, TvButtonIsOffWithoutVideosAndShowsTheCountWithThem) {
    BtnTv* tv = BtnTv::create();
    scene()->addChild(tv);
    tv->setPosition(480, 800);
    int pressed = 0;
    tv->setPressCallback([&] { ++pressed; });
    tv->playTvAnimation(0);
    step();
    ASSERT_NE(tv->getButtonTv(), nullptr);
    EXPECT_FALSE(tv->getButtonTv()->isEnabled());
    EXPECT_FALSE(tv->getIconNoti()->isVisible());
    tap(centreOf(tv, "//btn_tv"));
    EXPECT_EQ(pressed, 0);

    tv->playTvAnimation(3);
    step();
    // From the looping off animation back to the lit loop.
    engine::Timeline* timeline = timelineOf(tv->getCsb());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getStartFrame(), timeline->getAnimationInfo("tv_on_loop").startIndex);
    EXPECT_EQ(timeline->getEndFrame(), timeline->getAnimationInfo("tv_on_loop").endIndex);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(tv->getButtonTv()->isEnabled());
    EXPECT_TRUE(tv->getIconNoti()->isVisible());
    EXPECT_EQ(tv->getIconNoti()->getTextDegital()->getString(), "3");
    tap(centreOf(tv, "//btn_tv"));
    EXPECT_EQ(pressed, 1);

    // Asked again every second, the lit loop keeps running instead of starting over.
    step(10);
    const int frame = timelineOf(tv->getCsb())->getCurrentFrame();
    tv->playTvOnAnimation(2);
    EXPECT_EQ(timelineOf(tv->getCsb())->getCurrentFrame(), frame);
    EXPECT_EQ(tv->getIconNoti()->getTextDegital()->getString(), "2");
}

TEST_F(RoomPiecesTest, SettingAndShareButtonsForwardTheirPress) {
    BtnSetting* setting = BtnSetting::create();
    BtnShare* share = BtnShare::create();
    setting->setPosition(200, 1500);
    share->setPosition(700, 1500);
    scene()->addChild(setting);
    scene()->addChild(share);
    int pressedSetting = 0, pressedShare = 0;
    setting->setPressCallback([&] { ++pressedSetting; });
    share->setPressCallback([&] { ++pressedShare; });
    setting->setNoticeCount(4);
    EXPECT_TRUE(setting->getIconNoti()->isVisible());
    EXPECT_EQ(setting->getIconNoti()->getTextDegital()->getString(), "4");
    setting->setNoticeCount(0);
    EXPECT_FALSE(setting->getIconNoti()->isVisible());
    share->setNotice(true);
    EXPECT_EQ(share->getIconNoti()->getTextDegital()->getString(), "!");
    tap(centreOf(setting, "//btn_setting"));
    advance(0.6);
    tap(centreOf(share, "//btn_share"));
    EXPECT_EQ(pressedSetting, 1);
    EXPECT_EQ(pressedShare, 1);
}

TEST_F(RoomPiecesTest, ArrowModes) {
    IconArrow* arrow = IconArrow::create();
    scene()->addChild(arrow);
    ASSERT_NE(arrow->getCsb(), nullptr);
    EXPECT_FALSE(arrow->getCsb()->isVisible());
    arrow->show(IconArrow::kTurned);
    EXPECT_TRUE(arrow->getCsb()->isVisible());
    EXPECT_FLOAT_EQ(arrow->getCsb()->getRotation(), 60);
    arrow->show(IconArrow::kSwipe);
    EXPECT_FLOAT_EQ(timelineOf(arrow->getCsb())->getTimeSpeed(), 0.5f);
    arrow->hide();
    EXPECT_FALSE(arrow->getCsb()->isVisible());
    EXPECT_EQ(arrow->getCsb()->getNumberOfRunningActions(), 0u);
}

TEST_F(RoomPiecesTest, ReviewButtonsWorkOnlyAfterTheInAnimationAndStoreTheAnswer) {
    GameData* game = GameData::getInstance();
    std::vector<std::string> opened;
    engine::JniHelper::registerStaticMethod("jp/co/brisvane/quirma/AppActivity", "onLaunchBrowser",
                                            "(Ljava/lang/String;)V",
                                            [&](const engine::JniHelper::Args&) {
                                                opened.push_back("browser");
                                                return engine::Value();
                                            });
    engine::RefPtr<PopupReview> popup(PopupReview::create()); // looked at after it has gone
    scene()->addChild(popup.get());
    bool hidden = false;
    popup->setHideCB([&] { hidden = true; });
    popup->show(nullptr);
    const engine::Vec2 never = centreOf(popup->getCsb(), "//btn_2");
    tap(never); // still scaling in
    EXPECT_FALSE(game->player.notReview);
    advance(1.0);
    tap(centreOf(popup->getCsb(), "//btn_2"));
    EXPECT_TRUE(game->player.notReview);
    advance(1.0);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RoomPiecesTest, ReviewNotNowStoresNothing) {
    GameData* game = GameData::getInstance();
    engine::RefPtr<PopupReview> popup(PopupReview::create());
    scene()->addChild(popup.get());
    popup->show(nullptr);
    advance(1.0);
    tap(centreOf(popup->getCsb(), "//btn_1"));
    advance(1.0);
    EXPECT_FALSE(game->player.notReview);
    EXPECT_FALSE(game->player.isReview);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(RoomPiecesTest, TvPopupReportsTheChoice) {
    PopupTv* popup = PopupTv::create();
    scene()->addChild(popup);
    std::vector<int> choices;
    popup->show([&](int c) { choices.push_back(c); });
    advance(1.0);
    tap(centreOf(popup->getCsb(), "//btn_01"));
    advance(0.6);
    tap(centreOf(popup->getCsb(), "//btn_02"));
    EXPECT_EQ(choices, (std::vector<int>{1, 0}));
    bool closed = false;
    popup->hide([&] { closed = true; });
    advance(1.0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(popup->getCsb()->isVisible());
}

TEST_F(RoomPiecesTest, TvPopupHiddenTwiceRunsBothCallbacksOnce) {
    PopupTv* popup = PopupTv::create();
    scene()->addChild(popup);
    popup->show([](int) {});
    advance(1.0);
    std::vector<int> closed;
    popup->hide([&] { closed.push_back(1); });
    step(2);
    popup->hide([&] { closed.push_back(2); });
    advance(1.0);
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
    EXPECT_FALSE(popup->getCsb()->isVisible());
    popup->hide([&] { closed.push_back(3); }); // a later hide plays the out animation again
    advance(1.0);
    EXPECT_EQ(closed, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoomPiecesTest, PopupsWhoseLayoutLacksTheirAnimationsOpenAndCloseAtOnce) {
    // Both popups' layouts with buttons but only a loop in their timelines.
    auto layout = [](std::initializer_list<const char*> buttons) {
        std::string children;
        int y = 0;
        for (const char* name : buttons) {
            if (!children.empty())
                children += ",";
            children += engine::stringFormat(
                R"({"type": "Button", "name": "%s", "size": [200, 80], "position": [480, %d]})",
                name, 600 + 200 * y++);
        }
        return std::string(R"({"format": "moravi-layout", "version": 1, "root": {"type": "Node",
            "name": "popup", "size": [960, 1704], "children": [{"type": "Node",
            "name": "popup_base", "children": [)") +
               children +
               R"(]}]}, "timeline": {"fps": 60, "duration": 10,
            "animations": [{"name": "popup_loop", "start": 0, "end": 10}], "tracks": []}})";
    };
    tempDir().write(std::string("layouts/") + PopupTv::kCsb, layout({"btn_01", "btn_02"}));
    tempDir().write(std::string("layouts/") + PopupReview::kCsb,
                    layout({"btn_0", "btn_1", "btn_2"}));
    engine::FileUtils::getInstance()->addSearchPath(tempDir().path() + "layouts", true);
    engine::LayoutLoader::purgeCache();

    PopupTv* tv = PopupTv::create();
    scene()->addChild(tv);
    std::vector<int> choices;
    tv->show([&](int c) { choices.push_back(c); });
    tap(centreOf(tv->getCsb(), "//btn_01"));
    EXPECT_EQ(choices, (std::vector<int>{1}));
    bool closed = false;
    tv->hide([&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(tv->getCsb()->isVisible());

    advance(0.6);
    engine::RefPtr<PopupReview> review(PopupReview::create());
    scene()->addChild(review.get());
    bool opened = false, hidden = false;
    review->setHideCB([&] { hidden = true; });
    review->show([&] { opened = true; });
    EXPECT_TRUE(opened);
    tap(centreOf(review->getCsb(), "//btn_1"));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(review->getParent(), nullptr);
    EXPECT_TRUE(logs().contains("no animation \"popup_in\""));
    engine::LayoutLoader::purgeCache();
}
