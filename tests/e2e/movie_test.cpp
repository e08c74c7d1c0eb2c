// The sample game's scene movie, run headless: it loops behind the message window in the album
// scene, a quick save made while it plays brings it back with a quick load in the next run, and
// "movie.ini" holding "off" keeps every movie from playing. The movie libraries are loaded by the
// first movie, not by the start of the program, and a machine without them skips the movies.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/sanitizers.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

// The program unloads the movie libraries after the last movie, except in builds with the leak
// checker.
constexpr bool kLibrariesUnload = !base::kUnderLeakChecker;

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
    // The logo's libraries are given back when it stops and loaded again for the scene's movie
    // (builds with the leak checker keep them loaded).
    if (kLibrariesUnload) {
        const std::size_t unloaded = saved.err.find("movie libraries unloaded", saved.err.find("logo.mpg: stopped"));
        ASSERT_NE(unloaded, std::string::npos) << saved.err;
        const std::size_t again = saved.err.find("movie libraries loaded", unloaded);
        ASSERT_NE(again, std::string::npos) << saved.err;
        EXPECT_NE(saved.err.find("movie\\scene.bmp: 320x240", again), std::string::npos) << saved.err;
    }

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

// Counts the lines of `text` holding `what`.
int LinesWith(const std::string& text, const std::string& what) {
    std::istringstream lines(text);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(what) != std::string::npos;
    return n;
}

TEST(SceneMovie, TheMovieLibrariesAreLoadedByTheFirstMovie) {
    // The program itself names none of them: loading a hundred codec libraries would stand
    // before the first picture of every start.
    if (FILE* p = popen(("readelf -d '" + LumoProgram().string() + "' 2>/dev/null").c_str(), "r")) {
        std::string dynamic;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) dynamic.append(buf, n);
        if (pclose(p) == 0) {
            EXPECT_NE(dynamic.find("NEEDED"), std::string::npos) << dynamic;
            for (const char* lib : {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample"})
                EXPECT_EQ(dynamic.find(lib), std::string::npos) << lib << "\n" << dynamic;
        }
    }
    // Without a movie they are never loaded; the logo loads them just before it plays.
    const fs::path off = CopyOfDemo("movie_libraries_off");
    std::ofstream(off / "movie.ini") << "off\n";
    const ProgramResult quiet = RunGame(off, "", 120);
    ASSERT_EQ(quiet.exit_code, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("movie libraries loaded"), std::string::npos) << quiet.err;

    const ProgramResult r = RunGame(CopyOfDemo("movie_libraries"), "", 120);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::size_t loaded = r.err.find("movie libraries loaded");
    ASSERT_NE(loaded, std::string::npos) << r.err;
    EXPECT_EQ(LinesWith(r.err, "movie libraries loaded"), 1) << r.err;
    EXPECT_NE(r.err.find("movie\\logo.mpg: 800x600", loaded), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("title opened"), std::string::npos) << r.err;
}

TEST(SceneMovie, WithoutTheMovieLibrariesTheLogoIsSkippedWithOneLine) {
    const fs::path dir = CopyOfDemo("movie_libraries_missing");
    std::ofstream(dir / "input.txt") << "";
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--input", (dir / "input.txt").string(), "--frames", "120",
                dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    const fs::path nowhere = dir / "no-ffmpeg-here";
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}, {"LUMO_FFMPEG_DIR", nowhere.string()}};
    const ProgramResult r = RunProgram(run);
    EXPECT_EQ(r.err.find("movie\\logo.mpg: 800x600"), std::string::npos) << r.err;
    EXPECT_EQ(LinesWith(r.err, "cannot load " + (nowhere / "libavutil.so.").string()), 1) << r.err;
    EXPECT_EQ(LinesWith(r.err, "logo.mpg: cannot load"), 1) << r.err;
    // The game goes on to its title as after any movie that cannot be played.
    EXPECT_NE(r.err.find("title opened"), std::string::npos) << r.err;
}

}  // namespace
