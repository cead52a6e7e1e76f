#include <gtest/gtest.h>

#include "base/Limits.h"

namespace {

TEST(Limits, OverridesReplaceDefaultsAndUnknownOrNonNumericNamesAreReported) {
    const base::Limits defaults;
    auto rejected = base::ApplyLimits(base::MakeDict(
        {{"jsonDepth", 64}, {"decompressedSize", 1.5e9}, {"noSuchLimit", 1}, {"templateDepth", "deep"}}));
    EXPECT_EQ(rejected, (std::vector<std::string>{"noSuchLimit", "templateDepth"}));
    EXPECT_EQ(base::GetLimits().jsonDepth, 64);
    EXPECT_EQ(base::GetLimits().decompressedSize, 1500000000);
    EXPECT_EQ(base::GetLimits().templateDepth, defaults.templateDepth);
    // Each application starts from the defaults.
    base::ApplyLimits(base::MakeDict({{"templateDepth", 8}}));
    EXPECT_EQ(base::GetLimits().jsonDepth, defaults.jsonDepth);
    EXPECT_EQ(base::GetLimits().templateDepth, 8);
    EXPECT_TRUE(base::ApplyLimits(nullptr).empty());
    EXPECT_EQ(base::GetLimits().templateDepth, defaults.templateDepth);
}

}  // namespace
