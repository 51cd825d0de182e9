#pragma once
// The command line of the desktop program.
#include <iosfwd>
#include <string>
#include <vector>

struct ProgramOptions {
    bool help = false;
    bool headless = false;
    std::string dataDir; ///< writable directory; empty: the engine's default
    std::string server;  ///< master-data and time server; empty: the built-in one
    int port = 8080;     ///< port of the built-in server (another free one if taken)
    int width = 540;     ///< window size in pixels
    int height = 960;
    int frames = 0; ///< stop after this many frames (0: until the window closes; headless: 90)
    std::string screenshot; ///< save the last frame here (PNG or JPEG by the name)
    std::string popup;      ///< open a popup at start ("review" or "tv"), for looking at it
    std::vector<std::string> installedApps;

    /// Parses argv; false with a message in `error` for an unknown or incomplete option.
    static bool parse(int argc, char** argv, ProgramOptions& out, std::string& error);
    static void printHelp(std::ostream& out);
};
