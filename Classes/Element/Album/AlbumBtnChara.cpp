/*
 * Fills an album cell from an AlbumCharaDTO. init loads the cell layout, and setDto then writes
 * the title, starts the chara's own timeline if it has one, and sets either the figure or the
 * locked silhouette. Both paths end in setLockState, which plays the matching state on the cell
 * layout.
 */
#include "Element/Album/AlbumBtnChara.h"

#include "Element/Album/AlbumCell.h"
#include "Element/Common/CsbUtil.h"

#include <engine/LayoutLoader.h>
#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Timeline.h>

namespace {
const char* const kCharaFolder = "csb/zuno_UI/res/chara/";
const char* const kLockFolder = "csb/material/chara_lock/";

// The length must exceed 4, so a bare ".csb" is refused and size() - 4 cannot wrap on shorter
// text; "a.csb" compares from index 1.
bool isLayoutName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".csb") == 0;
}
} // namespace

AlbumBtnChara* AlbumBtnChara::create() {
    return engine::createAutoreleased<AlbumBtnChara>();
}

bool AlbumBtnChara::init() {
    if (!engine::Node::init())
        return false;
    // The result is not checked here: init still succeeds with a null csb, and setDto then stops
    // after passing the value to the base class.
    csb = AlbumCell::loadLayout(this, kCsb);
    return true;
}

void AlbumBtnChara::setDto(const AlbumCharaDTO& value) {
    AlbumElementData::setDto(value);
    if (!csb)
        return;
    const bool unlocked = value.isOpened;
    CsbUtil::setText(AlbumCell::part(csb, "name"), value.title);

    // The chara's own layout answers the lock state too.
    if (isLayoutName(value.image_sd)) {
        if (engine::Timeline* chara =
                engine::LayoutLoader::createTimeline(kCharaFolder + value.image_sd)) {
            // Not under the tag the cell's own timeline is found by.
            chara->setTag(csb->getTag() + 1);
            csb->runAction(chara);
            const char* name = unlocked ? "on" : "off";
            if (chara->IsAnimationInfoExists(name))
                chara->play(name, false);
        }
    }

    engine::Node* panel = AlbumCell::part(csb, "Panel");
    if (unlocked) {
        const std::string sheet = engine::stringFormat(
            "%s%s/%s", kCharaFolder, value.folder_name.c_str(), value.plist_name.c_str());
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        // Frames held from this sheet are dropped before the add reads it again. A failed add is
        // only logged, and the sprite is still given its frame name below.
        frames->removeSpriteFramesFromFile(sheet);
        if (!frames->addSpriteFramesWithFile(sheet))
            engine::logError("AlbumBtnChara: chara %d: no sprite sheet %s", value.charaId,
                             sheet.c_str());
        // A null panel or a child that is not a Sprite gives null here, so the picture is skipped
        // while the lock state still plays.
        if (auto* sample = dynamic_cast<engine::Sprite*>(
                panel ? panel->getChildByName("chara_sample") : nullptr))
            sample->setSpriteFrame(
                engine::stringFormat("chara/%s/chara_0.png", value.folder_name.c_str()));
    } else if (auto* off = dynamic_cast<engine::Sprite*>(
                   panel ? panel->getChildByName("chara_off_sample") : nullptr)) {
        off->setTexture(kLockFolder + value.image_off);
    }
    setLockState(unlocked);
}

void AlbumBtnChara::setLockState(bool unlocked) {
    AlbumCell::playLockState(csb, kCsb, unlocked);
}
