// The read flags wired into the game: what was read in one play is read in the next, through
// the file the end of a game writes, so skip passes it and stops at the first unread page; a
// choice taken is seen in the next play.
#include <gtest/gtest.h>

#include <filesystem>

#include "wired_game_fixture.h"

namespace wired_game {
namespace {

using game::CReadFlags;

class ReadFlagWiringTest : public WiredGameTest {};

TEST_F(ReadFlagWiringTest, APageReadInOnePlayIsReadInTheNextAndSkipPassesIt) {
    Script("一頁<KW><WinClear>二頁<KW><WinClear>三頁<KW><WinClear>四頁<KW>");
    Play();
    UntilKeyWait();
    EXPECT_EQ(Text(), "一頁");
    // Nothing was read yet: the skip request is refused.
    gm.ToggleSkip();
    Tick();
    EXPECT_FALSE(gm.IsSkipping());
    Next();
    EXPECT_EQ(Text(), "二頁");  // shown, so read, though never clicked away
    EndPlay();
    ASSERT_TRUE(std::filesystem::exists(kidoku));

    Play();  // the next start of the program
    UntilKeyWait();
    EXPECT_EQ(Text(), "一頁");
    gm.ToggleSkip();
    for (int i = 0; i < 40 && !(gm.IsKeyWaiting() && Text() == "三頁" && !gm.IsSkipping()); ++i) Tick();
    // Skip ran over both read pages and stopped at the first page never shown.
    EXPECT_FALSE(gm.IsSkipping());
    EXPECT_EQ(Text(), "三頁");
    EXPECT_TRUE(gm.IsKeyWaiting());
}

TEST_F(ReadFlagWiringTest, PagesAfterAReturnAndInAnotherScriptKeepTheirOwnFlags) {
    // The call shows sub.txt's page, and the return recounts main.txt's pages from its place.
    files["sub.txt"] = Sj("[s]副頁<KW><WinClear><Return>\r\n");
    Script("一頁<KW><WinClear><JumpR sub.txt, s>二頁<KW><WinClear>三頁<KW>");
    {
        CReadFlags& flags = Play();
        UntilKeyWait();
        Next();
        EXPECT_EQ(Text(), "副頁");
        Next();
        EXPECT_EQ(Text(), "二頁");
        EndPlay();
        const int sub = flags.FindFile("sub.txt"), main = flags.FindFile("main.txt");
        ASSERT_GE(sub, 0);
        ASSERT_GE(main, 0);
        EXPECT_EQ(flags.GetFile(sub).pages, (std::vector<uint8_t>{1}));
        EXPECT_EQ(flags.GetFile(main).pages, (std::vector<uint8_t>{1, 1, 0}));
    }
}

TEST_F(ReadFlagWiringTest, AChoiceTakenIsSeenInTheNextPlay) {
    Script("<SltAdd 0, a, 行く><SltAdd 1, b, 戻る><SltRun>[a]A<KW>[b]B<KW>");
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        Play();
        for (int i = 0; i < 40 && !gm.IsChoiceActive(); ++i) Tick();
        ASSERT_TRUE(gm.IsChoiceActive());
        // Only the choice taken in the first play counts as seen in the second.
        EXPECT_EQ(gm.GetChoices().Entry(0).seen, play == 1 ? 1 : 0);
        EXPECT_EQ(gm.GetChoices().Entry(1).seen, 0);
        if (play == 0) {
            gm.GetChoices().SetHovered(0);
            gm.SetClickState(game::ClickState::Pending);
            Tick();
            UntilKeyWait();
            EXPECT_EQ(Text(), "A");
        }
        EndPlay();
    }
}

}  // namespace
}  // namespace wired_game
