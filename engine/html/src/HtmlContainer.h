#pragma once
// Private to the html module: what litehtml asks of its host, answered with the engine's
// font (Noto Sans CJK JP through FontLibrary), its renderer and its HTTP client.
//
// Lengths are CSS pixels, laid out at one pixel of the font per CSS pixel; drawing maps
// them into a web view's box through a DrawTarget (the view's transform, its height in
// points and the scroll position), so the same layout is drawn sharp at any window size.
#include <litehtml.h>

#include <memory>
#include <string>
#include <vector>

#include "HtmlImageLoader.h"
#include "engine/Canvas.h"
#include "engine/Types.h"

namespace engine {

class Renderer;

class HtmlContainer final : public litehtml::document_container {
public:
    /// Where a draw goes: litehtml hands a pointer to one of these back as its "hdc".
    struct DrawTarget {
        Renderer* renderer = nullptr;
        Canvas* canvas = nullptr;
        /// The web view's node space (points, y up) to window pixels.
        AffineTransform viewToWindow;
        /// The view's height in points, points per CSS pixel, and the scroll (CSS pixels).
        float viewHeight = 0;
        float pointsPerPixel = 1;
        float scrollY = 0;
        /// The view's cascaded opacity, 0..255.
        uint8_t opacity = 255;
    };

    explicit HtmlContainer(HtmlImageLoader& images);
    ~HtmlContainer();

    void setViewport(int width, int height);
    void setBaseUrl(const std::string& url) { _baseUrl = url; }
    const std::string& getBaseUrl() const { return _baseUrl; }
    /// An address of the page (relative or absolute) as an absolute one.
    std::string resolve(const std::string& reference, const std::string& base = "") const;
    const std::string& getTitle() const { return _title; }
    /// The link the last click reached (its href as written), or "".
    std::string takeClickedLink();
    /// Draws go to `target` until endDraw, which also lifts the clips left pushed.
    void beginDraw(DrawTarget* target) { _current = target; }
    void endDraw();

    /// The master stylesheet every page starts from: block elements, margins, headings,
    /// lists, tables and link colours, as a browser's defaults.
    static const char* masterStyleSheet();

    // --- litehtml::document_container ---
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                  bool valid_x, bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
                   const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    /// Words for line breaking: between Latin words at spaces, and between any two
    /// Japanese characters, except that a closing mark stays with the one before it and an
    /// opening mark with the one after.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    struct Font {
        int size = 16;
        bool bold = false;
        bool underline = false;
        bool lineThrough = false;
        int ascent = 0;
        int lineHeight = 0;
    };
    /// A document rectangle (CSS pixels, y down) in the view's node space (points, y up).
    static Rect toNode(const DrawTarget& t, float x, float y, float w, float h);
    static Color4B colorOf(const DrawTarget& t, const litehtml::web_color& c);
    void drawPicture(const DrawTarget& t, const litehtml::background_paint& bg);

    HtmlImageLoader& _images;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::string _baseUrl;
    std::string _title;
    std::string _clicked;
    int _viewportWidth = 360, _viewportHeight = 640;
    int _clips = 0;                 // clips pushed by set_clip, popped by del_clip
    DrawTarget* _current = nullptr; // the draw in progress (for del_clip)
};

} // namespace engine
