/*
 * Carries the player's state between PlayerDAO and the game as plain values. id stays -1 until a
 * row is converted, and PlayerDAO refuses the full save of a record in that state.
 */
#pragma once
// The player's state row ("player", id 1), as the game state keeps it in memory.
#include <cstdint>
#include <string>

struct PlayerEntity {
    int id = -1;
    int charaId = 0;
    int nextCharaId = 0;
    int stageId = 0;
    long nextAddItemTime = 0;
    int64_t carePoint = 0;
    int64_t totalCarePoint = 0;
    int lastRank = 0;
    int talkCount = 0;
    int tvCount = 0;
    int careCount = 0;
    int totalCareCount = 0;
    // Loaded with the row but left out of the full save, as are tutorialPhase and foxFlg.
    std::string app_ver;
    std::string old_app_ver;
    long firstPlayedAt = 0;
    long lastPlayedAt = 0;
    int tutorialPhase = 0;
    bool foxFlg = false;
    long talkRecoverAt = 0;
    long tvRecoverAt = 0;
    long lastAdDisplayedAt = 0;
    bool isDailyShared = false;
    long dailyShareRecoverAt = 0;
    int eventFeverVer = 0;
    bool isReview = false;
    bool notReview = false;
};
