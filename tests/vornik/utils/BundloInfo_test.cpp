// The engine's package description.

#include "vornik/utils/BundloInfo.h"

#include <gtest/gtest.h>

#include "vornik/VNK.h"

using vornik::utils::BundloInfo;

// The version must match VNK::VERSION. dependencies and install expose ordered pairs through
// fields(), and .first of each pair is checked by position.
TEST(BundloInfo, DescribesTheEngine) {
    EXPECT_EQ(BundloInfo::name, "Vornik");
    EXPECT_EQ(BundloInfo::license, "MIT");
    EXPECT_EQ(BundloInfo::version, vornik::VNK::VERSION);
    EXPECT_EQ(BundloInfo::releasenote, "See CHANGELOG");
    ASSERT_EQ(BundloInfo::tags.size(), 4u);
    EXPECT_EQ(BundloInfo::tags.front(), "flash");
    EXPECT_EQ(BundloInfo::tags.back(), "openfl");
    EXPECT_EQ(BundloInfo::contributors.size(), 2u);
    ASSERT_EQ(BundloInfo::dependencies.fields().size(), 2u);
    EXPECT_EQ(BundloInfo::dependencies.fields()[0].first, "openfl");
    EXPECT_EQ(BundloInfo::install.fields()[1].first, "openfl-ouya");
}
