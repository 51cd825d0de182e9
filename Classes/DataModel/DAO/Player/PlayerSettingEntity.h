#pragma once
// The player's sound and notification switches ("playerSetting", id 1).

struct PlayerSettingEntity {
    int id = -1;
    bool bgm = false;
    bool se = false;
    bool voice = false;
    bool noticeTalkCout = false;
    bool noticeTvCount = false;
};
