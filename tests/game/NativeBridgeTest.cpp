/*
 * Tests both directions of the traffic between the game and the Android activity. Outgoing calls
 * go through JniHelper to static methods that a Recorder registers, which notes the arguments and
 * supplies a result. Answers are simulated by calling the exported Java_ functions directly, as
 * the activity would. The bridges keep their callbacks between calls, so the fixture clears them
 * before each test. The ad callback stays in place after an answer, while share and ranking
 * completions are used up by one.
 */
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/CommonNativeBridge.h"
#include "NativeExt/ImobileSdkAds.h"
#include "NativeExt/LobiNativeBridge.h"
#include "NativeExt/NotificationNativeBridge.h"
#include "NativeExt/ShareNativeBridge.h"

#include "LogCapture.h"
#include "game/BridgeCalls.h"

#include <engine/JniHelper.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using engine::JniHelper;

using bridge_calls::kOutgoing;
using bridge_calls::OutgoingCall;

// Found by argument lookup, so the failure messages of the call table name the call.
namespace bridge_calls {
void PrintTo(const OutgoingCall& c, std::ostream* os) {
    *os << c.name;
}
} // namespace bridge_calls

namespace {

// The same class appears with underscores in the names of the exported Java_ functions, so the two
// spellings have to change together.
const char* const kActivity = "jp/co/brisvane/quirma/AppActivity";

// Records every call of one activity method as its arguments joined by '|'.
class Recorder final {
public:
    // Registers under the method name and the signature together, so the same name with another
    // signature counts as a different method. The handler holds this object's address, so the
    // recorder must stay where it was built.
    Recorder(const std::string& method, const std::string& signature,
             engine::Value result = engine::Value())
        : _method(method), _signature(signature) {
        JniHelper::registerStaticMethod(
            kActivity, method, signature, [this, result](const JniHelper::Args& args) {
                std::string joined;
                // The separator goes only between arguments. A call without arguments is recorded
                // as an empty string, so it still counts as a call.
                for (size_t i = 0; i < args.size(); ++i)
                    joined += (i ? "|" : "") + JniHelper::argToString(args[i]);
                std::lock_guard<std::mutex> lock(_mutex);
                _calls.push_back(joined);
                return result;
            });
    }
    // From here on the method is missing again, which the tests for absent methods rely on.
    ~Recorder() { JniHelper::unregisterStaticMethod(kActivity, _method, _signature); }
    // Returns a copy made under the lock, so the caller can compare it while calls still arrive.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _calls;
    }

private:
    std::string _method, _signature;
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
};

class NativeBridgeCallTest : public ::testing::TestWithParam<OutgoingCall> {};

class NativeBridgeTest : public ::testing::Test {
protected:
    // The ad and share callbacks can be cleared with null. The two ranking completions are used up
    // by an answer instead, so an empty one is sent to each.
    void SetUp() override {
        NativeExt::AdNativeBridge::setAdCallBack(nullptr);
        NativeExt::ShareNativeBridge::setCallFunc(nullptr);
        // Drop any completion an earlier case left pending.
        Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking("");
        Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("");
    }
};

} // namespace

TEST_P(NativeBridgeCallTest, CallsTheActivityMethodWithItsSignatureAndArguments) {
    const OutgoingCall& c = GetParam();
    Recorder recorder(c.method.name, c.method.signature);
    c.call();
    // Comparing with a list of one entry checks the arguments and also that the call was made
    // exactly once.
    EXPECT_EQ(recorder.calls(), std::vector<std::string>{c.arguments});
}

TEST_P(NativeBridgeCallTest, MissingMethodMeansNoCallAndNoCrash) {
    const OutgoingCall& c = GetParam();
    // Same name, other signature: a device's lookup would fail just the same.
    Recorder wrongSignature(c.method.name, "(Ljava/lang/Object;)V");
    testing_support::LogCapture log;
    c.call();
    EXPECT_TRUE(wrongSignature.calls().empty());
    // The log must name the method that was not found, as nothing else tells of the lost call.
    EXPECT_TRUE(log.contains(c.method.name));
}

