#pragma once
// One talk of the album: its master row and the honor title earned by playing it.
#include <cstdint>
#include <string>

struct AlbumTalkDTO {
    int index = 0;         ///< position in the albumOrder-sorted talk list, left-out ones counted
    bool isOpened = false; ///< the talk has been played
    int talkId = -1;
    std::string type;
    float albumOrder = 0.0f;
    std::string title;
    std::string description;
    int64_t earnedCount = 0;
    std::string thumbnail;
    std::string honor; ///< honor title for the play count; empty when not played
};
