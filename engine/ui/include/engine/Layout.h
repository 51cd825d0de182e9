#pragma once
// A panel: a sized widget with an optional background colour or picture that groups
// other nodes. With clipping on, children are drawn and touched only inside it.
#include <string>

#include "engine/Widget.h"

namespace engine {
namespace ui {

class Layout : public Widget {
public:
    enum class kBackGroundColorType { kNone, kSolid };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(kBackGroundColorType type) { _colorType = type; }
    kBackGroundColorType getBackGroundColorType() const { return _colorType; }
    /// Also selects the solid colour type.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _bgColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _bgOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }
    /// True when a background colour is to be drawn (solid and not fully transparent).
    bool hasBackGroundColor() const {
        return _colorType == kBackGroundColorType::kSolid && _bgOpacity > 0;
    }

    void setBackGroundImage(const std::string& image,
                            kTextureResType type = kTextureResType::kLocal);
    const std::string& getBackGroundImage() const { return _bgImage; }
    kTextureResType getBackGroundImageResType() const { return _bgImageType; }
    void removeBackGroundImage() { _bgImage.clear(); }
    void setBackGroundImageScale9Enabled(bool enabled) { _bgScale9 = enabled; }
    bool isBackGroundImageScale9Enabled() const { return _bgScale9; }
    void setBackGroundImageCapInsets(const Rect& insets) { _bgCapInsets = insets; }
    const Rect& getBackGroundImageCapInsets() const { return _bgCapInsets; }

    virtual void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const override { return _clipping; }

    Layout() = default;

private:
    kBackGroundColorType _colorType = kBackGroundColorType::kNone;
    Color3B _bgColor = Color3B::WHITE;
    uint8_t _bgOpacity = 255;
    std::string _bgImage;
    kTextureResType _bgImageType = kTextureResType::kLocal;
    bool _bgScale9 = false;
    Rect _bgCapInsets;
    bool _clipping = false;
};

} // namespace ui
} // namespace engine
