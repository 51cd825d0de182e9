/*
 * Turns the text of a scenario into a tree of commands, and holds the help text that describes the
 * language. load reads the file and hands it to parse, which goes line by line: tokenize splits
 * the line, the first word picks a branch, and the branch checks the arguments and fills one
 * command. The command goes to the innermost open block, so repeat and while-scene own what stands
 * before their end. A bad line empties the command list and is reported with name and line number,
 * so a script is parsed whole or not at all.
 */
#include "ScenarioScript.h"

#include "Scene/SceneFactory.h"

#include <engine/FileUtils.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

// The position is the kind's number: kindOfName returns it and the runner passes it on to the
// built-in server. base must stay at 0, because parse shuts it out of server version by asking for
// a number greater than 0.
const char* const ScenarioScript::kKindNames[6] = {"base", "app",  "setting",
                                                   "word", "talk", "story"};

namespace {

// Longest script and deepest nesting taken: far beyond any scenario, short of a runaway.
constexpr size_t kMaxBytes = 4u << 20;
constexpr size_t kMaxDepth = 32;
constexpr long long kMaxRepeat = 1000000;
// This comes to 31,622,400 s. toSeconds applies it to waits, clock jumps and WITHIN times alike;
// swipes, stalls and the read time-out have tighter limits of their own in parse.
constexpr double kMaxSeconds = 366.0 * 24 * 3600;
// A stall is real time the run waits: short of the test's own time limit.
constexpr double kMaxStallSeconds = 100;

// out is written on success alone. strtod sets errno when a number overflows but does not clear
// it, hence the reset: 1e999 is refused that way, 12abc by its unread tail, and an empty text by
// the first test, since strtod would make it 0. Signs and exponents pass, so 1e3 is 1000.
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

// Takes whole decimal numbers: 007 gives 7, while 1.5 and 1e3 leave an unread tail and are
// refused. Both lo and hi are themselves allowed, and out keeps its old value on failure.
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
    // out may hold a refused value when this returns false, as toNumber writes it before the range
    // is tested: -5 leaves -5 there. Callers must go by the result.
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
    // needName is set where a name has to follow, at the start and after a dot. In roomItems[-1].x
    // it is cleared by roomItems, stays clear after the index, is set by the dot and cleared by x.
    // "player." ends with it set and is refused, and "a..b" fails at its second dot.
    bool needName = true;
    while (i < p.size()) {
        char c = p[i];
        if (c == '.') {
            if (needName)
                return false;
            needName = true;
            ++i;
        } else if (c == '[') {
            // A missing bracket has to be tested before the substring is taken, since its length
            // comes from close. An empty index, as in a[], is refused by toCount.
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
                                (d >= '0' && d <= '9') || d == '_' || d == '-' || d == ':';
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

// master and install_app are second names for 0 and 1. An unknown name gives -1, which parse has
// to refuse, since the runner passes the number on untested.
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

// A text keeps its quotes and backslashes, so that parse can tell the text "5" from the number 5.
// No token is ever empty: a bare word has at least one character and a text at least its two
// quotes. That is why parse may read t[1][0] once it knows the argument exists. The result is
// false for a quote left open, and for nothing else.
bool ScenarioScript::tokenize(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank because getline leaves it on lines that end in CR
        // LF.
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
                // A backslash and the character after it are copied as a pair, so an escaped quote
                // does not end the text. A # in here is plain text as well: type "a # b" # note
                // gives two tokens, type and "a # b".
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
            // The word stops in front of a # without consuming it, so the next turn of the loop
            // drops the rest of the line: wait 5#note gives wait and 5.
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#')
                ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

// The first form that fits wins: quoted text, flag, null, now, and a number for all the rest. out
// is reset at the start and filled along the way, so it means nothing when the result is false.
bool ScenarioScript::parseLiteral(const std::string& token, bool allowNow, ScenarioLiteral& out) {
    out = ScenarioLiteral();
    out.source = token;
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        out.type = ScenarioLiteral::kType::kText;
        // Runs between the outer quotes. A backslash is dropped and the next character taken as it
        // stands, so an escaped quote gives a quote and \n gives the letter n, not a line break.
        // The bound on i keeps the closing quote from being taken as escaped.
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
    // The offset is read with its sign: now-60 hands "-60" to toNumber. nowhere is refused by its
    // fourth character. Where allowNow is false, now falls through to the number reading below and
    // fails there.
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
    // The limit handed over is one byte above kMaxBytes, so that a text of exactly 4,194,304 bytes
    // and a longer one can be told apart by the size below.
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
    // One entry for each open block, so one fewer than open, which also holds the top level. Both
    // must be pushed and popped together.
    std::vector<int> openLines;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // number is captured by reference, so the message carries its value at the time of the call.
    // Clearing the list also destroys the blocks that open points into, so the caller has to
    // return at once; the false result lets it do so in the same statement.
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
        // The line is put together again from its tokens, with single spaces and without its
        // comment. The runner prints this text in its failure messages.
        for (size_t i = 0; i < t.size(); ++i)
            c.text += (i ? " " : "") + t[i];
        const std::string& w = t[0];
        // n counts the arguments without the command word. In the conditions below, the test on
        // args or n has to come before the tokens are read, because it keeps t[1] and later ones
        // from being touched when they do not exist.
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
            // The sign is cut off because toSeconds refuses negative numbers, and it is put back
            // afterwards: clock -3600 reads 3600 and stores -3600. A lone sign is stopped by the
            // length test, and clock 5 by having no sign.
            c.kind = ScenarioCommand::kKind::kClock;
            if (!args(1, 1) || t[1].size() < 2 || (t[1][0] != '+' && t[1][0] != '-') ||
                !toSeconds(t[1].substr(1), c.seconds))
                return usage("clock +SECONDS | clock -SECONDS");
            if (t[1][0] == '-')
                c.seconds = -c.seconds;
        } else if (w == "tap" || w == "swipe") {
            const bool tap = w == "tap";
            c.kind = tap ? ScenarioCommand::kKind::kTap : ScenarioCommand::kKind::kSwipe;
            // The runner reads numbers[0] and numbers[1] for a tap, and up to numbers[3] for a
            // swipe, without looking at the size, so the count is settled here.
            const size_t coords = tap ? 2 : 4;
            if (!args(coords, tap ? coords : coords + 1))
                return usage(tap ? "tap X Y" : "swipe X1 Y1 X2 Y2 [SECONDS]");
            for (size_t i = 1; i <= coords; ++i) {
                double v = 0;
                if (!toNumber(t[i], v) || std::fabs(v) > 100000)
                    return usage(tap ? "tap X Y" : "swipe X1 Y1 X2 Y2 [SECONDS]");
                c.numbers.push_back(static_cast<float>(v));
            }
            // The default stands unless a swipe brings a fifth argument. The 60 s limit comes on
            // top of the much wider one in toSeconds.
            c.seconds = 0.2;
            if (!tap && n == 5 && (!toSeconds(t[5], c.seconds) || c.seconds > 60))
                return usage("swipe X1 Y1 X2 Y2 [SECONDS]");
        } else if (w == "tap-node" || w == "tap-node?") {
            c.kind = ScenarioCommand::kKind::kTapNode;
            // The trailing ? ends up in c.optional, which makes the runner pass over the command
            // when it finds no node. Names are written bare: a token that begins with a quote is
            // refused.
            c.optional = w.back() == '?';
            if (!args(1, 1) || t[1][0] == '"')
                return usage("tap-node NAME");
            c.name = t[1];
        } else if (w == "swipe-node" || w == "swipe-node?") {
            c.kind = ScenarioCommand::kKind::kSwipeNode;
            c.optional = w.back() == '?';
            const char* form = "swipe-node NAME DX DY [SECONDS]";
            if (!args(3, 4) || t[1][0] == '"')
                return usage(form);
            c.name = t[1];
            for (size_t i = 2; i <= 3; ++i) {
                double v = 0;
                if (!toNumber(t[i], v) || std::fabs(v) > 100000)
                    return usage(form);
                c.numbers.push_back(static_cast<float>(v));
            }
            c.seconds = 0.2;
            if (n == 4 && (!toSeconds(t[4], c.seconds) || c.seconds > 60))
                return usage(form);
        } else if (w == "swipe-item" || w == "swipe-item?") {
            c.kind = ScenarioCommand::kKind::kSwipeItem;
            c.optional = w.back() == '?';
            if (!args(0, 0))
                return usage("swipe-item");
        } else if (w == "type") {
            c.kind = ScenarioCommand::kKind::kType;
            if (!args(1, 1) || !parseLiteral(t[1], false, c.value) ||
                c.value.type != ScenarioLiteral::kType::kText)
                return usage("type \"TEXT\"");
        } else if (w == "repeat") {
            // A count of 0 is accepted: the body must still parse, but it is not played.
            c.kind = ScenarioCommand::kKind::kRepeat;
            if (!args(1, 1) || !toCount(t[1], 0, kMaxRepeat, c.count))
                return usage("repeat N");
        } else if (w == "while-scene") {
            c.kind = ScenarioCommand::kKind::kWhileScene;
            // The type is thrown away; the lookup is there to check the spelling. A wrong name
            // would match no scene during play, and the loop would be skipped without a failure.
            SceneVane::kSceneType type;
            if (!args(1, 1) || !SceneFactory::typeOfName(t[1], type))
                return usage("while-scene NAME (boot, prologue, tutorial-room, tutorial-talk, "
                             "room, talk, story, album, settings)");
            c.scene = t[1];
        } else if (w == "move-scene") {
            c.kind = ScenarioCommand::kKind::kMoveScene;
            SceneVane::kSceneType type;
            if (!args(1, 1) || !SceneFactory::typeOfName(t[1], type) || type == SceneVane::kLogo)
                return usage("move-scene NAME (prologue, tutorial-room, tutorial-talk, room, "
                             "talk, story, album, settings)");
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
            } else if ((n == 2 || n == 3) && t[1] == "corrupt" && kindOfName(t[2]) >= 0 &&
                       (n == 2 || t[3] == "zip" || t[3] == "document" || t[3] == "rows")) {
                c.kind = ScenarioCommand::kKind::kServerCorrupt;
                c.name = t[2];
                // The number is the index into the runner's table of corruptions. Leaving HOW out
                // means zip, and the test on n comes first so that t[3] is not read when it is
                // absent.
                c.count = n == 2 || t[3] == "zip" ? 0 : t[3] == "document" ? 1 : 2;
            } else if (n == 3 && t[1] == "version" && kindOfName(t[2]) > 0 &&
                       toCount(t[3], 0, 2000000000, c.count)) {
                // Asking for a kind above 0 shuts out unknown names, which give -1, and base,
                // which gives 0. The top value of 2,000,000,000 still fits a 32-bit integer.
                c.kind = ScenarioCommand::kKind::kServerVersion;
                c.name = t[2];
            } else if (n == 3 && t[1] == "base" && isPath(t[2]) &&
                       t[2].find_first_of(".[:") == std::string::npos &&
                       parseLiteral(t[3], false, c.value) &&
                       (c.value.type == ScenarioLiteral::kType::kNumber ||
                        c.value.type == ScenarioLiteral::kType::kText)) {
                // isPath has vetted the characters, and the search for a dot, bracket or colon
                // leaves a plain column name: enforceUpdate passes, base.enforceUpdate does not.
                c.kind = ScenarioCommand::kKind::kServerBase;
                c.name = t[2];
            } else if (n == 3 && t[1] == "stall" && kindOfName(t[2]) >= 0 &&
                       toSeconds(t[3], c.seconds) && c.seconds <= kMaxStallSeconds) {
                c.kind = ScenarioCommand::kKind::kServerStall;
                c.name = t[2];
            } else if (n == 2 && t[1] == "die" && kindOfName(t[2]) >= 0) {
                c.kind = ScenarioCommand::kKind::kServerDie;
                c.name = t[2];
            } else {
                return usage("server down | server up | server corrupt KIND [zip|document|rows] | "
                             "server version KIND N | server base COLUMN VALUE | "
                             "server stall KIND SECONDS | server die KIND (KIND: base, app, "
                             "setting, word, talk, story; no version for base; VALUE a number "
                             "or \"text\"; a stall of at most 100 s)");
            }
        } else if (w == "frame-stats") {
            c.kind = ScenarioCommand::kKind::kFrameStats;
            if (!args(1, 1))
                return usage("frame-stats FILE");
            c.name = t[1];
            if (c.name.size() >= 2 && c.name.front() == '"' && c.name.back() == '"')
                c.name = c.name.substr(1, c.name.size() - 2);
        } else if (w == "check-database") {
            c.kind = ScenarioCommand::kKind::kCheckDatabase;
            if (!args(0, 0))
                return usage("check-database");
        } else if (w == "read-timeout") {
            c.kind = ScenarioCommand::kKind::kReadTimeout;
            double v = 0;
            if (!args(1, 1) || !toSeconds(t[1], v) || v < 1 || v > 3600 || v != std::floor(v))
                return usage("read-timeout SECONDS (1 to 3600, whole seconds)");
            c.seconds = v;
        } else if (w == "screenshot" || w == "dump") {
            c.kind =
                w == "dump" ? ScenarioCommand::kKind::kDump : ScenarioCommand::kKind::kScreenshot;
            if (!args(1, 1))
                return usage(w == "dump" ? "dump FILE" : "screenshot FILE");
            c.name = t[1];
            // Quotes let a file name hold blanks or a #. They are cut off here, but backslashes
            // stay as written, unlike in parseLiteral.
            if (c.name.size() >= 2 && c.name.front() == '"' && c.name.back() == '"')
                c.name = c.name.substr(1, c.name.size() - 2);
        } else if (w == "expect-scene") {
            c.kind = ScenarioCommand::kKind::kExpectScene;
            SceneVane::kSceneType type;
            // Either the name stands alone or it is followed by both WITHIN and the seconds; two
            // arguments are refused. Without WITHIN, c.seconds keeps the value a new command
            // starts with.
            if (!(n == 1 || (n == 3 && (t[2] == "WITHIN" || t[2] == "within"))) ||
                !SceneFactory::typeOfName(t[1], type) || (n == 3 && !toSeconds(t[3], c.seconds)))
                return usage("expect-scene NAME [WITHIN SECONDS] (NAME: boot, prologue, "
                             "tutorial-room, tutorial-talk, room, talk, story, album, settings)");
            c.scene = t[1];
        } else if (w == "expect") {
            c.kind = ScenarioCommand::kKind::kExpect;
            // now is not taken as a value: the runner's compare has no reading for it, and !=
            // alone would ever hold.
            if (!args(3, 3) || !isPath(t[1]) || !isOperator(t[2]) ||
                !parseLiteral(t[3], false, c.value))
                return usage("expect PATH OP VALUE (OP: == != < <= > >=; VALUE: a number, "
                             "\"text\", true, false or null)");
            c.name = t[1];
            c.op = t[2];
        } else if (w == "expect-node" || w == "expect-no-node") {
            c.kind = ScenarioCommand::kKind::kExpectNode;
            // Here c.optional means that the node has to be gone, not that the command may be
            // skipped. The runner turns it round into the state it waits for.
            c.optional = w == "expect-no-node";
            if (!(n == 1 || (n == 3 && (t[2] == "WITHIN" || t[2] == "within"))) || t[1][0] == '"' ||
                (n == 3 && !toSeconds(t[3], c.seconds)))
                return usage(c.optional ? "expect-no-node NAME [WITHIN SECONDS]"
                                        : "expect-node NAME [WITHIN SECONDS]");
            c.name = t[1];
        } else if (w == "expect-text") {
            c.kind = ScenarioCommand::kKind::kExpectText;
            // Flags and null are refused because the runner compares a shown text as a string, and
            // against those kinds != alone would hold.
            if (!args(3, 3) || t[1][0] == '"' || !isOperator(t[2]) ||
                !parseLiteral(t[3], false, c.value) ||
                (c.value.type != ScenarioLiteral::kType::kText &&
                 c.value.type != ScenarioLiteral::kType::kNumber))
                return usage("expect-text NAME OP VALUE (OP: == != < <= > >=; VALUE: \"text\" "
                             "or a number)");
            c.name = t[1];
            c.op = t[2];
        } else if (w == "set") {
            c.kind = ScenarioCommand::kKind::kSet;
            // These two flags test n themselves, because they are worked out before args has
            // checked the count.
            const bool user = n >= 1 && t[1].rfind("userDefault.", 0) == 0;
            const bool table =
                n >= 1 && (t[1].rfind("player.", 0) == 0 || t[1].rfind("playerSetting.", 0) == 0 ||
                           t[1].rfind("game.", 0) == 0 || user);
            // Outside userDefault exactly one dot is allowed, so player.tutorialPhase passes and
            // player.a.b is refused; a key of the store may hold dots of its own. null is refused
            // because setUserDefault would store nothing for it.
            if (!args(2, 2) || !table || !isPath(t[1]) || t[1].find('[') != std::string::npos ||
                (!user && std::count(t[1].begin(), t[1].end(), '.') != 1) ||
                !parseLiteral(t[2], true, c.value) || c.value.type == ScenarioLiteral::kType::kNull)
                return usage("set player.COLUMN VALUE | set playerSetting.COLUMN VALUE | set "
                             "userDefault.KEY VALUE | set game.FLAG VALUE (VALUE: a number, "
                             "\"text\", true, false, now, now+SECONDS, now-SECONDS)");
            c.name = t[1];
        } else if (w == "quit") {
            c.kind = ScenarioCommand::kKind::kQuit;
            if (!args(0, 0))
                return usage("quit");
        } else if (w == "kill") {
            c.kind = ScenarioCommand::kKind::kKill;
            if (!args(0, 0))
                return usage("kill");
        } else {
            return fail("unknown command \"" + w + "\"");
        }
        // c is moved away here, so the code below goes by w, which refers to t. The command has to
        // be stored before its block is opened, because the block's commands go into the body of
        // the stored one.
        open.back()->push_back(std::move(c));
        if (w == "repeat" || w == "while-scene") {
            // open counts the top level too: the 32nd nested block finds 32 entries and passes,
            // the 33rd finds 33 and is refused.
            if (open.size() > kMaxDepth)
                return fail("blocks nest deeper than " + std::to_string(kMaxDepth));
            // This points into an element of the outer vector, which would move if that vector
            // grew. It does not grow while the block is open, as new commands go to the innermost
            // block until end pops it.
            open.push_back(&open.back()->back().body);
            openLines.push_back(number);
        }
    }
    if (open.size() > 1) {
        // number is set back to the line that opened the innermost unclosed block, so the message
        // names that line and not the last one of the script.
        number = openLines.back();
        return fail("this block has no end");
    }
    return true;
}

// Limits and defaults, such as 0.2 s for a swipe or 100 s for a stall, are plain text here and not
// taken from the constants, so a change in parse or in the runner has to be repeated in this text.
void ScenarioScript::printHelp(std::ostream& out) {
    out << "scenarios (--script FILE): one command per line; \"#\" starts a comment (also\n"
           "after a command); blank lines are ignored; an unknown command or a malformed\n"
           "line fails the run with its line number before anything is played. The run is\n"
           "headless and as fast as the machine goes: each frame advances the clock 1/30 s,\n"
           "but while a request of the game is in flight the frame waits for its answer (or\n"
           "its time-out), so no outcome depends on the machine's speed. Coordinates are\n"
           "design points (960 wide, origin bottom left). NAME is a node name found anywhere\n"
           "in the running scene (popups and message boxes included), \"a/b\" a path right\n"
           "below the scene, \"//a/b\" a path anywhere. Use --seed and --start-time for runs\n"
           "that come out the same every time.\n"
           "\n"
           "time\n"
           "  wait SECONDS            advance frame by frame\n"
           "  frames N                advance N frames\n"
           "  clock +SECONDS          time away: jump the device clock, no frames (as after\n"
           "                          the phone slept; pair with background/foreground)\n"
           "  clock -SECONDS          the device clock is set back, no frames\n"
           "touches (real touches through the engine)\n"
           "  tap X Y                 a touch down and up\n"
           "  swipe X1 Y1 X2 Y2 [S]   a touch moved over S seconds (default 0.2)\n"
           "  tap-node NAME           tap the centre of the first visible node NAME that takes\n"
           "                          touches itself or through a touch-enabled widget\n"
           "                          ancestor; fails when there is none\n"
           "  tap-node? NAME          the same, but does nothing when there is none\n"
           "  swipe-node NAME DX DY [S]  swipe from the centre of that node by DX, DY design\n"
           "                          points over S seconds (default 0.2); fails when none\n"
           "  swipe-node? NAME DX DY [S]  the same, but does nothing when there is none\n"
           "  swipe-item              swipe upward, into the dust box, the first room item\n"
           "                          that takes touches and is not already thrown (a node\n"
           "                          named \"garbage_N\" taking touches through a widget of\n"
           "                          its own); fails when there is none\n"
           "  swipe-item?             the same, but does nothing when there is none\n"
           "  type \"TEXT\"             the player types TEXT into the native text field in\n"
           "                          place of what it holds; fails when it is not shown\n"
           "blocks (nest)\n"
           "  repeat N ... end        the block N times\n"
           "  while-scene NAME ... end  the block again while the scene is NAME (at most\n"
           "                          10,000 times, failing past that)\n"
           "scenes\n"
           "  move-scene NAME         the game changes to the scene NAME as scenes do (a 1 s\n"
           "                          fade; follow with expect-scene NAME WITHIN 2), to start\n"
           "                          a test there; only once the boot has handed over\n"
           "the phone\n"
           "  background, foreground  the application delegate's entry points\n"
           "  quit                    ends the run as the player leaving: the game is sent to\n"
           "                          the background and saves\n"
           "  kill                    ends the process at once, as the system killing it\n"
           "                          would: nothing more is saved (the next part of the\n"
           "                          scenario starts from what the database holds)\n"
           "the built-in server (KIND: base, app, setting, word, talk, story)\n"
           "  server down | up        stops answering (connections refused), or answers again\n"
           "  server corrupt KIND [HOW]  the next download of KIND is corrupted: zip (the\n"
           "                          default: bytes that are not a zip), document (a zip\n"
           "                          whose document is not JSON), rows (its document with\n"
           "                          each table's first row twice, which the tables refuse)\n"
           "  server version KIND N   the served base master offers version N of KIND\n"
           "  server base COLUMN V    every row of the served base table gets V in COLUMN\n"
           "                          (server base enforceUpdate \"ON\", d_masterRead \"ON\")\n"
           "  server stall KIND S     the next download of KIND is held S seconds of real\n"
           "                          time (at most 100) before it is answered\n"
           "  server die KIND         the next download of KIND breaks off halfway and the\n"
           "                          server is down from then on (until server up)\n"
           "  read-timeout SECONDS    the game's HTTP client gives up on a transfer that\n"
           "                          sends nothing for SECONDS of real time (default 60)\n"
           "  check-database          the game's database passes SQLite's integrity_check\n"
           "                          (fails with the first problem it names)\n"
           "  frame-stats FILE        what the frames of this run cost, as JSON: frames,\n"
           "                          slowFrames (over 1/30 s of main-thread CPU time), maxMs,\n"
           "                          meanMs, p99Ms, and the resident memory once a minute\n"
           "                          of game time (samples: t, rssKb, heapInUseKb,\n"
           "                          heapHeldKb)\n"
           "the state\n"
           "  set PATH VALUE          sets a column of the player or playerSetting row and\n"
           "                          saves it (set player.tutorialPhase 5), or a key of the\n"
           "                          key-value store (set userDefault.launchStatus 3), or a\n"
           "                          hand-over flag of the game (game.feverRequest 1,\n"
           "                          game.isReviewRequested true); VALUE may also be now,\n"
           "                          now+SECONDS, now-SECONDS\n"
           "  screenshot FILE         save what the screen shows (PNG or JPEG)\n"
           "  dump FILE               the state as JSON (keys below)\n"
           "expectations (the first that fails ends the run)\n"
           "  expect-scene NAME [WITHIN SECONDS]  the running scene is NAME, advancing up to\n"
           "                          SECONDS until it is and its fade has finished (boot,\n"
           "                          prologue, tutorial-room, tutorial-talk, room, talk,\n"
           "                          story, album, settings)\n"
           "  expect-node NAME [WITHIN SECONDS]     a visible node NAME is on screen (taking\n"
           "                          touches or not), advancing up to SECONDS until it is\n"
           "  expect-no-node NAME [WITHIN SECONDS]  no visible node NAME, the same way\n"
           "  expect-text NAME OP VALUE  the text of the first visible node NAME (label, text\n"
           "                          widget, button title); against a number it is read\n"
           "                          as one (\"1,234\" is 1234)\n"
           "  expect PATH OP VALUE    a value of the dump: PATH with dots and [index]\n"
           "                          (negative from the end) and .length; OP == != < <= > >=;\n"
           "                          VALUE a number, \"text\", true, false or null\n"
           "                          (expect player.charaId == 2, expect roomItems.length >= 1,\n"
           "                          expect messages[-1] == \"...\", expect "
           "saved.playerTalk.length\n"
           "                          > 0, expect userDefault.launchStatus == 2)\n"
           "  quit                    end the scenario here\n"
           "\n"
           "dump keys: scene, now (the game's clock, seconds since 1970), requestedScene (the\n"
           "scene the game last asked for), albumTab\n"
           "(in the album: chara, talk or listener), talk and story (in those scenes: route,\n"
           "words, ends, background, resultCard; the talk's playedRouteIds, isTvTalk, paid;\n"
           "the story's storyId), player,\n"
           "playerSetting (the game state's rows, every column by name), talkRemain, tvRemain,\n"
           "gaugePercent, isFever, feverRequest, isReviewRequested, tutorialPhase, roomItems\n"
           "(itemId, tag, x, y),\n"
           "listenerQueue (item ids), popups (open, front-most last), messages (every message\n"
           "box shown), notifications (id, seconds, text), masterVersions (stored version per\n"
           "kind), downloads (the archive paths the built-in server sent in this run, in\n"
           "order), userDefault (every key of the key-value store), activity (what the\n"
           "desktop activity was handed: textField.visible, textField.text, ads (every ad\n"
           "request), banner, nativeAd, shares (service, text, ok), analytics (category,\n"
           "action, label)), saved (the player tables as the database holds them: player,\n"
           "playerSetting, playerChara, playerItem, playerTalk, playerStory).\n"
           "\n"
           "The run exits 0 when every expectation held; otherwise 1 with the file, the line,\n"
           "the expectation and the actual value (2: the script could not be read).\n"
           "docs/scenarios.md says how to write a scene's scenarios.\n";
}
