// Golden pictures.
#include "support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/png_writer.h"
#include "support/test_support.h"

namespace testing_support {

namespace fs = std::filesystem;

::testing::AssertionResult MatchesGolden(const fs::path& actual, const std::string& golden_name,
                                         const fs::path& out_dir) {
    return MatchesGoldenIn(SourceDir() / "tests" / "e2e" / "golden", actual, golden_name, out_dir);
}

::testing::AssertionResult MatchesGoldenIn(const fs::path& golden_dir, const fs::path& actual,
                                           const std::string& golden_name, const fs::path& out_dir) {
    const fs::path golden = golden_dir / golden_name;
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::error_code ec;
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing, ec);
        if (ec) return ::testing::AssertionFailure() << "cannot update " << golden << ": " << ec.message();
        return ::testing::AssertionSuccess() << "updated " << golden;
    }
    std::vector<uint8_t> want, got;
    int ww = 0, wh = 0, gw = 0, gh = 0;
    if (!platform::ReadPngRgb(golden, want, ww, wh))
        return ::testing::AssertionFailure() << "no golden picture " << golden << " (UPDATE_GOLDEN=1 writes it)";
    if (!platform::ReadPngRgb(actual, got, gw, gh)) return ::testing::AssertionFailure() << "cannot read " << actual;
    if (ww != gw || wh != gh)
        return ::testing::AssertionFailure() << "size " << gw << "x" << gh << ", golden " << ww << "x" << wh;
    size_t bad = 0, first = 0;
    std::vector<uint8_t> diff(got.size());
    for (size_t i = 0; i < got.size(); i += 3) {
        const bool same = got[i] == want[i] && got[i + 1] == want[i + 1] && got[i + 2] == want[i + 2];
        if (!same && bad++ == 0) first = i / 3;
        diff[i] = same ? got[i] / 4 : 255;
        diff[i + 1] = same ? got[i + 1] / 4 : 0;
        diff[i + 2] = same ? got[i + 2] / 4 : 0;
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    fs::create_directories(out_dir);
    fs::copy_file(actual, out_dir / "actual.png", fs::copy_options::overwrite_existing);
    platform::WritePngRgb(out_dir / "diff.png", diff.data(), gw, gh);
    char where[160];
    const size_t i = first * 3;
    std::snprintf(where, sizeof where, "first at (%zu, %zu): expected #%02X%02X%02X, actual #%02X%02X%02X",
                  first % static_cast<size_t>(gw), first / static_cast<size_t>(gw), want[i], want[i + 1], want[i + 2],
                  got[i], got[i + 1], got[i + 2]);
    return ::testing::AssertionFailure() << bad << " pixels differ from " << golden_name << ", " << where
                                         << "; see " << out_dir;
}

}  // namespace testing_support
