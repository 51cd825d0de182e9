#pragma once
// One chara of the album: its master row, its release story's texts and the values the
// player had when it was released.
#include <cstdint>
#include <string>

struct AlbumCharaDTO {
    int index = 0;         ///< position in the albumOrder-sorted chara list, from 0
    bool isOpened = false; ///< the chara has been released
    int charaId = -1;
    std::string folder_name;
    std::string plist_name;
    std::string image_sd;
    std::string image_off;
    std::string title;       ///< the release story's title (the form's name), or empty
    std::string description; ///< the release story's description, or empty
    long elapsedTime = 0;    ///< seconds from the first play to the release
    int64_t talkCount = 0;   ///< talks played in all at the release
    int64_t fanCount = 0;    ///< care points earned in all at the release
};
