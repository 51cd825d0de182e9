/*
 * Adds the stored offset on each read, so a newly stored one takes effect at once.
 */
#include "Utils/TimeUtil.h"

#include <engine/Clock.h>

namespace BVUtils {
namespace TimeUtil {

long _diffTimeFromServer = 0;

long getNow() {
    return static_cast<long>(engine::Clock::getInstance()->getEpochSeconds()) + _diffTimeFromServer;
}

} // namespace TimeUtil
} // namespace BVUtils
