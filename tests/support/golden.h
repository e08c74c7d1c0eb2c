// Golden pictures: a rendered frame compared at tolerance 0 with a PNG kept in the source tree.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

/// A picture as packed 8-bit RGB rows (width * 3 bytes each, no padding).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

/// Compares `actual` with `golden_dir`/`golden_name`; a relative `golden_dir` is taken from the
/// root of the source tree ("tests/e2e/golden"). On a mismatch writes actual.png and diff.png
/// (bad pixels in red over a dimmed picture) into `out_dir`, and the failure names the number of
/// bad pixels and the first one, expected against actual. With UPDATE_GOLDEN=1 in the environment
/// the golden file is rewritten instead (look at it before committing it). Use it as
/// `EXPECT_TRUE(MatchesGolden(...))`.
::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::filesystem::path& golden_dir,
                                         const std::string& golden_name, const std::filesystem::path& out_dir);

/// The same for a captured PNG file (a headless run's --capture); an update copies the file as it is.
::testing::AssertionResult MatchesGolden(const std::filesystem::path& actual_png,
                                         const std::filesystem::path& golden_dir, const std::string& golden_name,
                                         const std::filesystem::path& out_dir);

}  // namespace testing_support
