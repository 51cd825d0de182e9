#include "Element/Talk/PopupResult.h"

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Data/TalkData.h"
#include "Element/Album/AlbumPopupMahoto.h"
#include "Element/Album/AlbumPopupTalk.h"

#include <engine/Log.h>
#include <engine/ParticleSystem.h>

PopupResult* PopupResult::create(bool isTalk) {
    return engine::createAutoreleased<PopupResult>(isTalk);
}

PopupResult::~PopupResult() = default;

bool PopupResult::init(bool talk) {
    if (!engine::Node::init())
        return false;
    isTalk = talk;
    // The inner popup loads and wires its layout as it is made.
    engine::Node* inner = nullptr;
    if (isTalk) {
        popupTalk = AlbumPopupTalk::create();
        inner = popupTalk;
        if (popupTalk)
            particleStar = popupTalk->getParticleStar();
    } else {
        popupMahoto = AlbumPopupMahoto::create();
        inner = popupMahoto;
    }
    if (!inner) {
        engine::logError("PopupResult: the %s card could not be made", isTalk ? "talk" : "story");
        return true; // an empty card: show does nothing
    }
    setContentSize(inner->getContentSize());
    addChild(inner);
    // The cards are the album's pages, which scroll to their neighbours; a result card
    // stands alone.
    for (const char* icon : {"//icon_scroll_left", "//icon_scroll_right"})
        if (engine::Node* n = inner->findNode(icon))
            n->setVisible(false);
    return true;
}

void PopupResult::setData() {
    if (!popupTalk)
        return;
    TalkEntity talk;
    TalkData::getInstance()->getTalkInfo(routeId, talk);
    if (talk.talkId < 0) {
        engine::log("結果カード: ルート%sのトークがありません", routeId.c_str());
        return;
    }
    popupTalk->setData(talk);
}

void PopupResult::setData(long elapsedSeconds, int64_t carePoint, int64_t talkCount) {
    if (!popupMahoto)
        return;
    const PlayerEntity& player = GameData::getInstance()->getPlayerInfo();
    StoryEntity story;
    StoryData::getInstance()->getStoryData(player.charaId, player.stageId, story, false);
    if (story.storyId < 0)
        engine::log("結果カード: キャラ%dステージ%dのストーリーがありません", player.charaId,
                    player.stageId);
    // Without a story the card still shows the numbers of the stage.
    popupMahoto->setData(story, elapsedSeconds, carePoint, talkCount);
}

void PopupResult::setNewState(bool isNew) {
    if (popupTalk)
        popupTalk->setNewState(isNew);
    else if (popupMahoto)
        popupMahoto->setNewState(isNew);
}

void PopupResult::setRareState(bool isRare) {
    if (popupTalk)
        popupTalk->setRareState(isRare);
    else if (popupMahoto)
        popupMahoto->setRareState(isRare);
}

void PopupResult::setShowPopupCB(Callback callback) {
    if (popupTalk)
        popupTalk->setShowPopupCB(std::move(callback));
    else if (popupMahoto)
        popupMahoto->setShowPopupCB(std::move(callback));
}

void PopupResult::setPressShareBtnCB(Callback callback) {
    if (popupTalk)
        popupTalk->setPressShareBtnCB(std::move(callback));
    else if (popupMahoto)
        popupMahoto->setPressShareBtnCB(std::move(callback));
}

void PopupResult::setPressCloseBtnCB(Callback callback) {
    // Closing leaves the scene or starts the next talk: a second press before the next
    // show must not do it again.
    Callback once = nullptr;
    if (callback)
        once = [this, callback] {
            if (pressed)
                return;
            pressed = true;
            // The callback may remove the card; the button that called it still finishes
            // its press on the card's layout, so the card lives to the end of the frame.
            retain();
            autorelease();
            Callback run = callback; // the callback may set a new one
            run();
        };
    if (popupTalk)
        popupTalk->setPressCloseBtnCB(std::move(once));
    else if (popupMahoto)
        popupMahoto->setPressCloseBtnCB(std::move(once));
}

void PopupResult::show() {
    pressed = false;
    if (popupTalk)
        popupTalk->show();
    else if (popupMahoto)
        popupMahoto->show();
}
