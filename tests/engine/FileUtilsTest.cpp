// File look-up through the search paths (in the game's order), the look-up cache, the
// writable directory and atomic writes.
#include <engine/FileUtils.h>

#include "GameSearchPaths.h"
#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::FileUtils;
namespace fs = std::filesystem;

using testing_support::kGamePaths;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _fu = FileUtils::getInstance();
        _fu->setResourceRoot(_res.path());
        _fu->setSearchPaths(kGamePaths);
    }
    std::string inFolder(const std::string& folder, const std::string& name) {
        return _res.path() + folder + "/" + name;
    }

    testing_support::TempDir _res;
    FileUtils* _fu = nullptr;
};

TEST_F(FileUtilsTest, TheGamesTwentyFourPathsAreKeptInOrder) {
    ASSERT_EQ(kGamePaths.size(), 24u);
    EXPECT_EQ(_fu->getSearchPaths(), kGamePaths);
    // Every one of them is searched: a file only in that folder is found there.
    for (size_t i = 0; i < kGamePaths.size(); ++i) {
        std::string name = "only_" + std::to_string(i) + ".png";
        _res.write(kGamePaths[i] + "/" + name, "x");
        EXPECT_EQ(_fu->fullPathForFilename(name), inFolder(kGamePaths[i], name)) << kGamePaths[i];
    }
}

TEST_F(FileUtilsTest, TheEarlierOfTwoFoldersWins) {
    struct Case {
        const char* name;
        const char* first;  // earlier in the list
        const char* second; // later in the list
    } cases[] = {
        {"se_tap.mp3", "material/sound/bgm", "material/sound/se"},
        {"people.csb", "csb/zuno_UI/res", "csb/houseWall"},
        {"btn_tv.png", "csb", "material/sound/voice"},
        {"bg_room_01.png", "csb/material", "csb/material/bg_room"},
        {"font.ttf", "csb/houseWall/font", "material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written later-folder first, so the file system's order cannot decide.
        _res.write(std::string(c.second) + "/" + c.name, "second");
        _res.write(std::string(c.first) + "/" + c.name, "first");
        EXPECT_EQ(_fu->fullPathForFilename(c.name), inFolder(c.first, c.name));
        EXPECT_EQ(_fu->getStringFromFile(c.name), "first");
    }
}

TEST_F(FileUtilsTest, PathsBelowTheRootAndAbsoluteNames) {
    _res.write("csb/zuno_UI/res/loading.csb", "layout");
    _res.write("plist/info.plist", "plist");
    // A relative path is found under a search path or under the root itself.
    EXPECT_EQ(_fu->fullPathForFilename("zuno_UI/res/loading.csb"),
              inFolder("csb", "zuno_UI/res/loading.csb"));
    EXPECT_EQ(_fu->fullPathForFilename("plist/info.plist"), _res.path() + "plist/info.plist");
    EXPECT_EQ(_fu->fullPathForFilename(_res.path() + "plist/info.plist"),
              _res.path() + "plist/info.plist");
    EXPECT_EQ(_fu->fullPathForFilename(_res.path() + "plist/none.plist"), "");
    EXPECT_EQ(_fu->fullPathForFilename(""), "");
    // Folders are not files.
    EXPECT_EQ(_fu->fullPathForFilename("plist"), "");
    EXPECT_FALSE(_fu->isFileExist("missing.png"));
    std::string out = "stale";
    EXPECT_FALSE(_fu->getContents("missing.png", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilsTest, LookUpsAreCachedUntilThePathsChange) {
    _res.write("material/sound/se/se_tap.mp3", "se");
    EXPECT_EQ(_fu->fullPathForFilename("se_tap.mp3"), inFolder("material/sound/se", "se_tap.mp3"));
    _res.write("csb/se_tap.mp3", "csb");
    EXPECT_EQ(_fu->fullPathForFilename("se_tap.mp3"), inFolder("material/sound/se", "se_tap.mp3"))
        << "cached";
    _fu->setSearchPaths(kGamePaths); // replacing the list clears the cache
    EXPECT_EQ(_fu->fullPathForFilename("se_tap.mp3"), inFolder("csb", "se_tap.mp3"));

    // A miss is not remembered: a file written later is found.
    EXPECT_EQ(_fu->fullPathForFilename("capture.png"), "");
    _res.write("material/capture.png", "png");
    EXPECT_EQ(_fu->fullPathForFilename("capture.png"), inFolder("material", "capture.png"));

    // Replacing the whole list: the old entries are gone.
    _fu->setSearchPaths({"material/sound/se"});
    EXPECT_EQ(_fu->getSearchPaths(), std::vector<std::string>{"material/sound/se"});
    EXPECT_EQ(_fu->fullPathForFilename("capture.png"), "");
    _fu->addSearchPath("csb", true);
    EXPECT_EQ(_fu->fullPathForFilename("se_tap.mp3"), inFolder("csb", "se_tap.mp3"));
}

TEST(FileUtilsWritable, DefaultsToTheDataHomeAndCanBeChosen) {
    testing_support::TempDir home;
    auto* fu = FileUtils::getInstance();
    ::setenv("XDG_DATA_HOME", (home.path() + "xdg").c_str(), 1);
    fu->setWritablePath(""); // back to the default
    EXPECT_EQ(fu->getWritablePath(), home.path() + "xdg/moravi/");
    EXPECT_TRUE(fs::is_directory(home.path() + "xdg/moravi"));

    ::unsetenv("XDG_DATA_HOME");
    const std::string homeDir = home.path().substr(0, home.path().size() - 1); // no '/'
    ::setenv("HOME", homeDir.c_str(), 1);
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), home.path() + ".local/share/moravi/");

    fu->setWritablePath(home.path() + "chosen/data");
    EXPECT_EQ(fu->getWritablePath(), home.path() + "chosen/data/");
    EXPECT_TRUE(fs::is_directory(home.path() + "chosen/data"));
}

TEST(FileUtilsWritable, AtomicWritesReplaceWholeFilesOrNothing) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "a/b/moravi.json";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "second, longer"));
    EXPECT_EQ(testing_support::readFile(path), "second, longer");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "a/b"), fs::directory_iterator()),
              1)
        << "a temporary file was left behind";

    // The target's folder cannot be made: false, a log line, the old file untouched.
    dir.write("blocked", "a file where a folder should be");
    testing_support::LogCapture log;
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.path() + "blocked/x.json", "data"));
    EXPECT_FALSE(log.lines().empty());
    // The target is a folder: the rename fails and the temporary file is removed.
    fs::create_directory(dir.path() + "folder.json");
    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.path() + "folder.json", "data"));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos);
}

} // namespace
