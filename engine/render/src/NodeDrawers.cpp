/*
 * Draws the built-in node types by reading their state and turning it into renderer and canvas
 * calls. NodeDrawers::draw() picks a drawer by the node's dynamic type. Pictures are resolved to
 * an ImageSource and mostly go through drawPicture(), which handles trimming and nine slices,
 * while text goes through drawLabelText(), which merges colours and opacity. Drawing happens in
 * the node's own space, with (0, 0) at the bottom-left of its content box, and DrawState carries
 * the transform to the window. A drawer returns true even if its picture is missing, since the
 * node was still recognised.
 */
#include "NodeDrawers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "ImageSource.h"
#include "SdlSupport.h"
#include "engine/Button.h"
#include "engine/FontLibrary.h"
#include "engine/Image.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Text.h"
#include "engine/Texture2D.h"
#include "engine/Widget.h"

namespace engine {
namespace {

// Weight is read from the font's name, ignoring case, because FontLibrary offers just a regular
// and a bold face. "Foo-Black" and "foo heavy" both count as bold.
bool nameSaysBold(const std::string& font) {
    std::string lower(font);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos || lower.find("heavy") != std::string::npos ||
           lower.find("black") != std::string::npos;
}

bool nameSaysLight(const std::string& font) {
    std::string lower(font);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("regular") != std::string::npos || lower.find("light") != std::string::npos ||
           lower.find("thin") != std::string::npos;
}

uint8_t mul(uint8_t a, uint8_t b) {
    // Multiplies two values that stand for 0 to 1 as 0 to 255, rounding to nearest. 255 leaves the
    // other value unchanged and 0 gives 0; 200 and 128 give 25727 / 255 = 100. The product is
    // computed as int, so it does not overflow a byte.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The alpha of `color` is left out; callers combine it with the opacity themselves.
Color3B tint(const Color4B& color, const Color3B& by) {
    return Color3B(mul(color.r, by.r), mul(color.g, by.g), mul(color.b, by.b));
}

// Cap insets are the middle part of the picture in its points (origin top-left); none
// given means thirds.
Canvas::Margins marginsFor(const ImageSource& img, const Rect& insets) {
    // Insets are given in the picture's points while the margins are in texture pixels, so these
    // factors convert between them.
    const float kx = img.size.width > 0 ? img.source.size.width / img.size.width : 1;
    const float ky = img.size.height > 0 ? img.source.size.height / img.size.height : 1;
    Canvas::Margins m;
    // An inset without area counts as not given.
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        m.left = m.right = img.source.size.width / 3;
        m.top = m.bottom = img.source.size.height / 3;
        return m;
    }
    // A picture 100 points wide stored in 200 pixels has kx 2. Insets from x 30 with width 40 give
    // a left margin of 30 * 2 = 60 and a right margin of (100 - 70) * 2 = 60.
    m.left = insets.getMinX() * kx;
    m.top = insets.getMinY() * ky;
    m.right = (img.size.width - insets.getMaxX()) * kx;
    m.bottom = (img.size.height - insets.getMaxY()) * ky;
    return m;
}

// A picture drawn over `box` (node space), whole or in nine slices.
void drawPicture(Renderer& r, Canvas& canvas, const DrawState& state, const ImageSource& img,
                 const Rect& box, bool scale9, const Rect& insets, const Color4B& modulate,
                 bool greyed = false) {
    // A frame stored turned is not sliced, since the margins are worked out for an upright source.
    // It is stretched as a whole below, even if scale9 is set.
    if (scale9 && !img.rotated) {
        SDL_Texture* tex = r.textureFor(img.texture, greyed);
        // Without a texture from the renderer nothing is drawn.
        if (tex)
            canvas.drawNineSlice(tex, img.texture->getPixelsWide(), img.texture->getPixelsHigh(),
                                 img.source, marginsFor(img, insets), state.toWindow, box,
                                 modulate);
        return;
    }
    // A trimmed frame covers only its part of the picture, scaled with the box.
    const float kx = img.size.width > 0 ? box.size.width / img.size.width : 1;
    const float ky = img.size.height > 0 ? box.size.height / img.size.height : 1;
    // For a picture 100 wide whose stored part starts at 10 and is 80 wide, a box of 200 doubles
    // both: the part is drawn from 20 with width 160. The trim and the box both measure from the
    // bottom left, so no flip is needed.
    const Rect part(box.getMinX() + img.trim.getMinX() * kx,
                    box.getMinY() + img.trim.getMinY() * ky, img.trim.size.width * kx,
                    img.trim.size.height * ky);
    r.drawImage(canvas, img.texture, img.source, state.toWindow, part, modulate, img.rotated,
                greyed);
}

// Shared by labels, text widgets and button titles. `style` is taken by value, so the colour set
// here does not reach the caller's copy.
void drawLabelText(Renderer& r, Canvas& canvas, const DrawState& state, const std::string& text,
                   FontLibrary::TextStyle style, const Color4B& textColor, const Size& box) {
    DrawState s = state;
    // The glyph colour, tinted by the node colour; its alpha joins the cascaded opacity.
    style.color = tint(textColor, state.color);
    s.color = style.color;
    // A text alpha of 128 under an opacity of 128 gives 64, so a half-clear text fades further
    // with its parents.
    s.opacity = mul(state.opacity, textColor.a);
    r.drawText(canvas, s, text, style, box);
}

bool drawLabel(Renderer& r, Canvas& canvas, Label* label, const DrawState& state) {
    FontLibrary::TextStyle style;
    style.fontSize = label->getFontSize();
    // Either the explicit flag or the font's name is enough to make the text bold.
    style.bold = label->isBold() || nameSaysBold(label->getFontFile());
    style.maxWidth = label->getDimensions().width;
    // The casts carry the number over unchanged, so the label's alignment enums and FontLibrary's
    // must keep the same values in the same order. drawText() relies on this too.
    style.hAlign = static_cast<FontLibrary::kHAlign>(label->getHorizontalAlignment());
    style.vAlign = static_cast<FontLibrary::kVAlign>(label->getVerticalAlignment());
    style.outlineSize = static_cast<float>(label->getOutlineSize());
    const Color4B& oc = label->getOutlineColor();
    style.outlineColor = Color3B(oc.r, oc.g, oc.b);
    drawLabelText(r, canvas, state, label->getString(), style, label->getTextColor(),
                  label->getContentSize());
    return true;
}

// A soft round dot, the stand-in look of a particle without a picture of its own.
Texture2D* softDot() {
    // Built on first use and then shared by all particle systems without a picture.
    static Texture2D* dot = [] {
        const int n = 32;
        std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
        // The centre lies between pixels, at 15.5 for 32 pixels, which makes the dot symmetric.
        const float c = (n - 1) / 2.0f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance from the centre measured in radii: 0 at the middle and 1 at the edge.
                // Corners go beyond 1, and the clamp below makes them fully clear.
                const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // The square root keeps the middle full and steepens the rim. Halfway out, at 0.5,
                // alpha is 255 * 0.707 = 180, where a straight fade would give 128.
                p[3] = static_cast<uint8_t>(std::lround(255 * std::sqrt(a)));
            }
        RefPtr<Image> image(new Image());
        // Gives up the reference that came with `new`, leaving the RefPtr as the holder, so the
        // image goes away once the texture has been made from it.
        image->release();
        image->initWithRawData(rgba.data(), n, n);
        auto* texture = new Texture2D(); // lives for the process
        texture->initWithImage(image.get());
        return texture;
    }();
    return dot;
}

bool drawParticles(Renderer& r, Canvas& canvas, ParticleSystem* ps, const DrawState& state) {
    ImageSource img;
    Size size;
    // Without a picture name, or when the picture cannot be found, the dot takes its place.
    if (!ps->getImage().empty() && ImageLibrary::find(ps->getImage(), false, img)) {
        size = img.size;
    } else {
        img = ImageSource::ofTexture(softDot());
        // The 32-pixel dot is drawn 24 points wide.
        size = Size(24, 24);
    }
    for (const auto& p : ps->getParticles()) {
        // Particles fade out over their life.
        const float left = p.life > 0 ? std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) : 0.0f;
        const Color3B c = tint(p.color, state.color);
        // Three factors multiply: the particle's alpha, the node's opacity and the life left. At
        // age 1 of a life of 4, `left` is 0.75, which becomes 191. A particle with no life set
        // comes out fully clear.
        const uint8_t a =
            mul(mul(p.color.a, state.opacity), static_cast<uint8_t>(std::lround(255 * left)));
        // The position is the particle's centre, so half the size is taken off to reach the
        // corner.
        r.drawImage(canvas, img.texture, img.source, state.toWindow,
                    Rect(p.position.x - size.width / 2, p.position.y - size.height / 2, size.width,
                         size.height),
                    Color4B(c, a), img.rotated);
    }
    return true;
}

