#include "ProgramOptions.h"

#include <cstdlib>
#include <ostream>

namespace {

bool toInt(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

bool ProgramOptions::parse(int argc, char** argv, ProgramOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir))
                return false;
        } else if (arg == "--server") {
            if (!value(o.server))
                return false;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot))
                return false;
        } else if (arg == "--popup") {
            if (!value(o.popup))
                return false;
            if (o.popup != "review" && o.popup != "tv") {
                error = "--popup takes review or tv";
                return false;
            }
        } else if (arg == "--installed-app") {
            if (!value(v))
                return false;
            o.installedApps.push_back(v);
        } else if (arg == "--port" || arg == "--frames") {
            if (!value(v))
                return false;
            if (!toInt(v, arg == "--port" ? o.port : o.frames)) {
                error = arg + " takes a whole number, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--size") {
            if (!value(v))
                return false;
            auto x = v.find('x');
            if (x == std::string::npos || !toInt(v.substr(0, x), o.width) ||
                !toInt(v.substr(x + 1), o.height) || o.width < 90 || o.height < 160) {
                error = "--size takes WIDTHxHEIGHT in pixels, for example 540x960";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

void ProgramOptions::printHelp(std::ostream& out) {
    out << "usage: moravi [OPTIONS]\n"
           "\n"
           "Plays the game on the desktop: starts the built-in development server with the\n"
           "packed master data (build/master), downloads and imports it as the phone does,\n"
           "and shows the room. This build has the room's shared pieces (status of the\n"
           "fans, the settings, share and TV buttons with their popups); the full room,\n"
           "talks, stories and the album come with the scenes still to be built.\n"
           "\n"
           "options:\n"
           "  --headless          run without a window (90 frames unless --frames is given)\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   save the last frame as PNG or JPEG\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --data-dir DIR      where the player's database and files live\n"
           "                      (default $XDG_DATA_HOME/moravi or ~/.local/share/moravi)\n"
           "  --server URL        use this master-data and time server instead of the\n"
           "                      built-in one\n"
           "  --port N            port of the built-in server (default 8080, another free\n"
           "                      port when it is taken)\n"
           "  --installed-app PKG treat an Android package as installed (repeatable)\n"
           "  --popup NAME        open the review or tv popup at start (to look at it)\n"
           "  --help              this text\n"
           "\n"
           "In the window: the mouse is the finger; B sends the app to the background and\n"
           "back; closing the window saves and quits.\n";
}
