/*
 * Drives the desktop activity through the static bridge functions the game calls, then checks what
 * comes out: callback codes, files in the data directory, log lines and the activity's own
 * getters. The base fixture builds the activity on a temporary directory and registers its
 * methods, and from then on bridge calls reach it until it is unregistered or destroyed. Ranking
 * answers and video codes arrive on another thread, so a test calls waitForIdle before it reads
 * what a callback stored. The browser fixture swaps in a fake opener, and the ad fixture collects
 * codes and thread ids.
 */
#include "DesktopActivity.h"
#include "LocalLeaderboard.h"

#include "LogCapture.h"
#include "TempDir.h"
#include "game/BridgeCalls.h"

#include <NativeExt/ActivityMethods.h>
#include <NativeExt/AdNativeBridge.h>
#include <NativeExt/CommonNativeBridge.h>
#include <NativeExt/ImobileSdkAds.h>
#include <NativeExt/LobiNativeBridge.h>
#include <NativeExt/NotificationNativeBridge.h>
#include <NativeExt/ShareNativeBridge.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Json.h>
#include <engine/NativeTextField.h>
#include <engine/WebView.h>
#include <moravi/BuildSettings.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

const char* const kRankingId = "total-fan-count";

// Waits (with a generous limit that only guards against a hang) until done() holds.
bool waitUntil(const std::function<bool()>& done) {
    // The steady clock is not affected by changes to the system time, so the limit stays 20
    // seconds whatever happens to the wall clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Every file below dir, relative to it.
std::set<std::string> filesBelow(const std::string& dir) {
    std::set<std::string> out;
    std::error_code ec;
    // With an error code a missing directory gives the end iterator instead of an exception, so
    // the result is then an empty set. Tests that expect nothing to have been written rely on
    // this.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            out.insert(fs::relative(it->path(), dir).string());
    return out;
}

// Only the leading signature is genuine and the rest is no image data. The activity takes these
// samples as pictures, so a stricter check that decodes the file would refuse them and break the
// share tests.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg-bytes";

// Owns the activity and two temporary directories. The first is the activity's data directory. The
// second stands for the rest of the disk, where a test puts the caller's files and looks for stray
// writes.
class DesktopActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callbacks are static and outlive a test, so one left by an earlier test could still
        // point at variables that are gone.
        NativeExt::AdNativeBridge::setAdCallBack(nullptr);
        NativeExt::ShareNativeBridge::setCallFunc(nullptr);
    }
    // Destroying the activity also unregisters its methods, so the next test starts without a
    // receiver for bridge calls.
    void TearDown() override { activity.reset(); }

    // Three options are overwritten whatever the caller passes: the data directory, the delay and
    // the load on start. A test that needs other values for these builds its activity by hand.
    DesktopActivity& start(DesktopActivity::Options options = DesktopActivity::Options()) {
        options.dataDir = data.path();
        options.videoDelay = 0;
        options.loadVideoOnStart = false;
        // The new activity is constructed before the assignment destroys an old one. Tests that
        // restart therefore reset the pointer first, so that two activities never share the data
        // directory.
        activity = std::make_unique<DesktopActivity>(std::move(options));
        activity->registerMethods();
        return *activity;
    }

    // Asks for the ranking list through the bridge and returns the answer text.
    std::string rankingList() {
        std::mutex mutex;
        std::string text;
        bool answered = false;
        // The callback writes to local variables from another thread. Waiting for idle before
        // returning keeps them alive until it has run, and the lock guards the text itself.
        NativeExt::LobiNativeBridge::getRankingList([&](const std::string& t) {
            std::lock_guard<std::mutex> lock(mutex);
            text = t;
            answered = true;
        });
        activity->waitForIdle();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(answered);
        return text;
    }

    TempDir data;
    TempDir outside;
    std::unique_ptr<DesktopActivity> activity;
};

// What the list says about the player on one board. A board that is found with an empty order is
// one where the player has no score yet, which is different from a board that is missing.
struct Standing {
    std::string rank;
    std::string name;
    bool found = false;
    bool emptyOrder = false;
};

// Reads the answer the way the ranking manager does.
Standing standingIn(const std::string& text, const std::string& id) {
    // Expects an object with a "rankings" array whose entries hold a "ranking" with the id and an
    // "order" with rank and name. Text that does not parse, or an entry of another shape, leaves
    // found false instead of throwing. If two entries share the id, the later one overwrites the
    // values of the earlier.
    Standing s;
    engine::JsonValue doc;
    if (!engine::Json::parse(text, doc))
        return s;
    const auto* rankings = engine::Json::member(doc, "rankings");
    if (!rankings || !rankings->is<engine::JsonArray>())
        return s;
    for (const auto& entry : rankings->get<engine::JsonArray>()) {
        const auto* ranking = engine::Json::member(entry, "ranking");
        if (!ranking || engine::Json::stringOr(*ranking, "id") != id)
            continue;
        const auto* order = engine::Json::member(entry, "order");
        if (!order || !order->is<engine::JsonObject>())
            continue;
        s.found = true;
        s.emptyOrder = order->get<engine::JsonObject>().empty();
        const auto* rank = engine::Json::member(*order, "rank");
        const auto* name = engine::Json::member(*order, "name");
        // Rank is read as a string, since the answer carries "6" and not the number 6. The
        // expected values in the tests are text for the same reason.
        if (rank)
            engine::Json::getString(*rank, s.rank);
        if (name)
            engine::Json::getString(*name, s.name);
    }
    return s;
}

} // namespace