bool drawSprite(Renderer& r, Canvas& canvas, Sprite* sprite, const DrawState& state) {
    ImageSource img;
    // A sprite frame takes precedence over a plain texture, because it brings its own trimming and
    // rotation.
    if (SpriteFrame* frame = sprite->getSpriteFrame()) {
        img = ImageSource::ofFrame(frame);
    } else if (Texture2D* texture = sprite->getTexture()) {
        img = ImageSource::ofTexture(texture);
        const Rect& rect = sprite->getTextureRect();
        // A rectangle without area means the whole texture, as ofTexture() has already set up.
        if (rect.size.width > 0 && rect.size.height > 0) {
            img.rotated = sprite->isTextureRectRotated();
            // A turned part lies on its side in the texture, so width and height change places
            // there. The picture's own size below stays upright.
            img.source =
                img.rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect;
            img.size = rect.size;
            // The rectangle is treated as the complete picture, with no trimmed border.
            img.trim = Rect(0, 0, rect.size.width, rect.size.height);
        }
    }
    if (!img)
        return true;
    const Size cs = sprite->getContentSize();
    DrawState s = state;
    // Flipping mirrors the picture within the sprite's box.
    if (sprite->isFlippedX() || sprite->isFlippedY()) {
        AffineTransform flip;
        if (sprite->isFlippedX()) {
            // Mirrors x to width - x: in a sprite 100 wide, 0 goes to 100 and 30 to 70. Without
            // the shift the picture would land to the left of the box.
            flip.a = -1;
            flip.tx = cs.width;
        }
        if (sprite->isFlippedY()) {
            flip.d = -1;
            flip.ty = cs.height;
        }
        // The flip is applied first, in the sprite's own space, and the node's transform after it.
        // `state` stays unflipped.
        s.toWindow = state.toWindow.concat(flip);
    }
    // Sprites are stretched over their content size without slicing, so the empty insets are not
    // used.
    drawPicture(r, canvas, s, img, Rect(0, 0, cs.width, cs.height), false, Rect(),
                state.modulate());
    return true;
}

