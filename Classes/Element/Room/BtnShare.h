#pragma once
// The room's share button; its badge shows "!" while a share bonus is waiting.
#include "Element/Room/RoomButton.h"

class BtnShare : public RoomButton {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/btn_share.csb";
    static BtnShare* create();
    bool init() override;

    /// Shows or hides the "!" badge.
    void setNotice(bool on);
    void pushShare() { pressed(); }
};