// --- ranking ---

struct RankCase {
    // 64 bits are needed because one case sends 5,000,000,000, which is beyond a 32-bit integer.
    int64_t score;
    const char* rank;
};

// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of
// RankCase. Without it a failing case would be printed as raw bytes, including the value of the
// rank pointer.
void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.score;
}

class DesktopActivityRankTest : public DesktopActivityTest,
                                public ::testing::WithParamInterface<RankCase> {};

// The expected rank is one more than the number of rivals with a strictly higher score. A score of
// 1500 has four rivals above it and gets rank 5, so a tie goes to the player. A score of 48001 has
// two above it and gets rank 3, and 0 has all five above it and gets rank 6.
TEST_P(DesktopActivityRankTest, RankingListParsesAndRanksThePlayerAmongTheRivals) {
    start();
    bool sent = false;
    NativeExt::LobiNativeBridge::sendRanking(kRankingId, GetParam().score,
                                             [&](const std::string&) { sent = true; });
    activity->waitForIdle();
    EXPECT_TRUE(sent);
    Standing s = standingIn(rankingList(), kRankingId);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(s.rank, GetParam().rank);
    EXPECT_EQ(s.name, "あなた");
}

// The rivals of a new board score 1,200,000, 350,000, 48,000, 9,000 and 1,500.
INSTANTIATE_TEST_SUITE_P(Scores, DesktopActivityRankTest,
                         ::testing::Values(RankCase{0, "6"}, RankCase{1500, "5"},
                                           RankCase{1501, "5"}, RankCase{48001, "3"},
                                           RankCase{350000, "2"}, RankCase{5000000000LL, "1"}),
                         [](const ::testing::TestParamInfo<RankCase>& info) {
                             // Google Test allows only letters, digits and underscores in these
                             // names and they must be unique, so the score and rank are joined
                             // without any separator.
                             return "Score" + std::to_string(info.param.score) + "Rank" +
                                    info.param.rank;
                         });

TEST_F(DesktopActivityTest, RankingListHasAnEmptyOrderBeforeTheFirstScore) {
    auto& a = start();
    a.presentRanking(kRankingId); // creates nothing by itself
    // A score on one board must not fill the order of another. With 10 points the player is below
    // all five rivals there, hence rank 6, while the main board is listed with an empty order.
    a.sendRanking("other-board", 10);
    a.waitForIdle();
    const std::string text = rankingList();
    Standing none = standingIn(text, kRankingId);
    EXPECT_TRUE(none.found);
    EXPECT_TRUE(none.emptyOrder);
    Standing other = standingIn(text, "other-board");
    ASSERT_TRUE(other.found);
    EXPECT_EQ(other.rank, "6");
}

TEST_F(DesktopActivityTest, BoardKeepsTheBestScoreAcrossRestarts) {
    start();
    NativeExt::LobiNativeBridge::sendRanking(kRankingId, 400000, nullptr);
    // The lower score must not replace the better one. 400000 lies between the rivals with
    // 1,200,000 and 350,000 and gives rank 2, whereas 100 would give rank 6.
    NativeExt::LobiNativeBridge::sendRanking(kRankingId, 100, nullptr);
    activity->waitForIdle();
    // The first activity has to be gone before the second starts, so that the rank read afterwards
    // can only come from the file.
    activity.reset();
    start();
    EXPECT_EQ(standingIn(rankingList(), kRankingId).rank, "2");
}

