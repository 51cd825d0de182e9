#pragma once
// The asset package's search paths as a list of its own, for engine tests that look files
// up the way the game does and for the test that the game registers exactly these.
#include <string>
#include <vector>

namespace testing_support {

// The asset package's search paths, in the order the game registers them at launch.
inline const std::vector<std::string> kGamePaths = {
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

} // namespace testing_support
