#include "engine/WebView.h"

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace engine {
namespace ui {

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

bool WebView::init() {
    if (!Widget::init())
        return false;
    return true;
}

WebView::~WebView() {
    stopLoading();
}

bool WebView::hasInterfaceScheme(const std::string& url) const {
    if (_scheme.empty())
        return false;
    const std::string prefix = _scheme + "://";
    return url.compare(0, prefix.size(), prefix) == 0;
}

bool WebView::simulateJSCallback(const std::string& url) {
    if (!hasInterfaceScheme(url))
        return false;
    RefPtr<WebView> keep(this);
    if (_jsCallback) {
        UrlCallback callback = _jsCallback;
        callback(this, url);
    }
    return true;
}

void WebView::loadURL(const std::string& url) {
    RefPtr<WebView> keep(this);
    if (hasInterfaceScheme(url)) {
        simulateJSCallback(url);
        return;
    }
    if (_shouldStart) {
        ShouldStartCallback callback = _shouldStart;
        if (!callback(this, url))
            return;
    }
    stopLoading();
    _url = url;
    bool web = url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
    if (!web) {
        finish(false, "", "not an http or https address");
        return;
    }
    auto* request = new (std::nothrow) HttpRequest();
    if (!request) {
        finish(false, "", "out of memory");
        return;
    }
    _request = RefPtr<HttpRequest>(request);
    request->release(); // the RefPtr holds it now
    request->setRequestType(HttpRequest::kType::kGet);
    request->setUrl(url);
    request->setTag("WebView");
    // The request is detached when the view stops the load or dies, so the callback never
    // sees a view that has gone.
    request->setResponseCallback([this, request](HttpClient*, HttpResponse* response) {
        if (_request.get() != request)
            return;
        RefPtr<WebView> keep(this);
        _request.reset();
        if (!response)
            finish(false, "", "no answer");
        else if (response->isSucceed())
            finish(true, response->getResponseData(), "");
        else
            finish(false, "", response->getErrorBuffer());
    });
    HttpClient::getInstance()->send(request);
}

void WebView::reload() {
    if (_url.empty())
        return;
    const std::string url = _url;
    loadURL(url);
}

void WebView::stopLoading() {
    if (!_request)
        return;
    _request->detachResponseCallback();
    _request.reset();
}

void WebView::finish(bool succeeded, const std::string& body, const std::string& why) {
    const std::string url = _url; // a callback may start another load
    if (succeeded) {
        _page = body;
        if (_didFinish) {
            UrlCallback callback = _didFinish;
            callback(this, url);
        }
        return;
    }
    log("WebView: loading %s failed: %s", url.c_str(), why.c_str());
    if (_didFail) {
        UrlCallback callback = _didFail;
        callback(this, url);
    }
}

} // namespace ui
} // namespace engine