TEST_F(DesktopActivityTest, ARelativeDataDirectoryKeepsTheBoardAndTheNotifications) {
    // The files of the data directory are read there, never through the asset search paths.
    testing_support::LogCapture log;
    // Built by hand because start() would put the absolute path back. The same options serve both
    // runs.
    DesktopActivity::Options options;
    options.dataDir = std::filesystem::relative(data.path()).string();
    options.videoDelay = 0;
    options.loadVideoOnStart = false;
    for (int run = 0; run < 2; ++run) {
        activity = std::make_unique<DesktopActivity>(options);
        activity->registerMethods();
        // Only the first run stores anything. The second has to find the score and the
        // notification in the files, so the same checks hold in both runs.
        if (run == 0) {
            NativeExt::LobiNativeBridge::sendRanking(kRankingId, 400000, nullptr);
            NativeExt::NotificationNativeBridge::initNotification();
            NativeExt::NotificationNativeBridge::registerNotificationOnce(3600, "また来てね", 4);
        }
        activity->waitForIdle();
        EXPECT_EQ(standingIn(rankingList(), kRankingId).rank, "2") << run;
        EXPECT_EQ(activity->getNotifications().size(), 1u) << run;
        activity.reset();
    }
    // A board file that was taken for damaged would have been moved to this name, and the rank
    // check alone would not say why the score was lost.
    EXPECT_FALSE(
        std::filesystem::exists(data.path() + "/" + DesktopActivity::kLeaderboardFile + ".broken"));
    EXPECT_FALSE(log.contains("damaged"));
}

TEST_F(DesktopActivityTest, RankingAnswersArriveOnAnotherThread) {
    start();
    const auto mainThread = std::this_thread::get_id();
    // A default-constructed id belongs to no thread. Comparing with it first shows that the
    // callback ran at all, as an unset id would also differ from the main thread's.
    std::thread::id sendThread, listThread;
    NativeExt::LobiNativeBridge::sendRanking(
        kRankingId, 5, [&](const std::string&) { sendThread = std::this_thread::get_id(); });
    NativeExt::LobiNativeBridge::getRankingList(
        [&](const std::string&) { listThread = std::this_thread::get_id(); });
    activity->waitForIdle();
    EXPECT_NE(sendThread, std::thread::id());
    EXPECT_NE(sendThread, mainThread);
    EXPECT_NE(listThread, std::thread::id());
    EXPECT_NE(listThread, mainThread);
}

TEST_F(DesktopActivityTest, DamagedLeaderboardIsSetAsideAndReplaced) {
    // The file has to be in place before the activity starts, so that the activity meets the
    // broken JSON instead of a file of its own.
    data.write(DesktopActivity::kLeaderboardFile, "{\"boards\": [ broken");
    testing_support::LogCapture log;
    start();
    NativeExt::LobiNativeBridge::sendRanking(kRankingId, 2000000, nullptr);
    activity->waitForIdle();
    // The replacement board has the usual rivals again, and 2,000,000 beats the highest of them at
    // 1,200,000. The damaged text is kept byte for byte in the ".broken" file.
    EXPECT_EQ(standingIn(rankingList(), kRankingId).rank, "1");
    EXPECT_EQ(readFile(data.path() + DesktopActivity::kLeaderboardFile + ".broken"),
              "{\"boards\": [ broken");
    EXPECT_TRUE(log.contains("leaderboard"));
}

// --- browser ---

class DesktopActivityBrowserTest : public DesktopActivityTest {
protected:
    // Puts a fake xdg-open first in PATH and names a display, so an opened address ends up in
    // files that the test can read and no real browser starts.
    void SetUp() override {
        DesktopActivityTest::SetUp();
        // The values are copied into strings, because the setenv calls below may invalidate the
        // pointers that getenv returned.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const char* display = std::getenv("DISPLAY");
        savedDisplay = display ? display : "";
        // An unset DISPLAY and an empty one are different states, and TearDown has to restore the
        // right one.
        hadDisplay = display != nullptr;
        // A stand-in opener that records how many arguments it got and the first one.
        const std::string script =
            "#!/bin/sh\nprintf '%s' \"$#\" > '" + bin.path() + "argc.tmp'\nprintf '%s' \"$1\" > '" +
            bin.path() + "arg1'\nmv '" + bin.path() + "argc.tmp' '" + bin.path() + "argc'\n";
        // The script renames argc.tmp to argc as its last step. Once argc exists both files are
        // complete, so a test waits for argc and can then read arg1 without catching it half
        // written.
        const std::string opener = bin.write("xdg-open", script);
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (bin.path() + ":" + savedPath).c_str(), 1);
        ::setenv("DISPLAY", ":99", 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        if (hadDisplay)
            ::setenv("DISPLAY", savedDisplay.c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        DesktopActivityTest::TearDown();
    }
    TempDir bin;
    std::string savedPath, savedDisplay;
    bool hadDisplay = false;
};

TEST_F(DesktopActivityBrowserTest, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    start();
    // Each part after the question mark would create a file in the outside directory if a shell
    // saw it: the command after the semicolon, the one in $( ) and the one in backticks. The
    // quotes and the pipe would also split or change the argument. One argument, equal to the
    // address, and an empty directory show that no shell took part.
    const std::string url = "https://example.com/a?b=1;touch${IFS}" + outside.path() +
                            "pwned1&c=$(touch " + outside.path() + "pwned2)`touch " +
                            outside.path() + "pwned3` 'x' \"y\" | z";
    NativeExt::CommonNativeBridge::launchBrowser(url);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(bin.path() + "argc"); }));
    EXPECT_EQ(readFile(bin.path() + "argc"), "1");
    EXPECT_EQ(readFile(bin.path() + "arg1"), url);
    EXPECT_TRUE(filesBelow(outside.path()).empty());
}

