// The application delegate's answers to the native layer: each ad result code sets the
// video flags and sends its event (200 nothing; an unknown code an assertion line; a code
// that comes before the launch has created the game state waits for the main thread), and a
// return to the foreground tells the scenes at once and again when the server clock has
// answered, even when it failed.
#include "AppDelegate.h"

#include "Data/GameData.h"
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

#include "GameStateFixture.h"
#include "HeadlessFixture.h"

#include <engine/EventDispatcher.h>
#include <engine/HttpClient.h>
#include <engine/JniHelper.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kEvents[] = {
    "adstirVideoOnLoad",
    "adstirVideoOnFailed",
    "adstirVideoOnStart",
    "adstirVideoOnStartFailed",
    "adstirVideoOnFinished",
    "adstirVideoOnReward",
    "adstirVideoOnRewardCanceled",
    "EVENT_COME_TO_FOREGROUND_MAIN_PRE",
    "EVENT_COME_TO_FOREGROUND_MAIN",
};

class AppDelegateTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
        game = game_fixture::loadGame(tuning, 5);
        for (const char* name : kEvents)
            director()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom*) { heard.push_back(name); });
    }

    game_fixture::Tuning tuning;
    GameData* game = nullptr;
    std::vector<std::string> heard;
};

TEST_F(AppDelegateTest, EachAdResultCodeSetsTheVideoFlagsAndSendsItsEvent) {
    // Flags before: idle false, unavailable as given; "" is no event.
    struct Case {
        int code;
        bool unavailableBefore;
        bool idleAfter;
        bool unavailableAfter;
        const char* event;
    } cases[] = {
        {100, true, true, false, "adstirVideoOnLoad"},
        {101, false, true, true, "adstirVideoOnFailed"},
        {102, true, false, false, "adstirVideoOnStart"},
        {103, false, false, true, "adstirVideoOnStartFailed"},
        {104, true, false, true, "adstirVideoOnFinished"},
        {105, false, false, false, "adstirVideoOnReward"},
        {106, true, false, true, "adstirVideoOnRewardCanceled"},
        {200, true, false, true, ""},
        {107, false, false, false, ""},
        {-1, true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        game->isAdstirVideoIdle = false;
        game->isAdstirVideoUnavailable = c.unavailableBefore;
        heard.clear();
        logs().clear();
        AppDelegate::onAdResult(c.code);
        step(); // no launch here: the code is handled on the main thread at the next frame
        EXPECT_EQ(game->isAdstirVideoIdle, c.idleAfter);
        EXPECT_EQ(game->isAdstirVideoUnavailable, c.unavailableAfter);
        EXPECT_EQ(heard, *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        // Only a code the layer does not know writes the assertion line.
        const bool known = (c.code >= 100 && c.code <= 106) || c.code == 200;
        EXPECT_EQ(logs().contains("function:handleAdResult line:"), !known);
    }
}

TEST_F(AppDelegateTest, AResultFromTheSdkThreadBeforeTheLaunchWaitsForTheMainThread) {
    std::thread sdk([] { AppDelegate::onAdResult(100); });
    sdk.join();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(game->isAdstirVideoIdle);
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"adstirVideoOnLoad"});
    EXPECT_TRUE(game->isAdstirVideoIdle);
}

TEST_F(AppDelegateTest, ForegroundTellsTheScenesAtOnceAndAgainWhenTheClockHasAnswered) {
    // Nothing listens on the discard port: the query fails at once.
    const std::string address = BVServerTimeUtil::getServerAddress();
    BVServerTimeUtil::setServerAddress("http://127.0.0.1:9");
    BVUtils::TimeUtil::_diffTimeFromServer = 120;
    game->isServerTimeFailed = false;
    AppDelegate delegate;
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_COME_TO_FOREGROUND_MAIN_PRE"});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (heard.size() < 2 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"EVENT_COME_TO_FOREGROUND_MAIN_PRE",
                                               "EVENT_COME_TO_FOREGROUND_MAIN"}));
    EXPECT_EQ(BVUtils::TimeUtil::_diffTimeFromServer, 0);
    EXPECT_TRUE(game->isServerTimeFailed);
    EXPECT_TRUE(logs().contains("getDiffFromServerTime : isSuccess[0] diff[0]"));
    BVServerTimeUtil::setServerAddress(address);
}

} // namespace
