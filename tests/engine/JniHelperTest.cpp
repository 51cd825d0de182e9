// The JNI stand-in: handlers under the exact (class, method, signature) triple, neutral
// results for anything unregistered, and safe use from many threads.
#include <engine/JniHelper.h>

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using engine::JniHelper;
// Class names use slashes, as JNI expects. The lookup compares this text together with the method
// and signature, so it must be identical when registering and calling.
const char* kActivity = "jp/co/brisvane/quirma/AppActivity";

class JniHelperTest : public ::testing::Test {
protected:
    // The registry is static and outlasts a test. Clearing it keeps one test's handlers, some of
    // which refer to that test's local variables, from being called in the next.
    void TearDown() override { JniHelper::unregisterAllStaticMethods(); }
};

// One neighbour differs only in the return type within the signature, V instead of Z, the other
// only in the class. They would return true and "9", so a looser match would show up as a result
// that is not neutral.
TEST_F(JniHelperTest, UnregisteredMethodsGiveTheNeutralResultAndALogLine) {
    // Registered under a neighbouring triple only: the lookup must match all three parts.
    JniHelper::registerStaticMethod(kActivity, "isInstalledApp", "(Ljava/lang/String;)V",
                                    [](const JniHelper::Args&) { return engine::Value(true); });
    JniHelper::registerStaticMethod("jp/co/other/AppActivity", "getVerString",
                                    "()Ljava/lang/String;",
                                    [](const JniHelper::Args&) { return engine::Value("9"); });
    testing_support::LogCapture log;
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kActivity, "isInstalledApp",
                                                    "(Ljava/lang/String;)Z", "com.example"));
    EXPECT_EQ(JniHelper::callStaticStringMethod(kActivity, "getVerString", "()Ljava/lang/String;"),
              "");
    JniHelper::callStaticVoidMethod(kActivity, "onCancelAll", "(I)V", 3);
    // One line for each of the three calls: a boolean call gives false, a string call gives empty
    // text, and a void call has nothing but its log line to show for it.
    EXPECT_EQ(log.count("failed to find static method"), 3);
    EXPECT_TRUE(log.contains("jp/co/brisvane/quirma/AppActivity.onCancelAll(I)V"));
    // The method name and signature exist under the other class, so the query must also compare
    // all three parts.
    EXPECT_FALSE(JniHelper::hasStaticMethod(kActivity, "getVerString", "()Ljava/lang/String;"));
}

TEST_F(JniHelperTest, HandlersReceiveTypedArgumentsAndTheirResultsComeBack) {
    // The handlers copy their arguments here so that they can be examined after the call has
    // returned.
    JniHelper::Args seen;
    JniHelper::registerStaticMethod(kActivity, "initTextField", "(FFFFLjava/lang/String;)V",
                                    [&](const JniHelper::Args& a) {
                                        seen = a;
                                        return engine::Value();
                                    });
    JniHelper::callStaticVoidMethod(kActivity, "initTextField", "(FFFFLjava/lang/String;)V", 1.5f,
                                    2.0f, 300.0f, 40.0f, "hello");
    // Four floats and one string. ASSERT stops the test before the indexing below if any are
    // missing.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(std::get<float>(seen[0]), 1.5f);
    // std::get throws if the argument holds another type, so this also proves that the literal
    // arrived as a std::string and was not turned into a bool, as a const char* easily can be.
    EXPECT_EQ(std::get<std::string>(seen[4]), "hello");

    JniHelper::registerStaticMethod(kActivity, "sendRanking", "(Ljava/lang/String;J)V",
                                    [&](const JniHelper::Args& a) {
                                        seen = a;
                                        return engine::Value();
                                    });
    // Five billion does not fit in 32 bits: cut down to them it would arrive as 705032704.
    JniHelper::callStaticVoidMethod(kActivity, "sendRanking", "(Ljava/lang/String;J)V",
                                    std::string("total-fan-count"), int64_t(5000000000LL));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<int64_t>(seen[1]), 5000000000LL);
    EXPECT_EQ(JniHelper::argToString(seen[1]), "5000000000");

    JniHelper::registerStaticMethod(kActivity, "setTextFieldVisible", "(Z)V",
                                    [&](const JniHelper::Args& a) {
                                        seen = a;
                                        return engine::Value();
                                    });
    JniHelper::callStaticVoidMethod(kActivity, "setTextFieldVisible", "(Z)V", true);
    // A bool must stay a bool and not become an integer, because the handler picks its argument by
    // type.
    EXPECT_TRUE(std::holds_alternative<bool>(seen.at(0)));

    JniHelper::registerStaticMethod(
        kActivity, "isInstalledApp", "(Ljava/lang/String;)Z", [](const JniHelper::Args& a) {
            // The answer depends on the argument, so the true and the false call below show that
            // it travels in and the result travels back.
            return engine::Value(std::get<std::string>(a.at(0)) == "jp.co.installed");
        });
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kActivity, "isInstalledApp",
                                                   "(Ljava/lang/String;)Z", "jp.co.installed"));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kActivity, "isInstalledApp",
                                                    "(Ljava/lang/String;)Z", "jp.co.absent"));

    JniHelper::registerStaticMethod(kActivity, "getVerString", "()Ljava/lang/String;",
                                    [](const JniHelper::Args&) { return engine::Value("1.4.2"); });
    EXPECT_EQ(JniHelper::callStaticStringMethod(kActivity, "getVerString", "()Ljava/lang/String;"),
              "1.4.2");

    // Once removed, the method behaves as if it had never been registered: the call gives empty
    // text instead of the last answer.
    JniHelper::unregisterStaticMethod(kActivity, "getVerString", "()Ljava/lang/String;");
    testing_support::LogCapture log;
    EXPECT_EQ(JniHelper::callStaticStringMethod(kActivity, "getVerString", "()Ljava/lang/String;"),
              "");
}

