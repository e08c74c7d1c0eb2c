// The extras gallery of the sample game, headless, from the title's extras submenu (which opens
// only once a route has ended, so each test plays one first): a scene replayed from the replay
// page, its tarot card picked and its reading followed, and the return to the same page; the
// picture that scene showed opened in the CG album, resting, panning and back to the list; and
// a track of the music room, heard in the sound the program wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/png_writer.h"
#include "game/screens/tarot.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"
#include "support/wave_file.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// A copy of the sample game in which one route ("promise", which visits the tarot table) has
// been played from the title to its ending: the ending sets "g_extra" and "G_CLEAR" and its
// pictures are seen, all kept in "sys/option.dat", and its pages are read.
fs::path PlayedDemo(const std::string& name) {
    const fs::path dir = CopyOfDemo(name);
    const ProgramResult r = PlayRoute(dir, "promise.txt", 4000);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "sys" / "option.dat"));
    return dir;
}

// A fresh copy of a played folder, so that every run starts from the same progress.
fs::path CopyOf(const fs::path& played, const std::string& name) {
    const fs::path dir = ScratchDir(name);
    fs::copy(played, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(dir / "run");
    fs::create_directories(dir / "run");
    return dir;
}

ProgramResult RunFromTitle(const fs::path& dir, const std::string& input, int frames,
                           std::vector<std::string> more = {}) {
    std::ofstream(dir / "input.txt") << input;
    ProgramRun run;
    run.args = {LumoProgram().string(),       "--headless", "--trace-script",      "--input",
                (dir / "input.txt").string(), "--frames",   std::to_string(frames)};
    run.args.insert(run.args.end(), more.begin(), more.end());
    run.args.push_back(dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

// The title's prompt, then its extras card ("おまけ", in the middle of the row once "g_extra"
// is 1); the submenu's cards then lie where the menu's did: the album (100, 430), the scene
// replay (260, 430) and the music room (420, 430), each 120 x 140.
constexpr const char* kToExtras = "165 click left 400 300\n200 move 400 500\n215 click left 400 500\n";

// Lines of the trace that must come in this order.
::testing::AssertionResult InOrder(const std::string& err, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = err.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: " << line << "\n" << err;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* row(int y) const { return &rgb[static_cast<size_t>(y) * width * 3]; }
};

Picture Png(const fs::path& file) {
    Picture p;
    EXPECT_TRUE(platform::ReadPngRgb(file, p.rgb, p.width, p.height)) << file;
    return p;
}

// How far `later` shows the picture of `earlier` moved down: the shift s for which each row y
// of `earlier` is row y + s of `later`; -1 when no shift fits.
int DownShift(const Picture& earlier, const Picture& later) {
    const size_t bytes = static_cast<size_t>(earlier.width) * 3;
    for (int s = 1; s < earlier.height; ++s) {
        bool fits = true;
        for (int y = 0; y + s < earlier.height && fits; ++y)
            fits = std::equal(earlier.row(y), earlier.row(y) + bytes, later.row(y + s));
        if (fits) return s;
    }
    return -1;
}

// The replay page's first cell ("占いの部屋", the tarot scene, unlocked by "g_extra") lies at
// (70, 110), 96 x 72. In the scene a click at (400, 300) turns the pages and lies on no card of
// the tarot table; the confirmation's yes lies at (342, 328).
constexpr const char* kReplayTarot =
    "250 move 320 500\n265 click left 320 500\n"
    "300 move 118 146\n310 click left 118 146\n"
    "400 click left 400 300\n";
constexpr int kTableShown = 480;  // the tarot table has faded in

// The rest of the run: the card, yes, the reading, the starry sky's page and the return to the
// gallery. Then the album (its mode button at (40, 548), 120 x 36) and its fifth cell ("星空",
// (636, 92), 96 x 72), whose picture pans from (0, -600) to (0, 0) in 4 seconds: a click sets it
// moving and, once it rests, a click goes back to the list.
std::string AfterTheTable(int card_x, int card_y) {
    std::ostringstream in;
    in << "500 move " << card_x << " " << card_y << "\n520 click left " << card_x << " " << card_y << "\n"
       << "540 click left 342 328\n600 click left 400 300\n680 click left 400 300\n"
       << "800 move 100 566\n810 click left 100 566\n"
       << "850 move 684 128\n860 click left 684 128\n900 click left 684 128\n1060 click left 684 128\n";
    return in.str();
}
constexpr int kBackOnThePage = 760, kRests = 890, kRestsStill = 898, kPanning = 960, kPanEnded = 1040,
              kPanEndedStill = 1050;

TEST(Extras, ASceneReplayedFromTheGalleryReturnsToItsPageAndItsPictureOpensInTheAlbumAndPans) {
    const fs::path played = PlayedDemo("e2e_extras_replay");

    // The table deals its cards in an order of the C library's generator: a first run to the
    // table tells the deal, and the run itself picks the moon (entry 1) wherever it lies.
    const fs::path first = CopyOf(played, "e2e_extras_replay_deal");
    const ProgramResult deal = RunFromTitle(first, std::string(kToExtras) + kReplayTarot, kTableShown);
    ASSERT_EQ(deal.exit_code, 0) << deal.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(deal.err, m, std::regex("tarot opened: places show entries ([0-5 ]+)"))) << deal.err;
    std::istringstream entries(m[1].str());
    int place = -1;
    for (int k = 0, entry; entries >> entry; ++k)
        if (entry == 1) place = k;
    ASSERT_GE(place, 0) << m[0];
    const int card_x = game::CTarot::kPlaceX[place] + 40, card_y = game::CTarot::kPlaceY[place] + 60;
    const std::string input = std::string(kToExtras) + kReplayTarot + AfterTheTable(card_x, card_y);

    for (const char* format : {"8888", "565"}) {
        SCOPED_TRACE(format);
        const fs::path dir = CopyOf(played, std::string("e2e_extras_replay_") + format);
        auto frame = [&dir](int f) { return dir / ("f" + std::to_string(f) + ".png"); };
        std::vector<std::string> captures = {"--pixel-format", format};
        for (int f : {kBackOnThePage, kRests, kRestsStill, kPanning, kPanEnded, kPanEndedStill}) {
            captures.push_back("--capture");
            captures.push_back(std::to_string(f) + ":" + frame(f).string());
        }
        const ProgramResult r = RunFromTitle(dir, input, 1090, captures);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt"));
        EXPECT_TRUE(InOrder(r.err, {"gallery opened in mode 1 on page 0", "gallery: replaying tarot.txt",
                                    "tarot: the card at place " + std::to_string(place) + " (entry 1) was chosen",
                                    "月のカード", "帰り道、見上げた空には星がいっぱいだった。", "return to title",
                                    "gallery opened in mode 1 on page 0 (back from a scene)",
                                    "gallery: viewing ev_starry_sky.bmp, to pan from (0, -600) to (0, 0) in 4000 ms",
                                    "gallery: the pan starts", "gallery: back to the list"}));
        // The page the scene returned to: its cells, over what the scene showed last.
        EXPECT_TRUE(MatchesGolden(frame(kBackOnThePage), "tests/e2e/golden",
                                  std::string("extras_replay_page_") + format + ".png", dir / "out"));

        // The picture rests at its start until the click, moves down while the pan runs and
        // rests again at its end; the two halves of the way are the same picture, shifted.
        const Picture rests = Png(frame(kRests)), still = Png(frame(kRestsStill));
        const Picture panning = Png(frame(kPanning));
        const Picture ended = Png(frame(kPanEnded)), ended_still = Png(frame(kPanEndedStill));
        ASSERT_EQ(rests.width, 800);
        EXPECT_TRUE(rests.rgb == still.rgb);
        EXPECT_TRUE(ended.rgb == ended_still.rgb);
        EXPECT_FALSE(rests.rgb == panning.rgb);
        EXPECT_FALSE(panning.rgb == ended.rgb);
        // About 1.9 s of the 4 s pan have passed at the middle frame: some 290 of the 600 rows.
        const int half = DownShift(rests, panning);
        EXPECT_GT(half, 250);
        EXPECT_LT(half, 330);
        EXPECT_EQ(DownShift(panning, ended), 600 - half);
    }
}

// The music room's rows of tracks 0 to 8 lie at (420, 92 + 46 n), 320 x 36. Track 1 is
// "bgm01.ogg"; track 3 names no file.
TEST(Extras, TheMusicRoomPlaysATrackOnlyWhenItsRowIsClickedAndATrackThatIsNotThereNever) {
    const fs::path dir = PlayedDemo("e2e_extras_music");
    const std::string input = std::string(kToExtras) +
                              "250 move 480 500\n265 click left 480 500\n"
                              "330 move 580 248\n340 click left 580 248\n"
                              "420 move 580 156\n430 click left 580 156\n";
    const ProgramResult r = RunFromTitle(
        dir, input, 600, {"--audio-out", (dir / "out.wav").string(), "--dump", "sound", "--dump-frame", "590"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(InOrder(r.err, {"gallery opened in mode 2 on page 0", "gallery: track 1 plays bgm01.ogg"}));
    EXPECT_EQ(r.err.find("gallery: track 3"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("システム 0: bgm01.ogg 再生中 ループ"), std::string::npos) << r.out;

    // The title's music until the room opens (frame 265 and its fade), silence in the room,
    // also after the row without a track, and the track in every second after its click.
    const std::vector<int16_t> samples = ReadWaveSamples(dir / "out.wav");
    ASSERT_GE(samples.size(), 20 * kWaveSamplesPerSecond);
    for (size_t s = 6; s < 8; ++s) EXPECT_GT(SecondLevel(samples, s), 300.0) << "second " << s;
    for (size_t s = 10; s < 14; ++s) EXPECT_EQ(SecondLevel(samples, s), 0.0) << "second " << s;
    for (size_t s = 15; s < 20; ++s) EXPECT_GT(SecondLevel(samples, s), 300.0) << "second " << s;
}

}  // namespace
