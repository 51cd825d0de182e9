#include "SdlSupport.h"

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

} // namespace sdl
} // namespace engine