TEST_F(JniHelperTest, AThrowingHandlerGivesTheNeutralResult) {
    JniHelper::registerStaticMethod(
        kActivity, "getTextFieldString", "()Ljava/lang/String;",
        [](const JniHelper::Args&) -> engine::Value { throw std::runtime_error("activity gone"); });
    testing_support::LogCapture log;
    EXPECT_EQ(
        JniHelper::callStaticStringMethod(kActivity, "getTextFieldString", "()Ljava/lang/String;"),
        "");
    // The exception ends inside the helper, but its text has to reach the log, or the cause of the
    // neutral result would be lost.
    EXPECT_TRUE(log.contains("activity gone"));
}

TEST_F(JniHelperTest, HandlersMayRegisterAndCallFromInsideAHandler) {
    // A handler that touches the registry itself must not deadlock.
    JniHelper::registerStaticMethod(kActivity, "outer", "()Z", [](const JniHelper::Args&) {
        JniHelper::registerStaticMethod(kActivity, "inner", "()Z",
                                        [](const JniHelper::Args&) { return engine::Value(true); });
        // The inner result becomes the outer one, so true at the end proves that both the nested
        // registration and the nested call worked. A plain mutex held while handlers run would
        // block here.
        return engine::Value(JniHelper::callStaticBooleanMethod(kActivity, "inner", "()Z"));
    });
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kActivity, "outer", "()Z"));
}

TEST_F(JniHelperTest, RegistrationAndCallsFromManyThreads) {
    testing_support::LogCapture log; // unregistered calls log; keep them out of the output
    // Calls are counted inside the handler and true results at the caller, so the two can be
    // compared at the end. Both are atomic because all the threads add to them.
    std::atomic<int> calls{0};
    std::atomic<int> trueResults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. The counters are captured
        // by reference, which is valid since the threads are joined before this test returns.
        threads.emplace_back([t, &calls, &trueResults] {
            // Eight threads share four names, so threads 0 and 4 both work on m0 and really do
            // compete for the same entry.
            const std::string method = "m" + std::to_string(t % 4);
            for (int i = 0; i < 2000; ++i) {
                // Multiples of 3 register and the remaining multiples of 7 unregister: 0
                // registers, 7 removes, 21 registers again. Each pass then makes a call, whichever
                // branch it took.
                if (i % 3 == 0)
                    JniHelper::registerStaticMethod(kActivity, method, "()Z",
                                                    [&calls](const JniHelper::Args&) {
                                                        ++calls;
                                                        return engine::Value(true);
                                                    });
                else if (i % 7 == 0)
                    JniHelper::unregisterStaticMethod(kActivity, method, "()Z");
                // Either result is fine here, since the other thread may have just removed or
                // replaced the handler; only the totals are checked.
                if (JniHelper::callStaticBooleanMethod(kActivity, method, "()Z"))
                    ++trueResults;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // A true result comes only from a handler that really ran.
    EXPECT_GT(calls.load(), 0);
    // The totals are read after all joins. A difference would mean that a handler's result was
    // lost or that true came back without a handler.
    EXPECT_EQ(trueResults.load(), calls.load());
    // Registered afresh because timing decides whether m0 survived the threads; the registry must
    // still work after the load.
    JniHelper::registerStaticMethod(kActivity, "m0", "()Z",
                                    [](const JniHelper::Args&) { return engine::Value(true); });
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kActivity, "m0", "()Z"));
}

} // namespace
