#include "ScenarioScript.h"

#include "Scene/SceneFactory.h"

#include <engine/FileUtils.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

const char* const ScenarioScript::kKindNames[6] = {"base", "app",  "setting",
                                                   "word", "talk", "story"};

namespace {

// Longest script and deepest nesting taken: far beyond any scenario, short of a runaway.
constexpr size_t kMaxBytes = 4u << 20;
constexpr size_t kMaxDepth = 32;
constexpr long long kMaxRepeat = 1000000;
constexpr double kMaxSeconds = 366.0 * 24 * 3600;

bool toNumber(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v))
        return false;
    // Plain decimal numbers only: no hex, no "inf", no "nan".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    out = v;
    return true;
}

bool toCount(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool toSeconds(const std::string& s, double& out) {
    return toNumber(s, out) && out >= 0 && out <= kMaxSeconds;
}

bool isOperator(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// A dump path: names with dots and [index] (negative from the end).
bool isPath(const std::string& p) {
    if (p.empty() || p[0] == '.' || p[0] == '[')
        return false;
    size_t i = 0;
    bool needName = true;
    while (i < p.size()) {
        char c = p[i];
        if (c == '.') {
            if (needName)
                return false;
            needName = true;
            ++i;
        } else if (c == '[') {
            size_t close = p.find(']', i);
            long long index = 0;
            if (close == std::string::npos ||
                !toCount(p.substr(i + 1, close - i - 1), -1000000000LL, 1000000000LL, index))
                return false;
            needName = false;
            i = close + 1;
        } else {
            while (i < p.size() && p[i] != '.' && p[i] != '[') {
                const char d = p[i];
                const bool ok = (d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z') ||
                                (d >= '0' && d <= '9') || d == '_' || d == '-';
                if (!ok)
                    return false;
                ++i;
            }
            needName = false;
        }
    }
    return !needName;
}

} // namespace

int ScenarioScript::kindOfName(const std::string& name) {
    if (name == "master")
        return 0;
    if (name == "install_app")
        return 1;
    for (int k = 0; k < 6; ++k)
        if (name == kKindNames[k])
            return k;
    return -1;
}

bool ScenarioScript::tokenize(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string token = "\"";
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size()) {
                    token += d;
                    token += line[i++];
                } else if (d == '"') {
                    token += d;
                    closed = true;
                    break;
                } else {
                    token += d;
                }
            }
            if (!closed)
                return false;
            out.push_back(token);
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#')
                ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

bool ScenarioScript::parseLiteral(const std::string& token, bool allowNow, ScenarioLiteral& out) {
    out = ScenarioLiteral();
    out.source = token;
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        out.type = ScenarioLiteral::kType::kText;
        for (size_t i = 1; i + 1 < token.size(); ++i) {
            if (token[i] == '\\' && i + 2 < token.size())
                ++i;
            out.text += token[i];
        }
        return true;
    }
    if (token == "true" || token == "false") {
        out.type = ScenarioLiteral::kType::kBool;
        out.flag = token == "true";
        return true;
    }
    if (token == "null") {
        out.type = ScenarioLiteral::kType::kNull;
        return true;
    }
    if (allowNow && token.rfind("now", 0) == 0) {
        out.type = ScenarioLiteral::kType::kNow;
        if (token.size() == 3)
            return true;
        return (token[3] == '+' || token[3] == '-') && toNumber(token.substr(3), out.number);
    }
    out.type = ScenarioLiteral::kType::kNumber;
    return toNumber(token, out.number);
}

bool ScenarioScript::load(const std::string& path, std::string& error) {
    std::string text;
    if (!engine::FileUtils::readFile(path, text, kMaxBytes + 1)) {
        error = path + ": cannot be read";
        return false;
    }
    if (text.size() > kMaxBytes) {
        error = path + ": longer than a scenario can be";
        return false;
    }
    return parse(text, path, error);
}

