/*
 * Fills the room's status bar from the player data and moves its gauge. Init looks up the labels,
 * the bar and the button once, and the later methods skip those that were not found. The room
 * calls initView to set everything directly, then updateView as points are gained; the rank
 * arrives separately through updateRank. The tutorial flash is loaded when first shown and
 * afterwards only hidden and shown.
 */
#include "Element/Room/RoomBarHelp.h"

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Element/Common/CsbUtil.h"
#include "Utils/StringUtil.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/MoveTo.h>

#include <algorithm>
#include <cmath>

RoomBarHelp* RoomBarHelp::create() {
    return engine::createAutoreleased<RoomBarHelp>();
}

bool RoomBarHelp::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true;
    setContentSize(csb->getContentSize());
    addChild(csb);
    // Started first, so the layout's timeline is what its tag finds on the node.
    CsbUtil::timeline(csb, kCsb);
    if (engine::Node* panel = csb->findNode("//panel_bar"))
        setLoadingBar(panel->getChildByName("bar"));
    setFanCount(dynamic_cast<engine::Label*>(csb->findNode("//count")));
    setGradeName(dynamic_cast<engine::Label*>(csb->findNode("//label_grade")));
    setLevel(dynamic_cast<engine::Label*>(csb->findNode("//label_lv")));
    setRankBtn(dynamic_cast<engine::ui::Button*>(csb->findNode("//btn_ranking")));
    initBtn();
    addBtnDefaultInfo(kRanking, csb, "//btn_ranking");
    registerBtnFuncEnded(kRanking, [this](engine::Ref*, ButtonVane::TouchType) { pushRanking(); });
    return true;
}

float RoomBarHelp::barX(float percent) {
    // NaN has to be caught first, since clamp compares and would let it through to the bar's
    // position. A fill of 50 gives 50 * 644 / 100 + 27 = 349, and 150 is clamped to 100 and gives
    // 671.
    const float p = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
    return p * kBarSpan / 100 + kBarEmptyX;
}

void RoomBarHelp::setBarPercent(float percent, bool animated) {
    if (!loadingBar)
        return;
    const float target = barX(percent);
    // An earlier move is stopped before the distance is measured, so the new one starts from where
    // the bar stands and two moves do not pull at it together.
    loadingBar->stopActionByTag(kBarMoveTag);
    const float gained = (target - loadingBar->getPositionX()) * 100 / kBarSpan;
    // A gauge that falls (a new chara) or stays goes there at once.
    if (!animated || gained <= 0) {
        loadingBar->setPositionX(target);
        return;
    }
    // From an empty gauge at x 27 to 25 percent at x 188, the gain is 161 * 100 / 644 = 25 points,
    // which takes 0.5 seconds.
    engine::MoveTo* move = engine::MoveTo::create(gained * kSecondsPerPercent,
                                                  engine::Vec2(target, loadingBar->getPositionY()));
    move->setTag(kBarMoveTag);
    loadingBar->runAction(move);
}

void RoomBarHelp::showFanCount() {
    if (fanCount)
        fanCount->setString(
            BVUtils::StringUtil::commaFormat(GameData::getInstance()->player.totalCarePoint));
}

void RoomBarHelp::setRankText(const std::string& text) {
    if (!rankBtn)
        return;
    if (auto* label = dynamic_cast<engine::Label*>(rankBtn->getChildByName("text")))
        label->setString(text);
}

void RoomBarHelp::initView(float percent) {
    setBarPercent(percent, false);
    showFanCount();
    const PlayerEntity& player = GameData::getInstance()->player;
    // The chara's grade is the title of its story for the stage (empty when there is none).
    StoryEntity story;
    StoryData::getInstance()->getStoryData(player.charaId, player.stageId, story, false);
    if (gradeName)
        gradeName->setString(story.title);
    // The level shown is the chara's id itself.
    if (level)
        level->setString(std::to_string(player.charaId));
    setRankText("---位");
}

// Grade, level and rank text stay as they are here, so a change of chara or stage needs initView.
void RoomBarHelp::updateView(float percent) {
    setBarPercent(percent, true);
    showFanCount();
    if (csb)
        CsbUtil::play(csb, kCsb, "count_up", false);
}

void RoomBarHelp::updateRank(int rank) {
    setRankText(engine::stringFormat("%d位", rank));
}

void RoomBarHelp::showTutorialFlash() {
    if (!csb)
        return;
    if (!tutorialFlash) {
        engine::Node* flash = CsbUtil::load(kFlashCsb);
        if (!flash)
            return;
        flash->setAnchorPoint(engine::Vec2(0, 0));
        flash->setPosition(0, flash->getContentSize().height - 10);
        csb->addChild(flash);
        setTutorialFlash(flash);
    }
    // The flash node is kept between showings, so whatever still runs on it is stopped before the
    // loop starts again.
    tutorialFlash->stopAllActions();
    tutorialFlash->setVisible(true);
    CsbUtil::play(tutorialFlash, kFlashCsb, "flash_loop", true);
}

void RoomBarHelp::hideTutorialFlash() {
    if (!tutorialFlash)
        return;
    tutorialFlash->stopAllActions();
    tutorialFlash->setVisible(false);
}

void RoomBarHelp::pushRanking() {
    if (rankingCB)
        rankingCB();
}
