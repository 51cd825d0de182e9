#pragma once
// A chara the player has reached, with the values recorded when it was reached.
#include <cstdint>

struct PlayerCharaEntity {
    int charaId = -1;
    long elapsedTime = 0;
    int64_t fanCount = 0;
    int64_t talkCount = 0;
};
