// The main of every test binary: GoogleTest's, plus a listener that puts the singletons
// back to fresh after each test (the fixture has been torn down by then) and only then
// removes the test's temporary folders.
#include "SingletonReset.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

class ResetAfterEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testing_support::setTestRunning(true); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        testing_support::resetSingletons();
        testing_support::setTestRunning(false);
        testing_support::removePendingTempDirs();
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return RUN_ALL_TESTS();
}
