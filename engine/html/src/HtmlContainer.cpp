/*
 * Answers litehtml's requests while it lays out and draws a page: fonts and text widths, word
 * breaks, pictures, clips and the size of the view. litehtml works in CSS pixels with y running
 * down from the top of the page; toNode turns these into the view's points with y running up,
 * taking the scroll position into account. Drawing calls get their DrawTarget through the hdc
 * handle, while clip calls carry no handle and use _current, which endDraw clears after balancing
 * the clips. The viewport must be set before a layout, since media queries and the client
 * rectangle read it. Titles, clicked links and the base address are stored here as litehtml
 * reports them.
 */
#include "HtmlContainer.h"

#include <SDL_ttf.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/FontLibrary.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

// What a browser does with a page that brings no style of its own, in the game's type.
const char* const kMasterStyleSheet = R"(
html { display: block; position: relative; }
head, meta, title, link, style, script, template, noscript, base { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt,
fieldset, figcaption, figure, footer, form, header, hgroup, hr, legend, main, menu, nav,
ol, p, pre, section, summary, ul { display: block; }
p, blockquote, figure, dl, ul, ol, menu, dir, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
ul, ol, menu, dir { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
li { display: list-item; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
center { text-align: center; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
a:link, a { color: #2A6BD4; text-decoration: underline; cursor: pointer; }
span, a, b, strong, i, em, u, s, small, big, code, label, abbr { display: inline; }
img { display: inline-block; }
br { display: inline-block; }
hr { margin: 0.5em auto; border-style: solid; border-width: 1px; border-color: #C8C8D0; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
input, button, select, textarea { display: inline-block; }
)";

using Utf8::nextCodePoint;

// Where a line may break between characters (CJK text has no spaces).
bool isWide(uint32_t c) {
    // Both ends of each range count. The first range takes in kana and the ideographic space
    // U+3000, which therefore behaves as a wide character and not as a space; the others hold
    // Hangul, compatibility and full-width forms, and the supplementary ideographs.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that never start a line (they close, or are small kana and the long-vowel mark).
bool isClosingMark(uint32_t c) {
    // Many of these marks also fall in the ranges of isWide, so split_text has to test for them
    // first. length() stops before the terminator, so code point 0 does not match.
    static const char32_t kMarks[] = U"、。，．・：；？！）」』】〕〉》〙〗｝］”’ー〜"
                                     U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                     U"ゝゞヽヾ々｡｣､ｰ";
    return std::char_traits<char32_t>::find(kMarks, std::char_traits<char32_t>::length(kMarks),
                                            static_cast<char32_t>(c)) != nullptr;
}

// Marks that never end a line.
bool isOpeningMark(uint32_t c) {
    static const char32_t kMarks[] = U"（「『【〔〈《〘〖｛［“‘｢";
    return std::char_traits<char32_t>::find(kMarks, std::char_traits<char32_t>::length(kMarks),
                                            static_cast<char32_t>(c)) != nullptr;
}

// Only the ASCII spaces that HTML collapses; a no-break space is ordinary text and stays inside
// its word.
bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Multiplies two values of 0 to 255 as if they were fractions of 255, rounding to the nearest: 200
// and 200 give 40127 / 255 = 157. With 255 on one side the other comes back unchanged.
uint8_t mul(int a, int b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

} // namespace

HtmlContainer::HtmlContainer(HtmlImageLoader& images) : _images(images) {}

HtmlContainer::~HtmlContainer() = default;

const char* HtmlContainer::masterStyleSheet() {
    return kMasterStyleSheet;
}

// At least one pixel each way, so layout never works with an empty or negative view.
void HtmlContainer::setViewport(int width, int height) {
    _viewportWidth = std::max(1, width);
    _viewportHeight = std::max(1, height);
}

// An empty base means the page's own base address. With neither, the reference is returned as it
// came.
std::string HtmlContainer::resolve(const std::string& reference, const std::string& base) const {
    const std::string& from = base.empty() ? _baseUrl : base;
    if (from.empty())
        return reference;
    return litehtml::resolve(litehtml::url(from), litehtml::url(reference)).string();
}

// Hands over the last clicked link and forgets it, so one click is reported once.
std::string HtmlContainer::takeClickedLink() {
    std::string link;
    link.swap(_clicked);
    return link;
}

void HtmlContainer::endDraw() {
    // Clips that litehtml left open would otherwise go on cutting whatever is drawn on this canvas
    // next.
    while (_clips > 0 && _current) {
        _current->canvas->popClip();
        --_clips;
    }
    _clips = 0;
    _current = nullptr;
}

Rect HtmlContainer::toNode(const DrawTarget& t, float x, float y, float w, float h) {
    const float k = t.pointsPerPixel;
    return Rect(x * k, t.viewHeight - (y + h - t.scrollY) * k, w * k, h * k);
}

// The view's opacity is multiplied into the colour's own alpha, so a fading view fades its page as
// well.
Color4B HtmlContainer::colorOf(const DrawTarget& t, const litehtml::web_color& c) {
    return Color4B(c.red, c.green, c.blue, mul(c.alpha, t.opacity));
}

// ------------------------------------------------------------------------------ fonts

litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size,
                                              int weight, litehtml::font_style italic,
                                              unsigned int decoration, litehtml::font_metrics* fm) {
    auto font = std::make_unique<Font>();
    // Keeps odd sizes from the page within what the font library is asked to open.
    font->size = std::clamp(size, 1, 512);
    // CSS weights run from 100 to 900, with 400 normal and 700 bold; 500 is still drawn regular.
    font->bold = weight >= 600;
    font->underline = (decoration & litehtml::font_decoration_underline) != 0;
    font->lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
    // Every face name is the game's one face (it covers Latin and Japanese alike).
    FontLibrary::SizedFont sized = FontLibrary::getInstance()->font(font->size, font->bold);
    if (TTF_Font* ttf = sized.get()) {
        font->ascent = TTF_FontAscent(ttf);
        font->lineHeight = TTF_FontLineSkip(ttf);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // The top of the letter x above the baseline, which CSS uses for ex units and middle
        // alignment. Half the font size stands in when the glyph has no metrics.
        const int xHeight = TTF_GlyphMetrics32(ttf, 'x', &minx, &maxx, &miny, &maxy, &advance) == 0
                                ? maxy
                                : font->size / 2;
        if (fm)
            fm->x_height = xHeight;
    } else {
        // With no font to measure, proportions of the size keep the layout usable: size 20 gives
        // an ascent of 23, a line of 29 and an x-height of 10.
        font->ascent = static_cast<int>(std::lround(font->size * 1.16));
        font->lineHeight = static_cast<int>(std::lround(font->size * 1.45));
        if (fm)
            fm->x_height = font->size / 2;
    }
    if (fm) {
        fm->ascent = font->ascent;
        // Taken from the line height and not from the font, so ascent and descent add up to the
        // height: 29 - 23 = 6. Any gap between lines is thus counted below the baseline.
        fm->descent = std::max(0, font->lineHeight - font->ascent);
        fm->height = font->lineHeight;
        // Spaces have to reach draw_text when a line runs under or through them, or the line would
        // have gaps between words.
        fm->draw_spaces = font->underline || font->lineThrough;
    }
    _fonts.push_back(std::move(font));
    // The handle is the Font's address. The vector holds pointers, so the address stays the same
    // as more fonts are added, until delete_font gives it up.
    return reinterpret_cast<litehtml::uint_ptr>(_fonts.back().get());
}

void HtmlContainer::delete_font(litehtml::uint_ptr hFont) {
    auto* font = reinterpret_cast<Font*>(hFont);
    // Destroys the Font, after which its handle must not be used again. An unknown handle matches
    // nothing.
    _fonts.erase(std::remove_if(_fonts.begin(), _fonts.end(),
                                [font](const std::unique_ptr<Font>& f) { return f.get() == font; }),
                 _fonts.end());
}

// Measures with the same size and boldness that draw_text uses; if the two differed, words would
// overlap or stand apart.
int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const auto* font = reinterpret_cast<const Font*>(hFont);
    if (!font || !text || !*text)
        return 0;
    int w = 0, h = 0;
    FontLibrary::SizedFont sized = FontLibrary::getInstance()->font(font->size, font->bold);
    TTF_Font* ttf = sized.get();
    if (ttf && TTF_SizeUTF8(ttf, text, &w, &h) == 0)
        return w;
    size_t chars = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are passed
    // over, so a Latin letter followed by a kana is four bytes but two characters.
    for (const char* p = text; *p; ++p)
        chars += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    // A rough guess of 0.6 of the size per character: three characters at size 16 give 28.8,
    // rounded to 29.
    return static_cast<int>(std::lround(font->size * 0.6 * chars));
}

int HtmlContainer::pt_to_px(int pt) const {
    // CSS has 96 pixels and 72 points to the inch, so 12pt becomes 16 pixels and 10pt becomes 13.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

int HtmlContainer::get_default_font_size() const {
    return 16;
}

// The name does not select a font, because create_font ignores the face it is given.
const litehtml::tchar_t* HtmlContainer::get_default_font_name() const {
    return "Noto Sans CJK JP";
}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // Latin letters only: Japanese has no case.
    bool start = true;
    for (char& c : text) {
        // toupper, tolower and isspace are undefined for negative values, which a plain char can
        // have for UTF-8 bytes.
        const auto u = static_cast<unsigned char>(c);
        if (tt == litehtml::text_transform_uppercase ||
            (tt == litehtml::text_transform_capitalize && start))
            c = static_cast<char>(std::toupper(u));
        else if (tt == litehtml::text_transform_lowercase)
            c = static_cast<char>(std::tolower(u));
        // Only white space begins a new word, so capitalizing "well-known fact" gives "Well-known
        // Fact".
        start = std::isspace(u) != 0;
    }
}

// Cuts text into pieces between which litehtml may break a line. Latin runs stay whole, wide
// characters stand alone, closing marks cling to what is before them and opening marks to what
// follows. "Hello 世界、「本」です" becomes Hello, a space, 世, 界、, 「本」, で, す.
void HtmlContainer::split_text(const char* text,
                               const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (!text)
        return;
    // What the word being gathered ends with; it decides whether the next character may be parted
    // from it.
    enum class kLast { kNone, kLatin, kWide, kOpening };
    const std::string s(text);
    std::string word;
    kLast last = kLast::kNone;
    auto flush = [&] {
        if (!word.empty())
            on_word(word.c_str());
        word.clear();
        last = kLast::kNone;
    };
    for (size_t i = 0; i < s.size();) {
        const size_t at = i;
        const uint32_t c = nextCodePoint(s, i);
        const std::string bytes = s.substr(at, i - at);
        if (isSpace(c)) {
            // The word goes out before the space so that the pieces arrive in reading order. Each
            // space is reported by itself.
            flush();
            on_space(bytes.c_str());
        } else if (isClosingMark(c)) {
            word += bytes; // stays with what came before
            // Counting the mark as wide allows a break after it, whatever kind of word it closed.
            last = kLast::kWide;
        } else if (isOpeningMark(c)) {
            // Opening marks in a row stay together, so no line ends between them.
            if (last != kLast::kNone && last != kLast::kOpening)
                flush();
            word += bytes;
            last = kLast::kOpening;
        } else if (isWide(c)) {
            // After an opening mark there is no flush, which keeps the mark with the character it
            // opens.
            if (last == kLast::kLatin || last == kLast::kWide)
                flush();
            word += bytes;
            last = kLast::kWide;
        } else {
            // Latin text joins Latin text or an opening mark, and is parted only from wide
            // characters.
            if (last == kLast::kWide)
                flush();
            word += bytes;
            last = kLast::kLatin;
        }
    }
    // The last word has no space or other character after it to send it out.
    flush();
}

// ---------------------------------------------------------------------------- drawing

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                              litehtml::uint_ptr hFont, litehtml::web_color color,
                              const litehtml::position& pos) {
    // The handle is the DrawTarget of the running draw, passed through litehtml unchanged.
    auto* t = reinterpret_cast<DrawTarget*>(hdc);
    const auto* font = reinterpret_cast<const Font*>(hFont);
    if (!t || !font || !text || !*text)
        return;
    const float k = t->pointsPerPixel;
    const float line = static_cast<float>(font->lineHeight);
    DrawState state;
    // The text's own space: CSS pixels from the bottom of its line, y up; the glyphs'
    // top edge sits on the top of the text box.
    AffineTransform local;
    local.a = k;
    local.d = k;
    local.tx = k * pos.x;
    // The lower edge of the line, the same as toNode would give. With 0.5 points per pixel, a view
    // 300 high, scrollY 100, pos.y 140 and a line of 20, this is 300 + 50 - 80 = 270.
    local.ty = t->viewHeight + k * t->scrollY - k * (pos.y + line);
    state.toWindow = t->viewToWindow.concat(local);
    state.color = Color3B(color.red, color.green, color.blue);
    state.opacity = mul(color.alpha, t->opacity);
    // White space has no glyphs to draw, but it still goes on to the decoration below.
    const bool blank = std::all_of(text, text + std::strlen(text), [](char c) {
        return std::isspace(static_cast<unsigned char>(c));
    });
    if (!blank) {
        FontLibrary::TextStyle style;
        style.fontSize = static_cast<float>(font->size);
        style.bold = font->bold;
        t->renderer->drawText(*t->canvas, state, text, style, Size(0, line));
    }
    if (font->underline || font->lineThrough) {
        const float thick = std::max(1.0f, font->size / 16.0f);
        // The top edge of the line: one thickness below the baseline for an underline, and 0.3 of
        // the size above the baseline for a line through the text.
        const float y = font->underline ? pos.y + font->ascent + thick
                                        : pos.y + font->ascent - font->size * 0.3f;
        t->canvas->fillRect(
            t->viewToWindow,
            toNode(*t, static_cast<float>(pos.x), y, static_cast<float>(pos.width), thick),
            colorOf(*t, color));
    }
}

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    auto* t = reinterpret_cast<DrawTarget*>(hdc);
    if (!t)
        return;
    const litehtml::position& p = marker.pos;
    // From here on the measures are in view points, since toNode has scaled them.
    const Rect box = toNode(*t, static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(p.width), static_cast<float>(p.height));
    const Color4B color = colorOf(*t, marker.color);
    switch (marker.marker_type) {
    case litehtml::list_style_type_none:
        return;
    case litehtml::list_style_type_square:
        t->canvas->fillRect(t->viewToWindow, box, color);
        return;
    case litehtml::list_style_type_circle:
        // A ring: half the width as radius makes the square box round, and the last argument is
        // the thickness, a sixth of the width but at least one point. A box 12 wide gets radius 6
        // and thickness 2.
        t->renderer->drawRoundedRect(*t->canvas, t->viewToWindow, box, box.size.width / 2, color,
                                     std::max(1.0f, box.size.width / 6));
        return;
    default: // a disc, also for the kinds drawn as text elsewhere
        t->renderer->drawRoundedRect(*t->canvas, t->viewToWindow, box, box.size.width / 2, color);
        return;
    }
}

void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                               bool redraw_on_ready) {
    // Only asks for the picture. The address is resolved the same way here, in get_image_size and
    // in drawPicture, because it is the key under which the loader finds the picture again.
    if (src && *src)
        _images.request(resolve(src, baseurl ? baseurl : ""));
}

void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    // Until the picture has arrived its size is zero, so a page that gives no size in CSS needs
    // another layout afterwards.
    sz.width = sz.height = 0;
    if (!src || !*src)
        return;
    // A picture pixel is a CSS pixel; pages give icons their shown size in CSS.
    if (Texture2D* texture = _images.find(resolve(src, baseurl ? baseurl : ""))) {
        sz.width = texture->getPixelsWide();
        sz.height = texture->getPixelsHigh();
    }
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    auto* t = reinterpret_cast<DrawTarget*>(hdc);
    if (!t)
        return;
    // The colour goes down first and the picture over it, so a see-through picture shows the
    // colour behind.
    if (bg.color.alpha > 0) {
        Rect box;
        if (bg.is_root) {
            // The root's background is the canvas's: it fills the whole view.
            box = Rect(0, 0, _viewportWidth * t->pointsPerPixel, t->viewHeight);
        } else {
            const litehtml::position& c = bg.clip_box;
            box = toNode(*t, static_cast<float>(c.x), static_cast<float>(c.y),
                         static_cast<float>(c.width), static_cast<float>(c.height));
        }
        // The top-left radius serves for all four corners, scaled to points like the box. The root
        // fills the view and has none.
        const float radius = bg.is_root ? 0 : bg.border_radius.top_left_x * t->pointsPerPixel;
        t->renderer->drawRoundedRect(*t->canvas, t->viewToWindow, box, radius,
                                     colorOf(*t, bg.color));
    }
    if (!bg.image.empty())
        drawPicture(*t, bg);
}

