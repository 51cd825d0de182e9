/*
 * Starts the SDL add-on libraries on first use and writes surfaces to picture files. Each set-up
 * result is kept in a function-local static, so the work is done once and later calls return the
 * same answer, a failure included. Saving picks the format from the final name, then writes to a
 * temporary file that is renamed at the end.
 */
#include "SdlSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Log.h"

namespace engine {
namespace sdl {

bool ensureTtf() {
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0)
            return true;
        logError("render: TTF_Init failed: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

bool ensureImage() {
    static const bool ok = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        int got = IMG_Init(wanted);
        if ((got & wanted) == wanted)
            return true;
        logError("render: IMG_Init gave %d of %d: %s", got, wanted, IMG_GetError());
        // Saving PNG works without the loaders; JPEG saving is checked where it is used.
        return true;
    }();
    return ok;
}

namespace {
std::string lowerExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "shots.v2/pic" has no extension,
    // "shots.v2/pic.JPG" gives "jpg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}
} // namespace

bool saveSurface(SDL_Surface* surface, const std::string& path, int jpegQuality) {
    if (!surface) {
        logError("render: nothing to save into \"%s\" (no picture)", path.c_str());
        return false;
    }
    const std::string ext = lowerExtension(path);
    const bool png = ext == "png";
    if (!png && ext != "jpg" && ext != "jpeg") {
        logError("render: cannot save \"%s\": the name must end in .png, .jpg or .jpeg",
                 path.c_str());
        return false;
    }
    ensureImage();
    // A write that fails halfway leaves an earlier picture at the final path untouched. The format
    // has to come from the extension of `path`, since this name ends in ".part".
    const std::string tmp = path + ".part";
    const int quality = std::clamp(jpegQuality, 1, 100);
    const int rc =
        png ? IMG_SavePNG(surface, tmp.c_str()) : IMG_SaveJPG(surface, tmp.c_str(), quality);
    if (rc != 0) {
        logError("render: saving \"%s\" failed: %s", path.c_str(), IMG_GetError());
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        logError("render: cannot move the picture into \"%s\"", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace sdl
} // namespace engine
