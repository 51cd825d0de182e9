#pragma once
// One row of "stage".
#include <cstdint>

struct StageEntity {
    int stageId = -1;
    int64_t unlockTotalCarePoint = 0;
    int talk_max = 0;
    int talk_interval = 0;
    int tv_max = 0;
    int item_max = 0;
    float item_Interval_normal = 0.0f;
    float item_Interval_BG = 0.0f;
    int careWordInterval_normal = 0;
};
