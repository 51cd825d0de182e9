#pragma once
// The room's footer: the talk button with the talks left and the time until they are all
// back, and the album button.
#include <functional>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

namespace engine {
class Label;
namespace ui {
class Button;
}
} // namespace engine

class RoomFooter final : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/room_footer.csb";
    enum kBtnTag { kTalk = 0, kAlbum = 1 };
    using ButtonCallback = std::function<void(kBtnTag)>;
    /// The talk button's look without talks left.
    static constexpr uint8_t kGreyedOpacity = 127;

    static RoomFooter* create();
    bool init() override;

    virtual void pushTalk();
    virtual void pushAlbum();
    virtual engine::ui::Button* getButtonTalk() const { return buttonTalk; }
    virtual void setButtonTalk(engine::ui::Button* button) { buttonTalk = button; }
    virtual engine::Label* getTextTalkCount() const { return textTalkCount; }
    virtual void setTextTalkCount(engine::Label* label) { textTalkCount = label; }
    virtual engine::Label* getTextTalkRemain() const { return textTalkRemain; }
    virtual void setTextTalkRemain(engine::Label* label) { textTalkRemain = label; }
    virtual engine::ui::Button* getButtonAlbum() const { return buttonAlbum; }
    virtual void setButtonAlbum(engine::ui::Button* button) { buttonAlbum = button; }

    void setButtonCallback(ButtonCallback callback) { buttonCB = std::move(callback); }
    /// The talks left: the button works (outside the tutorial) and is bright only with
    /// some left.
    void setTalkCount(int count);
    /// The time until every talk is back, as h:mm:ss.
    void setCountDown(long seconds);
    /// Both buttons hidden during a fever.
    void setFeverMode(bool on);
    /// From now on the tutorial decides whether the talk button works; no album.
    void setTutorialMode(bool enabled);
    bool isTutorialMode() const { return tutorialMode; }

    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr; // child
    engine::ui::Button* buttonTalk = nullptr;
    engine::Label* textTalkCount = nullptr;
    engine::Label* textTalkRemain = nullptr;
    engine::ui::Button* buttonAlbum = nullptr;
    ButtonCallback buttonCB;
    bool tutorialMode = false;
};
