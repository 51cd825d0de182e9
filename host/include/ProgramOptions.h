#pragma once
// The command line of the desktop program.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "OpenTarget.h"

struct ProgramOptions {
    bool help = false;
    bool headless = false;
    std::string dataDir; ///< writable directory; empty: the engine's default
    std::string server;  ///< master-data and time server; empty: the built-in one
    int port = 8080;     ///< port of the built-in server (0 or a taken port: a free one)
    int width = 540;     ///< window size in pixels
    int height = 960;
    int frames = 0; ///< stop after this many frames (0: until the window closes; headless: 300)
    std::string screenshot; ///< save the last frame here (PNG or JPEG by the name)
    std::string script;     ///< play this scenario headless, then exit with its verdict
    bool hasSeed = false;   ///< --seed given
    long seed = 0;          ///< fixes every random draw of the game
    bool hasStartTime = false;
    int64_t startTime = 0; ///< epoch seconds the device clock starts at (--start-time)
    std::string popup;     ///< open a popup at start ("review" or "tv"), for looking at it
    std::vector<std::string> installedApps;
    OpenTarget open; ///< --open: where the boot hands over to

    /// The data directory is a throw-away copy: --open without --data-dir.
    bool usesDataCopy() const { return open.isSet() && dataDir.empty(); }

    static constexpr int kHeadlessFrames = 300;
    /// Headless --open without --frames: frames after the opened scene has come in
    /// (time for a talk's title card and first line) ...
    static constexpr int kOpenSettleFrames = 150;
    /// ... and at most this many frames in all.
    static constexpr int kOpenMaxFrames = 1800;

    /// Parses argv; false with a message in `error` for an unknown, incomplete or
    /// out-of-range option.
    static bool parse(int argc, char** argv, ProgramOptions& out, std::string& error);
    /// "YYYY-MM-DDTHH:MM:SS" in the local time zone to epoch seconds; false when malformed.
    static bool parseLocalTime(const std::string& text, int64_t& out);
    static void printHelp(std::ostream& out);
};
