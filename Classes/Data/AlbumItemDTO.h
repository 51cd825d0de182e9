#pragma once
// One collectable item (listener) of the album: its master row, its texts and the honor
// title earned by removing it.
#include <cstdint>
#include <string>

struct AlbumItemDTO {
    int index = 0;         ///< position in the albumOrder-sorted album items, left-out ones counted
    bool isOpened = false; ///< the item has been removed at least once
    int itemId = -1;
    std::string rarity;
    int64_t baseCarePoint = 0;
    std::string thumbnail;
    std::string image;
    std::string name;        ///< from "word_item", or empty
    std::string description; ///< from "word_item", or empty
    std::string honor;       ///< honor title for the removal count; empty when not opened
};
