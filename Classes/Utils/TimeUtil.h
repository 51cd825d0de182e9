#pragma once
// The game's "now": the device clock corrected by the last measured offset to the server
// clock, so that a wrong device clock does not fool the time-dependent rules.

namespace BVUtils {
namespace TimeUtil {

/// Server clock minus device clock in seconds, as last stored by a caller of the
/// server-time query (0 until then, and after a failed query). Main thread only.
extern long _diffTimeFromServer;

/// Device time in whole epoch seconds plus `_diffTimeFromServer`.
long getNow();

} // namespace TimeUtil
} // namespace BVUtils
