// Golden pictures: a captured frame compared with a PNG in tests/e2e/golden/ at tolerance 0.
#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

/// Compares the PNG `actual` with tests/e2e/golden/`golden_name`. On a mismatch writes
/// actual.png and diff.png (bad pixels in red over a dimmed picture) into `out_dir`, and the
/// failure names the number of bad pixels and the first one, expected against actual.
/// With UPDATE_GOLDEN=1 in the environment the golden file is rewritten instead (look at it
/// before committing it).
::testing::AssertionResult MatchesGolden(const std::filesystem::path& actual, const std::string& golden_name,
                                         const std::filesystem::path& out_dir);
/// The same with the golden picture in `golden_dir` (relative to the source tree, or absolute) in
/// place of tests/e2e/golden/, for the goldens a unit test keeps beside itself.
::testing::AssertionResult MatchesGoldenIn(const std::filesystem::path& golden_dir, const std::filesystem::path& actual,
                                           const std::string& golden_name, const std::filesystem::path& out_dir);

}  // namespace testing_support
