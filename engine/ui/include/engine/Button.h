#pragma once
// A button: normal, pressed and disabled pictures and an optional title. It is touchable
// from the start. The look the renderer draws follows the states: disabled while not
// bright, pressed while a touch is down inside it, normal otherwise. A button that is
// disabled but still bright keeps its normal look (owners dim it by colour).
#include <string>

#include "engine/Widget.h"

namespace engine {
namespace ui {

class Button : public Widget {
public:
    enum class kLook { kNormal, kPressed, kDisabled };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          kTextureResType type = kTextureResType::kLocal);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              kTextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, kTextureResType type = kTextureResType::kLocal);
    /// The normal picture also gives the button its size (unless a size was set).
    void loadTextureNormal(const std::string& image,
                           kTextureResType type = kTextureResType::kLocal);
    void loadTexturePressed(const std::string& image,
                            kTextureResType type = kTextureResType::kLocal);
    void loadTextureDisabled(const std::string& image,
                             kTextureResType type = kTextureResType::kLocal);
    const std::string& getNormalTextureName() const { return _normal; }
    const std::string& getPressedTextureName() const { return _pressed; }
    const std::string& getDisabledTextureName() const { return _disabled; }
    kTextureResType getTextureResType() const { return _textureType; }

    /// Which picture to draw now. An empty pressed or disabled picture falls back to the
    /// normal one (see getCurrentTextureName).
    kLook getCurrentLook() const;
    const std::string& getCurrentTextureName() const;

    void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    void setTitleText(const std::string& text) { _titleText = text; }
    const std::string& getTitleText() const { return _titleText; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& font) { _titleFontName = font; }
    const std::string& getTitleFontName() const { return _titleFontName; }

    /// An explicit size sticks: later pictures no longer change it.
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore);

    Button() = default;

private:
    std::string _normal, _pressed, _disabled;
    kTextureResType _textureType = kTextureResType::kLocal;
    Size _normalSize;
    bool _customSize = false;
    bool _scale9 = false;
    Rect _capInsets;
    std::string _titleText;
    Color3B _titleColor = Color3B::WHITE;
    float _titleFontSize = 32;
    std::string _titleFontName;
};

} // namespace ui
} // namespace engine
