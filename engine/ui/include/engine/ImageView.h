#pragma once
// A picture: a file found through the search paths, or a sprite-frame name. Its content
// size follows the picture unless a size was set (then the picture is drawn into it, as
// nine slices when scale9 is on).
#include <functional>
#include <string>

#include "engine/Widget.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
public:
    /// Answers the size of a picture (file or sprite frame); false when it is unknown.
    using ImageSizeResolver =
        std::function<bool(const std::string& name, kTextureResType type, Size* size)>;

    static ImageView* create();
    static ImageView* create(const std::string& image,
                             kTextureResType type = kTextureResType::kLocal);
    bool init() override;
    bool init(const std::string& image, kTextureResType type);

    void loadTexture(const std::string& image, kTextureResType type = kTextureResType::kLocal);
    const std::string& getTextureName() const { return _textureName; }
    kTextureResType getTextureResType() const { return _textureType; }
    /// Size of the loaded picture (zero when unknown).
    const Size& getTextureSize() const { return _textureSize; }

    void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    /// An explicit size sticks: later pictures no longer change it.
    void setContentSize(const Size& size) override;
    /// Back to the picture's own size.
    void ignoreContentAdaptWithSize(bool ignore);

    /// The size of a picture through the texture and sprite-frame caches. A local name
    /// that is no picture file (nor a texture added under that key) but a sprite frame
    /// turns `type` into kPlist.
    static bool lookUpImageSize(const std::string& name, kTextureResType& type, Size* size);
    /// Replaces the look-up (tests, tools); an empty resolver restores the caches.
    static void setImageSizeResolver(ImageSizeResolver resolver);

    ImageView() = default;

private:
    std::string _textureName;
    kTextureResType _textureType = kTextureResType::kLocal;
    Size _textureSize;
    bool _scale9 = false;
    bool _customSize = false;
    Rect _capInsets;
    static ImageSizeResolver _imageSizeResolver;
};

} // namespace ui
} // namespace engine
