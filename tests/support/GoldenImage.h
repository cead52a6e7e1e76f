#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"

namespace test {

// Compares pixels with the PNG `tests/fixtures/golden/<name>.png`, channel by channel, within
// `tolerance` steps. On a mismatch the frame and a diff image (the differing pixels red, the
// rest the expected picture dimmed) go to `<build>/golden-diffs/`, and the message says how many
// pixels differ, the first of them and where the files are. With PM_UPDATE_GOLDEN=1 in the
// environment the frame is written as the new golden picture and the comparison passes.
::testing::AssertionResult MatchesGolden(const engine::Texture& frame, const std::string& name,
                                         int tolerance = 2);

// The PNG's pixels (rows from the bottom), or null when it does not read.
std::shared_ptr<engine::Texture2D> ReadPng(const std::string& path);

}  // namespace test
