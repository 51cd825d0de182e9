#pragma once
// Helpers of the game that touch the engine's pictures.
#include <cstddef>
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

/// A uniform draw in [0, 1): lrand48 scaled by 2^-31 (the interface's jitter, placement and
/// chara lines; seeded once at start-up).
double randomUnit();
/// An index in [0, n) drawn with randomUnit (0 when n is 0).
size_t randomIndex(size_t n);
/// The interface's position jitter: floor(u * 40) mod 41 - 20, so -20 to 19.
int randomJitter();

} // namespace Util
} // namespace BVUtils