TEST_F(DesktopActivityBrowserTest, AnythingButAWebAddressIsNeverOpened) {
    testing_support::LogCapture log;
    start();
    // These cover other schemes, an option to the opener, a plain path and the empty string. The
    // address with a line break begins like a proper one, so checking the prefix alone is not
    // enough.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "",
                            "https://example.com/\nsecond-line", "/usr/bin/xterm"})
        activity->onLaunchBrowser(url);
    // A real address afterwards proves the opener would have been seen.
    activity->onLaunchBrowser("http://127.0.0.1/ok");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(bin.path() + "argc"); }));
    EXPECT_EQ(readFile(bin.path() + "arg1"), "http://127.0.0.1/ok");
    // One log line for each of the six refused addresses, and none for the real one.
    EXPECT_EQ(log.count("not a web address"), 6);
}

TEST_F(DesktopActivityBrowserTest, StoreLinksOpenTheStoresWebPage) {
    testing_support::LogCapture log;
    start();
    // The wall's entries hand out store links; only a plain package name is taken.
    for (const char* url : {"market://details?id=jp.a;touch x", "market://details?id=",
                            "market://search?q=moravi", "market://details?id=../x"})
        activity->onLaunchBrowser(url);
    // The four links fail for different reasons: characters outside a package name, an empty id,
    // no id parameter at all, and a path in place of a name.
    EXPECT_EQ(log.count("not a web address"), 4);
    // The id ends at the ampersand, so the referrer does not reach the web address.
    activity->onLaunchBrowser("market://details?id=jp.co.brisvane.moravi_puzzle&referrer=wall");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(bin.path() + "argc"); }));
    EXPECT_EQ(readFile(bin.path() + "arg1"),
              "https://play.google.com/store/apps/details?id=jp.co.brisvane.moravi_puzzle");
}

TEST_F(DesktopActivityBrowserTest, AWebPagesLinksOpenInTheBrowserWhileTheActivityIsThere) {
    start();
    engine::RefPtr<engine::ui::WebView> view(engine::ui::WebView::create());
    EXPECT_TRUE(view->followLink("https://example.com/from-a-page"));
    ASSERT_TRUE(waitUntil([&] { return fs::exists(bin.path() + "argc"); }));
    EXPECT_EQ(readFile(bin.path() + "arg1"), "https://example.com/from-a-page");
    // The activity object still exists here. Unregistering is enough to take the link handler
    // away, and followLink then returns false and logs the address instead of opening it.
    activity->unregisterMethods();
    testing_support::LogCapture log;
    EXPECT_FALSE(view->followLink("https://example.com/later"));
    EXPECT_TRUE(log.contains("no browser to open"));
}

TEST_F(DesktopActivityBrowserTest, WithoutADisplayTheAddressIsOnlyLogged) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    testing_support::LogCapture log;
    start();
    activity->onLaunchBrowser("https://example.com/review");
    EXPECT_TRUE(log.contains("https://example.com/review"));
    // There is no event to wait for when nothing should happen, so a short pause gives a wrongly
    // started opener time to leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(bin.path() + "arg1"));
}

// --- files ---

