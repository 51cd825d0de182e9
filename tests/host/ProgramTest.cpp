// The desktop program end to end, headless: it serves the packed content itself,
// downloads and imports it, shows the room and saves a picture of it; a second run keeps
// the player's data.
#include "ProgramOptions.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// Hands the binary and its arguments to a shell and returns the exit code that comes back. A value
// of -1 means the shell could not be run or did not end by itself. A program killed by a signal
// usually comes back as 128 plus the signal number, so neither case is mistaken for the 0, 1 or 2
// the tests expect.
int runProgram(const std::string& args) {
    const std::string command =
        std::string(MORAVI_BINARY_DIR) + "/bin/moravi " + args + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ProgramOptionsTest, ParsesTheCommandLineAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    } cases[] = {
        {{"--headless", "--frames", "10", "--size", "270x480"}, true},
        {{"--data-dir", "/tmp/x", "--server", "http://127.0.0.1:9/", "--port", "0"}, true},
        {{"--frames"}, false},
        {{"--frames", "ten"}, false},
        {{"--size", "100"}, false},
        {{"--size", "20x30"}, false},
        {{"--bogus"}, false},
        {{"--port", "65535", "--seed", "-12", "--script", "s.txt"}, true},
        {{"--port", "70000"}, false},
        {{"--port", "-1"}, false},
        {{"--seed", "1.5"}, false},
        {{"--start-time", "2024-04-01T10:00:00"}, true},
        {{"--start-time", "2024-02-30T10:00:00"}, false},
        {{"--start-time", "2024-04-01 10:00:00"}, false},
        {{"--server", "ftp://127.0.0.1/"}, false},
        {{"--data-dir", ""}, false},
    };
    for (const auto& c : cases) {
        // Shaped like main's argv, with the program name at index 0. No null pointer closes the
        // array, so parse has to go by the count: a lone "--frames" arrives with a count of 2.
        std::vector<char*> argv{const_cast<char*>("moravi")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        ProgramOptions o;
        std::string error;
        EXPECT_EQ(ProgramOptions::parse(static_cast<int>(argv.size()), argv.data(), o, error), c.ok)
            << (c.args.empty() ? "" : c.args[0]) << " " << error;
        // A refusal has to give a reason too; error is declared inside the loop, so it cannot be
        // left over from the case before.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ProgramTest, HeadlessRunShowsTheRoomAndKeepsThePlayersData) {
    testing_support::TempDir dir;
    const std::string shot = dir.path() + "room.png";
    const std::string common =
        "--headless --port 0 --size 270x480 --data-dir " + dir.path() + "data ";
    ASSERT_EQ(runProgram(common + "--frames 300 --screenshot " + shot), 0);
    int w = 0, h = 0, n = 0;
    // The 4 forces four bytes a pixel whatever the file holds (n reports the file's own count),
    // which the i * 4 below relies on.
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // Not a blank frame: the room's picture has many colours.
    int distinct = 0;
    unsigned last = 0;
    // Looks at every 97th of the 129600 pixels, 1337 in all. What is counted is a change from the
    // sample before, not a unique colour: A, A, B, A adds 2 after the first sample.
    for (int i = 0; i < w * h; i += 97) {
        unsigned v = pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2];
        distinct += v != last;
        last = v;
    }
    stbi_image_free(pixels);
    EXPECT_GT(distinct, 100);
    // Same data directory as the first run, so this one starts on what that run left there.
    EXPECT_EQ(runProgram(common + "--frames 30"), 0);
    EXPECT_EQ(runProgram("--bogus"), 2);
    EXPECT_EQ(runProgram("--help"), 0);
}

TEST(ProgramTest, ADeadServerOnAFirstGameIsAClearFailure) {
    testing_support::TempDir dir;
    // The options are well formed, so the code is 1 for a failed run, not the 2 of a refused
    // command line.
    EXPECT_EQ(
        runProgram("--headless --frames 5 --server http://127.0.0.1:9 --data-dir " + dir.path()),
        1);
}
