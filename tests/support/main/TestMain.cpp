// The main of every test binary: GoogleTest's, plus a listener that puts the singletons
// back to fresh after each test (the fixture has been torn down by then).
#include "SingletonReset.h"

#include <gtest/gtest.h>

namespace {

class ResetAfterEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { testing_support::resetSingletons(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return RUN_ALL_TESTS();
}