TEST_F(DesktopActivityTest, FilesAreWrittenOnlyIntoTheDataDirectoryUnderHostChosenNames) {
    auto& a = start();
    // The caller's picture lives elsewhere and has a hostile name; it is only read.
    const std::string picture = outside.write("..evil;rm -rf x.png", kPng);
    const std::string jpeg = outside.write("shot.jpg", kJpeg);
    // The caller's two pictures are in this snapshot. Comparing it later shows that no file was
    // added, removed or renamed there.
    const auto outsideBefore = filesBelow(outside.path());
    std::vector<int> codes;
    std::mutex mutex;
    auto record = [&](int code) {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
    };
    NativeExt::ShareNativeBridge::setCallFunc(record);
    NativeExt::ShareNativeBridge::shareTwitterRun("tweet text", picture);
    a.waitForIdle();
    NativeExt::ShareNativeBridge::setCallFunc(record);
    NativeExt::ShareNativeBridge::shareFacebookRun("", jpeg);
    a.waitForIdle();
    NativeExt::ShareNativeBridge::saveImageToPhotos(picture);
    NativeExt::ShareNativeBridge::saveImageToPhotos("../../../etc/passwd");
    NativeExt::NotificationNativeBridge::registerNotificationOnce(60, "n", 1);
    NativeExt::CommonNativeBridge::sendEvent("c", "a", "l", 1);
    NativeExt::LobiNativeBridge::sendRanking(kRankingId, 1, nullptr);
    a.waitForIdle();

    // Code 0 means that a share succeeded. Saving to the photos adds no code to this list, not
    // even for the path that is refused.
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    EXPECT_EQ(filesBelow(outside.path()), outsideBefore);
    std::set<std::string> written = filesBelow(data.path());
    int pictures = 0, texts = 0;
    for (const auto& f : written) {
        SCOPED_TRACE(f);
        EXPECT_EQ(f.find("evil"), std::string::npos);
        EXPECT_EQ(f.find("shot"), std::string::npos);
        EXPECT_EQ(f.find(".."), std::string::npos);
        if (f.rfind("shared/", 0) == 0 || f.rfind("photos/", 0) == 0) {
            // The length is checked first, because subtracting 4 from a shorter size would wrap
            // round and make compare throw.
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".txt") == 0)
                ++texts;
            else
                ++pictures;
            continue;
        }
        // Outside the two picture folders only these three files may appear, so a new file in the
        // data directory has to be added here.
        EXPECT_TRUE(f == DesktopActivity::kNotificationsFile ||
                    f == DesktopActivity::kAnalyticsFile || f == DesktopActivity::kLeaderboardFile);
    }
    EXPECT_EQ(pictures, 3); // two shares and one photo; the unreadable one is refused
    // The second share had an empty text and still leaves a text file next to its picture.
    EXPECT_EQ(texts, 2);
}

TEST_F(DesktopActivityTest, SharedPictureAndTextAreCopiedIntact) {
    auto& a = start();
    const std::string picture = outside.write("capture.png", kPng);
    a.onShareTwitter("今日のファン数", picture);
    a.waitForIdle();
    auto written = filesBelow(data.path() + DesktopActivity::kSharedFolder);
    // One picture and one text for a single share. The file names are chosen by the activity, so
    // the test tells the two apart by their extension.
    ASSERT_EQ(written.size(), 2u);
    for (const auto& f : written) {
        const std::string contents =
            readFile(data.path() + DesktopActivity::kSharedFolder + "/" + f);
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0)
            EXPECT_EQ(contents, kPng);
        else
            EXPECT_EQ(contents, "今日のファン数");
    }
}

TEST_F(DesktopActivityTest, ShareOfAMissingOrNonPicturePathReportsFailureOnce) {
    auto& a = start();
    const std::string notPicture = outside.write("notes.png", "plain text");
    // A missing file, a file whose name says PNG but whose bytes are plain text, and a directory.
    // The second shows that the content decides and not the extension.
    for (const std::string& path :
         {std::string("/nonexistent/x.png"), notPicture, outside.path()}) {
        // The code starts at -1, which would pass as a failure code by itself, so the count of
        // calls is what proves that a report arrived.
        int calls = 0, code = -1;
        NativeExt::ShareNativeBridge::setCallFunc([&](int c) {
            ++calls;
            code = c;
        });
        a.onShareFacebook("text", path);
        a.waitForIdle();
        EXPECT_EQ(calls, 1) << path;
        EXPECT_NE(code, 0) << path;
    }
    // A refused share leaves nothing behind, not even the text.
    EXPECT_TRUE(filesBelow(data.path()).empty());
}

// --- notifications, analytics, text field, version, installed apps ---

TEST_F(DesktopActivityTest, NotificationsAreRecordedAndCancelledByTheirBitSet) {
    auto& a = start();
    // The clock is set before the notifications are registered, since the due time is the current
    // time plus the delay: 1700000000 and 3600.4 seconds give 1700003600, without the fraction.
    engine::Clock::getInstance()->setEpochSeconds(1700000000);
    NativeExt::NotificationNativeBridge::initNotification();
    NativeExt::NotificationNativeBridge::registerNotificationOnce(3600.4f, "talks", 1);
    NativeExt::NotificationNativeBridge::registerNotificationOnce(60, "tv", 2);
    // Registering an id again replaces its entry. The list therefore stays at two, and id 2 is due
    // after 120 seconds instead of 60.
    NativeExt::NotificationNativeBridge::registerNotificationOnce(120, "tv again", 2);
    auto list = a.getNotifications();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 1);
    EXPECT_EQ(list[0].due, 1700003600);
    EXPECT_EQ(list[0].text, "talks");
    EXPECT_EQ(list[1].id, 2);
    EXPECT_EQ(list[1].due, 1700000120);

    engine::JsonValue doc;
    ASSERT_TRUE(
        engine::Json::parse(readFile(data.path() + DesktopActivity::kNotificationsFile), doc));
    EXPECT_EQ(engine::Json::member(doc, "notifications")->get<engine::JsonArray>().size(), 2u);

    // The argument is a set of bits and not an id to look up: 1 covers id 1 and leaves id 2 in
    // place.
    a.onCancelAll(1); // id 1 only
    list = a.getNotifications();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 2);

    NativeExt::NotificationNativeBridge::registerNotificationOnce(10, "talks", 1);
    NativeExt::NotificationNativeBridge::cancelAll(); // both
    EXPECT_TRUE(a.getNotifications().empty());
    activity.reset();
    // Starting again on the same directory shows that the cancelling was written to the file too
    // and not just done in memory.
    EXPECT_TRUE(start().getNotifications().empty());
}

