/*
 * Drives the card of a talk, in the album as well as during a talk. init wires close and share to
 * talkCallback, and initBtnInTalk gives the same two keys handlers that lead to the press
 * callbacks. Both setData overloads fill the same panel: the album one converts its record, calls
 * the other and then writes its own play count and honor over the result. The entrance may add a
 * delayed star burst, which runs on the card node and not on the layout.
 */
#include "Element/Album/AlbumPopupTalk.h"

#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"

#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/ParticleSystem.h>
#include <engine/Sequence.h>
#include <engine/Sprite.h>
#include <engine/Timeline.h>

namespace {
const char* const kThumbFolder = "csb/material/bg_talk_thumb/";
// Lets show find a burst that is still waiting and cancel it.
constexpr int kStarActionTag = 0x57A2;
} // namespace

AlbumPopupTalk* AlbumPopupTalk::create() {
    return engine::createAutoreleased<AlbumPopupTalk>();
}

bool AlbumPopupTalk::init() {
    if (!engine::Node::init())
        return false;
    adoptLayout(CsbUtil::load(kCsb), kCsb);
    if (!csb)
        return false;
    popupBase = csb->getChildByName("popup_base");
    // Searched through the whole layout, since it need not be a direct child. It may be null, and
    // it stays hidden until the burst in show.
    particleStar = dynamic_cast<engine::ParticleSystem*>(csb->findNode("//particle_star"));
    if (particleStar)
        particleStar->setVisible(false);
    if (popupBase) {
        iconScrollLeft = popupBase->getChildByName("icon_scroll_left");
        iconScrollRight = popupBase->getChildByName("icon_scroll_right");
    }
    if (engine::Timeline* t = CsbUtil::timeline(csb, csbFile))
        t->gotoFrameAndPause(0);
    // Has to come after popupBase is set, or neither button would be registered.
    initButtonEvent();
    setBtnCallback([this](kBtn btn) {
        if (talkCallback)
            talkCallback(this, btn);
    });
    return true;
}

// Call it after init: initButtonEvent has already tied both keys to their buttons, so only the
// handlers are given here.
void AlbumPopupTalk::initBtnInTalk() {
    registerBtnFuncEnded(kClose, [this](engine::Ref*, ButtonVane::TouchType) { pushClose(); });
    registerBtnFuncEnded(kShare, [this](engine::Ref*, ButtonVane::TouchType) { pushShare(); });
}

void AlbumPopupTalk::pushShare() {
    if (pressShareBtnCB)
        pressShareBtnCB();
}

void AlbumPopupTalk::pushClose() {
    // Taken out first: the callback may close the scene that holds the card.
    std::function<void()> close = std::move(pressCloseBtnCB);
    // A moved-from std::function has no specified content, so it is emptied explicitly. With share
    // cleared too, further presses do nothing until new callbacks are set.
    pressCloseBtnCB = nullptr;
    pressShareBtnCB = nullptr;
    if (close)
        close();
}

void AlbumPopupTalk::show() {
    if (!csb)
        return;
    CsbUtil::playThen(csb, csbFile, inAnimName, [this] {
        if (showPopupCB)
            showPopupCB();
    });
    // hide leaves the root invisible; without this a second show would play unseen.
    csb->setVisible(true);
    // The burst and its sound belong to the talk entrance alone; any other animation name ends
    // here.
    if (inAnimName != kTalkInAnim)
        return;
    // Two calls in quick succession then give one burst and one sound.
    stopActionByTag(kStarActionTag);
    auto* burst = engine::Sequence::create(
        {engine::DelayTime::create(kStarDelay), engine::CallFunc::create([this] {
             // Only the particles depend on the layout having them; the sound plays either way.
             if (particleStar) {
                 particleStar->setVisible(true);
                 // Restarts the emission, so that a repeated show gets a full burst again.
                 particleStar->resetSystem();
             }
             SoundManager::getInstance()->playSE("se_coin_get.mp3");
         })});
    burst->setTag(kStarActionTag);
    runAction(burst);
}

