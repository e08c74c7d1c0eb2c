// The script's SystemIcon command hides and shows the system button bar, as the player's own hide
// leaves it: the bar's state is what a save keeps. The bar ends with the play.
#include <gtest/gtest.h>

#include "game/save/game_state.h"
#include "wired_game_fixture.h"

namespace wired_game {
namespace {

class SystemIconTest : public WiredGameTest {};

TEST_F(SystemIconTest, TheCommandHidesAndShowsTheBarAndASaveKeepsIt) {
    Script("一頁<SystemIcon OFF><KW><WinClear>二頁<SystemIcon ON><KW>");
    Play();
    UntilKeyWait();
    EXPECT_FALSE(runtime.SystemIconsOn());
    std::vector<uint8_t> saved = game::GameState::Write(gm, nullptr, std::tm{});
    Next();
    EXPECT_TRUE(runtime.SystemIconsOn());
    // The save made while the bar was hidden brings the hidden bar back.
    ASSERT_TRUE(game::GameState::Read(gm, saved.data(), saved.size(), "save1.sav"));
    EXPECT_FALSE(runtime.SystemIconsOn());
}

TEST_F(SystemIconTest, TheBarEndsWithThePlaySoThatTheScreenItReturnsToHasNone) {
    Script("一頁<KW><TitleReturn>");
    Play();
    runtime.Buttons().Start(&m_back);  // as the application starts it with every play
    UntilKeyWait();
    EXPECT_TRUE(runtime.Buttons().IsRunning());
    gm.Click(0);
    Ticks(3);
    EXPECT_FALSE(gm.IsRunning());
    EXPECT_FALSE(runtime.Buttons().IsRunning());
}

}  // namespace
}  // namespace wired_game
