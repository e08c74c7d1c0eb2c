// The sample game played through, headless and hermetic, from the title to each of its endings:
// the recorded input (tests/e2e/playthrough/*.txt, made by make_inputs.py there) takes one
// branch of every choice and clicks the pages on. The route to the promise also saves through
// the save screen, quick-saves and quick-loads, and picks a card on the tarot table; a third run
// loads what it saved again from the title. Every choice, the tarot table, each ending's event CG
// and card, and the pages the saves bring back must match their goldens; the trace must show the
// route; the sound must carry music in every second from the title to the ending card, and the
// voices over it; the game folder is only read, and the game logs no error on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <set>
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
};

// The level (root mean square) of the sound from frame `from` for `frames` frames, 30 a second.
double Level(const std::vector<int16_t>& samples, double from, double frames) {
    // Whole stereo pairs: 44100 of them a second.
    const size_t first = static_cast<size_t>(from * 44100 / 30) * 2;
    const size_t last = std::min(samples.size(), static_cast<size_t>((from + frames) * 44100 / 30) * 2);
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += double(samples[i]) * samples[i];
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

// The frame of the first trace line matching `what` (its frame number), or -1.
int FrameOf(const std::string& trace, const std::string& what) {
    std::smatch m;
    if (!std::regex_search(trace, m, std::regex("frame ([0-9]+): " + what))) return -1;
    return std::stoi(m[1]);
}

class Playthrough : public ::testing::Test {
protected:
    // Plays `route` on the sample game in `game`, keeping the player's files in `saves`, and
    // checks what every route must show.
    ProgramResult Play(const Route& route, const fs::path& game, const fs::path& saves) {
        const fs::path out = game.parent_path() / route.name;
        fs::create_directories(out);
        ProgramRun p;
        p.args = {LumoProgram().string(),
                  "--headless",
                  "--strict",
                  "--trace-script",
                  "--save-dir",
                  saves.string(),
                  "--input",
                  (SourceDir() / "tests/e2e/playthrough" / (std::string(route.name) + ".txt")).string(),
                  "--audio-out",
                  (out / "sound.wav").string()};
        for (int f : route.captures) {
            p.args.push_back("--capture");
            p.args.push_back(std::to_string(f) + ":" + (out / ("f" + std::to_string(f) + ".png")).string());
        }
        p.args.push_back(game.string());
        p.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
        p.set_env = {{"XDG_RUNTIME_DIR", (game.parent_path() / "run").string()}};
        const std::set<std::string> before = FolderListing(game);
        ProgramResult r = RunProgram(p);
        // --strict: exit code 0 says that no picture, sound, tag or label was missing.
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(FolderListing(game), before) << "the run wrote beside the archives";
        size_t at = 0;
        for (const char* line : route.lines) {
            const size_t found = r.err.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << r.err;
            if (found == std::string::npos) break;
            at = found;
        }
        for (int f : route.captures) {
            char golden[64];
            std::snprintf(golden, sizeof golden, "playthrough_%s_f%04d.png", route.name, f);
            EXPECT_TRUE(MatchesGolden(out / ("f" + std::to_string(f) + ".png"), "tests/e2e/golden", golden,
                                      out / std::to_string(f)));
        }
        return r;
    }

    // The music plays in every second from the title's (after the logo) to the ending card's,
    // through the cross-fades; and each voice is heard over it: the moments after the voices
    // start are louder, taken together, than the run is as a rule, and none of them is quiet.
    void CheckSound(const Route& route, const ProgramResult& r) {
        const fs::path wav = m_dir / route.name / "sound.wav";
        const std::vector<int16_t> sound = ReadWaveSamples(wav);
        const int ending = FrameOf(r.err, "script tag: <Mov g_extra, 1>");
        ASSERT_GT(ending, 0) << r.err;
        for (size_t second = 5; second < static_cast<size_t>(ending / 30); ++second)
            EXPECT_GT(SecondLevel(sound, second), 300.0) << "second " << second;

        std::vector<double> voices, windows;
        const std::regex voice("frame ([0-9]+): script tag: <SoundPlay [4-9], ");
        for (auto it = std::sregex_iterator(r.err.begin(), r.err.end(), voice); it != std::sregex_iterator(); ++it)
            voices.push_back(Level(sound, std::stoi((*it)[1]) + 1.5, 9));
        for (double f = 150; f + 9 < ending; f += 9) windows.push_back(Level(sound, f, 9));
        ASSERT_GE(voices.size(), 20u);
        std::sort(windows.begin(), windows.end());
        const double usual = windows[windows.size() / 2];
        double sum = 0;
        for (double v : voices) {
            sum += v;
            EXPECT_GT(v, 0.9 * usual) << "a voice that is hardly heard";
        }
        EXPECT_GT(sum / double(voices.size()), 1.6 * usual) << "the voices do not stand out of the music";
    }

    fs::path m_dir;
};

// The frames: each choice a few frames after it shows, the tarot table once it has faded in,
// the ending's event CG as its first line is typed, its card, and the title it returns to.
const Route kPromise{
    "promise",
    {874, 952, 1018, 2480, 2525, 2986, 2998, 3230, 3360},
    {"choice taken: 0 川沿いを歩く", "choice taken: 0 本屋", "mask region taken: 0", "saved save1.sav",
     "<ImageMovieLoad scene.bmp, Loop>", "saved saveq.sav", "loaded saveq.sav", "choice taken: 0 占ってもらう",
     "question sys_def_base1.bmp answered yes", "was chosen", "<Mov tarot_card, ",
     "choice taken: 0 また一緒に桜を見ようと約束する", "<Mov g_extra, 1>", "return to title"}};
const Route kLetter{
    "letter",
    {874, 940, 1012, 2194, 2638, 2662, 2850, 2990},
    {"choice taken: 1 町を通る", "choice taken: 1 公園", "mask region taken: 1", "choice taken: 1 屋台をまわる",
     "choice taken: 1 空へ手紙を飛ばそうと誘う", "<Mov g_extra, 1>", "return to title"}};
// The saves of the promise loaded again: the page of the second chapter from the load screen,
// one click on, then the quick-saved page of the autumn.
const Route kReload{
    "reload", {370, 500}, {"loaded save1.sav", "script text: 【アキ】\\n「雨の日のハルは", "loaded saveq.sav"}};

TEST_F(Playthrough, ThePromiseSavesAndLoadsOnTheWayAndItsSavesLoadAgainFromTheTitle) {
    m_dir = CopyOfDemoInGameFolder("playthrough_promise");
    const fs::path game = m_dir / "game", saves = m_dir / "saves";
    ASSERT_TRUE(fs::exists(game / "movie"));  // the scene movie, beside the archives

    const ProgramResult promise = Play(kPromise, game, saves);
    CheckSound(kPromise, promise);
    for (const char* file : {"save1.sav", "saveq.sav"}) EXPECT_TRUE(fs::exists(saves / "save" / file)) << file;
    // The ending opened the extras for every later play.
    EXPECT_NE(promise.err.find("title opened (entry 0, with the extras)"), std::string::npos);

    Play(kReload, game, saves);
}

TEST_F(Playthrough, TheLetterTakesEveryOtherBranch) {
    m_dir = CopyOfDemoInGameFolder("playthrough_letter");
    const fs::path game = m_dir / "game";
    const ProgramResult letter = Play(kLetter, game, m_dir / "saves");
    CheckSound(kLetter, letter);
}

}  // namespace