bool ScenarioScript::parse(const std::string& text, const std::string& name, std::string& error) {
    _name = name;
    _commands.clear();
    _usesServer = false;
    // Blocks being read: where their commands go.
    std::vector<std::vector<ScenarioCommand>*> open{&_commands};
    std::vector<int> openLines;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        _commands.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::vector<std::string> t;
        if (!tokenize(line, t))
            return fail("a quote is not closed");
        if (t.empty())
            continue;
        ScenarioCommand c;
        c.line = number;
        for (size_t i = 0; i < t.size(); ++i)
            c.text += (i ? " " : "") + t[i];
        const std::string& w = t[0];
        const size_t n = t.size() - 1;
        auto args = [&](size_t lo, size_t hi) { return n >= lo && n <= hi; };
        auto usage = [&](const char* form) { return fail(std::string("usage: ") + form); };

        if (w == "end") {
            if (n != 0)
                return usage("end");
            if (open.size() == 1)
                return fail("end without a block to close");
            open.pop_back();
            openLines.pop_back();
            continue;
        }
        if (w == "wait") {
            c.kind = ScenarioCommand::kKind::kWait;
            if (!args(1, 1) || !toSeconds(t[1], c.seconds))
                return usage("wait SECONDS");
        } else if (w == "frames") {
            c.kind = ScenarioCommand::kKind::kFrames;
            if (!args(1, 1) || !toCount(t[1], 0, 100000000, c.count))
                return usage("frames N");
        } else if (w == "clock") {
            c.kind = ScenarioCommand::kKind::kClock;
            if (!args(1, 1) || t[1].size() < 2 || t[1][0] != '+' ||
                !toSeconds(t[1].substr(1), c.seconds))
                return usage("clock +SECONDS");
        } else if (w == "tap" || w == "swipe") {
            const bool tap = w == "tap";
            c.kind = tap ? ScenarioCommand::kKind::kTap : ScenarioCommand::kKind::kSwipe;
            const size_t coords = tap ? 2 : 4;
            if (!args(coords, tap ? coords : coords + 1))
                return usage(tap ? "tap X Y" : "swipe X1 Y1 X2 Y2 [SECONDS]");
            for (size_t i = 1; i <= coords; ++i) {
                double v = 0;
                if (!toNumber(t[i], v) || std::fabs(v) > 100000)
                    return usage(tap ? "tap X Y" : "swipe X1 Y1 X2 Y2 [SECONDS]");
                c.numbers.push_back(static_cast<float>(v));
            }
            c.seconds = 0.2;
            if (!tap && n == 5 && (!toSeconds(t[5], c.seconds) || c.seconds > 60))
                return usage("swipe X1 Y1 X2 Y2 [SECONDS]");
        } else if (w == "tap-node" || w == "tap-node?") {
            c.kind = ScenarioCommand::kKind::kTapNode;
            c.optional = w.back() == '?';
            if (!args(1, 1) || t[1][0] == '"')
                return usage("tap-node NAME");
            c.name = t[1];
        } else if (w == "swipe-item" || w == "swipe-item?") {
            c.kind = ScenarioCommand::kKind::kSwipeItem;
            c.optional = w.back() == '?';
            if (!args(0, 0))
                return usage("swipe-item");
        } else if (w == "repeat") {
            c.kind = ScenarioCommand::kKind::kRepeat;
            if (!args(1, 1) || !toCount(t[1], 0, kMaxRepeat, c.count))
                return usage("repeat N");
        } else if (w == "while-scene") {
            c.kind = ScenarioCommand::kKind::kWhileScene;
            SceneVane::kSceneType type;
            if (!args(1, 1) || !SceneFactory::typeOfName(t[1], type))
                return usage("while-scene NAME (boot, prologue, tutorial-room, tutorial-talk, "
                             "room, talk, story, album, settings)");
            c.scene = t[1];
        } else if (w == "background" || w == "foreground") {
            c.kind = w == "background" ? ScenarioCommand::kKind::kBackground
                                       : ScenarioCommand::kKind::kForeground;
            if (!args(0, 0))
                return usage(w.c_str());
        } else if (w == "server") {
            _usesServer = true;
            if (n >= 1 && (t[1] == "down" || t[1] == "up") && n == 1) {
                c.kind = t[1] == "down" ? ScenarioCommand::kKind::kServerDown
                                        : ScenarioCommand::kKind::kServerUp;
            } else if (n == 2 && t[1] == "corrupt" && kindOfName(t[2]) >= 0) {
                c.kind = ScenarioCommand::kKind::kServerCorrupt;
                c.name = t[2];
            } else if (n == 3 && t[1] == "version" && kindOfName(t[2]) > 0 &&
                       toCount(t[3], 0, 2000000000, c.count)) {
                c.kind = ScenarioCommand::kKind::kServerVersion;
                c.name = t[2];
            } else {
                return usage("server down | server up | server corrupt KIND | "
                             "server version KIND N (KIND: base, app, setting, word, talk, story; "
                             "no version for base)");
            }
        } else if (w == "screenshot" || w == "dump") {
            c.kind =
                w == "dump" ? ScenarioCommand::kKind::kDump : ScenarioCommand::kKind::kScreenshot;
            if (!args(1, 1))
                return usage(w == "dump" ? "dump FILE" : "screenshot FILE");
            c.name = t[1];
            if (c.name.size() >= 2 && c.name.front() == '"' && c.name.back() == '"')
                c.name = c.name.substr(1, c.name.size() - 2);
        } else if (w == "expect-scene") {
            c.kind = ScenarioCommand::kKind::kExpectScene;
            SceneVane::kSceneType type;
            if (!(n == 1 || (n == 3 && (t[2] == "WITHIN" || t[2] == "within"))) ||
                !SceneFactory::typeOfName(t[1], type) || (n == 3 && !toSeconds(t[3], c.seconds)))
                return usage("expect-scene NAME [WITHIN SECONDS] (NAME: boot, prologue, "
                             "tutorial-room, tutorial-talk, room, talk, story, album, settings)");
            c.scene = t[1];
        } else if (w == "expect") {
            c.kind = ScenarioCommand::kKind::kExpect;
            if (!args(3, 3) || !isPath(t[1]) || !isOperator(t[2]) ||
                !parseLiteral(t[3], false, c.value))
                return usage("expect PATH OP VALUE (OP: == != < <= > >=; VALUE: a number, "
                             "\"text\", true, false or null)");
            c.name = t[1];
            c.op = t[2];
        } else if (w == "set") {
            c.kind = ScenarioCommand::kKind::kSet;
            const bool table =
                n >= 1 && (t[1].rfind("player.", 0) == 0 || t[1].rfind("playerSetting.", 0) == 0);
            if (!args(2, 2) || !table || !isPath(t[1]) || t[1].find('[') != std::string::npos ||
                !parseLiteral(t[2], true, c.value) || c.value.type == ScenarioLiteral::kType::kNull)
                return usage("set player.COLUMN VALUE | set playerSetting.COLUMN VALUE (VALUE: "
                             "a number, \"text\", true, false, now, now+SECONDS, now-SECONDS)");
            c.name = t[1];
        } else if (w == "quit") {
            c.kind = ScenarioCommand::kKind::kQuit;
            if (!args(0, 0))
                return usage("quit");
        } else {
            return fail("unknown command \"" + w + "\"");
        }
        open.back()->push_back(std::move(c));
        if (w == "repeat" || w == "while-scene") {
            if (open.size() > kMaxDepth)
                return fail("blocks nest deeper than " + std::to_string(kMaxDepth));
            open.push_back(&open.back()->back().body);
            openLines.push_back(number);
        }
    }
    if (open.size() > 1) {
        number = openLines.back();
        return fail("this block has no end");
    }
    return true;
}

