#pragma once
// What the three album cells share: the cell's layout as its only child, sized to it,
// and the lock look played by the layout's own timeline.
#include <string>

namespace engine {
class Node;
}

namespace AlbumCell {

/// Loads the layout into cell (its only child) and gives the cell the layout's size;
/// the layout, or null when it cannot be loaded.
engine::Node* loadLayout(engine::Node* cell, const std::string& file);
/// Plays "on" (unlocked) or "off" on the layout's own timeline, looping.
void playLockState(engine::Node* layout, const std::string& file, bool unlocked);
/// The named child of the layout's "btn_album_item" (null when missing).
engine::Node* part(engine::Node* layout, const std::string& name);

} // namespace AlbumCell
