/*
 * Fills a chara's page from its record and fades the figure's picture in step with the page. init
 * loads the icon sheet, the layout and the buttons; setDto then puts a figure in the place of the
 * layout's placeholder, with its picture hidden; show and hide fade that picture while the base
 * class plays the page's timeline. Close and share travel through the base callback to
 * charaCallback, whereas the action button goes straight to the figure.
 */
#include "Element/Album/AlbumPopupChara.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/RoomDustBox.h"
#include "Utils/StringUtil.h"

#include <engine/DelayTime.h>
#include <engine/FadeIn.h>
#include <engine/FadeOut.h>
#include <engine/Hide.h>
#include <engine/Log.h>
#include <engine/Sequence.h>
#include <engine/Show.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>

namespace {
// The first chara is met at the start: it has no release record to show.
constexpr int kFirstCharaId = 1;
} // namespace

AlbumPopupChara* AlbumPopupChara::create() {
    return engine::createAutoreleased<AlbumPopupChara>();
}

bool AlbumPopupChara::init() {
    if (!engine::Node::init())
        return false;
    // The layout's icons are frames of this sheet: it is there before the layout loads.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kIconSheet);
    if (!initUI(kCsb)) // the mask takes no touches, the close button does not swallow
        return false;
    // charaCallback is read at the press, so setCallback may be called at any time after create.
    setBtnCallback([this](kBtn btn) {
        if (charaCallback)
            charaCallback(this, btn);
    });
    if (popupBase)
        registerEnded(kAction, popupBase, "//btn_action", [this] { pushAction(); });
    return true;
}

AlbumPopupChara::~AlbumPopupChara() {
    if (chara)
        chara->release();
}

// Retains before it releases: for a figure already held with one reference the count goes 1, 2, 1,
// where the other order would destroy it. Null just drops the held figure. Only the reference
// changes here; adding the figure to the panel is up to the caller.
void AlbumPopupChara::setChara(RoomDustBox* figure) {
    if (figure)
        figure->retain();
    if (chara)
        chara->release();
    chara = figure;
}

void AlbumPopupChara::setDto(const AlbumCharaDTO& value) {
    AlbumElementData::setDto(value);
    if (!popupBase)
        return;
    engine::Node* titleBg = popupBase->getChildByName("title_bg");
    engine::Node* placeholder = popupBase->getChildByName("mahoto");
    RoomDustBox* figure = RoomDustBox::create("chara/" + value.image_sd);
    // The placeholder is removed at the end of this block, so a later call finds none and
    // refreshes the texts only.
    if (figure && placeholder) {
        setChara(figure);
        // The layout decides where the figure stands and how large it is, so both are read before
        // the placeholder goes.
        figure->setPosition(placeholder->getPosition());
        figure->setScale(placeholder->getScaleX(), placeholder->getScaleY());
        // Draws the figure behind the panel's parts that have order 0 or higher.
        figure->setLocalZOrder(-1);
        // Only the picture is hidden, not the figure node; charaShow makes it visible again.
        if (engine::Sprite* sprite = figure->getImage())
            sprite->setVisible(false);
        figure->setTouchEnabled(false);
        popupBase->addChild(figure, -1);
        placeholder->removeFromParent();
    }

    if (titleBg) {
        CsbUtil::setText(titleBg->getChildByName("label_lv"), std::to_string(value.charaId));
        CsbUtil::setText(titleBg->getChildByName("label_grade"), value.title);
    }
    auto text = [this](const char* name, const std::string& s) {
        CsbUtil::setText(popupBase->getChildByName(name), s);
    };
    text("description_01", BVUtils::StringUtil::commaFormat(value.fanCount));
    text("description_02", value.description);
    if (value.charaId == kFirstCharaId) {
        for (const char* name : {"lvup_popup_info", "description_03", "description_04"})
            if (engine::Node* n = popupBase->getChildByName(name))
                n->setVisible(false);
    } else {
        text("description_03", BVUtils::StringUtil::getFormatElapsedTime(value.elapsedTime));
        // The cast gives %lld the type it expects; 12 talks read "12回".
        text("description_04",
             engine::stringFormat("%lld回", static_cast<long long>(value.talkCount)));
    }
}

// The callback follows the page's timeline alone; the figure's fade runs separately on its sprite
// and is not waited for.
void AlbumPopupChara::show(std::function<void()> callback) {
    AlbumPopupBase::show(std::move(callback));
    charaShow();
}

void AlbumPopupChara::hide(std::function<void()> callback) {
    AlbumPopupBase::hide(std::move(callback));
    charaHide();
}

void AlbumPopupChara::charaShow() {
    engine::Sprite* sprite = chara ? chara->getImage() : nullptr;
    if (!sprite)
        return;
    // The picture is fully in about 0.4 s after the call: 0.167 s of delay and 0.233 s of fade.
    sprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(kShowDelay), engine::Show::create(),
                                  engine::FadeIn::create(kFadeTime)}));
}

void AlbumPopupChara::charaHide() {
    engine::Sprite* sprite = chara ? chara->getImage() : nullptr;
    if (!sprite)
        return;
    // Hide comes last, so the fade is seen. It ends about 0.33 s after the call and leaves the
    // picture invisible, which is why charaShow needs its Show step.
    sprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(kHideDelay),
                                  engine::FadeOut::create(kFadeTime), engine::Hide::create()}));
}

// There is no figure until setDto has built one; the press then does nothing.
void AlbumPopupChara::pushAction() {
    if (chara)
        chara->playAnimation(RoomDustBox::kAction, false);
}
