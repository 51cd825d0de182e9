/*
 * Puts a cell's layout in place and reaches into it by child name. A layout that fails to load
 * leaves the cell's size and children as they were, and part answers null for a null layout.
 */
#include "Element/Album/AlbumCell.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Node.h>

namespace AlbumCell {

engine::Node* loadLayout(engine::Node* cell, const std::string& file) {
    engine::Node* layout = CsbUtil::load(file);
    if (!layout)
        return nullptr;
    cell->setContentSize(layout->getContentSize());
    cell->addChild(layout);
    return layout;
}

void playLockState(engine::Node* layout, const std::string& file, bool unlocked) {
    CsbUtil::play(layout, file, unlocked ? "on" : "off", true);
}

engine::Node* part(engine::Node* layout, const std::string& name) {
    engine::Node* holder = layout ? layout->getChildByName("btn_album_item") : nullptr;
    return holder ? holder->getChildByName(name) : nullptr;
}

} // namespace AlbumCell
