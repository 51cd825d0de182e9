#pragma once
// The cross-promotion wall: a full-screen panel that slides up over its owner scene and
// shows the publisher's other apps in a web view, under a header picture with a close
// button. The page is asked for at the first opening only; once it has loaded, a short
// script moves the entries of the wall's category (and then the "hottest" ones) to the
// front. Store links ("market://...") go to the device browser. A page that fails before
// it ever loaded shows a panel with a reload button instead of the web view.
//
// The owner builds the wall with create (it is named "wallScene" and starts hidden) and
// finds it again by that name.
#include <string>

#include <engine/Widget.h>

namespace engine {
namespace ui {
class WebView;
}
} // namespace engine

namespace Brisvane {

class HouseWall : public engine::ui::Widget {
public:
    enum kCategory {
        kGirl = 0,
        kAction = 1,
        kHouchi = 2,
        kOthers = 3,
    };

    static constexpr const char* kCsb = "csb/houseWall/wall_scene.csb";
    static constexpr const char* kLoadingCsb = "csb/houseWall/icon_loading.csb";
    static constexpr const char* kCloseCsb = "csb/houseWall/btn_close.csb";
    static constexpr const char* kHeaderImage = "csb/houseWall/wall_header.jpg";
    static constexpr const char* kName = "wallScene";
    static constexpr const char* kScheme = "market";
    static constexpr float kSlideSeconds = 0.75f;

    /// A hidden wall of the category, named "wallScene", added to parent (its owner).
    static HouseWall* create(engine::Node* parent, kCategory category);
    bool init() override;

    virtual kCategory getCategory() const { return category; }
    virtual void setCategory(kCategory value) { category = value; }
    virtual engine::ui::WebView* getWebView() const { return webView; }
    virtual void setWebView(engine::ui::WebView* view) { webView = view; }

    /// Slides the wall up; the page is asked for at the first call only.
    void show();
    /// The close button: on touch ended the wall slides down and hides.
    void onCloseWall(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The script run in the page after it loaded: the category's entries, then the
    /// "hottest" ones, each moved to the front of "#js-service".
    std::string getScriptToOrderByCategory() const;
    /// The window brought to a width of 960.
    static engine::Size getBaseWinSize();

    /// The class name the reordering script uses for a category ("others" for unknown ones).
    static const char* classNameOf(kCategory category);
    /// Where the wall page is: the address set here, else the build's, else "/wall/" on
    /// the master-data server.
    static void setWallUrl(const std::string& url);
    static std::string getWallUrl();

    bool isPageRequested() const { return pageRequested; }
    bool isPageLoaded() const { return pageLoaded; }

    HouseWall() = default;

private:
    void onLoadFailed();
    void onLoadFinished();
    void reload();

    bool pageRequested = false;
    kCategory category = kOthers;
    engine::ui::WebView* webView = nullptr; // a child
    bool pageLoaded = false;
    engine::Node* wallInner = nullptr;   // a child
    engine::Node* failedPanel = nullptr; // inside wallInner
    engine::Node* loadingIcon = nullptr; // inside wallInner

    static std::string _wallUrl;
};

} // namespace Brisvane
