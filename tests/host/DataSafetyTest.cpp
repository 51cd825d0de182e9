// The player's data directory through the program: a database the game cannot use is
// named once with the reason, left as it is, and the program exits 1; a second program on
// the same directory is refused; a database that lost its master tables (emptied, or
// replaced by one that never had them) downloads every kind again although the key-value
// store says they are present.
#include "DataDirectory.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using testing_support::readFile;
using testing_support::TempDir;

struct ProgramRun {
    int status = -1;
    std::string program; // the program's own lines ("moravi: ..."), not the game's log
    std::string all;
};

ProgramRun runMoravi(const TempDir& work, const std::string& args) {
    const std::string log = work.path() + "run.log";
    const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(MORAVI_BINARY_DIR) +
                                "/bin/moravi --port 0 --seed 7 --start-time 2024-04-01T10:00:00 " +
                                args + " > " + log + " 2>&1";
    ProgramRun r;
    const int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.all = readFile(log);
    std::istringstream lines(r.all);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("moravi: ", 0) == 0)
            r.program += line + "\n";
    return r;
}

ProgramRun play(const TempDir& work, const std::string& dataDir, const std::string& script) {
    const std::string file = work.write("s.txt", script);
    return runMoravi(work, "--script " + file + " --data-dir " + dataDir);
}

// A database file written by SQLite itself, without a key or with another one.
void writeSqlite(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (key)
        sqlite3_key(db, key, static_cast<int>(std::strlen(key)));
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE player (id INTEGER); INSERT INTO player VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

const char* const kFirstBootToTheEnd = "while-scene boot\n  wait 0.5\nend\n"
                                       "set player.stageId 3\nset player.tutorialPhase 5\n";

TEST(DataSafetyTest, ADatabaseTheGameCannotUseIsNamedOnceLeftAloneAndTheProgramExits1) {
    // A database of the game, to cut short.
    TempDir good;
    ASSERT_EQ(play(good, good.path() + "data", kFirstBootToTheEnd).status, 0);
    const std::string gameDb = readFile(good.path() + "data/moravi.db");
    ASSERT_GT(gameDb.size(), 8192u);

    struct Case {
        const char* what;
        std::function<void(const std::string& db)> make;
        const char* reason;
    } cases[] = {
        {"random bytes",
         [](const std::string& db) {
             std::mt19937 bytes(7);
             std::string data(8192, '\0');
             for (char& c : data)
                 c = static_cast<char>(bytes());
             std::ofstream(db, std::ios::binary) << data;
         },
         "not a database of this game"},
        {"plain SQLite", [](const std::string& db) { writeSqlite(db, nullptr); },
         "not a database of this game"},
        {"another key", [](const std::string& db) { writeSqlite(db, "another key"); },
         "not a database of this game"},
        {"cut short",
         [&gameDb](const std::string& db) {
             std::ofstream(db, std::ios::binary) << gameDb.substr(0, gameDb.size() / 2);
         },
         "cannot use"},
        {"a directory", [](const std::string& db) { std::filesystem::create_directories(db); },
         "it is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        const std::string dir = work.path() + "data/";
        std::filesystem::create_directories(dir);
        const std::string db = dir + "moravi.db";
        c.make(db);
        const std::string before = readFile(db);
        const ProgramRun r = runMoravi(work, "--headless --frames 5 --data-dir " + dir);
        EXPECT_EQ(r.status, 1) << r.program;
        EXPECT_EQ(occurrences(r.program, "cannot use " + db + ": "), 1u) << r.program;
        EXPECT_NE(r.program.find(c.reason), std::string::npos) << r.program;
        // Nothing of the game ran on it: no table was created, nothing was saved.
        EXPECT_EQ(r.all.find("SQL :"), std::string::npos);
        EXPECT_EQ(readFile(db), before);
    }
}

TEST(DataSafetyTest, ASecondProgramOnTheSameDirectoryIsRefused) {
    TempDir work;
    const std::string dir = work.path() + "data/";
    DataDirectory first;
    std::string error;
    ASSERT_TRUE(first.open(dir, error)) << error;
    const ProgramRun r = runMoravi(work, "--headless --frames 5 --data-dir " + dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.program.find("another moravi is already running on the data directory " + dir),
              std::string::npos)
        << r.program;
    EXPECT_FALSE(std::filesystem::exists(dir + "moravi.db"));
}

TEST(DataSafetyTest, ADatabaseWithoutTheMasterTablesDownloadsEveryKindAgain) {
    // A database that never held master data: a first game whose server was down.
    TempDir bare;
    ASSERT_EQ(play(bare, bare.path() + "data", "server down\nwait 1\n").status, 0);
    const std::string bareDb = readFile(bare.path() + "data/moravi.db");
    ASSERT_FALSE(bareDb.empty());

    struct Case {
        const char* what;
        std::string replacement;
    } cases[] = {{"emptied", ""}, {"replaced", bareDb}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        const std::string dir = work.path() + "data/";
        ASSERT_EQ(play(work, dir, kFirstBootToTheEnd).status, 0);
        // The key-value store still says every kind is on the device.
        std::ofstream(dir + "moravi.db", std::ios::binary | std::ios::trunc) << c.replacement;
        const ProgramRun r = play(work, dir,
                                  "frames 1\n"
                                  "expect downloads.length == 6\n"
                                  "expect masterVersions.setting >= 1\n"
                                  "expect masterVersions.talk >= 1\n"
                                  "expect messages.length == 0\n"
                                  "wait 9\n"
                                  "expect scene != \"boot\"\n");
        EXPECT_EQ(r.status, 0) << r.program;
        EXPECT_NE(r.all.find("its version counts as 0"), std::string::npos);
    }
}

} // namespace
