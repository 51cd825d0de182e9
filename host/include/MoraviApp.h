#pragma once
// The desktop program: the built-in development server (or another one), the desktop
// activity with its message dialog, the window (or none), and the frame loop. The game
// itself starts through its application delegate, as on a phone.
#include <memory>
#include <string>

#include "ProgramOptions.h"

class AppDelegate;
class BuiltInServer;
class DataDirectory;
class DesktopActivity;
class MessageBoxDialog;
class ScenarioScript;
class ScenePreview;
namespace engine {
class WindowBackend;
}

class MoraviApp final {
public:
    explicit MoraviApp(ProgramOptions options);
    ~MoraviApp();
    /// Runs the program; the process exit status.
    int run();

private:
    /// What leaving the program does: the app goes to the background (which saves).
    void leave();
    /// Headless frames, then the screenshot; the exit status.
    int runHeadless();
    int runWindow();
    /// Takes the data directory (a throw-away copy for --open without --data-dir) and
    /// checks its database; the exit status on failure, 0 when usable.
    int openDataDirectory();
    /// Headless frames of --open without --frames: until the scene has been up a while.
    void stepUntilOpened();
    /// 1 with a message when the boot stopped (failed first download, enforced update).
    int bootVerdict() const;
    /// Opens the --popup popup once the room is on screen (checked every frame).
    void openPopupInRoom();

    ProgramOptions options;
    std::unique_ptr<DataDirectory> dataDir;
    std::unique_ptr<BuiltInServer> server;
    std::unique_ptr<DesktopActivity> activity;
    std::unique_ptr<MessageBoxDialog> messages;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<ScenarioScript> script;
    std::unique_ptr<ScenePreview> preview;
    std::unique_ptr<engine::WindowBackend> window;
    std::string serverAddress;
};
