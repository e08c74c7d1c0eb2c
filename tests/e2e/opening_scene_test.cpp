// The sample game's opening scene run headless: the pictures at chosen frames, composed by the
// interpreter from its script, match their golden captures in a 32-bit and a 16-bit desktop.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// What each frame shows (the script paces itself with waits, 30 frames to the second).
struct Shot {
    int frame;
    const char* what;
};
constexpr Shot kShots[] = {
    {40, "clouds pass behind the gate while Haru fades in"},
    {95, "Aki slides in from the right, slowing down"},
    {155, "Aki turned round and shaking, Haru blinking"},
    {200, "Haru smiles through her parts overlay"},
    {255, "the room in grey, characters from the abbreviation table"},
    {275, "Aki in negative"},
    {350, "an evening tint and a zoom view of Haru's face"},
    {425, "the letterbox under both characters"},
};

TEST(OpeningScene, MatchesItsGoldenPicturesIn8888And565) {
    for (const char* format : {"8888", "565"}) {
        SCOPED_TRACE(format);
        const fs::path dir = CopyOfDemo(std::string("opening_") + format);
        ProgramRun run;
        run.args = {LumoProgram().string(), "--headless", "--new-game", "--pixel-format", format, "--frames", "430"};
        for (const Shot& s : kShots) {
            run.args.push_back("--capture");
            run.args.push_back(std::to_string(s.frame) + ":" + (dir / (std::to_string(s.frame) + ".png")).string());
        }
        run.args.push_back(dir.string());
        run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
        run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
        const ProgramResult r = RunProgram(run);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // Every picture, part and blink definition the scene names is in the archives.
        EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt")) << ReadFile(dir / "GameErrorLog.txt");
        for (const Shot& s : kShots) {
            SCOPED_TRACE(s.what);
            char golden[64];
            std::snprintf(golden, sizeof golden, "opening_f%03d_%s.png", s.frame, format);
            EXPECT_TRUE(MatchesGolden(dir / (std::to_string(s.frame) + ".png"), "tests/e2e/golden", golden,
                                      dir / ("out_" + std::to_string(s.frame))));
        }
    }
}

}  // namespace
