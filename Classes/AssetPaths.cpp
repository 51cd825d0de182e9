/*
 * Holds two fixed lists of asset folders, a full one and a short one, and hands them out by
 * reference.
 */
#include "AssetPaths.h"

namespace AssetPaths {

const std::vector<std::string>& searchPaths() {
    // Built once, at the first call; the reference stays valid while the program runs. Lookup
    // follows this order, so when two folders hold a file of the same name, moving an entry can
    // change which one is found.
    static const std::vector<std::string> paths = {
        "csb",
        "csb/android_share",
        "csb/zuno_chara_real/res",
        "csb/zuno_chara_sd/res",
        "csb/zuno_dust/res",
        "csb/zuno_UI/res",
        "csb/zuno_UI/res/images",
        "csb/houseWall",
        "csb/houseWall/images",
        "csb/houseWall/font",
        "csb/material",
        "csb/material/bg_popup",
        "csb/material/bg_room",
        "csb/material/bg_still",
        "csb/material/bg_talk",
        "csb/material/btn_still",
        "csb/material/chara_lock",
        "csb/material/dustbox",
        "csb/material/item",
        "csb/material/tmb_chara_btn",
        "material",
        "material/sound/bgm",
        "material/sound/se",
        "material/sound/voice",
    };
    return paths;
}

const std::vector<std::string>& bootSearchPaths() {
    static const std::vector<std::string> paths = {"csb", "csb/zuno_UI/res"};
    return paths;
}

} // namespace AssetPaths
