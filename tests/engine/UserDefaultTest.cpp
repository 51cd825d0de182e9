// The key-value store: values by key with defaults, written through atomically, and a
// damaged store file set aside instead of being trusted or lost.
#include <engine/FileUtils.h>
#include <engine/Json.h>
#include <engine/UserDefault.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

using engine::UserDefault;
namespace fs = std::filesystem;

// Gives each test its own temporary directory as the engine's writable path and drops the store
// singleton before and after, so no test sees values another one left in memory or on disk.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(_dir.path());
        UserDefault::destroyInstance();
    }
    // Runs while _dir still exists, since members are destroyed only after TearDown.
    void TearDown() override { UserDefault::destroyInstance(); }

    // A restart of the program: the store is read from disk again.
    UserDefault* reopen() {
        // Pointers from an earlier getInstance must not be used after this, which is why the tests
        // assign the result back to ud.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // Plain joining works because the directory path ends in '/'.
    std::string storePath() const { return _dir.path() + UserDefault::kFileName; }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir.path()))
            names.push_back(e.path().filename().string());
        // The directory iterator gives no fixed order, so the names are sorted to make comparisons
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempDir _dir;
};

TEST_F(UserDefaultTest, MissingKeysReadAsTheirDefaults) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("masterVer:setting"), 0);
    EXPECT_EQ(ud->getIntegerForKey("launchStatus", 7), 7);
    EXPECT_EQ(ud->getStringForKey("userDefaultAppVer:", "0"), "0");
    EXPECT_TRUE(ud->getBoolForKey("flag", true));
    EXPECT_FALSE(ud->hasKey("launchStatus"));
    // Reading writes nothing.
    EXPECT_FALSE(fs::exists(storePath()));
}

TEST_F(UserDefaultTest, ValuesSurviveARestartWithoutAFlush) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("launchStatus", 2);
    ud->setIntegerForKey("", 5);
    // This is 2^53 + 1, the first whole number a double cannot hold. A store that passed integers
    // through double would read back 9007199254740992.
    ud->setInt64ForKey("big", 9007199254740993LL);
    // Quotes, a non-ASCII letter and a line break must all survive the escaping in the JSON file.
    ud->setStringForKey("userDefaultAppVer:", "1.2.0 \"β\"\n");
    ud->setBoolForKey("seen", true);
    ud->setFloatForKey("volume", 0.75f);
    ud->setIntegerForKey("negative", -12);

    // The process dies here without a flush: the instance is simply dropped.
    ud = reopen();
    EXPECT_EQ(ud->getIntegerForKey("launchStatus"), 2);
    EXPECT_EQ(ud->getIntegerForKey(""), 5);
    EXPECT_EQ(ud->getInt64ForKey("big"), 9007199254740993LL);
    EXPECT_EQ(ud->getStringForKey("userDefaultAppVer:", "0"), "1.2.0 \"β\"\n");
    EXPECT_TRUE(ud->getBoolForKey("seen"));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.75f);
    EXPECT_EQ(ud->getIntegerForKey("negative"), -12);

    ud->deleteValueForKey("seen");
    // The deletion is checked after a reload, which shows that it reached the file and not only
    // the memory.
    ud = reopen();
    EXPECT_FALSE(ud->hasKey("seen"));
    EXPECT_TRUE(ud->flush());
}

TEST_F(UserDefaultTest, WritesLeaveOnlyTheWholeStoreBehind) {
    auto* ud = UserDefault::getInstance();
    // Twenty writes of one key give any leftover temporary file twenty chances to show up in the
    // listing below.
    for (int i = 0; i < 20; ++i)
        ud->setIntegerForKey("counter", i);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{UserDefault::kFileName});
    // The file is parsed directly, without UserDefault, so the check covers what is on disk; 19 is
    // the last value of the loop.
    engine::JsonValue root;
    ASSERT_TRUE(engine::Json::parse(testing_support::readFile(storePath()), root));
    EXPECT_EQ(engine::Json::intOr(*engine::Json::member(root, "values"), "counter"), 19);
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheOldFileAndTheNextFlushRetries) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("masterVer:word", 3);
    const std::string before = testing_support::readFile(storePath());

    // Block the temporary file the next write needs.
    const std::string blocker = storePath() + ".tmp." + std::to_string(::getpid());
    // A directory under that name makes opening the temporary file fail. The name must match the
    // one the store builds, process id included, or the write would succeed and the test would
    // prove nothing.
    fs::create_directory(blocker);
    {
        testing_support::LogCapture log;
        ud->setIntegerForKey("masterVer:word", 4);
        EXPECT_TRUE(log.contains("UserDefault"));
        // flush tries the pending write again and reports false for as long as the blocker stands.
        EXPECT_FALSE(ud->flush());
    }
    EXPECT_EQ(testing_support::readFile(storePath()), before);
    // Memory already holds 4 while the file still holds 3; the failed write does not roll the
    // value back.
    EXPECT_EQ(ud->getIntegerForKey("masterVer:word"), 4);

    fs::remove(blocker);
    EXPECT_TRUE(ud->flush());
    // Only a reload proves that the retry wrote the 4, since memory held it all along.
    EXPECT_EQ(reopen()->getIntegerForKey("masterVer:word"), 4);
}

