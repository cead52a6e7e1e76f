/*
 * Compares a frame with a stored PNG or, in update mode, replaces that PNG. MatchesGolden reads
 * the expected picture through ReadPng, checks the sizes, then walks both pixel arrays while
 * filling a diff image. WritePng serves both the update and the two files left after a mismatch.
 */
#include "support/GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/World.h"

namespace test {

namespace {

std::string SourceDir() {
    // Without the variable, golden paths are relative to the working directory.
    const char* dir = std::getenv("PM_SOURCE_DIR");
    return dir ? dir : ".";
}

bool WritePng(const engine::Texture& t, const std::string& path) {
    // The pixels are copied into a Texture2D, which does the encoding, so the frame itself is not
    // changed.
    engine::Texture2D copy(t.Width(), t.Height());
    copy.MutablePixels() = t.Pixels();
    const auto bytes = copy.EncodePng();
    if (bytes.empty()) return false;
    // Creates the golden or diff folder on first use, so a name may also contain subfolders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return true;
}

}  // namespace

std::shared_ptr<engine::Texture2D> ReadPng(const std::string& path) {
    std::string bytes;
    // A read error becomes null, so a missing picture ends as a failed assertion and not as an
    // exception in the test.
    try {
        bytes = ReadFile(path);
    } catch (...) {
        return nullptr;
    }
    return engine::Texture2D::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

::testing::AssertionResult MatchesGolden(const engine::Texture& frame, const std::string& name,
                                         int tolerance) {
    const std::string golden = SourceDir() + "/tests/fixtures/golden/" + name + ".png";
    const char* update = std::getenv("PM_UPDATE_GOLDEN");
    // Only the exact value "1" updates. This comes before the read, so a new picture needs no
    // existing file.
    if (update && std::string(update) == "1") {
        if (!WritePng(frame, golden)) return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    auto expected = ReadPng(golden);
    if (!expected) return ::testing::AssertionFailure() << "no golden picture " << golden;
    // The loop below uses one index for both arrays, so the sizes must agree before it runs.
    if (expected->Width() != frame.Width() || expected->Height() != frame.Height())
        return ::testing::AssertionFailure()
               << name << ": the frame is " << frame.Width() << "x" << frame.Height()
               << ", the golden picture " << expected->Width() << "x" << expected->Height();
    const auto& a = frame.Pixels();
    const auto& b = expected->Pixels();
    engine::Texture2D diff(frame.Width(), frame.Height());
    auto& d = diff.MutablePixels();
    std::size_t bad = 0, first = 0;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int dr = std::abs(a[i].r - b[i].r), dg = std::abs(a[i].g - b[i].g),
                  db = std::abs(a[i].b - b[i].b), da = std::abs(a[i].a - b[i].a);
        // A pixel is judged by its largest channel difference and counted once. With tolerance 2,
        // differences of 1, 2, 0, 0 pass, while 0, 3, 0, 0 make it bad.
        const int m = std::max(std::max(dr, dg), std::max(db, da));
        if (m > tolerance) {
            // The old count is zero only for the first bad pixel, whose index is kept for the
            // message.
            if (bad++ == 0) first = i;
            worst = std::max(worst, m);
            d[i] = {255, 0, 0, 255};
        } else {
            // A third of the expected colour, 240 becoming 80, keeps the picture recognisable
            // behind the red. Alpha is forced to 255 so transparent areas show as well.
            d[i] = {static_cast<std::uint8_t>(b[i].r / 3), static_cast<std::uint8_t>(b[i].g / 3),
                    static_cast<std::uint8_t>(b[i].b / 3), 255};
        }
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    const std::string out = std::string(PM_BUILD_DIR) + "/golden-diffs/" + name;
    WritePng(frame, out + ".actual.png");
    WritePng(diff, out + ".diff.png");
    const int w = frame.Width();
    std::ostringstream msg;
    // The index is turned back into column and row: in a frame 100 wide, 205 is (5, 2). Rows count
    // from the bottom, as the pixels are stored.
    msg << name << ": " << bad << " pixels differ by more than " << tolerance << " (at most " << worst
        << "), first at (" << first % static_cast<std::size_t>(w) << ", "
        << first / static_cast<std::size_t>(w) << "): got " << int(a[first].r) << "," << int(a[first].g)
        << "," << int(a[first].b) << "," << int(a[first].a) << " want " << int(b[first].r) << ","
        << int(b[first].g) << "," << int(b[first].b) << "," << int(b[first].a) << "; see " << out
        << ".actual.png and .diff.png";
    return ::testing::AssertionFailure() << msg.str();
}

}  // namespace test
