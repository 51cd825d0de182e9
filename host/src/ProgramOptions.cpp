/*
 * Reads the command line into a ProgramOptions and prints the help. parse() goes through the
 * arguments from left to right, takes values through one local helper, checks their form and
 * range, and stops at the first mistake with a message. It writes straight into the caller's
 * object, so after a failure that object holds whatever was read so far. A repeated option
 * replaces the earlier value, except --installed-app, which adds to a list. Clashes between
 * options are not looked for here.
 */
#include "ProgramOptions.h"

#include "ScenarioScript.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <sstream>

namespace {

// Accepts a decimal number from lo to hi, both included, and leaves out alone on failure. strtol
// skips leading spaces and takes a sign, so "+5" passes; "5x" stops at the x and is refused, as is
// a lone "-".
bool toLong(const std::string& text, long lo, long hi, long& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number. The errno test is needed for --seed, whose limits are those of long: an overflowing
    // text comes back as LONG_MAX, which the range test alone would accept.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool toInt(const std::string& text, int lo, int hi, int& out) {
    long v = 0;
    if (!toLong(text, lo, hi, v))
        return false;
    // The cast loses nothing, because the range test has already held the value between two ints.
    out = static_cast<int>(v);
    return true;
}

} // namespace

bool ProgramOptions::parseLocalTime(const std::string& text, int64_t& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // Six fields must be read and the seventh, a character after the seconds, must not.
    // "2024-5-01T09:30:00Z" has the right length of 19, but its Z is read as the seventh and it is
    // refused.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h,
                                         &mi, &s, &tail) != 6)
        return false;
    // The day may be 31 in every month here; the length of the actual month is tested after
    // mktime.
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
        s > 59 || h < 0 || mi < 0 || s < 0)
        return false;
    std::tm tm{};
    // A tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime find out whether summer time applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime moves a day that does not exist (31 April) into the next month: refuse it.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1)
        return false;
    out = static_cast<int64_t>(t);
    return true;
}

// Returns false with error set at the first bad argument. --help only sets a flag and the loop
// goes on, so a mistake after it is still reported.
bool ProgramOptions::parse(int argc, char** argv, ProgramOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves the index on, so the loop does not read it as an
        // option. It is taken whatever it looks like: "--script --draw" names a script called
        // "--draw".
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
        } else if (arg == "--draw") {
            o.draw = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir))
                return false;
            // An empty path has to be refused here, because later code reads an empty dataDir as
            // no directory given.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
        } else if (arg == "--server") {
            if (!value(o.server))
                return false;
            // Searching backwards from position 0 can match only at the start, so this is a test
            // of the prefix.
            if (o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0) {
                error = "--server takes an http:// or https:// address, not \"" + o.server + "\"";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot))
                return false;
        } else if (arg == "--script") {
            if (!value(o.script))
                return false;
        } else if (arg == "--popup") {
            if (!value(o.popup))
                return false;
            if (o.popup != "review" && o.popup != "tv" && o.popup != "listener") {
                error = "--popup takes review, tv or listener";
                return false;
            }
        } else if (arg == "--open") {
            if (!value(v))
                return false;
            // The target parser writes its own message, and the list of valid targets is put below
            // it.
            if (!OpenTarget::parse(v, o.open, error)) {
                std::ostringstream usage;
                OpenTarget::printUsage(usage);
                error += "\n" + usage.str();
                return false;
            }
        } else if (arg == "--installed-app") {
            if (!value(v))
                return false;
            o.installedApps.push_back(v);
        } else if (arg == "--port") {
            if (!value(v))
                return false;
            if (!toInt(v, 0, 65535, o.port)) {
                error = "--port takes a port number from 0 to 65535 (0: any free port), not \"" +
                        v + "\"";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(v))
                return false;
            // 0 passes and has the same effect as no limit given: the window then runs its own
            // loop, and headless uses its default count or waits for the --open target.
            if (!toInt(v, 0, 100000000, o.frames)) {
                error = "--frames takes a whole number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            if (!toLong(v, LONG_MIN, LONG_MAX, o.seed)) {
                error = "--seed takes a whole number, not \"" + v + "\"";
                return false;
            }
            // Every long is a valid seed, 0 included, so a separate flag has to say that one was
            // given.
            o.hasSeed = true;
        } else if (arg == "--start-time") {
            if (!value(v))
                return false;
            if (!parseLocalTime(v, o.startTime)) {
                error = "--start-time takes a local date and time as YYYY-MM-DDTHH:MM:SS, not \"" +
                        v + "\"";
                return false;
            }
            // A flag for the same reason: 0 seconds is a valid time, so the number cannot show
            // that the option is absent.
            o.hasStartTime = true;
        } else if (arg == "--size") {
            if (!value(v))
                return false;
            // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the height text
            // is "960x2", which toInt refuses. The smallest size taken is 90x160.
            auto x = v.find('x');
            if (x == std::string::npos || !toInt(v.substr(0, x), 90, 10000, o.width) ||
                !toInt(v.substr(x + 1), 160, 10000, o.height)) {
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

// The numbers in this text are written by hand, so a changed default, such as the headless frame
// count or the window size, has to be changed here as well.
void ProgramOptions::printHelp(std::ostream& out) {
    out << "usage: moravi [OPTIONS]\n"
           "\n"
           "Plays the game on the desktop. Without --server it starts the built-in\n"
           "development server on 127.0.0.1 with the packed master data (build/master); the\n"
           "game then boots as on a phone: it asks the server for the time, downloads and\n"
           "imports the master data, and goes on to the prologue, the tutorial or the room.\n"
           "\n"
           "options:\n"
           "  --headless          run without a window (300 frames unless --frames is given);\n"
           "                      without a display the program runs headless by itself\n"
           "  --frames N          stop after N frames\n"
           "  --draw              headless (and --script) frames are drawn offscreen as the\n"
           "                      window would draw them, to measure what a frame costs\n"
           "  --screenshot FILE   save the last frame as PNG or JPEG\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --data-dir DIR      where the player's database and files live\n"
           "                      (default $XDG_DATA_HOME/moravi or ~/.local/share/moravi);\n"
           "                      one program at a time per directory\n"
           "  --server URL        use this master-data and time server instead of the\n"
           "                      built-in one (any static file server that also answers\n"
           "                      /api/time)\n"
           "  --port N            port of the built-in server (default 8080; 0 or a taken\n"
           "                      port: a free one)\n"
           "  --seed N            fixes every random draw of the game\n"
           "  --start-time T      the device clock (and the built-in server's) starts at T,\n"
           "                      local time YYYY-MM-DDTHH:MM:SS\n"
           "  --script FILE       play a scenario headless as fast as the machine can and\n"
           "                      exit 0 when every expectation held (see below)\n"
           "  --installed-app PKG treat an Android package as installed (repeatable)\n"
           "  --popup NAME        open the review, tv or listener popup (to look at it)\n";
    OpenTarget::printUsage(out);
    // These lines go on with the description of --open that printUsage() has just written, so the
    // two calls must stay next to each other.
    out << "                      headless without --frames it runs until the scene has\n"
           "                      been up 5 seconds; an id the content does not have is\n"
           "                      logged and the boot hands over as usual\n"
           "  --help              this text\n"
           "\n"
           "In the window: the mouse is the finger; B sends the app to the background and\n"
           "back; closing the window saves and quits.\n"
           "\n";
    ScenarioScript::printHelp(out);
}
