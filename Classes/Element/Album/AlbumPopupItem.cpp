/*
 * Shows a listener's details in a modal popup, on top of the base popup's layout, buttons and
 * animations. setDto fills the panel from the record, from GameData's visit count and from the
 * people sheet, whose cached frames are shared with AlbumBtnStory. Presses pass from the base
 * callback to itemCallback, together with the popup.
 */
#include "Element/Album/AlbumPopupItem.h"

#include "Data/GameData.h"
#include "Element/Album/AlbumBtnStory.h"
#include "Element/Common/CsbUtil.h"
#include "Utils/MasterUtil.h"
#include "Utils/StringUtil.h"

#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Widget.h>

AlbumPopupItem* AlbumPopupItem::create() {
    return engine::createAutoreleased<AlbumPopupItem>();
}

bool AlbumPopupItem::init() {
    if (!engine::Node::init() || !initUI(kCsb))
        return false;
    // Modal: the mask takes every touch around the popup.
    if (auto* mask = dynamic_cast<engine::ui::Widget*>(csb->getChildByName("mask"))) {
        // Has to follow initUI, which turns the mask's touches off.
        mask->setTouchEnabled(true);
        mask->setSwallowTouches(true);
    }
    setBtnCallback([this](kBtn btn) {
        if (itemCallback)
            itemCallback(this, btn);
    });
    return true;
}

// An alternative to show for the entrance; it does not stop the layout's running actions first.
void AlbumPopupItem::showNew(std::function<void()> callback) {
    if (csb)
        CsbUtil::playThen(csb, csbFile, "popup_new", std::move(callback));
}

// Also used by AlbumPopupTalk, which passes a talk's type as the rarity. Points of 1500 give
// "+1,500%" for type "E" and "+1,500" for the rest.
std::string AlbumPopupItem::carePointText(const std::string& rarity, int64_t carePoint) {
    const std::string c = BVUtils::StringUtil::commaFormat(carePoint);
    if (BVUtils::MasterUtil::isSpecialType(rarity, "E"))
        return "+" + c + "%";
    return engine::stringFormat("+%s", c.c_str());
}

void AlbumPopupItem::setDto(const AlbumItemDTO& value) {
    AlbumElementData::setDto(value);
    if (!popupBase)
        return;
    auto text = [this](const char* name, const std::string& s) {
        CsbUtil::setText(popupBase->getChildByName(name), s);
    };
    text("description_01", value.name);
    text("description_02", carePointText(value.rarity, value.baseCarePoint));
    // Counted by GameData at the time of this call; the record does not carry it.
    text("description_03",
         std::to_string(GameData::getInstance()->getListenerAppearanceCount(value.itemId)));
    // The two texts of the entry: the honor its collecting earned, and its description.
    text("description_04", value.honor);
    text("description_05", value.description);

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The frame names are the same for every listener, so those cached for another one are dropped
    // before "people_body_0" is looked up below.
    frames->removeSpriteFramesFromFile(AlbumBtnStory::kPeopleSheet);
    // A missing texture is only logged: the texts are already set and the popup stays usable.
    if (!frames->addSpriteFramesWithFile(AlbumBtnStory::kPeopleSheet,
                                         AlbumBtnStory::kListenerFolder + value.thumbnail))
        engine::logError("AlbumPopupItem: item %d: no texture %s%s", value.itemId,
                         AlbumBtnStory::kListenerFolder, value.thumbnail.c_str());
    // The frame is looked up by name here, so this must come after the sheet has been loaded
    // again.
    if (auto* thumb = dynamic_cast<engine::Sprite*>(popupBase->getChildByName("thumb")))
        thumb->setSpriteFrame("images/people_body_0.png");
    // Set both ways, so a popup filled a second time does not keep the mark of the earlier item.
    if (engine::Node* rare = popupBase->getChildByName("listener_rare"))
        rare->setVisible(BVUtils::MasterUtil::isSpecialType(value.rarity, "R"));
}