// Draws a background picture once or as tiles, cut to the clip box. A picture that has not arrived
// leaves just the colour.
void HtmlContainer::drawPicture(const DrawTarget& t, const litehtml::background_paint& bg) {
    Texture2D* texture = _images.find(resolve(bg.image, bg.baseurl));
    if (!texture)
        return;
    const float pw = static_cast<float>(texture->getPixelsWide());
    const float ph = static_cast<float>(texture->getPixelsHigh());
    // A size that is not positive means the picture's own size, one pixel to a CSS pixel.
    const float w = bg.image_size.width > 0 ? static_cast<float>(bg.image_size.width) : pw;
    const float h = bg.image_size.height > 0 ? static_cast<float>(bg.image_size.height) : ph;
    // The sizes divide below, so anything under a pixel is left out.
    if (w < 1 || h < 1)
        return;
    const litehtml::position& c = bg.clip_box;
    const bool tileX = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_x;
    const bool tileY = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_y;
    float x0 = static_cast<float>(bg.position_x), y0 = static_cast<float>(bg.position_y);
    // Moves the first tile back, or forward, by whole tiles until it starts at or just before the
    // clip's left edge. With x0 50, clip at 10 and tiles 30 wide, ceil(40 / 30) = 2 tiles back
    // gives -10.
    if (tileX)
        x0 -= std::ceil((x0 - c.x) / w) * w;
    if (tileY)
        y0 -= std::ceil((y0 - c.y) / h) * h;
    // Enough tiles to reach the clip's right edge: from -10 to 110 with tiles 30 wide takes 4.
    // Without tiling there is exactly one.
    const int across = tileX ? static_cast<int>(std::ceil((c.x + c.width - x0) / w)) : 1;
    const int down = tileY ? static_cast<int>(std::ceil((c.y + c.height - y0) / h)) : 1;
    // An empty clip box can give no tiles, and then nothing is drawn. More than 400 tiles are not
    // drawn at all, which bounds the cost of a tiny picture over a large area: 20 by 20 still
    // draws, 21 by 20 does not.
    if (across <= 0 || down <= 0 || static_cast<long>(across) * down > 400)
        return;
    // Outer tiles stick out past the box. This clip is pushed and popped within the method, so it
    // is not counted in _clips.
    t.canvas->pushClip(t.viewToWindow,
                       toNode(t, static_cast<float>(c.x), static_cast<float>(c.y),
                              static_cast<float>(c.width), static_cast<float>(c.height)));
    const Color4B look(255, 255, 255, t.opacity);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            t.renderer->drawImage(*t.canvas, texture, Rect(0, 0, pw, ph), t.viewToWindow,
                                  toNode(t, x0 + i * w, y0 + j * h, w, h), look);
    t.canvas->popClip();
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool root) {
    auto* t = reinterpret_cast<DrawTarget*>(hdc);
    if (!t)
        return;
    // A side needs a width, a visible style and some alpha to be drawn.
    auto shown = [](const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none &&
               b.style != litehtml::border_style_hidden && b.color.alpha > 0;
    };
    // Width, style and colour must all agree for two sides to count as one border.
    auto same = [](const litehtml::border& a, const litehtml::border& b) {
        return a.width == b.width && a.style == b.style && a.color.red == b.color.red &&
               a.color.green == b.color.green && a.color.blue == b.color.blue &&
               a.color.alpha == b.color.alpha;
    };
    const float x = static_cast<float>(draw_pos.x), y = static_cast<float>(draw_pos.y);
    const float w = static_cast<float>(draw_pos.width), h = static_cast<float>(draw_pos.height);
    const litehtml::border& top = borders.top;
    const int radius = borders.radius.top_left_x;
    // Only four equal sides can be drawn as one ring. Sides that differ are drawn below as
    // straight bars, even if a radius is set.
    if (shown(top) && radius > 0 && same(top, borders.right) && same(top, borders.bottom) &&
        same(top, borders.left)) {
        // One border all round with round corners: drawn as a ring.
        t->renderer->drawRoundedRect(*t->canvas, t->viewToWindow, toNode(*t, x, y, w, h),
                                     radius * t->pointsPerPixel, colorOf(*t, top.color),
                                     top.width * t->pointsPerPixel);
        return;
    }
    // Every style is drawn solid.
    if (shown(borders.top))
        t->canvas->fillRect(t->viewToWindow, toNode(*t, x, y, w, static_cast<float>(top.width)),
                            colorOf(*t, top.color));
    // Top and bottom span the full width and the sides the full height, so they overlap in the
    // corners, where left and right are painted last.
    if (shown(borders.bottom))
        t->canvas->fillRect(t->viewToWindow,
                            toNode(*t, x, y + h - borders.bottom.width, w,
                                   static_cast<float>(borders.bottom.width)),
                            colorOf(*t, borders.bottom.color));
    if (shown(borders.left))
        t->canvas->fillRect(t->viewToWindow,
                            toNode(*t, x, y, static_cast<float>(borders.left.width), h),
                            colorOf(*t, borders.left.color));
    if (shown(borders.right))
        t->canvas->fillRect(
            t->viewToWindow,
            toNode(*t, x + w - borders.right.width, y, static_cast<float>(borders.right.width), h),
            colorOf(*t, borders.right.color));
}