TEST_F(UserDefaultTest, AnUnreadableStoreIsSetAsideAndTheStoreStartsEmpty) {
    // Each entry is the full content of a store file. The last one begins with a valid object, yet
    // the text after it makes the whole file count as damaged. The entry of NUL bytes needs its
    // explicit length, because a plain C string would end at the first of them.
    const std::string cases[] = {
        "",
        "{\"format\":1,\"values\":{\"launchStatus\":2", // cut off mid-write by an old version
        "[1,2,3]",                                      // wrong shape
        "{\"format\":1,\"values\":[]}",                 // values not an object
        std::string("\x00\x00\x00\x00", 4),             // zeroed blocks after a crash
        "{\"format\":1,\"values\":{\"a\":1}} trailing",
    };
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        UserDefault::destroyInstance();
        // The previous case left its set-aside file and a new store behind; either would break the
        // count of one file below.
        for (const auto& name : filesInDir())
            fs::remove(_dir.path() + name);
        _dir.write(UserDefault::kFileName, damaged);

        // The capture must exist before getInstance, because loading the file is what logs the
        // line.
        testing_support::LogCapture log;
        auto* ud = UserDefault::getInstance();
        EXPECT_TRUE(log.contains("set aside"));
        // The cut-off case contains launchStatus 2, so getting -1 shows that nothing was salvaged
        // from a partly read file.
        EXPECT_EQ(ud->getIntegerForKey("launchStatus", -1), -1);

        // The damaged file is kept under another name, byte for byte.
        auto names = filesInDir();
        // A single file means the damaged one was renamed, not copied, and that no new store is
        // written before the first set.
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // the rest of the name open.
        EXPECT_EQ(names[0].rfind(std::string(UserDefault::kFileName) + ".corrupt-", 0), 0u);
        EXPECT_EQ(testing_support::readFile(_dir.path() + names[0]), damaged);

        // A new store replaces it and reads back.
        ud->setIntegerForKey("launchStatus", 1);
        EXPECT_EQ(reopen()->getIntegerForKey("launchStatus"), 1);
    }
}

TEST_F(UserDefaultTest, NonFiniteNumbersAreRefusedAndTheStoreStaysReadable) {
    auto* ud = UserDefault::getInstance();
    // A good value goes in first, so that the refused write can be seen to leave it in place.
    ud->setDoubleForKey("ratio", 0.5);
    testing_support::LogCapture log;
    ud->setDoubleForKey("ratio", std::nan(""));
    ud->setFloatForKey("gain", HUGE_VALF);
    EXPECT_EQ(log.count("not a finite number"), 2);
    // JSON has no form for NaN or infinity; had one been written, this reload would find a file it
    // cannot parse.
    ud = reopen();
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("ratio"), 0.5);
    EXPECT_FALSE(ud->hasKey("gain"));
}

TEST_F(UserDefaultTest, ValuesOfUnknownKindsAreSkippedNotFatal) {
    _dir.write(UserDefault::kFileName,
               "{\"format\":1,\"values\":{\"ok\":3,\"odd\":[1],\"obj\":{},\"nul\":null}}");
    testing_support::LogCapture log;
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("ok"), 3);
    EXPECT_FALSE(ud->hasKey("odd"));
    // One line each for odd, obj and nul; the number beside them is still loaded.
    EXPECT_EQ(log.count("ignoring"), 3);
    EXPECT_FALSE(log.contains("set aside"));
}

} // namespace
