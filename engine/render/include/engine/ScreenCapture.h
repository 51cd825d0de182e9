#pragma once
// The engine's screen capture: the running scene drawn offscreen at the window's size and
// saved into the writable directory.
#include <functional>
#include <string>

namespace engine {

/// Draws what the director shows now at the view's frame size and saves it as
/// FileUtils::getWritablePath() + fileName (PNG for ".png", JPEG for ".jpg"/".jpeg").
/// `afterCaptured` runs on the main thread at the start of the next frame with success and
/// the full path. `fileName` must be a plain file name: a path (any '/'), "." or "..", or
/// another extension fails, as does a failed save, each with a log line.
void captureScreen(
    const std::function<void(bool succeeded, const std::string& fullPath)>& afterCaptured,
    const std::string& fileName);

} // namespace engine
