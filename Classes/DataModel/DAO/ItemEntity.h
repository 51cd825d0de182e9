#pragma once
// One row of "item": a listener that can appear in the room.
#include "DataModel/DAO/CommonUnlockEntity.h"

#include <cstdint>
#include <string>

struct ItemEntity : CommonUnlockEntity {
    int itemId = -1;
    int type = 0;         // 0: an ordinary room item
    bool isAlbum = false; // shown in the album
    int64_t baseCarePoint = 0;
    std::string rarity;
    double baseRate = 0.0;
    int albumOrder = 0;
    std::string image;
    std::string thumbnail;
};
