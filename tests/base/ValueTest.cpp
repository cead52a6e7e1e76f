#include <gtest/gtest.h>

#include "base/Bind.h"
#include "base/Value.h"

namespace {

TEST(Value, KindsAndConversions) {
    base::Value v(42);
    EXPECT_TRUE(v.IsInt());
    EXPECT_EQ(v.AsDouble(), 42.0);
    EXPECT_TRUE(base::Value(std::uint32_t{4000000000u}).IsInt64());
    EXPECT_TRUE(base::Value().IsNull());
}

}  // namespace
