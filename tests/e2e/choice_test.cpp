// The sample game's choices, run headless with the script traced: after the opening and the
// conversation come a text choice (along the river or through the town), a special list of
// three stops and a mask choice over a town picture (the house, the tree, the tower), then
// one of two ends of the day by the way home; the story goes on through two more chapters, where
// the festival's text choice leads to the tarot table or the stalls, to a last text choice
// between its two endings and the return to the title. Each run takes its branches
// with the mouse alone, or with the arrow keys and Return (the mask choice is confirmed with
// Return over the place the mouse rests on), and must reach its route's end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

struct Point {
    int x, y;
};

// Where the choices lie on the screen. The text choice's lines start at the window's position
// (27, 449) plus its home (40, 8) and the line gap 14, one line per 22 + 14 pixels; the
// special list's slots are 576 x 40 from (11, 124) and (11, 189); the places are those of
// the town's hit picture. None of them lies on another choice or on the system bar.
constexpr Point kRiver{77, 481}, kTown{77, 517};
constexpr Point kShop{300, 140}, kPark{300, 205};
constexpr Point kHouse{180, 330}, kTree{400, 300}, kTower{620, 300};
// Three of the tarot table's six places (the cards are dealt to them at random, each run the
// same): the sky and the grass of the town picture, and away from the choices' lines; the
// third lies on the special list's first slot, which the routes that visit the table take too.
constexpr Point kCardPlaces[] = {{664, 119}, {687, 299}, {446, 136}};
constexpr int kFrames = 4500;

// Clicks every third frame, at each point in turn: any click pages the text on, and a click
// on a choice takes it, so each choice is taken at the one point that lies on it. A click on a
// card of the tarot table asks to confirm it, and the answer is yes.
std::string MouseInput(const std::vector<Point>& points) {
    std::ostringstream in;
    in << "answer yes\n";
    for (int f = 10, i = 0; f < kFrames; f += 3, ++i) {
        const Point p = points[static_cast<size_t>(i) % points.size()];
        in << f << " click left " << p.x << ' ' << p.y << '\n';
    }
    return in.str();
}

// The mouse rests on one place; then one arrow key and Return by turns. With nothing hovered
// when a choice appears, Down finds the first entry and Up the last one. The tarot table has
// no keys: for a route that comes to it, the mouse clicks the card places now and then too
// (the answer is yes), and rests again.
std::string KeyInput(const char* arrow, Point rest, bool tarot = false) {
    std::ostringstream in;
    in << "answer yes\n0 move " << rest.x << ' ' << rest.y << '\n';
    for (int f = 10, i = 0; f < kFrames; f += 2, ++i) {
        in << f << " key " << (i % 2 ? "Return" : arrow) << '\n';
        if (tarot && i % 10 == 5) {  // between two keys
            const Point card = kCardPlaces[static_cast<size_t>(i / 10) % std::size(kCardPlaces)];
            in << f + 1 << " click left " << card.x << ' ' << card.y << '\n'
               << f + 1 << " move " << rest.x << ' ' << rest.y << '\n';
        }
    }
    return in.str();
}

struct Route {
    const char* name;
    std::string input;
    std::vector<const char*> lines;  // in this order in the log
};

TEST(Choices, EveryBranchOfTheSampleGameIsTakenAndEachRouteReachesItsEnd) {
    const Route routes[] = {
        {"mouse: river, bookshop, house",
         MouseInput({kRiver, kShop, kHouse, kCardPlaces[0], kCardPlaces[1], kCardPlaces[2]}),
         {"choice shown: 2 entries", "choice taken: 0 川沿いを歩く", "script text: 川沿いの道",
          "choice shown: 3 entries (special list)", "choice taken: 0 本屋", "script text: 本屋で", "mask choice shown",
          "mask region taken: 0", "script text: 家の窓に", "いっしょに歩けてよかった", "choice taken: 0 占ってもらう",
          "tarot opened", "was chosen", "choice taken: 0 また一緒に桜を見ようと約束する", "script text: 桜の花びらが",
          "return to title"}},
        {"mouse: town, park, tree",
         MouseInput({kTown, kPark, kTree}),
         {"choice taken: 1 町を通る", "script text: 町の通り", "choice taken: 1 公園", "script text: 公園のベンチで",
          "mask region taken: 1", "script text: 大きな木が", "「また明日ね。」", "choice taken: 1 屋台をまわる",
          "choice taken: 1 空へ手紙を飛ばそうと誘う", "script text: 紙ひこうきは", "return to title"}},
        {"keys Down and Return: river, bookshop, tower",
         KeyInput("Down", kTower, true),
         {"choice taken: 0 川沿いを歩く", "choice taken: 0 本屋", "mask region taken: 2", "script text: 時計塔の鐘が",
          "いっしょに歩けてよかった", "choice taken: 0 占ってもらう", "was chosen",
          "choice taken: 0 また一緒に桜を見ようと約束する", "return to title"}},
        {"keys Up and Return: town, straight home, house",
         KeyInput("Up", kHouse),
         {"choice taken: 1 町を通る", "choice taken: 2 まっすぐ帰る", "script text: 寄り道はせずに",
          "mask region taken: 0", "「また明日ね。」", "choice taken: 1 屋台をまわる",
          "choice taken: 1 空へ手紙を飛ばそうと誘う", "return to title"}},
    };
    int run = 0;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const fs::path dir = CopyOfDemo("choices_" + std::to_string(run++));
        std::ofstream(dir / "input.txt") << route.input;
        ProgramRun p;
        p.args = {LumoProgram().string(),
                  "--headless",
                  "--new-game",
                  "--trace-script",
                  "--input",
                  (dir / "input.txt").string(),
                  "--frames",
                  std::to_string(kFrames),
                  dir.string()};
        p.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
        p.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
        const ProgramResult r = RunProgram(p);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        size_t at = 0;
        for (const char* line : route.lines) {
            const size_t found = r.err.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << r.err;
            at = found;
        }
        // No target was missing on the way, and nothing went to the error log.
        EXPECT_EQ(r.err.find("cannot be reached"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt"));
    }
}

}  // namespace
