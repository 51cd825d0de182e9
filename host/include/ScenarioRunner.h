#pragma once
// Plays a checked scenario (ScenarioScript) against the running game, headless: frames
// through FrameDriver, touches through the director as the window gives them, the
// delegate's background and foreground, the built-in server's failures, screenshots,
// dumps and expectations. The first expectation that does not hold ends the run.
#include <string>
#include <vector>

#include <engine/Types.h>

#include "ScenarioScript.h"

class AppDelegate;
class BuiltInServer;
class DesktopActivity;
class MessageBoxDialog;

class ScenarioRunner final {
public:
    /// What the commands act on; a command whose part is missing fails.
    struct Context {
        AppDelegate* delegate = nullptr;
        BuiltInServer* server = nullptr;
        MessageBoxDialog* messages = nullptr;
        DesktopActivity* activity = nullptr;
        /// Size of the screenshots, in pixels.
        int width = 540;
        int height = 960;
    };

    /// How far swipe-item moves the finger upward, in design points, and for how long.
    static constexpr float kItemSwipeDistance = 250;
    static constexpr float kItemSwipeSeconds = 0.2f;
    /// The most turns a while-scene block may take.
    static constexpr long long kMaxWhileTurns = 10000;

    explicit ScenarioRunner(Context context) : _context(context) {}

    /// True when every expectation held; otherwise false with "FILE:LINE: ..." in failure.
    bool run(const ScenarioScript& script, std::string& failure);

    /// A tap and a swipe at design points, as a finger through the window would give them.
    void tap(const engine::Vec2& at);
    void swipe(const engine::Vec2& from, const engine::Vec2& to, float seconds);

    /// True when the game's database passes integrity_check; otherwise false with the
    /// first line it gave.
    static bool checkDatabase(std::string& problem);

private:
    bool runBlock(const std::vector<ScenarioCommand>& block);
    bool runOne(const ScenarioCommand& c);
    bool fail(const ScenarioCommand& c, const std::string& why);

    Context _context;
    std::string _file;
    std::string _failure;
    bool _quit = false;
    int _nextTouch = 1;
};
