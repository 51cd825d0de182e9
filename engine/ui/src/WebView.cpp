/*
 * Shows a web page in a widget: the text comes over HTTP or from a string, and a document object
 * made by an installed factory lays it out and finds its links. Loads end in finish, which stores
 * and shows the page before telling the owner; a failed load leaves the previous page up. _request
 * holds the one load in flight, and an answer counts only while its request is still there. A
 * touch either scrolls the document or, as a tap, hands the link under it to followLink.
 */
#include "engine/WebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Event.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace engine {
namespace ui {
namespace {

// Shared by the views and empty until setPageFactory fills it. Being a local static, it exists
// from the first call, whatever the order of static initialisation.
WebView::PageFactory& pageFactory() {
    static WebView::PageFactory factory;
    return factory;
}

WebView::LinkOpener& linkOpener() {
    static WebView::LinkOpener opener;
    return opener;
}

bool isWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.compare(0, 7, "http://") == 0 || head.compare(0, 8, "https://") == 0;
}

// Long scripts and addresses are shortened in log lines.
std::string shortened(const std::string& text) {
    constexpr size_t kMax = 80;
    std::string out = text.size() > kMax ? text.substr(0, kMax) + "..." : text;
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return out;
}

} // namespace

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

bool WebView::init() {
    if (!Widget::init())
        return false;
    // The page takes its own touches (scrolling, links) and keeps them from what is behind.
    setTouchEnabled(true);
    setPropagateTouchEvents(false);
    return true;
}

// A view that already has a document keeps it; showDocument asks the factory only while _document
// is null.
void WebView::setPageFactory(PageFactory factory) {
    pageFactory() = std::move(factory);
}

void WebView::setExternalLinkOpener(LinkOpener opener) {
    linkOpener() = std::move(opener);
}

// The response callback holds a plain this, so it must be detached before the view goes.
WebView::~WebView() {
    stopLoading();
}

bool WebView::hasInterfaceScheme(const std::string& url) const {
    if (_scheme.empty())
        return false;
    const std::string prefix = _scheme + "://";
    return url.compare(0, prefix.size(), prefix) == 0;
}

