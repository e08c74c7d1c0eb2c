// The backlog wired into the game: the pages the script clears enter the interpreter's store
// with their voices, the backlog command hands the interpreter over to the screen and the
// wheel brings the play back, a speaker's voice replays on its system channel and stops when
// the screen closes, and the commands are refused while the backlog could not show.
#include <gtest/gtest.h>

#include <cstring>

#include "wired_game_fixture.h"

namespace wired_game {
namespace {

using namespace platform;

class BacklogWiringTest : public WiredGameTest {
protected:
    void SetUp() override {
        WiredGameTest::SetUp();
        files["voice.wav"] = Wave(3.0);
    }
    void Wheel(int delta) { Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0); }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Send(WM_LBUTTONDOWN, 0, MakeLParam(x, y));
        Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
        Tick();
    }
    void UntilOpen() {
        for (int i = 0; i < 40 && !(history.GetState() == game::CHistory::kOpen && history.IsRunning()); ++i) Tick();
        ASSERT_TRUE(history.IsRunning());
        ASSERT_EQ(history.GetState(), game::CHistory::kOpen);
    }
    void UntilClosed() {
        for (int i = 0; i < 40 && history.IsShowing(); ++i) Tick();
        ASSERT_FALSE(history.IsShowing());
    }
};

TEST_F(BacklogWiringTest, TheCommandOpensTheBacklogAndTheWheelReturnsToThePlay) {
    Script("【ハル】\r\n「一つ目」<KW><WinClear>二つ目<KW><WinClear>三つ目<KW>");
    Play();
    UntilKeyWait();
    // Nothing was cleared yet: the backlog has no page and the game plays on.
    EXPECT_EQ(runtime.OpenBacklog(), 0);
    EXPECT_TRUE(gm.IsRunning());
    Next();
    Next();
    ASSERT_EQ(Text(), "三つ目");
    EXPECT_EQ(gm.GetBacklog().BacklogCount(), 2);
    EXPECT_EQ(std::strcmp(gm.GetBacklog().Page(0).speaker, Sj("ハル").c_str()), 0);

    ASSERT_EQ(runtime.OpenBacklog(), 1);
    EXPECT_FALSE(gm.IsRunning());       // handed over
    EXPECT_FALSE(display.IsRunning());  // the message display waits under the backlog
    UntilOpen();
    EXPECT_EQ(history.GetPosition(), 1);  // the newest page at the top
    // Clicks while the backlog shows are the backlog's, not the page's.
    ClickAt(400, 300);
    Wheel(WHEEL_DELTA);  // away: one page back
    Tick();
    EXPECT_EQ(history.GetPosition(), 0);
    Wheel(-WHEEL_DELTA);  // toward the player: on again, then past the newest page it closes
    Tick();
    Wheel(-WHEEL_DELTA);
    UntilClosed();
    EXPECT_TRUE(gm.IsRunning());
    EXPECT_TRUE(display.IsRunning());
    EXPECT_EQ(Text(), "三つ目");
    EXPECT_TRUE(gm.IsKeyWaiting());
    // The play goes on where it stood.
    gm.Click(0);
    Ticks(3);
    EXPECT_FALSE(gm.IsKeyWaiting());

    // A new game starts with an empty backlog.
    EndPlay();
    Start();
    EXPECT_EQ(gm.GetBacklog().BacklogCount(), 0);
}

TEST_F(BacklogWiringTest, ASpeakersVoiceReplaysOnItsSystemChannelAndStopsWhenTheBacklogCloses) {
    Script("【ハル】\r\n「やあ」<SoundPlay 4, voice.wav><KW><WinClear>地の文<KW>");
    Play();
    UntilKeyWait();
    Next();
    ASSERT_EQ(gm.GetBacklog().BacklogCount(), 1);
    EXPECT_EQ(gm.GetBacklog().Voices(0).names[0], std::string("voice.wav"));
    // The page advance stopped the script's voice; nothing plays on the system channel.
    EXPECT_EQ(gm.GetSoundChannels().IsSystemSoundPlaying(4), 0);

    ASSERT_EQ(runtime.OpenBacklog(), 1);
    UntilOpen();
    ASSERT_EQ(history.GetEntries().size(), 1u);
    // Haru's name button at (20, 40) replays her voice on system channel 4 + 0.
    ClickAt(20 + 10, 40 + 10);
    EXPECT_EQ(gm.GetSoundChannels().IsSystemSoundPlaying(4), 1);
    EXPECT_STREQ(gm.GetSoundChannels().SystemChannel(4)->GetFileName(), "voice.wav");
    Send(WM_RBUTTONUP);
    UntilClosed();
    EXPECT_EQ(gm.GetSoundChannels().IsSystemSoundPlaying(4), 0);
    EXPECT_TRUE(gm.IsRunning());
}

TEST_F(BacklogWiringTest, TheVoiceReplayCommandPlaysThePagesVoiceAgainEvenWhileTheScriptWaits) {
    Script("【ハル】\r\n「やあ」<SoundPlay 4, voice.wav><KW>");
    Play();
    UntilKeyWait();
    gm.GetSoundChannels().StopVoices();  // the voice has ended; the page still waits
    ASSERT_EQ(gm.GetSoundChannels().IsVoicePlaying(), 0);
    runtime.RunCommand(game::PlayerCommand::ReplayVoice);
    EXPECT_NE(gm.GetSoundChannels().IsVoicePlaying(), 0);
    // It needs no running interpreter: a screen that took over the play lets it replay too.
    gm.GetSoundChannels().StopVoices();
    gm.Finish();
    runtime.RunCommand(game::PlayerCommand::ReplayVoice);
    EXPECT_NE(gm.GetSoundChannels().IsVoicePlaying(), 0);
}

TEST_F(BacklogWiringTest, TheBacklogIsRefusedWhileTheGameDoesNotRunOrALayerStillMoves) {
    Script("頁<KW><WinClear>次<KW>");
    Play();
    UntilKeyWait();
    Next();
    ASSERT_EQ(gm.GetBacklog().BacklogCount(), 1);
    gm.SetRedrawNeeded();
    gm.GetScene().SetAnimating(true);
    EXPECT_EQ(runtime.OpenBacklog(), 0);
    gm.GetScene().SetAnimating(false);
    gm.Finish();  // out of the task list, as while another screen shows
    EXPECT_EQ(runtime.OpenBacklog(), 0);
    EXPECT_FALSE(history.IsShowing());
}

}  // namespace
}  // namespace wired_game
