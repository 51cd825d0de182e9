#include "Element/Album/AlbumBtnStory.h"

#include "Element/Album/AlbumCell.h"
#include "Element/Common/CsbUtil.h"

#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>

AlbumBtnStory* AlbumBtnStory::create() {
    return engine::createAutoreleased<AlbumBtnStory>();
}

bool AlbumBtnStory::init() {
    if (!engine::ui::Layout::init())
        return false;
    setTouchEnabled(true);
    csb = AlbumCell::loadLayout(this, kCsb);
    return true;
}

void AlbumBtnStory::setDto(const AlbumItemDTO& value) {
    AlbumElementData::setDto(value);
    if (!csb)
        return;
    CsbUtil::setText(AlbumCell::part(csb, "name"), value.name);
    // Every listener's texture has the layout of the people sheet: the sheet is taken
    // again with this item's texture (its thumbnail, as the room's items use it).
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile(kPeopleSheet);
    if (!frames->addSpriteFramesWithFile(kPeopleSheet, kListenerFolder + value.thumbnail))
        engine::logError("AlbumBtnStory: item %d: no texture %s%s", value.itemId, kListenerFolder,
                         value.thumbnail.c_str());
    if (auto* people = dynamic_cast<engine::Sprite*>(AlbumCell::part(csb, "people_sample")))
        people->setSpriteFrame("images/people_body_0.png");
    setLockState(value.isOpened);
}

void AlbumBtnStory::setLockState(bool unlocked) {
    AlbumCell::playLockState(csb, kCsb, unlocked);
}
