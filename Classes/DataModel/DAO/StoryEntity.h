#pragma once
// One row of "story".
#include "DataModel/DAO/CommonUnlockEntity.h"

#include <string>

struct StoryEntity : CommonUnlockEntity {
    int storyId = -1;
    std::string storyType; // "A": shown when everything is cleared, "Z": shown on a reset
    int parentStoryId = 0;
    int watchOrder = 0;
    int stageId = 0;
    int charaId = 0;
    std::string talkRouteId; // route id of the story's script in "story_talkDetail"
    float albumOrder = 0.0f;
    std::string title;
    std::string description;
    std::string unlockHint;
};
