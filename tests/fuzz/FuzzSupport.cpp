/*
 * Replaces the engine's log sink with an empty one and creates the process's work directory on
 * first use, through function statics that later calls share.
 */
#include "FuzzSupport.h"

#include "TempDir.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>

#include <cstdlib>

namespace fuzz_support {

void quietLog() {
    if (!std::getenv("MORAVI_FUZZ_LOG"))
        engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
}

const std::string& workDir() {
    static const testing_support::TempDir dir;
    // Initialised after dir, and only once, so the path is set a single time.
    static const bool set = [] {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        return true;
    }();
    (void)set;
    return dir.path();
}

} // namespace fuzz_support
