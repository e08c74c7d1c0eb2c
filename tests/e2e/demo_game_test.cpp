// The sample game run headless: its archives open cleanly, a missing one is logged and the game
// goes on, and its first picture is the same in every desktop pixel format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/cp932.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Runs the game on `dir` for a new game. The folder goes in after the caller's arguments, so an
// option such as "--frames" keeps its value right behind it.
ProgramResult RunDemo(const fs::path& dir, std::vector<std::string> args) {
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--new-game"};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.args.push_back(dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    // The single-instance lock lives in the runtime folder, so one per copy lets tests run side by
    // side.
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

TEST(DemoGame, OpensItsFiveArchivesWithoutAnErrorLine) {
    const fs::path dir = CopyOfDemo("demo_clean");
    auto r = RunDemo(dir, {"--frames", "10"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The text after << is evaluated only when the check fails, so the log is read only if it
    // exists.
    EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt")) << ReadFile(dir / "GameErrorLog.txt");
    EXPECT_EQ(r.err.find("message box"), std::string::npos) << r.err;
}

TEST(DemoGame, AMissingArchiveIsLoggedAndTheGameGoesOn) {
    const fs::path dir = CopyOfDemo("demo_missing");
    fs::remove(dir / "snd.arc");
    auto r = RunDemo(dir, {"--frames", "10"});
    ASSERT_EQ(r.exit_code, 5) << r.err;  // a headless run that logged errors says so
    EXPECT_NE(r.err.find("ended after 10 frames"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the game logged"), std::string::npos) << r.err;
    const std::string log = ReadFile(dir / "GameErrorLog.txt");
    // The log is CP932 while this literal is UTF-8, so the line is converted before the search; a
    // failure prints the log converted back.
    const std::string line = platform::Utf8ToCp932("[×]アーカイブデータがありませんでした");
    EXPECT_NE(log.find(line), std::string::npos) << platform::Cp932ToUtf8(log);
    EXPECT_NE(log.find("snd.arc"), std::string::npos);
    EXPECT_EQ(log.find("msg.arc"), std::string::npos);  // only the missing one
}

TEST(DemoGame, FirstPictureMatchesItsGoldenInEveryPixelFormat) {
    for (const char* format : {"565", "555", "888", "8888"}) {
        SCOPED_TRACE(format);
        // A copy per format keeps files left by one run from changing the next.
        const fs::path dir = CopyOfDemo(std::string("demo_first_") + format);
        const fs::path png = dir / "first.png";
        // Six frames are enough to show frame 5; a run that ends before its capture frame exits
        // with 6 instead of 0.
        auto r = RunDemo(dir, {"--pixel-format", format, "--frames", "6", "--capture", "5:" + png.string()});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(MatchesGolden(png, "tests/e2e/golden", std::string("first_f5_") + format + ".png", dir / "out"));
    }
}

}  // namespace

namespace {

TEST(DemoGame, WithoutAJapaneseFontThePlayerIsToldWhatToInstallAndTheGameGoesOn) {
    const fs::path dir = CopyOfDemo("demo_no_fonts");
    // A font configuration that lists no folder of fonts at all.
    fs::create_directories(dir / "fonts");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program starts. Its only font folder, "none", is never created.
    std::ofstream(dir / "fonts" / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts" / "none").string() << "</dir><cachedir>"
        << (dir / "fonts" / "cache").string() << "</cachedir></fontconfig>\n";
    // Built by hand because RunDemo has no way to pass FONTCONFIG_FILE.
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--new-game", "--frames", "10", dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()},
                   {"FONTCONFIG_FILE", (dir / "fonts" / "fonts.conf").string()}};
    fs::create_directories(dir / "run");
    const ProgramResult r = RunProgram(run);
    // Unlike a missing archive, which gives 5, missing fonts leave the exit code at 0.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("fonts-ipafont-gothic"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("fonts-ipafont-mincho"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ended after 10 frames"), std::string::npos) << r.err;
}

}  // namespace
