/*
 * Fills an album cell from an AlbumTalkDTO: init loads the layout, then setDto writes the title
 * and thumbnail and plays the lock state.
 */
#include "Element/Album/AlbumBtnItem.h"

#include "Element/Album/AlbumCell.h"
#include "Element/Common/CsbUtil.h"

#include <engine/Sprite.h>

namespace {
const char* const kThumbFolder = "csb/material/bg_talk_thumb/";
}

AlbumBtnItem* AlbumBtnItem::create() {
    return engine::createAutoreleased<AlbumBtnItem>();
}

bool AlbumBtnItem::init() {
    if (!engine::Node::init())
        return false;
    csb = AlbumCell::loadLayout(this, kCsb);
    return true;
}

void AlbumBtnItem::setDto(const AlbumTalkDTO& value) {
    AlbumElementData::setDto(value);
    // init succeeds even when the layout is null, so this check is needed before the parts are
    // looked up.
    if (!csb)
        return;
    CsbUtil::setText(AlbumCell::part(csb, "name"), value.title);
    engine::Node* panel = AlbumCell::part(csb, "Panel");
    // The thumbnail is set whether or not the entry is opened; isOpened only selects the state
    // played below.
    if (auto* sample =
            dynamic_cast<engine::Sprite*>(panel ? panel->getChildByName("item_sample") : nullptr))
        sample->setTexture(kThumbFolder + value.thumbnail);
    setLockState(value.isOpened);
}

void AlbumBtnItem::setLockState(bool unlocked) {
    AlbumCell::playLockState(csb, kCsb, unlocked);
}