// Narrows drawing to a box until the matching del_clip. The box is cut square: the corner radius
// is not used.
void HtmlContainer::set_clip(const litehtml::position& pos,
                             const litehtml::border_radiuses& bdr_radius, bool valid_x,
                             bool valid_y) {
    if (!_current)
        return;
    // A clip on one axis only leaves the other open.
    const float big = 1e6f;
    // An open axis runs from minus to plus a million CSS pixels, far beyond the length of ordinary
    // pages.
    const float x = valid_x ? static_cast<float>(pos.x) : -big;
    const float w = valid_x ? static_cast<float>(pos.width) : 2 * big;
    const float y = valid_y ? static_cast<float>(pos.y) : -big;
    const float h = valid_y ? static_cast<float>(pos.height) : 2 * big;
    _current->canvas->pushClip(_current->viewToWindow, toNode(*_current, x, y, w, h));
    // The count lets del_clip and endDraw pop just the clips pushed here.
    ++_clips;
}

void HtmlContainer::del_clip() {
    // A call without a matching set_clip must not pop a clip that belongs to whoever is drawing
    // the view.
    if (!_current || _clips <= 0)
        return;
    _current->canvas->popClip();
    --_clips;
}

// ------------------------------------------------------------------- document and host

void HtmlContainer::set_caption(const litehtml::tchar_t* caption) {
    _title = caption ? caption : "";
}

void HtmlContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url && *base_url)
        _baseUrl = resolve(base_url);
}

void HtmlContainer::link(const std::shared_ptr<litehtml::document>& doc,
                         const litehtml::element::ptr& el) {}

void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url,
                                    const litehtml::element::ptr& el) {
    // Kept as written in the page, unresolved, until takeClickedLink collects it.
    _clicked = url ? url : "";
}

void HtmlContainer::set_cursor(const litehtml::tchar_t* cursor) {}

void HtmlContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring& baseurl) {
    // Style sheets of their own files are not fetched: the page's inline styles apply.
}

void HtmlContainer::get_client_rect(litehtml::position& client) const {
    // The view's size placed at the origin; scrolling is applied only when drawing, in toNode.
    client = litehtml::position(0, 0, _viewportWidth, _viewportHeight);
}

std::shared_ptr<litehtml::element>
HtmlContainer::create_element(const litehtml::tchar_t* tag_name,
                              const litehtml::string_map& attributes,
                              const std::shared_ptr<litehtml::document>& doc) {
    // Null tells litehtml to create its own element for the tag, so no tag gets special treatment
    // here.
    return nullptr;
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    // The view counts as the whole device, so queries on width and on device-width give the same
    // answer.
    media.width = media.device_width = _viewportWidth;
    media.height = media.device_height = _viewportHeight;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    // Matches the 96 pixels per inch that pt_to_px assumes.
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // A fixed answer for language-dependent style rules, whatever language the page declares.
    language = "ja";
    culture = "ja-JP";
}

} // namespace engine