bool isFrame(ui::Widget::kTextureResType type) {
    // kPlist marks names that belong to the sprite-frame cache; ImageLibrary::find() treats the
    // others as files first.
    return type == ui::Widget::kTextureResType::kPlist;
}

// Draws the picture for the current look and then the title on top. A button whose picture is
// missing still shows its title.
bool drawButton(Renderer& r, Canvas& canvas, ui::Button* button, const DrawState& state) {
    const Size cs = button->getContentSize();
    const Rect box(0, 0, cs.width, cs.height);
    const ui::Button::kLook look = button->getCurrentLook();
    Color4B modulate = state.modulate();
    bool greyed = false;
    // The pressed look is darkened only if it has no picture of its own; otherwise the effect
    // would be applied on top of artwork made for that state. White becomes 200 of 255, and alpha
    // is unchanged.
    if (look == ui::Button::kLook::kPressed && button->getPressedTextureName().empty()) {
        // No pressed picture: the normal one, a shade darker.
        modulate =
            Color4B(mul(modulate.r, 200), mul(modulate.g, 200), mul(modulate.b, 200), modulate.a);
    } else if (look == ui::Button::kLook::kDisabled && button->getDisabledTextureName().empty()) {
        // Same idea for the disabled look: grey is produced from the picture that is there,
        // through the renderer's greyed variant of the texture.
        greyed = true;
    }
    ImageSource img;
    if (ImageLibrary::find(button->getCurrentTextureName(), isFrame(button->getTextureResType()),
                           img))
        drawPicture(r, canvas, state, img, box, button->isScale9Enabled(), button->getCapInsets(),
                    modulate, greyed);
    if (!button->getTitleText().empty()) {
        FontLibrary::TextStyle style;
        style.fontSize = button->getTitleFontSize();
        // Pill buttons carry bold white titles (the game's look) unless a font says light.
        style.bold = !nameSaysLight(button->getTitleFontName());
        style.hAlign = FontLibrary::kHAlign::kCenter;
        style.vAlign = FontLibrary::kVAlign::kCenter;
        const Color3B& tc = button->getTitleColor();
        Color4B titleColor(tc, 255);
        // A disabled title is slightly darker and clearer: white becomes 235 with alpha 230.
        if (look == ui::Button::kLook::kDisabled)
            titleColor = Color4B(mul(tc.r, 235), mul(tc.g, 235), mul(tc.b, 235), 230);
        DrawState plain = state;
        // Tinting by white changes nothing, so the node's colour affects the picture but not the
        // title. Opacity is still inherited from `state`.
        plain.color = Color3B::WHITE; // the title has its own colour
        drawLabelText(r, canvas, plain, button->getTitleText(), style, titleColor, cs);
    }
    return true;
}