void AlbumPopupTalk::hide(std::function<void()> callback) {
    if (!csb)
        return;
    // The title goes before the exit starts, not with the card at its end; setNewState(true)
    // brings it back.
    if (popupBase)
        if (engine::Node* title = popupBase->getChildByName("talk_new_title"))
            title->setVisible(false);
    // The root is hidden first, then the button gate is reset and the callback runs. With an empty
    // callback only the hiding takes place.
    CsbUtil::playThen(csb, csbFile, "popup_out", [this, callback] {
        csb->setVisible(false);
        if (callback) {
            initBtn();
            callback();
        }
    });
}

void AlbumPopupTalk::setNewState(bool isNew) {
    if (popupBase)
        if (engine::Node* title = popupBase->getChildByName("talk_new_title"))
            title->setVisible(isNew);
    // The title depends on isNew alone, but the balloon also waits for the end of the tutorial: a
    // new talk during the tutorial shows the title without the balloon.
    setBalloonVisible(isNew && GameData::getInstance()->isTutorialFinish());
}

void AlbumPopupTalk::setRareState(bool isRare) {
    engine::Node* thumb = popupBase ? popupBase->getChildByName("thumb") : nullptr;
    if (!thumb)
        return;
    if (engine::Node* normal = thumb->getChildByName("node_frame_nomal"))
        normal->setVisible(!isRare);
    if (engine::Node* rare = thumb->getChildByName("node_frame_rare"))
        rare->setVisible(isRare);
}

// Everything is written under the panel except "Pt", which is searched from the root. The root
// exists whenever init found a panel, so the check of popupBase covers both.
void AlbumPopupTalk::setData(const TalkEntity& talk) {
    if (!popupBase)
        return;
    auto text = [this](const char* name, const std::string& s) {
        CsbUtil::setText(popupBase->getChildByName(name), s);
    };
    text("description_01", talk.title);
    if (auto* thumb = dynamic_cast<engine::Sprite*>(popupBase->getChildByName("thumb")))
        thumb->setTexture(kThumbFolder + talk.thumbnail);
    // An event talk ("E" in its type) pays a percentage of the fans.
    const std::string points = AlbumPopupItem::carePointText(talk.type, talk.earnedCount);
    text("description_02", points);
    // The same text as in the panel: 1500 points of an event talk read "+1,500%" in both places.
    CsbUtil::setText(csb->findNode("//Pt"), points);
    // The card is shown before this play is counted.
    const int count = GameData::getInstance()->getPlayerTalkCount(talk.talkId) + 1;
    // With 4 plays recorded the card shows 5, and the honor below is the one for 5 plays.
    text("description_03", std::to_string(count));
    text("description_05", TalkData::getInstance()->getHonor(count, GameData::kHonorTalk));
    text("description_04", talk.description);
}

void AlbumPopupTalk::setData(const AlbumTalkDTO& dto) {
    // Carries the six fields the other overload reads. If that one starts to read another field,
    // it must be copied here as well, or it keeps its default.
    TalkEntity talk;
    talk.talkId = dto.talkId;
    talk.title = dto.title;
    talk.description = dto.description;
    talk.thumbnail = dto.thumbnail;
    talk.earnedCount = dto.earnedCount;
    talk.type = dto.type;
    // Must run before the two writes below: with 4 plays recorded it puts 5 in "description_03",
    // which is then replaced by 4.
    setData(talk);
    if (!popupBase)
        return;
    // In the album every play is counted already.
    CsbUtil::setText(popupBase->getChildByName("description_03"),
                     std::to_string(GameData::getInstance()->getPlayerTalkCount(dto.talkId)));
    // The honor is the one stored in the record and replaces the one looked up for the count plus
    // one.
    CsbUtil::setText(popupBase->getChildByName("description_05"), dto.honor);
}
