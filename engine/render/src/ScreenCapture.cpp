/*
 * Draws the director's scene into an offscreen picture, saves it in the writable folder and
 * reports the outcome through a callback. The file name is checked before anything is drawn,
 * because it is appended unchanged to the folder's path. Success and failure both end at the same
 * point, where the callback is queued on the scheduler instead of being called directly.
 */
#include "engine/ScreenCapture.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/OffscreenRenderer.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

bool isPlainPictureName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    auto dot = name.find_last_of('.');
    // A dot at position 0 leaves no name before the extension, so ".png" is refused, while "a.PNG"
    // passes because the extension is lowered before comparing.
    if (dot == std::string::npos || dot == 0)
        return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "png" || ext == "jpg" || ext == "jpeg";
}

} // namespace

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& fileName) {
    Director* director = Director::getInstance();
    bool ok = false;
    std::string fullPath;
    if (!isPlainPictureName(fileName)) {
        logError("captureScreen: \"%s\" is not a plain .png/.jpg file name", fileName.c_str());
    } else {
        fullPath = FileUtils::getInstance()->getWritablePath() + fileName;
        const GLView* view = director->getOpenGLView();
        // This size stands when there is no view or its frame is under one pixel on a side.
        int width = 1080, height = 1920;
        if (view && view->getFrameSize().width >= 1 && view->getFrameSize().height >= 1) {
            width = static_cast<int>(std::lround(view->getFrameSize().width));
            height = static_cast<int>(std::lround(view->getFrameSize().height));
        }
        OffscreenRenderer offscreen(width, height);
        if (offscreen.isValid()) {
            // What lies over the game's view (the native text field) is not in its picture.
            offscreen.getRenderer().setDrawsOverlays(false);
            offscreen.renderFrame(director);
            ok = offscreen.saveToFile(fullPath);
        }
        if (!ok)
            logError("captureScreen: could not save \"%s\"", fullPath.c_str());
    }
    if (!afterCaptured)
        return;
    // The queued task runs after this function may have returned, so it holds its own copy of the
    // callback, not the caller's reference. For a refused name the path it passes on is empty.
    auto callback = afterCaptured;
    director->getScheduler()->performFunctionInMainThread(
        [callback, ok, fullPath] { callback(ok, fullPath); });
}

} // namespace engine
