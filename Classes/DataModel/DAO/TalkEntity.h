#pragma once
// One row of "talk" or "talkTv".
#include "DataModel/DAO/CommonUnlockEntity.h"

#include <cstdint>
#include <string>

struct TalkEntity : CommonUnlockEntity {
    int talkId = -1;
    int stageId = 0;
    int charaId = 0;
    std::string routeId; // route id of the talk's script
    int albumOrder = 0;
    std::string title;
    std::string description;
    std::string thumbnail;
    float rarity = 0.0f;
    int64_t earnedCount = 0;
    std::string type;
};
