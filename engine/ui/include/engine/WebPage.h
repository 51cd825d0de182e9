#pragma once
// What lays out a web view's page and answers where its links are: the part of a web
// view that needs an HTML engine and fonts, supplied by a backend (the desktop's draws
// with litehtml; see HtmlPage). The scene graph only holds the page through this
// interface, so it builds and runs without any such backend.
//
// Lengths are CSS pixels of the page, origin at the top-left corner of the document, y
// down.
#include <string>

namespace engine {
namespace ui {

class WebPage {
public:
    virtual ~WebPage() = default;

    /// Replaces the document with `html`, the page found at `url` (relative links and
    /// pictures resolve against it). Pictures the page names may arrive later; the page
    /// lays itself out again when they do.
    virtual void setDocument(const std::string& html, const std::string& url) = 0;
    /// Lays the document out for a viewport of width x height CSS pixels.
    virtual void layout(float width, float height) = 0;
    /// Height of the laid-out document (at least the viewport's height once laid out).
    virtual float getContentHeight() const = 0;
    /// The absolute address of the link at (x, y) of the document, or "" when there is
    /// none.
    virtual std::string linkAt(float x, float y) = 0;
    /// The document's title ("" when it has none).
    virtual std::string getTitle() const = 0;
};

} // namespace ui
} // namespace engine
