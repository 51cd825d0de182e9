// The tests' temporary folders go only after everything that writes has stopped: a store
// flushed when the singletons are reset must not bring a removed folder back.
#include <engine/FileUtils.h>
#include <engine/UserDefault.h>

#include "SingletonReset.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(TempDir, RemovalWaitsForTheResetAfterTheTest) {
    std::string path;
    {
        testing_support::TempDir dir;
        path = dir.path();
        engine::FileUtils::getInstance()->setWritablePath(path);
        // Changed but not flushed: the reset at the end of the test writes it.
        engine::UserDefault::getInstance()->setStringForKey("late", "save");
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    // What the test binaries' main does after every test.
    testing_support::resetSingletons();
    testing_support::removePendingTempDirs();
    EXPECT_FALSE(std::filesystem::exists(path));
}