TEST_F(DesktopActivityTest, EventsAppendOneJsonLineEach) {
    start();
    // The label holds quotes and a line break. Both have to be escaped, or the event would spread
    // over two lines and the reading loop below would fail to parse them.
    NativeExt::CommonNativeBridge::sendEvent("talk", "start", "id \"7\"\n", 3);
    NativeExt::CommonNativeBridge::sendEvent("story", "end", "", 0);
    std::istringstream lines(readFile(data.path() + DesktopActivity::kAnalyticsFile));
    std::vector<engine::JsonValue> events;
    for (std::string line; std::getline(lines, line);) {
        engine::JsonValue v;
        ASSERT_TRUE(engine::Json::parse(line, v)) << line;
        events.push_back(v);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(engine::Json::stringOr(events[0], "category"), "talk");
    EXPECT_EQ(engine::Json::stringOr(events[0], "action"), "start");
    EXPECT_EQ(engine::Json::stringOr(events[0], "label"), "id \"7\"\n");
    EXPECT_EQ(engine::Json::stringOr(events[1], "category"), "story");
}

TEST_F(DesktopActivityTest, TextFieldKeepsItsText) {
    auto& a = start();
    NativeExt::CommonNativeBridge::initTextField(20, 80, 200, 150, "タップしてテキストを入力...");
    // The hint is not part of the text, so a new field reads as empty.
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "");
    NativeExt::CommonNativeBridge::setTextFieldString("こんにちは");
    NativeExt::CommonNativeBridge::setTextFieldVisible(true);
    EXPECT_TRUE(a.isTextFieldVisible());
    NativeExt::CommonNativeBridge::deleteKeyboard();
    NativeExt::CommonNativeBridge::setTextFieldVisible(false);
    EXPECT_FALSE(a.isTextFieldVisible());
    // Hiding the field and closing the keyboard leave the text alone, so it can still be read
    // afterwards.
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "こんにちは");
}

TEST_F(DesktopActivityTest, TextFieldSitsWhereItsDpSayAndHandsBackWhatThePlayerTyped) {
    engine::GLView* view = engine::GLView::create("test");
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(960, 1706, engine::GLView::kResolutionPolicy::kFixedWidth);
    // The field's frame is worked out from the view's visible area, so the view has to be in the
    // director before the field is placed.
    engine::Director::getInstance()->setOpenGLView(view);
    start();
    engine::NativeTextField* field = engine::NativeTextField::getInstance();
    // What the share alert does: place the field, fill it, show it.
    NativeExt::CommonNativeBridge::initTextField(20, 80, 200, 150, "タップしてテキストを入力...");
    // The number of design units in one dp. With a fixed width the design is 960 units across,
    // whatever the height of the window.
    const float k = 960.0f / DesktopActivity::kTextFieldDpAcross;
    const engine::Rect& frame = field->getFrame();
    // The bridge measures down from the top of the screen and the engine measures up from the
    // bottom. A field 80 dp from the top thus has its upper edge at top - 80 * k.
    const float top = view->getVisibleOrigin().y + view->getVisibleSize().height;
    EXPECT_NEAR(frame.getMinX(), 20 * k, 0.01);
    EXPECT_NEAR(frame.getMaxY(), top - 80 * k, 0.01);
    EXPECT_NEAR(frame.size.width, 200 * k, 0.01);
    EXPECT_NEAR(frame.size.height, 150 * k, 0.01);
    EXPECT_EQ(field->getHint(), "タップしてテキストを入力...");
    NativeExt::CommonNativeBridge::setTextFieldString("今日の一枚");
    NativeExt::CommonNativeBridge::setTextFieldVisible(true);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->isFocused());
    // The player types on; an input method still composes the last word.
    field->insertText(" #もらび");
    field->setComposition("かわいい");
    // The word still being composed counts as part of the text, so nothing is lost if the player
    // sends before confirming it.
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "今日の一枚 #もらびかわいい");
    // Send: the text is read, then the keyboard and the field go.
    field->insertText("可愛い");
    // The inserted text takes the place of the composition. If it were only appended, both
    // spellings of the last word would be here.
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "今日の一枚 #もらび可愛い");
    NativeExt::CommonNativeBridge::deleteKeyboard();
    EXPECT_FALSE(field->isFocused());
    NativeExt::CommonNativeBridge::setTextFieldVisible(false);
    EXPECT_FALSE(field->isVisible());
    // The next alert starts empty.
    NativeExt::CommonNativeBridge::initTextField(20, 80, 200, 150, "");
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "");
    engine::Director::getInstance()->end();
}

