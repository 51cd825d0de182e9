// The first-launch progress "launchStatus" through the program: the boot's hand-over
// waits seven seconds while it is 0 or 1 and leaves it at 2, moves at once from 2 on; a
// return to the foreground counts 0, 1, 2 up to 3 and leaves any other value alone.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Case {
    int stored;          // before the boot
    bool pauses;         // the hand-over waits the seven seconds
    int afterBoot;       // after the hand-over
    int afterForeground; // after one return to the foreground
    int fromStored;      // a return to the foreground from the stored value itself
};

// One run of the program on a fresh data directory; the scenario's verdict is the exit
// status, and its failing line is in the log.
int play(const testing_support::TempDir& dir, const std::string& script, std::string& log) {
    const std::string file = dir.path() + "s.txt";
    std::ofstream(file) << script;
    const std::string logFile = dir.path() + "log.txt";
    const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(MORAVI_BINARY_DIR) +
                                "/bin/moravi --script " + file + " --data-dir " + dir.path() +
                                "data --port 0 --seed 7 --start-time 2024-04-01T10:00:00 > " +
                                logFile + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(logFile);
    std::string line;
    log.clear();
    while (std::getline(in, line))
        if (line.rfind("moravi: ", 0) == 0)
            log += line + "\n";
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LaunchStatusTest, TheHandOverPausesOnTheFirstLaunchesAndForegroundCountsUpToThree) {
    const Case cases[] = {
        {0, true, 2, 3, 1},  {1, true, 2, 3, 2},  {2, false, 2, 3, 3},
        {3, false, 3, 3, 3}, {7, false, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("launchStatus " + std::to_string(c.stored));
        testing_support::TempDir dir;
        const std::string s = std::to_string(c.stored);
        std::string script = "set userDefault.launchStatus " + s + "\n" +
                             "frames 1\n"
                             "expect downloads.length == 6\n"
                             "wait 2\n";
        script += c.pauses ? "expect scene == \"boot\"\n"
                             "expect userDefault.launchStatus == " +
                                 s +
                                 "\n"
                                 "wait 6.5\n"
                           : "";
        script += "expect scene != \"boot\"\n"
                  "expect requestedScene == \"prologue\"\n"
                  "expect userDefault.launchStatus == " +
                  std::to_string(c.afterBoot) +
                  "\n"
                  "background\n"
                  "foreground\n"
                  "expect userDefault.launchStatus == " +
                  std::to_string(c.afterForeground) +
                  "\n"
                  // Returns to the foreground from the stored value itself.
                  "set userDefault.launchStatus " +
                  s +
                  "\n"
                  "foreground\n"
                  "expect userDefault.launchStatus == " +
                  std::to_string(c.fromStored) + "\n";
        std::string log;
        EXPECT_EQ(play(dir, script, log), 0) << log;
    }
}

} // namespace
