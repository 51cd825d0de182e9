#pragma once
// The desktop program: the development server, the desktop activity, the director and its
// window (or none), the database, the master data and the first scene.
#include <memory>
#include <string>

#include "ProgramOptions.h"

class DesktopActivity;
namespace moravi::server {
class DevServer;
}

class MoraviApp final {
public:
    explicit MoraviApp(ProgramOptions options);
    ~MoraviApp();
    /// Runs the program; the process exit status.
    int run();

private:
    bool startServer();
    /// Downloads every master kind from the server and imports it through the game's
    /// parser, as the boot does on a phone. False when the base master cannot be had and
    /// the device has no data of its own yet.
    bool loadMasterData();
    void enterBackground();
    void enterForeground();

    ProgramOptions options;
    std::unique_ptr<moravi::server::DevServer> server;
    std::unique_ptr<DesktopActivity> activity;
    std::string serverAddress;
};