void ScenarioScript::printHelp(std::ostream& out) {
    out << "scenarios (--script FILE): one command per line; \"#\" starts a comment; blank\n"
           "lines are ignored; an unknown command or a malformed line fails the run with\n"
           "its line number before anything is played. The clock advances 1/30 s per\n"
           "frame with no real-time waits, but while a request of the game is in flight\n"
           "the frame waits for its answer (or its time-out). Coordinates are design\n"
           "points (960 wide, origin bottom left).\n"
           "\n"
           "  wait SECONDS            advance frame by frame\n"
           "  frames N                advance N frames\n"
           "  clock +SECONDS          time away: jump the device clock, no frames\n"
           "  tap X Y                 a touch down and up\n"
           "  swipe X1 Y1 X2 Y2 [S]   a touch moved over S seconds (default 0.2)\n"
           "  tap-node NAME           tap the centre of the first visible node of that name\n"
           "                          (or \"//\" path) in the running scene, popups included,\n"
           "                          that takes touches itself or through a touch-enabled\n"
           "                          widget ancestor; fails when there is none\n"
           "  tap-node? NAME          the same, but does nothing when there is none\n"
           "  swipe-item              swipe upward, into the dust box, the first room item\n"
           "                          that takes touches and is not already thrown; a room\n"
           "                          item is a node named \"garbage_N\" (as the room names\n"
           "                          them) and takes touches through a widget of its own\n"
           "                          (its \"collision\" area); fails when there is none\n"
           "  swipe-item?             the same, but does nothing when there is none\n"
           "  repeat N ... end        the block N times\n"
           "  while-scene NAME ... end  the block again while the scene is NAME (at most\n"
           "                          10,000 times)\n"
           "  background, foreground  the application delegate's entry points\n"
           "  server down | up        the built-in server stops answering, or answers again\n"
           "  server corrupt KIND     the next download of KIND gets bytes that are not a zip\n"
           "  server version KIND N   the served base master offers version N of KIND\n"
           "                          (KIND: base, app, setting, word, talk, story)\n"
           "  screenshot FILE         save what the screen shows (PNG or JPEG)\n"
           "  dump FILE               the state as JSON (keys below)\n"
           "  expect-scene NAME [WITHIN SECONDS]  the running scene is NAME, advancing the\n"
           "                          clock up to SECONDS until it is (boot, prologue,\n"
           "                          tutorial-room, tutorial-talk, room, talk, story,\n"
           "                          album, settings)\n"
           "  expect PATH OP VALUE    a value of the dump: PATH with dots and [index]\n"
           "                          (negative from the end) and .length; OP == != < <= > >=;\n"
           "                          VALUE a number, \"text\", true, false or null\n"
           "  set PATH VALUE          sets a column of the player or playerSetting row and\n"
           "                          saves it (player.tutorialPhase 5); VALUE may also be\n"
           "                          now, now+SECONDS, now-SECONDS\n"
           "  quit                    end the scenario here\n"
           "\n"
           "dump keys: scene, requestedScene (the scene the game last asked for), player,\n"
           "playerSetting, talkRemain, tvRemain, gaugePercent, isFever, feverRequest,\n"
           "tutorialPhase, roomItems (itemId, tag, x, y), listenerQueue (item ids), popups\n"
           "(open, front-most last), messages (every message box shown), notifications\n"
           "(id, seconds, text), masterVersions (stored version per kind), downloads (the\n"
           "archive paths the built-in server sent in this run, in order).\n"
           "\n"
           "The run exits 0 when every expectation held; otherwise 1 with the file, the line,\n"
           "the expectation and the actual value (2: the script could not be read).\n";
}
