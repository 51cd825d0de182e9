#pragma once
// A story route the player has seen, with the answers chosen on it.
#include <string>

struct PlayerStoryEntity {
    int id = -1;
    int storyId = -1;
    std::string routeId;
    bool isSelect_a = false;
    bool isSelect_b = false;
    bool isSelect_c = false;
    bool isWatched = false;
};