// Each table entry becomes a named test, so the names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Table, NativeBridgeCallTest, ::testing::ValuesIn(kOutgoing),
                         [](const ::testing::TestParamInfo<OutgoingCall>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NativeBridgeTest, ResultsComeFromTheActivity) {
    Recorder text("getTextFieldString", "()Ljava/lang/String;", engine::Value("入力"));
    Recorder version("getVerString", "()Ljava/lang/String;", engine::Value("1.4.2"));
    Recorder installed("isInstalledApp", "(Ljava/lang/String;)Z", engine::Value(true));
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "入力");
    EXPECT_EQ(NativeExt::CommonNativeBridge::getAppVersion(), "1.4.2");
    EXPECT_TRUE(NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example"));
    EXPECT_EQ(installed.calls(), std::vector<std::string>{"jp.co.example"});
}

// No recorder is alive at this point, so the lookups fail and give an empty string or false.
TEST_F(NativeBridgeTest, MissingMethodsGiveTheNeutralResults) {
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "");
    EXPECT_EQ(NativeExt::CommonNativeBridge::getAppVersion(), "");
    EXPECT_FALSE(NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example"));
    // A boolean method registered under another signature is missing too.
    Recorder other("isInstalledApp", "(Ljava/lang/String;)V");
    EXPECT_FALSE(NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example"));
}

TEST_F(NativeBridgeTest, MessageBoxNeverRunsItsCompletion) {
    // The method is registered, so the completion stays unused even when the dialog call itself
    // succeeds.
    Recorder dialog("showMsg", "(Ljava/lang/String;)V");
    bool ran = false;
    NativeExt::CommonNativeBridge::showMsgBox("text", [&] { ran = true; });
    EXPECT_FALSE(ran);
}

// One registration hears all six answers, unlike the share and ranking completions. The code is
// passed on unfiltered, so even 999 arrives.
TEST_F(NativeBridgeTest, AdCallbackIsKeptForEveryCode) {
    std::vector<int> codes;
    NativeExt::AdNativeBridge::setAdCallBack([&](int code) { codes.push_back(code); });
    for (int code : {100, 102, 104, 105, 200, 999})
        Java_jp_co_brisvane_quirma_AppActivity_cbAd(code);
    EXPECT_EQ(codes, (std::vector<int>{100, 102, 104, 105, 200, 999}));
}

TEST_F(NativeBridgeTest, AdCodeWithoutCallbackIsIgnored) {
    NativeExt::AdNativeBridge::setAdCallBack(nullptr);
    Java_jp_co_brisvane_quirma_AppActivity_cbAd(100);
}

// There is one slot for the completion, not a queue. Both requests reach the activity, but the
// first answer goes to the second completion and the next answer finds nobody waiting.
TEST_F(NativeBridgeTest, SecondSendRankingReplacesTheFirstCompletion) {
    Recorder send("sendRanking", "(Ljava/lang/String;J)V");
    std::vector<std::string> heard;
    NativeExt::LobiNativeBridge::sendRanking(
        "total-fan-count", 1, [&](const std::string& t) { heard.push_back("1:" + t); });
    NativeExt::LobiNativeBridge::sendRanking(
        "total-fan-count", 2, [&](const std::string& t) { heard.push_back("2:" + t); });
    Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking("first answer");
    Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking("second answer");
    EXPECT_EQ(heard, std::vector<std::string>{"2:first answer"});
    EXPECT_EQ(send.calls().size(), 2u);
}

TEST_F(NativeBridgeTest, RankingListCompletionRunsOnceWithTheText) {
    Recorder list("getRankingList", "()V");
    std::vector<std::string> heard;
    NativeExt::LobiNativeBridge::getRankingList([&](const std::string& t) { heard.push_back(t); });
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("{\"rankings\":[]}");
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("late");
    // With no completion waiting, even a null text is accepted and ignored.
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList(nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"{\"rankings\":[]}"});
}

// No recorder is registered here, so the request itself reaches nothing.
TEST_F(NativeBridgeTest, CompletionStoredEvenWhenTheActivityLacksTheMethod) {
    // The completion is stored before the call, so a late answer still reaches it.
    std::vector<std::string> heard;
    NativeExt::LobiNativeBridge::getRankingList([&](const std::string& t) { heard.push_back(t); });
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("x");
    EXPECT_EQ(heard, std::vector<std::string>{"x"});
}

