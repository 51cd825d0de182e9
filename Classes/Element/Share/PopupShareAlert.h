#pragma once
// The share alert: the screenshot, a native text field for the message, and Send and
// Cancel. Send hands the text and the picture to the native share of its service.
//
// Only its layout node enters the scene; the alert keeps a reference to itself while it
// is open, since the node's handlers refer to it, and lets it go (with its node) once
// its hide animation has ended.
#include <functional>
#include <string>

#include "Element/Common/Popup.h"

class PopupShareAlert : public Popup {
public:
    enum kShareType { kTwitter = 0, kFacebook = 1 };

    static PopupShareAlert* create(const std::string& file);
    bool init(const std::string& file) override;
    ~PopupShareAlert() override;

    /// Stores the picture and the service, then shows the alert.
    void showWithFilename(const std::string& path, kShareType type);
    /// Fills and shows the alert; the layout node must be under a parent already.
    virtual void show(engine::Node* unused);
    /// Plays the hide animation; the node is hidden (and the alert let go) at its end.
    virtual void hide(std::function<void()> unused);

    const std::string& getFilePath() const { return filePath; }
    kShareType getShareType() const { return shareType; }
    /// The message a new alert of the type starts with.
    static std::string initialMessage(kShareType type);

    static constexpr const char* kPlaceholder = "タップしてテキストを入力...";

private:
    void pushSend();
    void pushCancel();
    void closeField();

    std::string filePath;
    kShareType shareType = kTwitter;
    bool selfHeld = false;
    bool hiding = false;
};
