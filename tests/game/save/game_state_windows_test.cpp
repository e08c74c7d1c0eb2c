// The game state with the message windows wired in as the application wires them: a page with
// a speaker and typed text comes back whole through a save file in the next start of the
// program, and a damaged page in a save is made safe before the windows use it.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/platform/cp932.h"
#include "game/save/game_state.h"
#include "wired_game_fixture.h"

namespace wired_game {
namespace {

using game::GameState;

class GameStateWindowsTest : public WiredGameTest {
protected:
    std::string Speaker() const { return platform::Cp932ToUtf8(windows.Page(0).speaker); }
};

TEST_F(GameStateWindowsTest, APageWithItsSpeakerComesBackInTheNextStart) {
    Script("一頁<KW><WinClear>【ハル】\r\n「やあ、元気？」<KW><WinClear>三頁<KW>");
    Play();
    UntilKeyWait();
    Next();
    ASSERT_EQ(Text(), "「やあ、元気？」");
    ASSERT_EQ(Speaker(), "ハル");
    const int typed = windows.Page(0).typed, cells = windows.Page(0).cell_count;
    ASSERT_GT(cells, 0);
    ASSERT_EQ(gm.SaveGame("save1.sav"), 1);
    EndPlay();

    Play();  // the next start of the program, at the script's first page
    UntilKeyWait();
    ASSERT_EQ(Text(), "一頁");
    ASSERT_EQ(gm.LoadGame("save1.sav"), 1);
    EXPECT_EQ(Text(), "「やあ、元気？」");
    EXPECT_EQ(Speaker(), "ハル");
    EXPECT_EQ(windows.Page(0).cell_count, cells);
    EXPECT_EQ(windows.Page(0).typed, typed);
    UntilKeyWait();
    EXPECT_TRUE(windows.IsPageShown(0));
    // The click goes on from the saved place: the page after the loaded one.
    Next();
    EXPECT_EQ(Text(), "三頁");
    EXPECT_EQ(Speaker(), "");
}

TEST_F(GameStateWindowsTest, ADamagedPageIsMadeSafeBeforeTheWindowsUseIt) {
    Script("【ハル】\r\n「あいう」<KW><WinClear>次<KW>");
    Play();
    UntilKeyWait();
    std::vector<uint8_t> bytes = GameState::Write(gm, nullptr, std::tm{});

    // Window 0's page: every count beyond its array, the cells pointing at lines that do not
    // exist, and the speaker and a ruby without their terminating NUL.
    game::MessagePage page;
    uint8_t* at = bytes.data() + GameState::kWindowsOffset;
    std::memcpy(&page, at, sizeof page);
    page.cell_count = 100000;
    page.line_count = -7;
    page.ruby_count = 5000;
    page.typed = 1 << 30;
    page.column = -1e30f;
    for (game::MessageCell& c : page.cells) {
        c.line = 0x7fffffff;
        c.kind = 99;
        c.state = -4;
        std::memset(c.text, 'x', sizeof c.text);
    }
    for (game::RubyEntry& r : page.rubies) {
        r.first = -50;
        r.last = 1000000;
        std::memset(r.text, 'r', sizeof r.text);
    }
    std::memset(page.speaker, 'A', sizeof page.speaker);
    std::memset(page.settings.frame_image, 'f', sizeof page.settings.frame_image);
    page.settings.size = 1 << 28;
    page.settings.def_size = 0x7fffffff;
    page.settings.align = -3;
    // Places at the ends of the int range, which the layout adds sizes and offsets to.
    page.x = 0x7fffffff;
    page.y = -0x7fffffff - 1;
    page.settings.home_x = 0x7fffffff;
    page.settings.home_y = -0x7fffffff - 1;
    std::memcpy(at, &page, sizeof page);
    // The current window beyond the three.
    const int32_t window = 12;
    std::memcpy(bytes.data() + GameState::kCurrentWindowOffset, &window, 4);

    ASSERT_TRUE(GameState::Read(gm, bytes.data(), bytes.size(), "save1.sav"));
    const game::MessagePage& got = windows.Page(0);
    for (int32_t place : {got.x, got.y, got.settings.home_x, got.settings.home_y}) {
        EXPECT_LE(place, game::kPlaceLimit);
        EXPECT_GE(place, -game::kPlaceLimit);
    }
    EXPECT_LE(got.settings.def_size, game::kMaxTextSize);
    EXPECT_GE(got.cell_count, 0);
    EXPECT_LE(got.cell_count, game::kPageCells);
    EXPECT_GE(got.line_count, 0);
    EXPECT_LE(got.line_count, game::kPageLines);
    EXPECT_LE(got.ruby_count, game::kPageRubies);
    EXPECT_LE(got.typed, got.cell_count);
    EXPECT_LT(std::strlen(got.speaker), sizeof got.speaker);
    for (const game::RubyEntry& r : got.rubies) {
        EXPECT_GE(r.first, 0);
        EXPECT_LT(r.last, game::kPageCells);
        EXPECT_LT(std::strlen(r.text), sizeof r.text);
    }
    // The game goes on drawing and typing the page and takes clicks without harm.
    Ticks(5);
    gm.Click(0);
    Ticks(5);
    EXPECT_TRUE(gm.IsRunning());
}

}  // namespace
}  // namespace wired_game
