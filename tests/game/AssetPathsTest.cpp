// The search paths the game registers at launch are the asset package's, in its order.
#include "AssetPaths.h"
#include "GameSearchPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(GameSearchPathsTest, TheGameRegistersExactlyThePackagesPathsInOrder) {
    EXPECT_EQ(AssetPaths::searchPaths(), testing_support::kGamePaths);
}

} // namespace