TEST_F(DesktopActivityTest, VersionComesFromTheBuildAndInstalledAppsFromTheSettings) {
    DesktopActivity::Options options;
    options.installedApps = {"jp.co.example.one"};
    // A comment line, a name with a trailing blank and an empty line. The name has to match
    // without its blank, and the other two must not become entries.
    data.write(DesktopActivity::kInstalledAppsFile, "# installed\njp.co.example.two \n\n");
    start(options);
    EXPECT_EQ(NativeExt::CommonNativeBridge::getAppVersion(), moravi::settings::kAppVersion);
    EXPECT_FALSE(NativeExt::CommonNativeBridge::getAppVersion().empty());
    EXPECT_TRUE(NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example.one"));
    EXPECT_TRUE(NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example.two"));
    // A name has to match in full, so the common beginning of two installed packages does not
    // count as installed.
    EXPECT_FALSE(NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example"));
    EXPECT_FALSE(NativeExt::CommonNativeBridge::isInstalledApp("# installed"));
    EXPECT_FALSE(NativeExt::CommonNativeBridge::isInstalledApp(""));
}

TEST(DesktopActivityOptionsTest, PackageListOfTheCommandLineSplitsAtCommasAndBlanks) {
    // Commas, blanks and tabs all separate names, and empty pieces between them are dropped. The
    // double comma after jp.b.two thus adds nothing, and the tab makes "jp.d" and "x" two names.
    EXPECT_EQ(DesktopActivity::parsePackageList(" jp.a.one, jp.b.two,,jp.c.three  jp.d\tx "),
              (std::vector<std::string>{"jp.a.one", "jp.b.two", "jp.c.three", "jp.d", "x"}));
    EXPECT_TRUE(DesktopActivity::parsePackageList("").empty());
    EXPECT_TRUE(DesktopActivity::parsePackageList(" , ").empty());
}

TEST_F(DesktopActivityTest, MessageGoesToTheHookAndTheCompletionNeverRuns) {
    std::vector<std::string> shown;
    DesktopActivity::Options options;
    options.messageHook = [&](const std::string& text) { shown.push_back(text); };
    start(options);
    bool ran = false;
    NativeExt::CommonNativeBridge::showMsgBox("通信エラー", [&] { ran = true; });
    // There is no waitForIdle before this check, so the hook has to run inside the call itself.
    EXPECT_EQ(shown, std::vector<std::string>{"通信エラー"});
    EXPECT_FALSE(ran);
}

// --- ads ---

class DesktopActivityAdTest : public DesktopActivityTest {
protected:
    void SetUp() override {
        DesktopActivityTest::SetUp();
        NativeExt::AdNativeBridge::setAdCallBack([this](int code) {
            std::lock_guard<std::mutex> lock(mutex);
            codes.push_back(code);
            // Kept beside the codes so that a test can prove that none of them was delivered on
            // its own thread.
            threads.insert(std::this_thread::get_id());
        });
    }
    void TearDown() override {
        // The activity goes first, while the callback and the members it writes to still exist.
        // The callback is cleared only when nothing is left to call it.
        DesktopActivityTest::TearDown();
        NativeExt::AdNativeBridge::setAdCallBack(nullptr);
    }
    // Returns a copy made under the lock, so a test can compare it while codes may still be
    // arriving.
    std::vector<int> received() {
        std::lock_guard<std::mutex> lock(mutex);
        return codes;
    }
    std::mutex mutex;
    std::vector<int> codes;
    std::set<std::thread::id> threads;
};

TEST_F(DesktopActivityAdTest, VideoReportsStartFinishRewardThenTheNextLoadFromAnotherThread) {
    start();
    NativeExt::AdNativeBridge::showAdstirVideo();
    activity->waitForIdle();
    // In the order of the test's name: 102 for the start, 105 for the finish, 104 for the reward
    // and 100 for the next load.
    EXPECT_EQ(received(), (std::vector<int>{102, 105, 104, 100}));
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(DesktopActivityAdTest, FailingStartAndLoadReport103And101) {
    DesktopActivity::Options options;
    options.videoStartFails = true;
    options.videoLoadFails = true;
    start(options);
    activity->loadVideo();
    NativeExt::AdNativeBridge::showAdstirVideo();
    activity->waitForIdle();
    // The first 101 comes from the explicit load and 103 from the start that fails. The last 101
    // shows that another load is tried after a failed start, as after a finished video.
    EXPECT_EQ(received(), (std::vector<int>{101, 103, 101}));
}

// Built by hand because start() turns the load on start off. The option is left at its default
// here, and the single 100 comes from that load.
TEST_F(DesktopActivityAdTest, LoadOnStartReportsOneLoad) {
    DesktopActivity::Options options;
    options.dataDir = data.path();
    options.videoDelay = 0;
    activity = std::make_unique<DesktopActivity>(options);
    activity->registerMethods();
    activity->waitForIdle();
    EXPECT_EQ(received(), std::vector<int>{100});
}

TEST_F(DesktopActivityAdTest, SimulatedDelaysDoNotHoldUpTheActivitysEnd) {
    // An hour's delay: the load on start and a started video are both still waiting when
    // the activity goes, which must neither wait for them nor let them report afterwards.
    DesktopActivity::Options options;
    options.dataDir = data.path();
    options.videoDelay = 3600;
    activity = std::make_unique<DesktopActivity>(options);
    activity->registerMethods();
    NativeExt::AdNativeBridge::showAdstirVideo();
    // Both waits have to be broken off here, or the test would hang for an hour.
    activity.reset();
    EXPECT_TRUE(received().empty());
}

TEST_F(DesktopActivityAdTest, NativeAdsAreRecorded) {
    auto& a = start();
    NativeExt::AdNativeBridge::showImobileNative();
    EXPECT_TRUE(a.isNativeAdVisible());
    NativeExt::AdNativeBridge::hideImobileNative();
    EXPECT_FALSE(a.isNativeAdVisible());
    // Each call is logged under its own name in the order made, so hiding adds an entry and does
    // not remove the earlier one.
    EXPECT_EQ(a.getAdLog(), (std::vector<std::string>{"showImobileNative", "hideImobileNative"}));
}

TEST_F(DesktopActivityAdTest, InterstitialsAndBannersAreRecordedOnlyForRegisteredSpots) {
    auto& a = start();
    NativeExt::ImobileSdkAds::show("full-1"); // before registration
    NativeExt::ImobileSdkAds::registerSpotInline("dev-publisher", "m", "banner-1");
    NativeExt::ImobileSdkAds::registerSpotFullScreen("dev-publisher", "m", "full-1");
    // The call with position arguments asks for a banner and the one with just a spot asks for an
    // interstitial. Each is accepted only for a spot registered as that type.
    NativeExt::ImobileSdkAds::show("banner-1", 1, 1, 0, true);
    NativeExt::ImobileSdkAds::show("full-1");
    NativeExt::ImobileSdkAds::show("banner-1"); // a banner spot is not an interstitial
    EXPECT_EQ(a.getBannerSpot(), "banner-1");
    EXPECT_EQ(a.getAdLog(),
              (std::vector<std::string>{"interstitial full-1 refused", "banner banner-1",
                                        "interstitial full-1", "interstitial banner-1 refused"}));
    EXPECT_TRUE(received().empty()); // no video codes from other ads
}

TEST_F(DesktopActivityTest, UnregisteredActivityGivesNeutralResults) {
    start();
    activity.reset(); // unregisters every method
    EXPECT_EQ(NativeExt::CommonNativeBridge::getAppVersion(), "");
    EXPECT_FALSE(NativeExt::CommonNativeBridge::isInstalledApp("x"));
    // Nothing is checked after this call. It has to return quietly although no activity is there
    // to take it.
    NativeExt::CommonNativeBridge::launchBrowser("https://example.com/");
}

TEST_F(DesktopActivityTest, RegistersEveryMethodTheNativeSideCalls) {
    const auto& methods = NativeExt::ActivityMethods::kAll;
    start();
    // Name and signature are looked up together, so a method registered with the wrong parameter
    // types counts as missing. The second loop shows that destroying the activity removes all of
    // them again.
    for (const auto& m : methods)
        EXPECT_TRUE(engine::JniHelper::hasStaticMethod(DesktopActivity::kActivityClass, m.name,
                                                       m.signature))
            << m.name << m.signature;
    activity.reset();
    for (const auto& m : methods)
        EXPECT_FALSE(engine::JniHelper::hasStaticMethod(DesktopActivity::kActivityClass, m.name,
                                                        m.signature))
            << m.name << m.signature;
}

TEST_F(DesktopActivityTest, EveryCallABridgeMakesIsAnswered) {
    DesktopActivity::Options options;
    // The command "true" takes any argument and exits, so the calls can go through the real
    // launching code without opening a browser.
    options.browserCommand = "true"; // opens nothing
    options.messageHook = [](const std::string&) {};
    start(options);
    testing_support::LogCapture log;
    for (const auto& c : bridge_calls::kOutgoing)
        c.call();
    for (const auto& query : bridge_calls::kQueries)
        query();
    activity->waitForIdle();
    // A call without a registered method leaves this line in the log instead of failing, so the
    // log is where a missing one shows.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("failed to find static method"), std::string::npos) << line;
}
