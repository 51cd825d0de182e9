/*
 * Plain values that SettingDAO::convertToEntity fills, one field for each column it reads.
 */
#pragma once
// The single row of "setting": the game's tuning.
struct SettingEntity {
    // Stays -1 until a row is converted.
    int settingId = -1;
    int fever_time = 0;
    float fever_carePointRate = 0.0f;
    float fever_itemInterval = 0.0f;
    int event_fever = 0;
    // Holds fractions, unlike the two rates below, which are read as whole numbers.
    float interstitial_ad_rate = 0.0f;
    int interstitial_ad_rate_talk = 0;
    int interstitial_ad_rate_fever = 0;
    int interstitial_ad_inerval_sec = 0;
    int interstitial_ad_inerval_num = 0;
    float volume_bgm = 0.0f;
    float volume_se = 0.0f;
    bool enable_wall = false;
    int infeed_wait_time = 0;
    int infeed_interval = 0;
    int reviewGrade = 0;
};
