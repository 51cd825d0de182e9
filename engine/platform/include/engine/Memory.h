#pragma once
// The process's memory as the system sees it.
//
// The C library keeps the pages of freed blocks for later allocations. After the game has
// let much go at once (the textures of a scene left behind, everything it could drop when
// it leaves the screen) those pages are given back, so the resident set follows what the
// game holds instead of the highest it ever held: over hours the pages freed by decodes
// and copies on several threads are spread over the heap, where free() alone keeps them.
namespace engine {
namespace Memory {

/// What a release gave back.
struct Released {
    long long residentKbBefore = 0;
    long long residentKbAfter = 0;
    double milliseconds = 0; ///< the time the release took
};

/// Gives the heap's free pages back to the system and writes a debug line with the
/// figures. Where the C library cannot, it does nothing and reports the resident set
/// unchanged.
Released releaseFreePages();

/// The resident memory of this process in KiB (0 when it cannot be read).
long long residentKb();

} // namespace Memory
} // namespace engine