// True means the address has the interface scheme, even when no callback is set, so followLink
// looks no further.
bool WebView::simulateJSCallback(const std::string& url) {
    if (!hasInterfaceScheme(url))
        return false;
    RefPtr<WebView> keep(this);
    if (_jsCallback) {
        // Copied because the callback may replace _jsCallback while it runs.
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
    // Asked before stopLoading, so a refusal leaves the running load and _url as they were.
    if (_shouldStart) {
        ShouldStartCallback callback = _shouldStart;
        if (!callback(this, url))
            return;
    }
    stopLoading();
    // Set before the checks below, so that finish reports this address and reload can try it
    // again.
    _url = url;
    if (!isWebAddress(url)) {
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
        // Cleared before finish: a callback there may start a new load, whose request must stay in
        // _request.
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

// Skips the should-start question. A later reload loads baseUrl through loadURL, not this string,
// and does nothing when baseUrl is empty.
void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
    RefPtr<WebView> keep(this);
    stopLoading();
    _url = baseUrl;
    finish(true, html, "");
}

void WebView::reload() {
    if (_url.empty())
        return;
    // A copy, since loadURL takes a reference and its callbacks may change _url.
    const std::string url = _url;
    loadURL(url);
}

// Ends the load silently: neither finish callback runs, and _url and the shown page stay.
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
        showDocument(body, url);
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

void WebView::evaluateJS(const std::string& script) {
    _scripts.push_back(script);
    if (!_scriptsLogged) {
        _scriptsLogged = true;
        log("WebView: scripts are kept, not run (this web view has no script engine): %s",
            shortened(script).c_str());
    }
}

// The interface scheme goes first; web addresses open outside the view instead of replacing its
// page. False means nobody took the link.
bool WebView::followLink(const std::string& url) {
    if (simulateJSCallback(url))
        return true;
    if (isWebAddress(url)) {
        if (!linkOpener()) {
            log("WebView: no browser to open %s", shortened(url).c_str());
            return false;
        }
        LinkOpener opener = linkOpener();
        opener(url);
        return true;
    }
    log("WebView: link not followed: %s", shortened(url).c_str());
    return false;
}

// Without a factory, or when it returns null, nothing is shown, but the load still counts as
// finished and the next page tries again.
void WebView::showDocument(const std::string& html, const std::string& url) {
    if (!_document) {
        if (!pageFactory())
            return;
        _document = pageFactory()();
        if (!_document)
            return;
    }
    _document->setDocument(html, url);
    _scrollY = 0;
    layoutDocument();
}

void WebView::layoutDocument() {
    if (!_document)
        return;
    const float w = getViewportWidth(), h = getViewportHeight();
    // A view still without a size is skipped here; setContentSize lays the document out once it
    // gets one.
    if (w >= 1 && h >= 1)
        _document->layout(w, h);
}

void WebView::setContentSize(const Size& size) {
    // Compared before the base call, which overwrites the old size.
    const bool changed =
        size.width != getContentSize().width || size.height != getContentSize().height;
    Widget::setContentSize(size);
    if (changed)
        layoutDocument();
}

float WebView::getViewportWidth() const {
    return getContentSize().width / kPointsPerCssPixel;
}

float WebView::getViewportHeight() const {
    return getContentSize().height / kPointsPerCssPixel;
}

float WebView::getMaxScrollY() const {
    if (!_document)
        return 0;
    // Content of 1000 in a viewport of 400 gives 600. A page shorter than the viewport gives 0,
    // which keeps the upper bound of the clamps from falling below the lower one.
    return std::max(0.0f, _document->getContentHeight() - getViewportHeight());
}

float WebView::getScrollY() const {
    // The document may have shrunk since (a picture that failed, a new layout).
    return std::clamp(_scrollY, 0.0f, getMaxScrollY());
}

void WebView::setScrollY(float y) {
    _scrollY = std::clamp(y, 0.0f, getMaxScrollY());
}

// Node y grows upwards from the bottom, document y downwards from the top. With a height of 400, 2
// points per CSS pixel and a scroll of 50, node y 300 becomes (400 - 300) / 2 + 50 = 100.
Vec2 WebView::toDocument(const Vec2& nodePoint) const {
    return Vec2(nodePoint.x / kPointsPerCssPixel,
                (getContentSize().height - nodePoint.y) / kPointsPerCssPixel + getScrollY());
}

bool WebView::onTouchBegan(Touch* touch) {
    // One finger at a time: while _touchId is set, a second touch is refused before Widget can
    // highlight or report it.
    if (_touchId >= 0 || !Widget::onTouchBegan(touch))
        return false;
    _touchId = touch->getId();
    _dragging = false;
    _pressPoint = _lastPoint = touch->getLocation();
    return true;
}

void WebView::onTouchMoved(Touch* touch) {
    if (touch->getId() != _touchId)
        return;
    RefPtr<WebView> keep(this);
    const Vec2 p = touch->getLocation();
    if (!_dragging && (p - _pressPoint).length() > kDragThreshold) {
        // From here on the page follows the finger from where it was pressed; a drag is
        // no tap.
        _dragging = true;
        _lastPoint = _pressPoint;
    }
    if (_dragging) {
        // The page follows the finger: moving it up shows what lies further down. The
        // movement is measured in the view's own space, whatever its scale.
        const float dy = convertToNodeSpace(p).y - convertToNodeSpace(_lastPoint).y;
        // Starts from getScrollY, not _scrollY, so a drag on a shrunken page moves at once from
        // its real end.
        setScrollY(getScrollY() + dy / kPointsPerCssPixel);
        _lastPoint = p;
    }
    Widget::onTouchMoved(touch);
}

void WebView::onTouchEnded(Touch* touch) {
    if (touch->getId() != _touchId)
        return;
    RefPtr<WebView> keep(this);
    _touchId = -1;
    // Must be read before Widget::onTouchEnded, which clears the highlight. A finger that slid off
    // the view has lost it already, so that release is no tap.
    const bool tap = !_dragging && isHighlighted();
    _dragging = false;
    Widget::onTouchEnded(touch);
    if (!tap || !_document)
        return;
    const Vec2 at = toDocument(convertToNodeSpace(touch->getLocation()));
    const std::string link = _document->linkAt(at.x, at.y);
    if (!link.empty())
        followLink(link);
}

void WebView::onTouchCancelled(Touch* touch) {
    if (touch->getId() != _touchId)
        return;
    // Reset before the base call, whose callbacks may release the view; the next touch can then
    // begin.
    _touchId = -1;
    _dragging = false;
    Widget::onTouchCancelled(touch);
}

} // namespace ui
} // namespace engine
