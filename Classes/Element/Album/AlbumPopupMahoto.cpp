/*
 * Presents the result of a story release on a card with its own entrance, exit and button
 * callbacks. It does not use initUI: init adopts the layout and finds the panel, and the buttons
 * are registered only when the entrance has ended. The exit is an animation of another layout, run
 * on this card's root. Presses go to the share and close callbacks and not to the base class's
 * button callback.
 */
#include "Element/Album/AlbumPopupMahoto.h"

#include "Data/GameData.h"
#include "Element/Common/CsbUtil.h"
#include "Utils/StringUtil.h"

#include <engine/LayoutLoader.h>
#include <engine/Timeline.h>

namespace {
// Marks the borrowed exit timeline among the root's actions, so that hide can find it again.
constexpr int kHideTimelineTag = 0x0D17;
}

AlbumPopupMahoto* AlbumPopupMahoto::create() {
    return engine::createAutoreleased<AlbumPopupMahoto>();
}

bool AlbumPopupMahoto::init() {
    if (!engine::Node::init())
        return false;
    adoptLayout(CsbUtil::load(kCsb), kCsb);
    if (!csb)
        return false;
    // The panel has another name in this layout; kept in popupBase, it still serves the base
    // class's setBalloonVisible.
    popupBase = csb->getChildByName("node_popup");
    if (engine::Timeline* t = CsbUtil::timeline(csb, csbFile))
        t->gotoFrameAndPause(0);
    return true;
}

void AlbumPopupMahoto::show() {
    if (!csb)
        return;
    // inAnimName is read here, so setInAnimName has to be called before show. The lambda runs at
    // the last frame, which keeps the buttons without handlers during the first entrance.
    CsbUtil::playThen(csb, csbFile, inAnimName, [this] {
        initBtn();
        // Key 0 is the share button here, key 1 the close button.
        registerEnded(0, csb, "//btn_00", [this] { pushShare(); });
        registerEnded(1, csb, "//btn_01", [this] { pushClose(); });
        if (showPopupCB)
            showPopupCB();
    });
    // Undoes the hiding done at the end of hide, so the card can be shown again.
    csb->setVisible(true);
}

void AlbumPopupMahoto::hide(std::function<void()> callback) {
    if (!csb)
        return;
    // Shared by the immediate and the animated exit. The caller's callback runs last, when the
    // card is already invisible and the button gate is reset; without a callback the gate is left
    // as it is.
    auto done = [this, callback] {
        csb->setVisible(false);
        if (callback) {
            initBtn();
            callback();
        }
    };
    // The stand-by's fade-out, played on this card.
    engine::Timeline* out = dynamic_cast<engine::Timeline*>(csb->getActionByTag(kHideTimelineTag));
    // Created on the first hide and attached to the root; a later hide reuses it as long as it is
    // still among the root's actions.
    if (!out) {
        out = engine::LayoutLoader::createTimeline(kHideCsb);
        if (out) {
            out->setTag(kHideTimelineTag);
            csb->runAction(out);
        }
    }
    // Without the file or the animation the card disappears at once, and the callback still runs,
    // so the caller is not left waiting.
    if (!out || !out->IsAnimationInfoExists("popup_out")) {
        done();
        return;
    }
    out->setLastFrameCallFunc([out, done] {
        out->clearLastFrameCallFunc();
        done();
    });
    out->play("popup_out", false);
}

void AlbumPopupMahoto::pushShare() {
    if (pressShareBtnCB)
        pressShareBtnCB();
}

void AlbumPopupMahoto::pushClose() {
    if (pressCloseBtnCB)
        pressCloseBtnCB();
}

void AlbumPopupMahoto::setNewState(bool isNew) {
    if (popupBase)
        if (engine::Node* title = popupBase->getChildByName("talk_new_title"))
            title->setVisible(isNew);
    setBalloonVisible(isNew);
}

// Shows one of the two frames and hides the other, whatever was visible before.
void AlbumPopupMahoto::setRareState(bool isRare) {
    engine::Node* thumb = popupBase ? popupBase->getChildByName("thumb") : nullptr;
    if (!thumb)
        return;
    if (engine::Node* normal = thumb->getChildByName("node_frame_nomal"))
        normal->setVisible(!isRare);
    if (engine::Node* rare = thumb->getChildByName("node_frame_rare"))
        rare->setVisible(isRare);
}

void AlbumPopupMahoto::setData(const StoryEntity& story, long elapsedSeconds, int64_t fanCount,
                               int64_t talkCount) {
    if (!popupBase)
        return;
    if (engine::Node* title = popupBase->getChildByName("title_bg")) {
        CsbUtil::setText(title->getChildByName("label_grade"), story.title);
        // The number is the player's current charaId, not a field of the story, so it depends on
        // when setData is called.
        CsbUtil::setText(title->getChildByName("label_lv"),
                         std::to_string(GameData::getInstance()->player.charaId));
    }
    auto text = [this](const char* name, const std::string& s) {
        CsbUtil::setText(popupBase->getChildByName(name), s);
    };
    text("description_01", BVUtils::StringUtil::commaFormat(fanCount));
    text("description_02", story.description);
    text("description_03", BVUtils::StringUtil::getFormatElapsedTime(elapsedSeconds));
    text("description_04", std::to_string(talkCount) + "回");
    // Shown for every story; a setNewState(false) after this call hides it again.
    setBalloonVisible(true);
}
