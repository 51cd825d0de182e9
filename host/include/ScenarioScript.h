#pragma once
// A scenario for the program (--script FILE): one command per line, "#" starts a comment
// (also after a command, outside quotes), blank lines are ignored, blocks (repeat,
// while-scene) end with "end" and nest. The whole file is read and checked before anything
// is played: an unknown command or a malformed line is an error naming its line.
// printHelp lists the commands.
#include <iosfwd>
#include <string>
#include <vector>

/// A value written in a script: a number, a "quoted text", true, false or null, or (for
/// set) now, now+N, now-N: the device clock plus N seconds.
struct ScenarioLiteral {
    enum class kType { kNumber, kText, kBool, kNull, kNow };
    kType type = kType::kNull;
    double number = 0; ///< kNumber, kNow (the offset)
    std::string text;  ///< kText
    bool flag = false; ///< kBool
    /// As written in the script (for messages).
    std::string source;
};

struct ScenarioCommand {
    enum class kKind {
        kWait,       ///< seconds: advance frame by frame
        kFrames,     ///< count frames
        kClock,      ///< seconds: jump the device clock, no frames
        kTap,        ///< numbers: x y
        kSwipe,      ///< numbers: x1 y1 x2 y2; seconds
        kTapNode,    ///< name; optional
        kSwipeNode,  ///< name; numbers: dx dy; seconds; optional
        kSwipeItem,  ///< optional
        kType,       ///< value: the text typed into the native text field
        kRepeat,     ///< count, body
        kWhileScene, ///< scene, body
        kMoveScene,  ///< scene
        kBackground,
        kForeground,
        kServerDown,
        kServerUp,
        kServerCorrupt, ///< name: kind; count: 0 not a zip, 1 bad document, 2 refused rows
        kServerVersion, ///< name: kind; count: version
        kServerBase,    ///< name: column; value
        kScreenshot,    ///< name: file
        kDump,          ///< name: file
        kExpectScene,   ///< scene; seconds: within
        kExpect,        ///< name: path; op; value
        kExpectNode,    ///< name; seconds: within; optional: expect-no-node
        kExpectText,    ///< name; op; value
        kSet,           ///< name: path (player., playerSetting., userDefault.); value
        kQuit,
        kKill,          ///< ends the process at once, as a kill would: nothing saved
    };
    kKind kind = kKind::kQuit;
    int line = 0;
    std::string text;      ///< the command as written, without its comment
    bool optional = false; ///< tap-node?, swipe-node?, swipe-item?; expect-no-node
    double seconds = 0;
    long long count = 0;
    std::vector<float> numbers;
    std::string name;
    std::string scene; ///< scene name (boot, prologue, tutorial-room, ...)
    std::string op;    ///< == != < <= > >=
    ScenarioLiteral value;
    std::vector<ScenarioCommand> body;
};

class ScenarioScript final {
public:
    /// Reads and checks a file; false with "FILE:LINE: reason" in error.
    bool load(const std::string& path, std::string& error);
    /// Checks a script text; `name` stands for the file in messages.
    bool parse(const std::string& text, const std::string& name, std::string& error);

    const std::vector<ScenarioCommand>& commands() const { return _commands; }
    const std::string& name() const { return _name; }
    /// True when some command drives the built-in server (server down, up, ...).
    bool usesServer() const { return _usesServer; }

    /// The master kind names the server commands take, in kMasterType order.
    static const char* const kKindNames[6];
    /// The kind of a name ("base", "app", "setting", "word", "talk", "story"; "master" and
    /// "install_app" are taken too); -1 when it is none.
    static int kindOfName(const std::string& name);
    /// The tokens of a line: blanks separate, "quoted text" (with \" and \\) is one token,
    /// "#" outside quotes ends the line. False when a quote is not closed.
    static bool tokenize(const std::string& line, std::vector<std::string>& out);
    /// A literal of an expect or set line; false when it is none.
    static bool parseLiteral(const std::string& token, bool allowNow, ScenarioLiteral& out);

    static void printHelp(std::ostream& out);

private:
    std::string _name;
    std::vector<ScenarioCommand> _commands;
    bool _usesServer = false;
};
