#pragma once
// Helpers of the game that touch the engine's pictures.
#include <string>

namespace engine {
class Image;
class Texture2D;
namespace ui {
class Button;
}
} // namespace engine

namespace BVUtils {
namespace Util {

/// Decodes a Base64 PNG or JPEG into image and texture, adds a sprite frame covering the
/// whole texture under frameName, and gives the button that frame for all three looks.
/// Undecodable text leaves the button as it was (with a log line); false then.
bool createImgFromBase64(engine::ui::Button* button, engine::Image* image,
                         engine::Texture2D* texture, const std::string& base64,
                         const std::string& frameName);

} // namespace Util
} // namespace BVUtils
