#pragma once
// Every test binary's main (TestMain.cpp) puts the engine's singletons, and those of the
// layers above that register here, back to fresh after each test. Tests then pass run
// whole and in any order, not only one per process.
#include <functional>

namespace testing_support {

/// Adds a reset step for a layer above the engine; steps run after the running scene has
/// ended and before the engine's own services are reset.
void addSingletonReset(std::function<void()> step);

/// Ends the running scene, runs the registered steps, then resets the engine's services:
/// HTTP client, activity methods, key-value store, caches, audio, clock.
void resetSingletons();

} // namespace testing_support
