// The sample game's scene movie, run headless: it loops behind the message window in the album
// scene, a quick save made while it plays brings it back with a quick load in the next run, and
// "movie.ini" holding "off" keeps every movie from playing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramResult RunGame(const fs::path& dir, const std::string& input, int frames, std::vector<std::string> extra = {}) {
    std::ofstream(dir / "input.txt") << input;
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless"};
    run.args.insert(run.args.end(), extra.begin(), extra.end());
    run.args.insert(run.args.end(),
                    {"--input", (dir / "input.txt").string(), "--frames", std::to_string(frames), dir.string()});
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

// The recorded route from the title up to the album, whose first photograph is the looping
// scene movie (it starts at frame 1609), with the answers the route gives to its questions.
std::string RouteToTheAlbum() {
    std::ifstream in(SourceDir() / "tests" / "e2e" / "playthrough" / "promise.txt");
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        if (line.rfind("answer ", 0) == 0) out << line << "\n";
        if (line.empty() || line[0] == '#' || !(words >> frame)) continue;
        if (frame < 1612) out << line << "\n";
    }
    return out.str();
}

TEST(SceneMovie, ALoopingMovieSavedWithTheGameComesBackWithIt) {
    const fs::path dir = CopyOfDemo("movie_save_load");
    // F4 asks before the quick save; the route's answers say yes to it as to the save screen before.
    const ProgramResult saved = RunGame(dir, RouteToTheAlbum() + "1620 key F4\n", 1660);
    ASSERT_EQ(saved.exit_code, 0) << saved.err;
    EXPECT_NE(saved.err.find("movie\\scene.bmp: 320x240"), std::string::npos) << saved.err;
    ASSERT_NE(saved.err.find("saved saveq.sav"), std::string::npos) << saved.err;

    // The next start, at the first page: F5 and yes bring the album back, movie playing.
    const ProgramResult loaded = RunGame(dir, "480 key F5\n495 key Left\n500 key Return\n", 600, {"--new-game"});
    ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
    const std::size_t load = loaded.err.find("loaded saveq.sav");
    ASSERT_NE(load, std::string::npos) << loaded.err;
    EXPECT_NE(loaded.err.find("movie\\scene.bmp: 320x240", load > 200 ? load - 200 : 0), std::string::npos)
        << loaded.err;
}

TEST(SceneMovie, MovieIniOffKeepsTheLogoFromPlaying) {
    const fs::path dir = CopyOfDemo("movie_off");
    std::ofstream(dir / "movie.ini") << "off\n";
    const ProgramResult r = RunGame(dir, "", 120);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("movie\\logo.mpg: 800x600"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("title opened"), std::string::npos) << r.err;
}

}  // namespace
