/*
 * Carries one character's values as a plain record; charaId stays -1 until a row is copied in,
 * while the other numbers start at 0.
 */
#pragma once
// One row of "chara".
#include <string>

struct CharaEntity {
    int charaId = -1;
    int unlockCounts = 0;
    std::string folder_name;
    std::string plist_name;
    std::string image_sd;
    std::string image_off;
    std::string image_BG;
    std::string image_talkBG;
    std::string tap_se;
    std::string landing_se;
    int albumOrder = 0;
    float eventRatio = 0.0f;
    float listenerEventRatio = 0.0f;
};
