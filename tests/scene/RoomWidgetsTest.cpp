// The room's widgets: the status bar's gauge, counts and tutorial flash; the chara in
// the dust box with its tap words and landings; the speech balloon; the footer's talk
// button and countdown; the fever effect.
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Room/RoomFever.h"
#include "Element/Room/RoomFooter.h"
#include "Element/Room/RoomSpeech.h"

#include "RoomFixture.h"
#include "TalkFixture.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/ParticleSystem.h>
#include <engine/Sprite.h>

#include <cstdlib>

namespace {

using room_fixture::RoomFixture;

// The centre of a named node of a layout, in design points.
engine::Vec2 centreOf(engine::Node* root, const std::string& path) {
    engine::Node* n = root->findNode(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n)
        return {};
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

class RoomWidgetsTest : public RoomFixture {
protected:
    /// The dust box and the balloon as the room sets them up.
    void buildDustBox() {
        dust = RoomDustBox::create("csb/zuno_UI/res/chara/" + game->chara.image_sd);
        ASSERT_NE(dust, nullptr);
        dust->setAnchorPoint(engine::Vec2(0, 1));
        dust->setPosition(dustBoxPosition());
        base->addChild(dust, 2);
        speech = RoomSpeech::create();
        speech->setPosition(dust->getPositionX(),
                            dust->getPositionY() - dust->getContentSize().height);
        base->addChild(speech, 4);
        dust->setSpeechNode(speech->getCsb());
        dust->setSpeechTextNode(speech->getSpeechTextNode());
    }
    std::string balloonText() const { return speech->getSpeechTextNode()->getString(); }
    void tapChara() { tap(centreOf(dust->getCsb(), "//collision"), 2); }

    RoomDustBox* dust = nullptr;
    RoomSpeech* speech = nullptr;
};

/// A game whose chara has no lines at all.
class RoomWidgetsWithoutLinesTest : public RoomWidgetsTest {
protected:
    RoomWidgetsWithoutLinesTest() { lines = room_fixture::Lines{{}, {}}; }
};

// --- status bar ------------------------------------------------------------------------

TEST_F(RoomWidgetsTest, TheGaugeBarRunsFrom27EmptyTo671Full) {
    RoomBarHelp* bar = RoomBarHelp::create();
    base->addChild(bar);
    ASSERT_NE(bar->getLoadingBar(), nullptr);
    struct Case {
        float percent, x;
    } cases[] = {{0, 27}, {100, 671}, {50, 349}, {25, 188}, {130, 671}, {-4, 27}};
    for (const auto& c : cases) {
        bar->initView(c.percent);
        EXPECT_FLOAT_EQ(bar->getLoadingBar()->getPositionX(), c.x) << c.percent;
    }
}

TEST_F(RoomWidgetsTest, TheGaugeTravels2HundredthsOfASecondPerPointGained) {
    RoomBarHelp* bar = RoomBarHelp::create();
    base->addChild(bar);
    bar->initView(40);
    bar->updateView(50); // 0.2 s: six frames
    step(3);
    EXPECT_NEAR(bar->getLoadingBar()->getPositionX(), RoomBarHelp::barX(45), 0.5);
    step(2);
    EXPECT_LT(bar->getLoadingBar()->getPositionX(), RoomBarHelp::barX(50));
    step(1);
    EXPECT_FLOAT_EQ(bar->getLoadingBar()->getPositionX(), RoomBarHelp::barX(50));
    // A gauge that falls goes there at once, and a new move replaces one under way.
    bar->updateView(90);
    step(2);
    bar->updateView(20);
    EXPECT_FLOAT_EQ(bar->getLoadingBar()->getPositionX(), RoomBarHelp::barX(20));
    step(30);
    EXPECT_FLOAT_EQ(bar->getLoadingBar()->getPositionX(), RoomBarHelp::barX(20));
}

TEST_F(RoomWidgetsTest, TheBarShowsFansLevelAndPlace) {
    PlayerEntity player = game->player;
    player.totalCarePoint = 1234567;
    player.charaId = 3;
    game->setPlayerInfo(player);
    RoomBarHelp* bar = RoomBarHelp::create();
    base->addChild(bar);
    int rankings = 0;
    bar->setRankingCallback([&] { ++rankings; });
    bar->initView(10);
    EXPECT_EQ(bar->getFanCount()->getString(), "1,234,567");
    EXPECT_EQ(bar->getLevel()->getString(), "3");
    auto* rankText = dynamic_cast<engine::Label*>(bar->getRankBtn()->getChildByName("text"));
    ASSERT_NE(rankText, nullptr);
    EXPECT_EQ(rankText->getString(), "---位");
    bar->updateRank(12);
    EXPECT_EQ(rankText->getString(), "12位");

    player.totalCarePoint = 1234570;
    game->setPlayerInfo(player);
    bar->updateView(11);
    EXPECT_EQ(bar->getFanCount()->getString(), "1,234,570");
    EXPECT_EQ(playing(bar->getCsb()), "count_up");

    tap(centreOf(bar->getCsb(), "//btn_ranking"));
    EXPECT_EQ(rankings, 1);
}

TEST_F(RoomWidgetsTest, TheGradeIsTheTitleOfTheCharasStoryForTheStage) {
    using talk_fixture::story;
    using talk_fixture::text;
    master_fixture::importDocument(kMasterType::story,
                                   master_fixture::document({master_fixture::table(
                                       "story", talk_fixture::storyColumns(),
                                       {story(1, "N", 1, 1, {{"title", text("はじまり")}}),
                                        story(3, "N", 1, 3, {{"title", text("ゴロ寝のハル")}}),
                                        story(4, "N", 2, 3, {{"title", text("弾き語りのハル")}}),
                                        story(9, "N", 2, 3, {{"title", text("もうひとつ")}})})}),
                                   PlayerDAO::getInstance()->getDBPath());
    struct Case {
        int chara, stage;
        const char* grade;
    } cases[] = {{1, 3, "ゴロ寝のハル"}, {2, 3, "弾き語りのハル"}, {1, 1, "はじまり"}, {3, 3, ""}};
    for (const auto& c : cases) {
        PlayerEntity player = game->player;
        player.charaId = c.chara;
        player.stageId = c.stage;
        game->setPlayerInfo(player);
        RoomBarHelp* bar = RoomBarHelp::create();
        base->addChild(bar);
        bar->initView(0);
        EXPECT_EQ(bar->getGradeName()->getString(), c.grade) << c.chara << " " << c.stage;
        EXPECT_EQ(bar->getLevel()->getString(), std::to_string(c.chara));
    }
}

TEST_F(RoomWidgetsTest, TheTutorialFlashComesBackAfterBeingHidden) {
    RoomBarHelp* bar = RoomBarHelp::create();
    base->addChild(bar);
    bar->showTutorialFlash();
    engine::Node* flash = bar->getTutorialFlash();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getParent(), bar->getCsb());
    EXPECT_FLOAT_EQ(flash->getPositionY(), flash->getContentSize().height - 10);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(playing(flash), "flash_loop");
    bar->hideTutorialFlash();
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(flash->getNumberOfRunningActions(), 0u);
    bar->showTutorialFlash();
    EXPECT_EQ(bar->getTutorialFlash(), flash) << "loaded once";
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(playing(flash), "flash_loop");
}

// --- dust box --------------------------------------------------------------------------

TEST_F(RoomWidgetsTest, TheDustBoxTakesTheCharasSizeAndIdles) {
    buildDustBox();
    EXPECT_EQ(dust->getContentSize(), engine::Size(400, 520));
    EXPECT_EQ(dust->getCsb()->getContentSize(), engine::Size(400, 520));
    EXPECT_NE(dust->getImage(), nullptr);
    EXPECT_EQ(playing(dust->getCsb()), "chara_wait");
    ASSERT_NE(timelineOf(dust->getCsb()), nullptr);
    EXPECT_TRUE(timelineOf(dust->getCsb())->isLooping());
    EXPECT_EQ(RoomDustBox::create("csb/zuno_UI/res/chara/no_such.csb"), nullptr);
}

TEST_F(RoomWidgetsTest, ATapWordShowsOnceUntilTheBalloonHasGone) {
    buildDustBox();
    audio->clear();
    tapChara();
    EXPECT_EQ(effects(), std::vector<std::string>{"se_tap.mp3"});
    EXPECT_EQ(playing(dust->getCsb()), "chara_tap");
    step();
    EXPECT_EQ(balloonText(), "おはよう");
    EXPECT_TRUE(speech->getCsb()->isVisible());
    EXPECT_EQ(playing(speech->getCsb()), "baloonin");
    EXPECT_FALSE(dust->canSpeak());

    // A second tap while the word is up plays the tap but says nothing new.
    speech->getSpeechTextNode()->setString("(mark)");
    advance(1.0);
    tapChara();
    step();
    EXPECT_EQ(balloonText(), "(mark)");
    EXPECT_EQ(playing(dust->getCsb()), "chara_tap");

    // Two seconds after the first tap the balloon goes out, and the chara may speak again.
    advance(0.9);
    EXPECT_EQ(playing(speech->getCsb()), "baloonout");
    EXPECT_TRUE(dust->canSpeak());
    advance(1.0);
    EXPECT_EQ(playing(dust->getCsb()), "chara_wait") << "the one-shots go back to idling";
    tapChara();
    step();
    EXPECT_EQ(balloonText(), "おはよう");
}

TEST_F(RoomWidgetsTest, WithoutTouchesTheCharaIgnoresTaps) {
    buildDustBox();
    const engine::Vec2 at = centreOf(dust->getCsb(), "//collision");
    dust->setTouchEnabled(false);
    tap(at, 2);
    step();
    EXPECT_EQ(playing(dust->getCsb()), "chara_wait");
    EXPECT_TRUE(dust->canSpeak());
    dust->setTouchEnabled(true);
    tap(at, 2);
    EXPECT_EQ(playing(dust->getCsb()), "chara_tap");
}

TEST_F(RoomWidgetsTest, ALandingMirrorsTheCharaTowardsItsSideAndPopsThePoints) {
    buildDustBox();
    struct Case {
        bool left;
        int64_t points;
        const char* text;
    } cases[] = {{true, 15, "+15"}, {false, 123456789012LL, "+123456789012"}};
    for (const auto& c : cases) {
        audio->clear();
        dust->playDustInAnimation(c.left, c.points);
        EXPECT_EQ(effects(), std::vector<std::string>{"se_item_b.mp3"});
        EXPECT_FLOAT_EQ(dust->getCsb()->getScaleX(), c.left ? -1 : 1);
        EXPECT_EQ(playing(dust->getCsb()), "chara_action");
        engine::Node* pt = nullptr;
        for (engine::Node* child : dust->getChildren())
            if (child != dust->getCsb())
                pt = child;
        ASSERT_NE(pt, nullptr);
        engine::RefPtr<engine::Node> keep(pt); // looked at after the dust box lets it go
        auto* label = dynamic_cast<engine::Label*>(pt->findNode("//Pt"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        const float x = pt->getPositionX();
        EXPECT_TRUE(c.left ? (x >= -100 && x <= -61) : (x >= 60 && x <= 99)) << x;
        const float y = pt->getPositionY() - 520 * 0.75f;
        EXPECT_TRUE(y >= -20 && y <= 19) << y;
        advance(1.0);
        EXPECT_EQ(pt->getParent(), nullptr) << "gone when its animation has ended";
        EXPECT_FLOAT_EQ(dust->getCsb()->getScaleX(), 1);
        EXPECT_EQ(playing(dust->getCsb()), "chara_wait");
    }
}

TEST_F(RoomWidgetsWithoutLinesTest, WithoutLinesTheBalloonKeepsItsText) {
    buildDustBox();
    speech->getSpeechTextNode()->setString("(before)");
    tapChara();
    step();
    EXPECT_TRUE(logs().contains("!!!!!キャラクタータップ時の台詞データがありません"));
    EXPECT_EQ(balloonText(), "(before)");
    speech->showCareWord();
    EXPECT_TRUE(logs().contains("!!!!アイテム一定回収の台詞データがありません"));
    EXPECT_EQ(balloonText(), "(before)");
}

// --- speech balloon --------------------------------------------------------------------

TEST_F(RoomWidgetsTest, ANewWordReplacesTheOneUpAndRestartsItsTwoSeconds) {
    buildDustBox();
    EXPECT_FALSE(speech->getCsb()->isVisible());
    speech->showWord("ひとつめ");
    step();
    EXPECT_TRUE(speech->getCsb()->isVisible());
    EXPECT_EQ(balloonText(), "ひとつめ");
    advance(1.5);
    speech->showWord("ふたつめ");
    step();
    EXPECT_EQ(balloonText(), "ふたつめ");
    advance(1.0); // 2.5 s after the first word: the second is still up
    EXPECT_NE(playing(speech->getCsb()), "baloonout");
    advance(1.0);
    EXPECT_EQ(playing(speech->getCsb()), "baloonout");
}

TEST_F(RoomWidgetsTest, ACareWordIsOneOfTheCharasCareLines) {
    buildDustBox();
    speech->showCareWord();
    EXPECT_EQ(balloonText(), "ありがとう");
}

// --- footer ----------------------------------------------------------------------------

TEST_F(RoomWidgetsTest, TheTalkButtonFollowsTheTalksLeft) {
    struct Case {
        int count;
        int tutorial; // -1 none, else the enabled flag given to setTutorialMode
        bool enabled;
        uint8_t opacity;
        bool pressable;
    } cases[] = {
        {3, -1, true, 255, true},    {1, -1, true, 255, true}, {0, -1, false, 127, false},
        {-2, -1, false, 127, false}, {0, 1, true, 127, true},  {5, 0, false, 255, false},
    };
    for (const auto& c : cases) {
        RoomFooter* footer = RoomFooter::create();
        base->addChild(footer);
        std::vector<RoomFooter::kBtnTag> pressed;
        footer->setButtonCallback([&](RoomFooter::kBtnTag b) { pressed.push_back(b); });
        if (c.tutorial >= 0)
            footer->setTutorialMode(c.tutorial == 1);
        footer->setTalkCount(c.count);
        EXPECT_EQ(footer->getButtonTalk()->isEnabled(), c.enabled) << c.count;
        EXPECT_EQ(footer->getButtonTalk()->getOpacity(), c.opacity) << c.count;
        EXPECT_EQ(footer->getTextTalkCount()->getString(), std::to_string(c.count));
        step();
        tap(centreOf(footer->getCsb(), "//btn_talk"));
        advance(0.6);
        tap(centreOf(footer->getCsb(), "//btn_album"));
        advance(0.6);
        std::vector<RoomFooter::kBtnTag> expected;
        if (c.pressable)
            expected.push_back(RoomFooter::kTalk);
        if (c.tutorial < 0)
            expected.push_back(RoomFooter::kAlbum);
        EXPECT_EQ(pressed, expected) << c.count << " tutorial " << c.tutorial;
        footer->removeFromParent();
    }
}

TEST_F(RoomWidgetsTest, TheCountdownReadsHoursMinutesSeconds) {
    RoomFooter* footer = RoomFooter::create();
    base->addChild(footer);
    struct Case {
        long seconds;
        const char* text;
    } cases[] = {
        {3725, "1:02:05"}, {0, "0:00:00"}, {59, "0:00:59"}, {600, "0:10:00"}, {36000, "10:00:00"}};
    for (const auto& c : cases) {
        footer->setCountDown(c.seconds);
        EXPECT_EQ(footer->getTextTalkRemain()->getString(), c.text);
    }
}

TEST_F(RoomWidgetsTest, AFeverHidesTheFootersButtons) {
    RoomFooter* footer = RoomFooter::create();
    base->addChild(footer);
    EXPECT_EQ(playing(footer->getCsb()), "baloon_loop");
    footer->setFeverMode(true);
    EXPECT_FALSE(footer->getButtonTalk()->isVisible());
    EXPECT_FALSE(footer->getButtonAlbum()->isVisible());
    footer->setFeverMode(false);
    EXPECT_TRUE(footer->getButtonTalk()->isVisible());
    EXPECT_TRUE(footer->getButtonAlbum()->isVisible());
}

// --- fever -----------------------------------------------------------------------------

TEST_F(RoomWidgetsTest, TheFeverCutsInWithTheCharaThenLoops) {
    RoomFever* fever = RoomFever::create();
    base->addChild(fever);
    ASSERT_NE(fever->getParticle(), nullptr);
    EXPECT_FALSE(fever->getCsb()->isVisible());
    int ended = 0;
    fever->playAnimation([&] { ++ended; });
    EXPECT_TRUE(fever->getCsb()->isVisible());
    EXPECT_EQ(playing(fever->getCsb()), "fever_cutin");
    for (int i : {0, 1}) {
        auto* sample = dynamic_cast<engine::Sprite*>(
            fever->getCsb()->findNode(engine::stringFormat("//chara_sample_%d", i)));
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->getImageName(), "chara/chara01/chara_0.png");
        EXPECT_NE(sample->getSpriteFrame(), nullptr) << "from the chara's sheet";
    }
    advance(0.5);
    EXPECT_FALSE(fever->getParticle()->isActive());
    advance(0.1);
    EXPECT_TRUE(fever->getParticle()->isActive()) << "the stars burst at 0.57 s";
    advance(0.5);
    EXPECT_EQ(ended, 1);
    advance(0.3);
    EXPECT_FALSE(fever->getParticle()->isActive()) << "for a moment only";
    EXPECT_EQ(playing(fever->getCsb()), "fever_loop");
    advance(3.0);
    EXPECT_EQ(ended, 1) << "called once, not at every turn of the loop";
    fever->stopAnimation();
    EXPECT_FALSE(fever->getCsb()->isVisible());
    EXPECT_EQ(fever->getCsb()->getNumberOfRunningActions(), 0u);
}

} // namespace
