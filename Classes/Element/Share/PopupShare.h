#pragma once
// The share popup: opening it takes a screenshot of the screen and shows it with four
// buttons: Twitter and Facebook (each through a share alert with a text field), saving to
// the photo library, and cancel. While a fever offer is open (a chara released, a new
// talk, a new listener, the daily share) a balloon advertises it, and the share that
// completes grants the first open offer as a fever request.
//
// The owner keeps the popup alive by a reference and puts only its layout node (getCsb)
// into its tree, anchored at the middle and hidden.
#include <functional>
#include <memory>
#include <string>

#include "Element/Button/ButtonVaneAdapter.h"
#include "Element/Common/Popup.h"

namespace engine {
namespace ui {
class Widget;
}
} // namespace engine

class PopupShare : public Popup, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/popup_share.csb";
    static constexpr const char* kAlertCsb = "common_share_alert.csb";
    static constexpr const char* kScreenshotFile = "screenshot.jpg";
    /// The z-order of the share alert's layout node under the parent.
    static constexpr int kAlertZOrder = 21;

    static PopupShare* create();
    bool init() override;
    ~PopupShare() override;

    /// Hides the layout node, takes the screenshot and, once it is saved, shows it; the
    /// share alert will be added to parent.
    virtual void show(engine::Node* parent);
    /// Plays the hide animation; the close callback runs at its end (the argument is not used).
    virtual void hide(std::function<void()> unused);
    virtual bool getIsInMain() const { return isInMain; }
    /// True only where the room opens the popup: the daily offer is the room's.
    virtual void setIsInMain(bool inMain) { isInMain = inMain; }

    void shareTwitter(const std::string& path);
    void shareFB(const std::string& path);
    void saveScreenshot(const std::string& path);
    void cancelShare();

    /// The daily share offer is open: the day's share is still due and the room opened the popup.
    bool canStartDailyFever();
    void startDailyFever(int code);
    void startEvolutionFever(int code);
    void startNewListenerFever(int code);
    void startNewTalkFever(int code);
    void callbackTwitterEvolutionShare(int code);
    void callbackFBEvolutionShare(int code);
    void callbackTwitterNewTalkShare(int code);
    void callbackFBNewTalkShare(int code);
    void callbackTwitterNewListenerShare(int code);
    void callbackFBNewListenerShare(int code);
    void callbackTwitterDailyShare(int code);
    void callbackFBDailyShare(int code);

    /// The pressed look of the four buttons: 10 points down at half opacity, and back.
    void respondToAction(engine::ui::Widget* button, bool pressed);

    /// Runs at the end of every hide animation; set by the owner.
    std::function<void()> closeCallback;

    float getCaptureWidth() const { return captureWidth; }
    engine::Node* getParentNode() const { return parent; }

private:
    using ShareHandler = void (PopupShare::*)(int);
    enum class kService { kTwitter, kFacebook };

    void onCaptured(bool succeeded, const std::string& path);
    void registerButtons(const std::string& path);
    void startShare(kService service, const std::string& path);
    /// Hands the bridge a handler that runs `handler` on the main thread while the popup lives.
    void registerShareHandler(ShareHandler handler);
    /// Grants an offer whose flag is still set: clears it and requests a fever.
    void grantEvolution();
    void grantNewTalk();
    void grantNewListener();
    void grantDaily();

    float captureWidth = 0;
    engine::Node* parent = nullptr; // not owned: the node given to the last show
    bool isInMain = false;
    /// Lives as long as the popup; the bridge's handler holds it weakly.
    std::shared_ptr<PopupShare*> self;
};