// The slot must be emptied before the completion runs. If it were emptied afterwards, the request
// made inside would be lost and "b" would never be heard.
TEST_F(NativeBridgeTest, CompletionThatAsksAgainKeepsItsNewRequest) {
    Recorder list("getRankingList", "()V");
    std::vector<std::string> heard;
    // Spelled out as std::function because the lambda refers to itself by name, which auto would
    // not allow.
    std::function<void(const std::string&)> again = [&](const std::string& t) {
        heard.push_back(t);
        if (heard.size() == 1)
            NativeExt::LobiNativeBridge::getRankingList(again);
    };
    NativeExt::LobiNativeBridge::getRankingList(again);
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("a");
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("b");
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("c");
    // "a" triggers the second request, "b" answers it without asking again, and "c" finds no
    // completion.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.calls().size(), 2u);
}

TEST_F(NativeBridgeTest, ShareResultRunsTheHandlerOnceAndANewOneReplacesTheOld) {
    std::vector<std::string> heard;
    NativeExt::ShareNativeBridge::setCallFunc(
        [&](int c) { heard.push_back("old" + std::to_string(c)); });
    NativeExt::ShareNativeBridge::setCallFunc(
        [&](int c) { heard.push_back("new" + std::to_string(c)); });
    // The first result uses up the newer handler, so the second result reaches no one.
    Java_jp_co_brisvane_quirma_AppActivity_cbShare(0);
    Java_jp_co_brisvane_quirma_AppActivity_cbShare(1);
    EXPECT_EQ(heard, std::vector<std::string>{"new0"});
}

TEST_F(NativeBridgeTest, AnswersRunTheirCompletionsOnTheCallingThread) {
    // A default thread id belongs to no thread, so a completion that never ran fails the
    // comparison below.
    std::thread::id adThread, shareThread, sendThread, listThread;
    NativeExt::AdNativeBridge::setAdCallBack([&](int) { adThread = std::this_thread::get_id(); });
    NativeExt::ShareNativeBridge::setCallFunc(
        [&](int) { shareThread = std::this_thread::get_id(); });
    NativeExt::LobiNativeBridge::sendRanking(
        "total-fan-count", 1, [&](const std::string&) { sendThread = std::this_thread::get_id(); });
    NativeExt::LobiNativeBridge::getRankingList(
        [&](const std::string&) { listThread = std::this_thread::get_id(); });
    std::thread::id answerer;
    std::thread t([&] {
        answerer = std::this_thread::get_id();
        Java_jp_co_brisvane_quirma_AppActivity_cbAd(102);
        Java_jp_co_brisvane_quirma_AppActivity_cbShare(0);
        Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking("{}");
        Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("{}");
    });
    // The ids are written on the other thread, so they may be read only after the join.
    t.join();
    EXPECT_EQ(adThread, answerer);
    EXPECT_EQ(shareThread, answerer);
    EXPECT_EQ(sendThread, answerer);
    EXPECT_EQ(listThread, answerer);
    // This callback would otherwise stay registered while referring to locals that are about to
    // go.
    NativeExt::AdNativeBridge::setAdCallBack(nullptr);
}

TEST_F(NativeBridgeTest, NewCompletionsWhileAnswersArriveFromAnotherThreadAreSafe) {
    // The game stores completions on the main thread while the activity answers on its own.
    std::atomic<int> runs{0};
    std::thread answerer([] {
        for (int i = 0; i < 20000; ++i) {
            Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList("{}");
            Java_jp_co_brisvane_quirma_AppActivity_cbShare(0);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        NativeExt::LobiNativeBridge::getRankingList([&](const std::string&) { ++runs; });
        NativeExt::ShareNativeBridge::setCallFunc([&](int) { ++runs; });
    }
    answerer.join();
    // 20000 rounds store two completions each, and each runs at most once, hence 40000. The exact
    // number depends on timing, since a completion replaced before its answer never runs.
    EXPECT_LE(runs.load(), 40000);
}

TEST_F(NativeBridgeTest, VideoOperationsThatStayNativeCallNothing) {
    Recorder show("showAdstirVideo", "()V");
    testing_support::LogCapture log;
    NativeExt::AdNativeBridge::initAdstirVideo();
    NativeExt::AdNativeBridge::registerTextPopup();
    NativeExt::AdNativeBridge::registerImobileNative();
    EXPECT_TRUE(show.calls().empty());
    // A failed lookup would be logged, so an empty log shows that no other activity method was
    // tried either.
    EXPECT_TRUE(log.lines().empty());
}
