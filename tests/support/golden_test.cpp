// The golden comparer: what a mismatch reports and leaves behind, and what an update rewrites.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/png_writer.h"
#include "support/test_support.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// 5 x 3, every pixel a different colour, so a wrong index in the report shows.
RgbImage Ramp() {
    RgbImage p{5, 3, {}};
    // With i at most 14 the red channel ends at 16 * 14 = 224, so no channel wraps in its byte and
    // the 15 colours stay distinct.
    for (int i = 0; i < 15; ++i) p.rgb.insert(p.rgb.end(), {uint8_t(16 * i), uint8_t(40 + i), uint8_t(200 - i)});
    return p;
}

void SetPixel(RgbImage& p, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    // Rows have no padding: pixel (4, 2) of a 5-wide picture starts at byte (2 * 5 + 4) * 3 = 42.
    // x and y must lie inside the picture.
    const size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
    p.rgb[i] = r, p.rgb[i + 1] = g, p.rgb[i + 2] = b;
}

// A failed read is recorded as a test failure but does not end the test, so a caller that indexes
// into the pixels has to check their size first.
RgbImage ReadBack(const fs::path& png) {
    RgbImage p;
    EXPECT_TRUE(platform::ReadPngRgb(png, p.rgb, p.width, p.height)) << png;
    return p;
}

TEST(Golden, MismatchCountsBadPixelsNamesTheFirstAndLeavesActualAndDiff) {
    const fs::path dir = ScratchDir("golden_mismatch");
    const RgbImage golden = Ramp();
    ASSERT_TRUE(platform::WritePngRgb(dir / "ramp.png", golden.rgb.data(), golden.width, golden.height));

    // A match leaves no actual.png; the folder "same" keeps this check apart from what the
    // mismatch below writes to "out".
    EXPECT_TRUE(MatchesGolden(golden, dir, "ramp.png", dir / "same"));
    EXPECT_FALSE(fs::exists(dir / "same" / "actual.png"));

    RgbImage actual = Ramp();
    // The later pixel is changed first: (4, 2) is pixel 14 and (2, 1) is pixel 7, so the report
    // has to go by row order.
    SetPixel(actual, 4, 2, 1, 2, 3);
    SetPixel(actual, 2, 1, 0xFF, 0, 0);  // pixel 7: the golden has #702FC1 (16*7, 40+7, 200-7)
    const auto result = MatchesGolden(actual, dir, "ramp.png", dir / "out");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message())
                  .find("2 pixels differ from ramp.png, first at (2, 1): expected "
                        "#702FC1, actual #FF0000"),
              std::string::npos)
        << result.message();

    EXPECT_EQ(ReadBack(dir / "out" / "actual.png").rgb, actual.rgb);
    const RgbImage diff = ReadBack(dir / "out" / "diff.png");
    // The loop takes pointers into both buffers, so an unreadable or differently sized diff.png
    // has to end the test here.
    ASSERT_EQ(diff.rgb.size(), actual.rgb.size());
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // 1 * 5 + 2 = 7 and 2 * 5 + 4 = 14 are the changed pixels. The others are dimmed to a
        // quarter, rounded down: the green of pixel 1 goes from 41 to 10.
        const bool bad = i == 7 || i == 14;
        const uint8_t* d = &diff.rgb[i * 3];
        const uint8_t* a = &actual.rgb[i * 3];
        if (bad) EXPECT_TRUE(d[0] == 255 && d[1] == 0 && d[2] == 0);
        else EXPECT_TRUE(d[0] == a[0] / 4 && d[1] == a[1] / 4 && d[2] == a[2] / 4);
    }
}

TEST(Golden, RefusesWhatCannotBeCompared) {
    const fs::path dir = ScratchDir("golden_refuses");
    const RgbImage golden = Ramp();
    ASSERT_TRUE(platform::WritePngRgb(dir / "ramp.png", golden.rgb.data(), golden.width, golden.height));
    const RgbImage taller{5, 4, std::vector<uint8_t>(60, 0)};
    // The dimensions agree with the golden, but 5 * 3 * 3 = 45 bytes are needed and only 44 are
    // there.
    const RgbImage short_rows{5, 3, std::vector<uint8_t>(44, 0)};
    EXPECT_FALSE(MatchesGolden(taller, dir, "ramp.png", dir / "out"));
    EXPECT_FALSE(MatchesGolden(short_rows, dir, "ramp.png", dir / "out"));
    EXPECT_FALSE(MatchesGolden(golden, dir, "missing.png", dir / "out"));
    EXPECT_FALSE(MatchesGolden(dir / "missing.png", dir, "ramp.png", dir / "out"));
    // All four calls share this folder, so one check covers every refusal.
    EXPECT_FALSE(fs::exists(dir / "out" / "actual.png"));
}

// A captured file against a folder named from the source tree; UPDATE_GOLDEN=1 copies the
// capture over the golden as it is, and the next comparison passes.
TEST(Golden, CapturedFileRelativeFolderAndUpdate) {
    const fs::path dir = ScratchDir("golden_update");
    fs::create_directories(dir / "g");
    const RgbImage golden = Ramp();
    RgbImage actual = Ramp();
    SetPixel(actual, 0, 0, 9, 9, 9);
    ASSERT_TRUE(platform::WritePngRgb(dir / "g" / "ramp.png", golden.rgb.data(), golden.width, golden.height));
    ASSERT_TRUE(platform::WritePngRgb(dir / "capture.png", actual.rgb.data(), actual.width, actual.height));

    // SourceDir() prefers this variable, so the relative folder "g" means dir / "g" and the update
    // below does not touch the real source tree.
    ASSERT_EQ(setenv("LUMO_SOURCE_DIR", dir.c_str(), 1), 0);
    const auto before = MatchesGolden(dir / "capture.png", "g", "ramp.png", dir / "out");
    EXPECT_FALSE(before);
    EXPECT_NE(std::string(before.message()).find("first at (0, 0)"), std::string::npos) << before.message();
    EXPECT_EQ(ReadFile(dir / "out" / "actual.png"), ReadFile(dir / "capture.png"));

    setenv("UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(MatchesGolden(dir / "capture.png", "g", "ramp.png", dir / "out"));
    // Cleared before the last comparison, which would otherwise rewrite the golden instead of
    // comparing with it.
    unsetenv("UPDATE_GOLDEN");
    unsetenv("LUMO_SOURCE_DIR");
    EXPECT_EQ(ReadFile(dir / "g" / "ramp.png"), ReadFile(dir / "capture.png"));
    EXPECT_TRUE(MatchesGolden(actual, dir / "g", "ramp.png", dir / "out2"));
}

}  // namespace
}  // namespace testing_support
