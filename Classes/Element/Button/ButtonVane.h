#pragma once
// The controller of one button widget inside a layout: finds the widget by name under a
// layout root, gives it the uniform pressed look, plays the tap sound and calls the
// owner's handler for each touch phase.
//
// One gate for the whole process lets a single button fire at a time: once a button has
// fired (its ended handler ran), no other button fires until that button's release
// interval has passed. The release timer runs on the root node, so owners clear the gate
// (initBtn) whenever they build their buttons.
#include <functional>
#include <memory>
#include <string>

#include <engine/Node.h>
#include <engine/Types.h>
#include <engine/Widget.h>

namespace engine::ui {
class Button;
}
class SoundManager;

class ButtonVane : public engine::Node {
public:
    enum kPushType { kPressed = 0, kReleased = 1 };
    using TouchType = engine::ui::Widget::kTouchEventType;
    using Handler = std::function<void(engine::Ref* sender, TouchType type)>;

    static ButtonVane* create();
    ~ButtonVane() override;

    /// Binds the controller to the first widget named `name` under root. False (and
    /// nothing changed) when there is none.
    bool setBaseProc(engine::Node* root, const std::string& name, const std::string& actionFile,
                     const std::string& pushAction, const std::string& releaseAction,
                     bool simplePress, bool unused);
    void setPushSE(const std::string& soundName);
    void setReleaseInterval(float seconds) { releaseInterval = seconds; }
    void attachCallafunc(TouchType phase, Handler handler);
    void setCallFunc(Handler began, Handler moved, Handler ended, Handler canceled);
    /// The widget, looked up again by name; null when it is gone.
    engine::ui::Button* getButton() const;
    /// Dims the button (colour halved) and disables it; with dim also not bright and not
    /// touchable.
    void lock(bool dim);
    void unlock();
    /// Opens the process-wide gate.
    void initBtn();

    void action(kPushType type);
    void pushBtn(engine::Ref* sender, TouchType type);
    void releaseBtn();

    static bool _ended;
    static int _pushID;
    /// Opens the gate (what initBtn does on any instance).
    static void openGate();

private:
    engine::Node* root = nullptr; // not owned
    std::string buttonName;
    bool simplePress = true;
    std::string pushSE;
    std::string actionFile;
    std::string pushAction;
    std::string releaseAction;
    engine::Color3B baseColor;
    uint8_t baseOpacity = 255;
    float baseY = 0;
    float releaseInterval = 0;
    SoundManager* soundManager = nullptr;
    Handler began, moved, ended, canceled;
    /// The widget's listener reaches this controller through a weak link, so a widget
    /// that outlives its controller calls nothing.
    std::shared_ptr<ButtonVane*> self;
};
