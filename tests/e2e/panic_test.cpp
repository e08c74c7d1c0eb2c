// The sample game's panic key (F12), headless: the panic picture covers the whole screen over
// the play, the sound falls silent while it shows, and the second press gives back the play and
// its music as they would have been without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"
#include "support/wave_file.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramResult Play(const fs::path& dir, const std::string& input, const std::string& format) {
    std::ofstream(dir / "input.txt") << input;
    ProgramRun run;
    run.args = {LumoProgram().string(),
                "--headless",
                "--new-game",
                "--pixel-format",
                format,
                "--input",
                (dir / "input.txt").string(),
                "--frames",
                "540",
                "--audio-out",
                (dir / "out.wav").string()};
    for (int f : {330, 450}) {
        run.args.push_back("--capture");
        run.args.push_back(std::to_string(f) + ":" + (dir / ("f" + std::to_string(f) + ".png")).string());
    }
    run.args.push_back(dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

TEST(PanicKey, ThePictureCoversThePlayTheSoundIsSilentAndTheSecondPressGivesBothBack) {
    for (const char* format : {"8888", "565"}) {
        SCOPED_TRACE(format);
        // The opening scene with its music, F12 at frame 300 (10 s) and again at 420 (14 s).
        const fs::path dir = CopyOfDemo(std::string("e2e_panic_") + format);
        const ProgramResult r = Play(dir, "300 key F12\n420 key F12\n", format);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const fs::path plain = CopyOfDemo(std::string("e2e_panic_plain_") + format);
        ASSERT_EQ(Play(plain, "", format).exit_code, 0);

        // The office picture alone, whatever the scene draws under it.
        EXPECT_TRUE(
            MatchesGolden(dir / "f330.png", "tests/e2e/golden", std::string("panic_") + format + ".png", dir / "out"));
        // The play went on under it: after the second press the frame is the one without panic.
        EXPECT_EQ(ReadFile(dir / "f450.png"), ReadFile(plain / "f450.png"));

        // Music before, silence while the picture shows, and afterwards the very samples of the
        // run without panic.
        const std::vector<int16_t> samples = ReadWaveSamples(dir / "out.wav");
        const std::vector<int16_t> unpanicked = ReadWaveSamples(plain / "out.wav");
        ASSERT_GE(samples.size(), 18 * kWaveSamplesPerSecond);
        ASSERT_EQ(samples.size(), unpanicked.size());
        for (size_t s = 1; s < 10; ++s) EXPECT_GT(SecondLevel(samples, s), 300.0) << "second " << s;
        for (size_t s = 11; s < 14; ++s) EXPECT_EQ(SecondLevel(samples, s), 0.0) << "second " << s;
        for (size_t s = 15; s < 18; ++s) {
            const auto from = samples.begin() + static_cast<long>(s * kWaveSamplesPerSecond);
            EXPECT_TRUE(std::equal(from, from + kWaveSamplesPerSecond,
                                   unpanicked.begin() + static_cast<long>(s * kWaveSamplesPerSecond)))
                << "second " << s;
            EXPECT_GT(SecondLevel(samples, s), 300.0) << "second " << s;
        }
    }
}

}  // namespace
