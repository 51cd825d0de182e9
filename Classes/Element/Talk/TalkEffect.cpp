/*
 * Loads a title card from a layout, fills in its text and marks, and plays it in together with a
 * delayed jingle. The owner sets the title and states first and then calls playAnimation. When the
 * layout is absent the setters do nothing and the callback runs at once.
 */
#include "Element/Talk/TalkEffect.h"

#include "Data/GameData.h"
#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"

#include <engine/Label.h>

TalkEffect* TalkEffect::create() {
    return engine::createAutoreleased<TalkEffect>();
}

bool TalkEffect::init() {
    if (!engine::Node::init())
        return false;
    gameData = GameData::getInstance();
    soundManager = SoundManager::getInstance();
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true;
    if (engine::Node* bg = csb->getChildByName("panel_bg"))
        setContentSize(bg->getContentSize());
    csb->setVisible(false);
    addChild(csb);
    frameDisplay = csb->findNode("node_frame/panel_frame_display");
    return true;
}

void TalkEffect::playAnimation(Callback callback) {
    // Scheduled before the layout check, so the jingle is due even when there is no card to show.
    scheduleOnce([this](float) { playJingle(); }, kJingleDelay, kScheduleJingle);
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    csb->setVisible(true);
    CsbUtil::replay(csb, kCsb, "effect_in", false, [this, callback] {
        // Holds the card while the callback runs, since the callback may remove it.
        engine::RefPtr<TalkEffect> self(this);
        if (callback)
            callback();
    });
}

void TalkEffect::playJingle() {
    // The stored setting is only read, so a second jingle sets the same half again and not a
    // quarter. With bgm off the volume is left alone.
    if (gameData && soundManager && gameData->getPlayerSettingInfo().bgm)
        soundManager->setBackgroundMusicVolume(gameData->setting.volume_bgm / 2);
    if (soundManager)
        soundManager->playSE(kJingle);
}

void TalkEffect::setTitle(const std::string& title) {
    if (!frameDisplay)
        return;
    if (auto* text = dynamic_cast<engine::Label*>(frameDisplay->getChildByName("title")))
        text->setString(title);
}

void TalkEffect::setNewState(bool isNew) {
    if (!csb)
        return;
    if (engine::Node* mark = csb->findNode("node_frame/new_text"))
        mark->setVisible(isNew);
}

void TalkEffect::setRareState(bool isRare) {
    if (!frameDisplay)
        return;
    if (engine::Node* rare = frameDisplay->getChildByName("panel_rare"))
        rare->setVisible(isRare);
}
