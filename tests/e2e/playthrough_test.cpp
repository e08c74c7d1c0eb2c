// The sample game played through, headless, once for each of its endings: the recorded input
// (tests/e2e/playthrough/*.txt) takes one branch of every choice and clicks the pages on. The
// pictures at the choices, at the album whose photograph is the looping scene movie, at the
// ending's event CG and at its card must match their goldens, the trace must show the route
// and the return to the title, and the sound the program wrote must carry music in every
// second from the first scene to the ending card.
#include <gtest/gtest.h>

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

struct Route {
    const char* name;                // the input file and the goldens' prefix
    std::vector<int> captures;       // frames compared with goldens
    std::vector<const char*> lines;  // in this order in the trace
    int music_until;                 // the frame the ending card is loaded, when the music begins to fade
};

TEST(Playthrough, EachEndingIsReachedWithItsPicturesAndMusicAllTheWay) {
    const Route routes[] = {
        {"promise",
         {914, 1019, 1124, 1739, 2444, 2519, 2654},
         {"choice taken: 0 川沿いを歩く", "choice taken: 0 本屋", "mask region taken: 0",
          "<ImageMovieLoad scene.bmp, Loop>", "choice taken: 0 また一緒に桜を見ようと約束する", "<Mov g_extra, 1>",
          "return to title"},
         2534},
        {"letter",
         {2489, 2624},
         {"choice taken: 1 町を通る", "choice taken: 1 公園", "mask region taken: 1",
          "choice taken: 1 空へ手紙を飛ばそうと誘う", "<Mov g_extra, 1>", "return to title"},
         2504},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const fs::path dir = CopyOfDemo(std::string("playthrough_") + route.name);
        ASSERT_TRUE(fs::exists(dir / "movie"));  // the scene movie, beside the archives
        const fs::path input = SourceDir() / "tests/e2e/playthrough" / (std::string(route.name) + ".txt");
        ProgramRun p;
        p.args = {LumoProgram().string(), "--headless", "--new-game", "--trace-script", "--input",
                  input.string(),         "--frames",   "4000",       "--audio-out",    (dir / "out.wav").string()};
        for (int f : route.captures) {
            p.args.push_back("--capture");
            p.args.push_back(std::to_string(f) + ":" + (dir / ("f" + std::to_string(f) + ".png")).string());
        }
        p.args.push_back(dir.string());
        p.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
        p.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
        const ProgramResult r = RunProgram(p);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt"));
        EXPECT_EQ(r.err.find("message box"), std::string::npos) << r.err;  // the movie was there

        size_t at = 0;
        for (const char* line : route.lines) {
            const size_t found = r.err.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << r.err;
            at = found;
        }
        for (int f : route.captures) {
            char golden[64];
            std::snprintf(golden, sizeof golden, "playthrough_%s_f%04d.png", route.name, f);
            EXPECT_TRUE(MatchesGolden(dir / ("f" + std::to_string(f) + ".png"), "tests/e2e/golden", golden,
                                      dir / "out" / std::to_string(f)));
        }

        // Music from the first second on, through the cross-fades between the tracks, up to the
        // ending card: no second of the run falls silent.
        const std::vector<int16_t> samples = ReadWaveSamples(dir / "out.wav");
        const size_t seconds = static_cast<size_t>(route.music_until / 30);
        ASSERT_GE(samples.size(), seconds * kWaveSamplesPerSecond);
        for (size_t s = 0; s < seconds; ++s) EXPECT_GT(SecondLevel(samples, s), 300.0) << "second " << s;
    }
}

}  // namespace
