#pragma once
// The unlock conditions shared by item, talk and story rows.
#include <cstdint>
#include <string>

struct CommonUnlockEntity {
    int64_t unlock_totalCarePoint = 0;
    int64_t unlock_totalCareCount = 0;
    std::string unlock_STime;
    std::string unlock_ETime;
    std::string unlock_SDate;
    std::string unlock_EDate;
    std::string unlock_DOW;
    std::string unlock_appId;
    std::string ios_ver;
    std::string android_ver;
};
