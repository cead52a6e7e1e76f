#include <gtest/gtest.h>
TEST(ResPlaceholder, Builds) { SUCCEED(); }
