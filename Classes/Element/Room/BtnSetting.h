#pragma once
// The room's settings button, with a badge counting what is new.
#include "Element/Room/RoomButton.h"

class BtnSetting : public RoomButton {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/btn_setting.csb";
    static BtnSetting* create();
    bool init() override { return initWith(kCsb, "//btn_setting"); }

    void setNoticeCount(int n);
    void pushSetting() { pressed(); }
};
