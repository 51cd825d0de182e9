#pragma once
// The notice badge: a number in a small bubble that bobs while it shows.
#include <engine/Node.h>

namespace engine {
class Label;
}

class IconNoti : public engine::Node {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/icon_noti.csb";

    static IconNoti* create();
    bool init() override;

    virtual engine::Label* getTextDegital() const { return textDegital; }
    virtual void setTextDegital(engine::Label* label) { textDegital = label; }

    /// Shows n in decimal.
    void setNumber(int n);
    /// Visible exactly when n > 0 (showing n); the loop animation runs while shown.
    void playAnimation(int n);
    /// Shows a fixed text instead of a number (the share button's "!").
    void setText(const std::string& text);

private:
    engine::Node* csb = nullptr;
    engine::Label* textDegital = nullptr;
};
