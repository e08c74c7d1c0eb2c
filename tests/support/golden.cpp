// Golden pictures: one comparer for every folder of goldens, for frames in memory and captured files.
#include "support/golden.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/png_writer.h"
#include "support/test_support.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Only the exact value "1" asks for an update; unset, empty or "true" leaves the goldens to be
// compared.
bool UpdateRequested() {
    const char* update = std::getenv("UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// `actual_png` is the file the picture came from, or empty when it was rendered in memory: an
// update then copies the capture byte for byte instead of encoding the picture again.
::testing::AssertionResult Compare(const RgbImage& actual, const fs::path& actual_png, const fs::path& golden_dir,
                                   const std::string& golden_name, const fs::path& out_dir) {
    // A relative folder is taken from SourceDir(), so the result doesn't depend on the directory
    // the tests run in.
    const fs::path golden = (golden_dir.is_relative() ? SourceDir() / golden_dir : golden_dir) / golden_name;
    // This comes before the golden is read, so that a golden not there yet can be created. An
    // update succeeds without comparing anything.
    if (UpdateRequested()) {
        std::error_code ec;
        if (!actual_png.empty()) {
            fs::copy_file(actual_png, golden, fs::copy_options::overwrite_existing, ec);
        } else if (!platform::WritePngRgb(golden, actual.rgb.data(), actual.width, actual.height)) {
            // The writer only answers yes or no, so a general I/O error lets both ways of updating
            // share the check below.
            ec = std::make_error_code(std::errc::io_error);
        }
        if (ec) return ::testing::AssertionFailure() << "cannot update " << golden << ": " << ec.message();
        return ::testing::AssertionSuccess() << "updated " << golden;
    }
    RgbImage want;
    if (!platform::ReadPngRgb(golden, want.rgb, want.width, want.height))
        return ::testing::AssertionFailure() << "no golden picture " << golden << " (UPDATE_GOLDEN=1 writes it)";
    // The loop below indexes both pictures with the same offsets, so the sizes must agree first.
    if (want.width != actual.width || want.height != actual.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", golden "
                                             << golden_name << " " << want.width << "x" << want.height;
    const std::vector<uint8_t>& got = actual.rgb;
    size_t bad = 0, first = 0;
    std::vector<uint8_t> diff(got.size());
    for (size_t i = 0; i + 2 < got.size(); i += 3) {
        const bool same = got[i] == want.rgb[i] && got[i + 1] == want.rgb[i + 1] && got[i + 2] == want.rgb[i + 2];
        // The count goes up for each differing pixel, but only the first one sets the position,
        // kept as a pixel index and not a byte offset.
        if (!same && bad++ == 0) first = i / 3;
        // Matching pixels are dimmed to a quarter (200 becomes 50) and differing ones turn pure
        // red, so that they stand out against the picture.
        diff[i] = same ? got[i] / 4 : 255;
        diff[i + 1] = same ? got[i + 1] / 4 : 0;
        diff[i + 2] = same ? got[i + 2] / 4 : 0;
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    // Errors from the folder and the copy land in ec and don't throw, so the test still reports
    // the mismatch itself.
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    if (!actual_png.empty())
        fs::copy_file(actual_png, out_dir / "actual.png", fs::copy_options::overwrite_existing, ec);
    else platform::WritePngRgb(out_dir / "actual.png", got.data(), actual.width, actual.height);
    platform::WritePngRgb(out_dir / "diff.png", diff.data(), actual.width, actual.height);
    char where[160];
    // Back from pixel index to bytes and coordinates: in a picture 640 wide, pixel 1290 is byte
    // 3870, at (10, 2).
    const size_t i = first * 3;
    const size_t w = static_cast<size_t>(actual.width);
    std::snprintf(where, sizeof where, "first at (%zu, %zu): expected #%02X%02X%02X, actual #%02X%02X%02X", first % w,
                  first / w, want.rgb[i], want.rgb[i + 1], want.rgb[i + 2], got[i], got[i + 1], got[i + 2]);
    return ::testing::AssertionFailure() << bad << " pixels differ from " << golden_name << ", " << where << "; see "
                                         << out_dir;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const RgbImage& actual, const fs::path& golden_dir,
                                         const std::string& golden_name, const fs::path& out_dir) {
    // Compare relies on exactly three bytes per pixel, 12 for a 2x2 picture. The signs are checked
    // first, because a negative size cast to size_t would become huge.
    if (actual.width <= 0 || actual.height <= 0 ||
        actual.rgb.size() != static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height) * 3)
        return ::testing::AssertionFailure() << "not a picture: " << actual.width << "x" << actual.height << " with "
                                             << actual.rgb.size() << " bytes";
    return Compare(actual, {}, golden_dir, golden_name, out_dir);
}

::testing::AssertionResult MatchesGolden(const fs::path& actual_png, const fs::path& golden_dir,
                                         const std::string& golden_name, const fs::path& out_dir) {
    RgbImage actual;
    // The capture is decoded even for an update, so a file that can't be read fails here and never
    // replaces a golden.
    if (!platform::ReadPngRgb(actual_png, actual.rgb, actual.width, actual.height))
        return ::testing::AssertionFailure() << "cannot read " << actual_png;
    return Compare(actual, actual_png, golden_dir, golden_name, out_dir);
}

}  // namespace testing_support
