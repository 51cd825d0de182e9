#pragma once
// The platform's web view: it fetches the page over HTTP (through HttpClient, answers on
// the main thread), reports the load as finished or failed, and shows the page.
//
// Showing needs a page backend (a WebPage from the factory set with setPageFactory; the
// desktop's lays pages out and draws them with litehtml). Without one the view still
// loads and reports, and simply shows nothing. The page is laid out for a viewport as
// wide as the view at kPointsPerCssPixel points per CSS pixel, as a phone 360 CSS pixels
// across would show it, and laid out again when the view's size changes.
//
// The finger scrolls the page: a press that moves more than kDragThreshold points drags
// it (within the document, no inertia); a press that does not is a tap on whatever is
// under it. A tapped link with the JavaScript interface scheme ("<scheme>://...") goes to
// the script callback; an http or https link is handed to the external link opener (the
// desktop browser); other links are ignored with a log line.
//
// This web view runs no scripts: evaluateJS keeps each script, in order, and logs once
// per view that they are not run.
//
// Only the answer to the latest load counts: a new load, stopLoading or the view's end
// drops an answer still on its way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/WebPage.h"
#include "engine/Widget.h"

namespace engine {

class HttpRequest;

namespace ui {

class WebView : public Widget {
public:
    using UrlCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartCallback = std::function<bool(WebView* sender, const std::string& url)>;
    /// Makes the page backend of a new web view's first document.
    using PageFactory = std::function<std::unique_ptr<WebPage>()>;
    /// Opens an http or https address outside the game (the desktop browser).
    using LinkOpener = std::function<void(const std::string& url)>;

    /// Design points per CSS pixel: 960 points show 360 CSS pixels.
    static constexpr float kPointsPerCssPixel = 8.0f / 3.0f;
    /// How far a press moves (points) before it drags the page instead of tapping.
    static constexpr float kDragThreshold = 10;

    static WebView* create();
    bool init() override;
    ~WebView() override;

    /// Process-wide: the page backend for documents loaded from now on (empty: none).
    static void setPageFactory(PageFactory factory);
    /// Process-wide: where tapped http and https links go (empty: nowhere, logged).
    static void setExternalLinkOpener(LinkOpener opener);

    /// Asks the should-start callback (if any), then fetches the page. An address with the
    /// script interface scheme goes to the script callback instead.
    void loadURL(const std::string& url);
    /// Shows `html` as the page found at `baseUrl`, reported as a finished load.
    void loadHTMLString(const std::string& html, const std::string& baseUrl = "");
    void reload();
    void stopLoading();
    bool isLoading() const { return static_cast<bool>(_request); }
    /// The address of the latest load.
    const std::string& getURL() const { return _url; }
    /// The body of the last page that finished loading.
    const std::string& getLoadedPage() const { return _page; }
    /// The page shown (null before the first finished load, or without a page backend).
    WebPage* getPage() const { return _document.get(); }

    /// Keeps the script (it is not run: this web view has no script engine).
    void evaluateJS(const std::string& script);
    const std::vector<std::string>& getEvaluatedScripts() const { return _scripts; }

    void setJavascriptInterfaceScheme(const std::string& scheme) { _scheme = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return _scheme; }
    void setOnShouldStartLoading(ShouldStartCallback callback) {
        _shouldStart = std::move(callback);
    }
    void setOnDidFinishLoading(UrlCallback callback) { _didFinish = std::move(callback); }
    void setOnDidFailLoading(UrlCallback callback) { _didFail = std::move(callback); }
    void setOnJSCallback(UrlCallback callback) { _jsCallback = std::move(callback); }
    /// What a page does when it follows a link: an address with the interface scheme goes
    /// to the script callback (true), any other address is ignored (false).
    bool simulateJSCallback(const std::string& url);
    /// What a tap on a link does (see above). True when the address went somewhere.
    bool followLink(const std::string& url);

    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }
    bool isScalesPageToFit() const { return _scalesPageToFit; }

    /// How far the page is scrolled down, in CSS pixels (0: its top is shown).
    float getScrollY() const;
    /// Scrolls to `y` CSS pixels, kept within the document.
    void setScrollY(float y);
    /// The farthest the page scrolls: document height less the viewport's, at least 0.
    float getMaxScrollY() const;
    /// The viewport in CSS pixels: the view's size over kPointsPerCssPixel.
    float getViewportWidth() const;
    float getViewportHeight() const;
    /// A point of the view (node space, points) as a point of the document (CSS pixels).
    Vec2 toDocument(const Vec2& nodePoint) const;

    void setContentSize(const Size& size) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    WebView() = default;

private:
    bool hasInterfaceScheme(const std::string& url) const;
    void finish(bool succeeded, const std::string& body, const std::string& why);
    void showDocument(const std::string& html, const std::string& url);
    void layoutDocument();

    std::string _url;
    std::string _page;
    std::vector<std::string> _scripts;
    std::string _scheme;
    bool _scalesPageToFit = false;
    bool _scriptsLogged = false;
    RefPtr<HttpRequest> _request; // the load on its way
    std::unique_ptr<WebPage> _document;
    float _scrollY = 0;
    int _touchId = -1;
    bool _dragging = false;
    Vec2 _pressPoint;
    Vec2 _lastPoint;
    ShouldStartCallback _shouldStart;
    UrlCallback _didFinish;
    UrlCallback _didFail;
    UrlCallback _jsCallback;
};

} // namespace ui
} // namespace engine
