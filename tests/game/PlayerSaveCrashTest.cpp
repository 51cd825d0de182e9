// A save interrupted by SIGKILL at a random moment leaves an intact database whose player
// row is one of the states that were saved, never a mix.
#include "DataModel/DAO/Player/PlayerDAO.h"

#include "TempDir.h"

#include <engine/FileUtils.h>
#include <moravi/BuildSettings.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The state saved in step i: every field derived from i, so a mix of two steps shows.
PlayerEntity stateOf(int64_t i) {
    PlayerEntity p;
    p.id = 1;
    p.charaId = static_cast<int>(i % 5) + 1;
    p.stageId = static_cast<int>(i % 3) + 1;
    p.carePoint = i;
    p.totalCarePoint = i * 3;
    p.talkCount = static_cast<int>(i % 7);
    p.careCount = static_cast<int>(i % 11);
    p.totalCareCount = static_cast<int>(i % 100000);
    p.lastPlayedAt = 1700000000 + static_cast<long>(i);
    return p;
}

// Saves changing states until killed; tells the parent through `ready` once the database
// is open and the first state is saved, so every kill lands among saves.
[[noreturn]] void saveForever(const std::string& dir, int64_t first, int ready) {
    engine::FileUtils::getInstance()->setWritablePath(dir);
    PlayerDAO* dao = PlayerDAO::getInstance();
    dao->createTable();
    dao->updateData(stateOf(first));
    char byte = 1;
    if (write(ready, &byte, 1) != 1)
        _exit(3);
    for (int64_t i = first + 1;; ++i)
        dao->updateData(stateOf(i));
}

struct Check {
    bool intact = false;
    bool consistent = false;
    int64_t carePoint = -1;
};

Check inspect(const std::string& path) {
    Check c;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return c;
    }
    sqlite3_key(db, moravi::settings::kDbPassphrase,
                static_cast<int>(std::strlen(moravi::settings::kDbPassphrase)));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        c.intact =
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    const char* sql = "SELECT carePoint, totalCarePoint, talkCount, careCount, charaId, stageId, "
                      "lastPlayedAt FROM player WHERE id = 1";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const int64_t i = sqlite3_column_int64(st, 0);
            const PlayerEntity want = stateOf(i);
            c.carePoint = i;
            c.consistent = i == 0 // killed before the first save: the first row's defaults
                               ? true
                               : sqlite3_column_int64(st, 1) == want.totalCarePoint &&
                                     sqlite3_column_int(st, 2) == want.talkCount &&
                                     sqlite3_column_int(st, 3) == want.careCount &&
                                     sqlite3_column_int(st, 4) == want.charaId &&
                                     sqlite3_column_int(st, 5) == want.stageId &&
                                     sqlite3_column_int64(st, 6) == want.lastPlayedAt;
        } else {
            c.consistent = rc == SQLITE_DONE; // no row yet: killed during the first launch
        }
    } else {
        c.consistent = true; // killed before the table existed
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return c;
}

} // namespace

TEST(PlayerSaveCrash, KilledSavesLeaveAnIntactRowFromOneSavedState) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "moravi.db";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int sawSavedState = 0;
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            saveForever(dir.path(), int64_t(round + 1) * 1000000, pipeFds[1]);
        }
        close(pipeFds[1]);
        pollfd wait{pipeFds[0], POLLIN, 0};
        ASSERT_EQ(poll(&wait, 1, 10000), 1) << "round " << round;
        char byte = 0;
        ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
        close(pipeFds[0]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        Check c = inspect(path);
        EXPECT_TRUE(c.intact) << "round " << round;
        EXPECT_TRUE(c.consistent) << "round " << round << " carePoint " << c.carePoint;
        if (c.carePoint > 0)
            ++sawSavedState;
    }
    EXPECT_EQ(sawSavedState, rounds);
}
