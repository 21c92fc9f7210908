#pragma once
// Compares a bitmap with a small golden PNG under tests/golden/.
//
//   EXPECT_TRUE(testsupport::matchesGolden(bitmap, "circle"));       // exact
//   EXPECT_TRUE(testsupport::matchesGolden(bitmap, "circle", 2));    // +-2 per channel
//
// With VORNIK_UPDATE_GOLDEN=1 in the environment the golden is (re)written
// instead and the check passes. On a mismatch the actual picture is written
// to golden-actual/<name>.png beside the test executable, and the message
// names the first differing pixel.

#include <gtest/gtest.h>

#include <string>

#include "platform/BitmapData.h"

namespace testsupport {

/// `name` is relative to tests/golden/, without ".png".
::testing::AssertionResult matchesGolden(const platform::BitmapData& actual, const std::string& name,
                                         int tolerance = 0);

/// Where goldens live (tests/golden in the source tree).
std::string goldenDir();

}  // namespace testsupport
