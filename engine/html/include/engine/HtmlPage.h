#pragma once
// The desktop's web page: HTML and CSS laid out by litehtml (with its gumbo parser) in the
// game's font, drawn through the engine's renderer into the web view's box, with the
// page's pictures fetched through the engine's HTTP client.
//
// install() makes every web view use it (its page factory) and teaches the renderer to
// draw web views: the page's part under the view's viewport at its scroll position,
// clipped to the view, over white once a document is shown (before that the view is
// see-through, so what lies under it, a loading indicator say, shows).
//
// What it does not do: scripts (the web view keeps them), style sheets in files of their
// own, fonts other than the game's (bold is kept, italics are drawn upright), rounded
// corners other than the top-left radius given to every corner.
#include <memory>
#include <string>

#include "engine/WebPage.h"

namespace engine {

class Canvas;
class Renderer;
struct DrawState;

namespace ui {
class WebView;
}

class HtmlPage final : public ui::WebPage {
public:
    /// Process-wide, once: web views lay out and draw their pages with HtmlPage.
    static void install();

    HtmlPage();
    ~HtmlPage() override;
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    void setDocument(const std::string& html, const std::string& url) override;
    void layout(float width, float height) override;
    float getContentHeight() const override;
    std::string linkAt(float x, float y) override;
    std::string getTitle() const override;

    /// Draws what `view` shows of the page into its box, `state` being the view's.
    void draw(Renderer& renderer, Canvas& canvas, const DrawState& state, const ui::WebView& view);

    /// Pictures asked for whose answer has not come yet.
    size_t getPendingImageCount() const;
    /// Layouts done so far (one per layout call and one per picture that arrived).
    unsigned getLayoutCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
