#pragma once
// A stand-in for the platform's web view: it fetches the page over HTTP (through
// HttpClient, answers on the main thread) and reports the load as finished or failed. It
// runs no scripts; the scripts it is asked to evaluate are kept in order, and links with
// the JavaScript interface scheme ("<scheme>://...") go to the script callback, as a page
// that follows such a link would send them (simulateJSCallback plays that part).
//
// Only the answer to the latest load counts: a new load, stopLoading or the view's end
// drops an answer still on its way.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Widget.h"

namespace engine {

class HttpRequest;

namespace ui {

class WebView : public Widget {
public:
    using UrlCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartCallback = std::function<bool(WebView* sender, const std::string& url)>;

    static WebView* create();
    bool init() override;
    ~WebView() override;

    /// Asks the should-start callback (if any), then fetches the page. An address with the
    /// script interface scheme goes to the script callback instead.
    void loadURL(const std::string& url);
    void reload();
    void stopLoading();
    bool isLoading() const { return static_cast<bool>(_request); }
    /// The address of the latest load.
    const std::string& getURL() const { return _url; }
    /// The body of the last page that finished loading.
    const std::string& getLoadedPage() const { return _page; }

    void evaluateJS(const std::string& script) { _scripts.push_back(script); }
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

    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }
    bool isScalesPageToFit() const { return _scalesPageToFit; }

    WebView() = default;

private:
    bool hasInterfaceScheme(const std::string& url) const;
    void finish(bool succeeded, const std::string& body, const std::string& why);

    std::string _url;
    std::string _page;
    std::vector<std::string> _scripts;
    std::string _scheme;
    bool _scalesPageToFit = false;
    RefPtr<HttpRequest> _request; // the load on its way
    ShouldStartCallback _shouldStart;
    UrlCallback _didFinish;
    UrlCallback _didFail;
    UrlCallback _jsCallback;
};

} // namespace ui
} // namespace engine
