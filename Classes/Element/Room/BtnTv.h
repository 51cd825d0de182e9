#pragma once
// The room's TV button: lit with a badge of the videos left today, or off when none are.
#include "Element/Room/RoomButton.h"

namespace engine::ui {
class Button;
}

class BtnTv : public RoomButton {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/btn_tv.csb";
    static BtnTv* create();
    bool init() override;

    virtual engine::ui::Button* getButtonTv() const { return buttonTv; }
    virtual void setButtonTv(engine::ui::Button* button) { buttonTv = button; }

    void playTvAnimation(int remaining);
    /// Keeps the lit loop running (never restarted) and shows the badge.
    void playTvOnAnimation(int remaining);
    void playTvOffAnimation();
    void pushTv() { pressed(); }

private:
    engine::ui::Button* buttonTv = nullptr;
};
