// The player's menu commands: "メニュー" slides the system bar down wherever the mouse is, the
// text does not advance under it, and "メニューを閉じる" slides it away again.
#include <gtest/gtest.h>

#include "game/message/system_bar_background.h"
#include "wired_game_fixture.h"

namespace wired_game {
namespace {

class MenuCommandTest : public WiredGameTest {};

TEST_F(MenuCommandTest, TheMenuOpensUnderAMouseFarBelowAndClosesOnItsCommand) {
    Script("一頁<KW><WinClear>二頁<KW>");
    Play();
    UntilKeyWait();
    game::SystemBarBackground& bar = windows.Bar();
    ASSERT_FALSE(bar.IsOpen());

    // The host's mouse stays at the bottom of the screen.
    runtime.RunCommand(game::PlayerCommand::Menu);
    Ticks(20);
    EXPECT_TRUE(bar.IsOpen());
    EXPECT_EQ(bar.GetY(), 0);
    runtime.RunCommand(game::PlayerCommand::Decide);  // the confirm key waits while the menu is open
    Ticks(3);
    EXPECT_EQ(Text(), "一頁");

    runtime.RunCommand(game::PlayerCommand::CloseMenu);
    Ticks(20);
    EXPECT_FALSE(bar.IsOpen());
    EXPECT_EQ(bar.GetY(), game::SystemBarBackground::kClosedY);
    Next();
    EXPECT_EQ(Text(), "二頁");
}

TEST_F(MenuCommandTest, TheMenuDoesNotOpenOutsideAPlay) {
    runtime.RunCommand(game::PlayerCommand::Menu);
    EXPECT_FALSE(windows.Bar().IsOpen());
}

// The bar's own rules: the mouse opens it in the top band and closes it on leaving the band;
// a bar opened by the command closes when the mouse comes into the band and leaves it.
TEST(SystemBarBackgroundTest, LeavingTheTopBandClosesTheBarWhicheverWayItOpened) {
    game::SystemBarBackground bar;
    bar.Update(10, true);
    EXPECT_TRUE(bar.IsOpen());
    bar.Update(60, true);
    EXPECT_TRUE(bar.IsOpen());
    bar.Update(80, true);
    EXPECT_FALSE(bar.IsOpen());

    bar.Open();
    bar.Update(300, true);
    bar.Update(300, true);
    EXPECT_TRUE(bar.IsOpen());
    bar.Update(50, true);
    EXPECT_TRUE(bar.IsOpen());
    bar.Update(300, true);
    EXPECT_FALSE(bar.IsOpen());

    // With the system icons off the bar closes whatever opened it.
    bar.Open();
    bar.Update(300, false);
    EXPECT_FALSE(bar.IsOpen());
}

}  // namespace
}  // namespace wired_game
