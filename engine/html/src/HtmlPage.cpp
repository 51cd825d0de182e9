#include "engine/HtmlPage.h"

#include <litehtml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "HtmlContainer.h"
#include "HtmlImageLoader.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/WebView.h"

namespace engine {
namespace {

// The largest page laid out, and the deepest nesting of elements: the layout recurses
// once per level, so a page nested far deeper than any real one would exhaust the stack.
constexpr size_t kMaxPageBytes = size_t(4) << 20;
constexpr int kMaxNesting = 1000;

// The master stylesheet is parsed once; every document shares it.
litehtml::context& sharedContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context(); // lives for the process
        c->load_master_stylesheet(HtmlContainer::masterStyleSheet());
        return c;
    }();
    return *context;
}

// Elements a page leaves open (or that hold nothing) do not count towards the nesting.
bool isUnnested(const std::string& tag) {
    static const char* const kTags[] = {
        "area", "base", "br",     "col", "dd",    "dt",     "embed", "hr", "img", "input", "li",
        "link", "meta", "option", "p",   "param", "source", "td",    "th", "tr",  "track", "wbr"};
    for (const char* t : kTags)
        if (tag == t)
            return true;
    return false;
}

// An upper bound of how deep the page's elements nest, read from its tags.
int nestingOf(const std::string& html) {
    int depth = 0, deepest = 0;
    for (size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        if (!closing && (html.compare(i, 7, "<script") == 0 || html.compare(i, 6, "<style") == 0)) {
            // Their text is not markup.
            const size_t end = html.find(html[i + 2] == 'c' ? "</script" : "</style", i);
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        size_t j = i + (closing ? 2 : 1);
        std::string tag;
        while (j < html.size() && std::isalnum(static_cast<unsigned char>(html[j])))
            tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[j++])));
        if (tag.empty() || isUnnested(tag))
            continue;
        const size_t end = html.find('>', j);
        if (!closing && end != std::string::npos && end > i && html[end - 1] == '/')
            continue; // <x ... />
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

struct HtmlPage::Impl {
    // Order matters: the document gives its fonts back to the container when it goes, and
    // the container reads the pictures.
    HtmlImageLoader images;
    HtmlContainer container;
    litehtml::document::ptr document;
    int width = 0, height = 0;
    unsigned layouts = 0;

    Impl() : images([this] { relayout(); }), container(images) {}

    void relayout() {
        if (!document || width <= 0 || height <= 0)
            return;
        container.setViewport(width, height);
        document->render(width);
        ++layouts;
    }
};

void HtmlPage::install() {
    // The factory is set on every call (someone may have set another since); the drawer is
    // added once, as drawers cannot be taken back.
    ui::WebView::setPageFactory([] { return std::make_unique<HtmlPage>(); });
    static bool drawerAdded = false;
    if (drawerAdded)
        return;
    drawerAdded = true;
    Renderer::addNodeDrawer(
        [](Renderer& renderer, Canvas& canvas, Node* node, const DrawState& state) {
            auto* view = dynamic_cast<ui::WebView*>(node);
            if (!view)
                return false;
            if (auto* page = dynamic_cast<HtmlPage*>(view->getPage()))
                page->draw(renderer, canvas, state, *view);
            return true;
        });
}

HtmlPage::HtmlPage() : _impl(std::make_unique<Impl>()) {}

HtmlPage::~HtmlPage() = default;

void HtmlPage::setDocument(const std::string& html, const std::string& url) {
    _impl->document.reset();
    _impl->images.clear();
    _impl->container.setBaseUrl(url);
    _impl->container.set_caption("");
    if (html.size() > kMaxPageBytes) {
        logError("HtmlPage: %s is larger than %zu bytes; not shown", url.c_str(), kMaxPageBytes);
        return;
    }
    if (nestingOf(html) > kMaxNesting) {
        logError("HtmlPage: %s nests its elements deeper than %d; not shown", url.c_str(),
                 kMaxNesting);
        return;
    }
    // Text with a NUL in it ends there, as it would for the parser anyway.
    _impl->document =
        litehtml::document::createFromUTF8(html.c_str(), &_impl->container, &sharedContext());
    if (!_impl->document)
        logError("HtmlPage: %s could not be parsed", url.c_str());
    _impl->relayout();
}

void HtmlPage::layout(float width, float height) {
    _impl->width = std::max(0, static_cast<int>(std::lround(width)));
    _impl->height = std::max(0, static_cast<int>(std::lround(height)));
    _impl->relayout();
}

float HtmlPage::getContentHeight() const {
    if (!_impl->document || _impl->layouts == 0)
        return 0;
    return static_cast<float>(std::max(_impl->document->height(), _impl->height));
}

std::string HtmlPage::linkAt(float x, float y) {
    litehtml::document::ptr doc = _impl->document;
    if (!doc || _impl->layouts == 0)
        return std::string();
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    litehtml::position::vector changed;
    _impl->container.takeClickedLink();
    bool restyled = doc->on_lbutton_down(px, py, px, py, changed);
    restyled = doc->on_lbutton_up(px, py, px, py, changed) || restyled;
    restyled = doc->on_mouse_leave(changed) || restyled;
    // A page whose look changes on a press (:active, :hover) is laid out again.
    if (restyled)
        _impl->relayout();
    const std::string link = _impl->container.takeClickedLink();
    return link.empty() ? link : _impl->container.resolve(link);
}

std::string HtmlPage::getTitle() const {
    return _impl->container.getTitle();
}

size_t HtmlPage::getPendingImageCount() const {
    return _impl->images.getPendingCount();
}

unsigned HtmlPage::getLayoutCount() const {
    return _impl->layouts;
}

void HtmlPage::draw(Renderer& renderer, Canvas& canvas, const DrawState& state,
                    const ui::WebView& view) {
    if (!_impl->document || _impl->layouts == 0)
        return;
    const Size size = view.getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    HtmlContainer::DrawTarget target;
    target.renderer = &renderer;
    target.canvas = &canvas;
    target.viewToWindow = state.toWindow;
    target.viewHeight = size.height;
    target.pointsPerPixel = ui::WebView::kPointsPerCssPixel;
    target.scrollY = view.getScrollY();
    target.opacity = state.opacity;
    if (canvas.pushClip(state.toWindow, Rect(0, 0, size.width, size.height))) {
        // A page is drawn on white, as a browser's canvas is.
        canvas.fillRect(state.toWindow, Rect(0, 0, size.width, size.height),
                        Color4B(255, 255, 255, state.opacity));
        _impl->container.beginDraw(&target);
        const litehtml::position clip(0, static_cast<int>(std::floor(target.scrollY)), _impl->width,
                                      _impl->height + 1);
        _impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(&target), 0, 0, &clip);
        _impl->container.endDraw();
    }
    canvas.popClip();
}

} // namespace engine
