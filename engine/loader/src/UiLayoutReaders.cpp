/*
 * Turns JSON objects of a layout file into widgets. Each reader creates its widget, returns null
 * if that fails, copies the keys it finds into setters, and lets LayoutLoader::applyNodeKeys
 * handle the keys common to nodes. The scrolling widgets and the plain panel share readPanelKeys,
 * which differs between them only in the touch default. registerUiLayoutReaders hands the readers
 * to LayoutLoader by type name and has to run before a layout using those names is loaded.
 */
#include "engine/UiLayoutReaders.h"

#include "engine/Button.h"
#include "engine/ImageView.h"
#include "engine/LayoutLoader.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/PageView.h"
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {
namespace {

using L = LayoutLoader;

// Only logs; the "ignored" in the message holds because the caller then returns false and its
// setter is skipped.
void badValue(const char* key, const char* expected) {
    log("layout %s: key \"%s\" ignored (expected %s)", L::currentFile().c_str(), key, expected);
}

// Clamps before rounding, so the cast can't wrap: 300 gives 255, -3 gives 0, 127.5 gives 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(255.0f, v))));
}

// The keys shared by panels and the scrolling panels.
void readPanelKeys(Layout* panel, const JsonValue& object, bool touchByDefault) {
    Color3B color;
    // Stands in when "bgOpacity" is missing, so a "bgColor" alone is drawn fully opaque. An
    // opacity without a colour changes just the opacity.
    float opacity = 255;
    bool hasOpacity = L::readNumber(object, "bgOpacity", opacity);
    if (L::readColor(object, "bgColor", color)) {
        panel->setBackGroundColor(color);
        panel->setBackGroundColorOpacity(toByte(opacity));
    } else if (hasOpacity) {
        panel->setBackGroundColorOpacity(toByte(opacity));
    }
    std::string image;
    // An empty name counts as no image, so the panel's background image is left alone.
    if (L::readString(object, "image", image) && !image.empty())
        panel->setBackGroundImage(image);
    bool b = false;
    if (L::readBool(object, "clip", b))
        panel->setClippingEnabled(b);
    // The setter below runs even without the key, so the caller's default replaces whatever the
    // widget was created with.
    bool touch = touchByDefault;
    L::readBool(object, "touchEnabled", touch);
    panel->setTouchEnabled(touch);
}

// Returns false with `out` untouched both when the key is missing (silently) and when its text is
// unknown (logged). Callers pass an uninitialised variable, so they must not use it unless this
// returns true.
bool readDirection(const JsonValue& object, ScrollView::kDirection& out) {
    std::string s;
    if (!L::readString(object, "direction", s))
        return false;
    if (s == "vertical")
        out = ScrollView::kDirection::kVertical;
    else if (s == "horizontal")
        out = ScrollView::kDirection::kHorizontal;
    else {
        badValue("direction", "\"vertical\" or \"horizontal\"");
        return false;
    }
    return true;
}

Node* readButton(const JsonValue& object) {
    Button* button = Button::create();
    if (!button)
        return nullptr;
    std::string normal, pressed, disabled, text;
    L::readString(object, "normal", normal);
    L::readString(object, "pressed", pressed);
    L::readString(object, "disabled", disabled);
    button->loadTextures(normal, pressed, disabled);
    // Reused for several keys below; each use is guarded by its own read, so a value never carries
    // over from one key to the next.
    bool b = false;
    if (L::readBool(object, "scale9", b))
        button->setScale9Enabled(b);
    Rect insets;
    if (L::readRect(object, "capInsets", insets))
        button->setCapInsets(insets);
    if (L::readString(object, "text", text))
        button->setTitleText(text);
    float size = 0;
    // Zero and negative sizes are dropped, keeping the button's own font size.
    if (L::readNumber(object, "fontSize", size) && size > 0)
        button->setTitleFontSize(size);
    Color3B color;
    if (L::readColor(object, "textColor", color))
        button->setTitleColor(color);
    if (L::readBool(object, "enabled", b))
        button->setEnabled(b);
    if (L::readBool(object, "bright", b))
        button->setBright(b);
    if (L::readBool(object, "touchEnabled", b))
        button->setTouchEnabled(b);
    L::applyNodeKeys(button, object); // a "size" given here wins over the picture's
    return button;
}

Node* readImageView(const JsonValue& object) {
    ImageView* view = ImageView::create();
    if (!view)
        return nullptr;
    std::string image;
    if (L::readString(object, "image", image))
        view->loadTexture(image);
    bool b = false;
    if (L::readBool(object, "scale9", b))
        view->setScale9Enabled(b);
    Rect insets;
    if (L::readRect(object, "capInsets", insets))
        view->setCapInsets(insets);
    L::applyNodeKeys(view, object);
    return view;
}

Node* readPanel(const JsonValue& object) {
    Layout* panel = Layout::create();
    if (!panel)
        return nullptr;
    // A plain panel takes touches only if the layout asks for it; the scrolling widgets pass true
    // because they need touches to be dragged.
    readPanelKeys(panel, object, false);
    L::applyNodeKeys(panel, object);
    return panel;
}

Node* readListView(const JsonValue& object) {
    ListView* list = ListView::create();
    if (!list)
        return nullptr;
    readPanelKeys(list, object, true);
    ScrollView::kDirection d;
    if (readDirection(object, d))
        list->setDirection(d);
    float margin = 0;
    if (L::readNumber(object, "margin", margin))
        list->setItemsMargin(margin);
    L::applyNodeKeys(list, object);
    return list;
}

Node* readPageView(const JsonValue& object) {
    PageView* pages = PageView::create();
    if (!pages)
        return nullptr;
    readPanelKeys(pages, object, true);
    L::applyNodeKeys(pages, object);
    return pages;
}

Node* readScrollView(const JsonValue& object) {
    ScrollView* view = ScrollView::create();
    if (!view)
        return nullptr;
    readPanelKeys(view, object, true);
    ScrollView::kDirection d;
    if (readDirection(object, d))
        view->setDirection(d);
    L::applyNodeKeys(view, object);
    // Read after applyNodeKeys, so the view's own "size" is already in place when the inner
    // container is sized.
    Size inner;
    if (L::readSize(object, "innerSize", inner))
        view->setInnerContainerSize(inner);
    return view;
}

} // namespace

// The readers have internal linkage, so other code reaches them only through this registration. A
// new widget type needs a reader above and a line here.
void registerUiLayoutReaders() {
    L::registerReader("Button", readButton);
    L::registerReader("ImageView", readImageView);
    L::registerReader("Panel", readPanel);
    L::registerReader("ListView", readListView);
    L::registerReader("PageView", readPageView);
    L::registerReader("ScrollView", readScrollView);
}

} // namespace ui
} // namespace engine