bool drawText(Renderer& r, Canvas& canvas, ui::Text* text, const DrawState& state) {
    FontLibrary::TextStyle style;
    style.fontSize = text->getFontSize();
    style.bold = text->isBold() || nameSaysBold(text->getFontName());
    // Wrapping follows the text area's width, while alignment works within the content size passed
    // below.
    style.maxWidth = text->getTextAreaSize().width;
    style.hAlign = static_cast<FontLibrary::kHAlign>(text->getTextHorizontalAlignment());
    style.vAlign = static_cast<FontLibrary::kVAlign>(text->getTextVerticalAlignment());
    style.outlineSize = static_cast<float>(text->getOutlineWidth());
    const Color4B& oc = text->getOutlineColor();
    style.outlineColor = Color3B(oc.r, oc.g, oc.b);
    drawLabelText(r, canvas, state, text->getString(), style, text->getTextColor(),
                  text->getContentSize());
    return true;
}

bool drawImageView(Renderer& r, Canvas& canvas, ui::ImageView* view, const DrawState& state) {
    ImageSource img;
    // A missing picture still counts as handled, and nothing is drawn.
    if (!ImageLibrary::find(view->getTextureName(), isFrame(view->getTextureResType()), img))
        return true;
    const Size cs = view->getContentSize();
    drawPicture(r, canvas, state, img, Rect(0, 0, cs.width, cs.height), view->isScale9Enabled(),
                view->getCapInsets(), state.modulate());
    return true;
}

bool drawLayout(Renderer& r, Canvas& canvas, ui::Layout* layout, const DrawState& state) {
    const Size cs = layout->getContentSize();
    const Rect box(0, 0, cs.width, cs.height);
    if (layout->hasBackGroundColor()) {
        // The alpha given here plays no part in tint(); the background's own opacity comes in with
        // the fill below.
        const Color3B c = tint(Color4B(layout->getBackGroundColor(), 255), state.color);
        canvas.fillRect(state.toWindow, box,
                        Color4B(c, mul(state.opacity, layout->getBackGroundColorOpacity())));
    }
    // Drawn after the colour, so the colour shows through the clear parts of the picture.
    ImageSource img;
    if (!layout->getBackGroundImage().empty() &&
        ImageLibrary::find(layout->getBackGroundImage(),
                           isFrame(layout->getBackGroundImageResType()), img))
        drawPicture(r, canvas, state, img, box, layout->isBackGroundImageScale9Enabled(),
                    layout->getBackGroundImageCapInsets(), state.modulate());
    return true;
}

} // namespace

// Tries the types from top to bottom and uses the first that fits. A class derived from one of
// these is drawn by its base's drawer, so a more specific type has to be tested before its base.
// False means no drawer here knows the node.
bool NodeDrawers::draw(Renderer& renderer, Canvas& canvas, Node* node, const DrawState& state) {
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        return drawSprite(renderer, canvas, sprite, state);
    if (auto* button = dynamic_cast<ui::Button*>(node))
        return drawButton(renderer, canvas, button, state);
    if (auto* text = dynamic_cast<ui::Text*>(node))
        return drawText(renderer, canvas, text, state);
    if (auto* image = dynamic_cast<ui::ImageView*>(node))
        return drawImageView(renderer, canvas, image, state);
    if (auto* layout = dynamic_cast<ui::Layout*>(node))
        return drawLayout(renderer, canvas, layout, state);
    if (auto* label = dynamic_cast<Label*>(node))
        return drawLabel(renderer, canvas, label, state);
    if (auto* particles = dynamic_cast<ParticleSystem*>(node))
        return drawParticles(renderer, canvas, particles, state);
    return false;
}

// Clipping is a property of widgets; other nodes let their children draw outside their box.
bool NodeDrawers::clipsChildren(Node* node) {
    if (auto* widget = dynamic_cast<ui::Widget*>(node))
        return widget->isClippingEnabled();
    return false;
}

void NodeDrawers::installMeasurers() {
    // Hands labels and text widgets the layout code that FontLibrary uses for its own measuring,
    // so their sizes follow its real fonts. The font name serves just to choose the weight. The
    // lambda captures nothing and fetches the library at each call, so it can be installed before
    // a font has been opened.
    auto measure = [](const std::string& text, const std::string& font, float size,
                      float maxWidth) {
        return FontLibrary::getInstance()->measure(text, size, maxWidth, nameSaysBold(font));
    };
    Label::setTextMeasurer(measure);
    ui::Text::setTextMeasurer(measure);
}

} // namespace engine
