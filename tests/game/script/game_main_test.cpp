// The interpreter on the virtual clock: step codes, the chunk loop, waits, skip and auto, the
// click state and the hand-over to other tasks, with a task list of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/screens/yes_no_manager.h"
#include "game/script/game_main.h"
#include "game/script/saved_game.h"
#include "support/fake_play.h"

namespace {

using namespace game;

const char kVariables[] = "type,name,init,min,max\r\nINT,flag,0,0,9\r\nINT,g_scene_mode,0,0,1\r\n";

class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        SetTaskContext({&tasks, &listeners});
        scripts["variable.csv"] = kVariables;
    }
    void TearDown() override {
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetClock(nullptr);
    }

    // Starts a game at main.txt; the fake records what the script shows.
    void Start(std::string main) {
        scripts["main.txt"] = std::move(main);
        gm.StartGame("main.txt", nullptr);
    }
    // One frame of the main loop, then `ms` of time.
    void Frame(uint32_t ms = 33) {
        tasks.RunPass(0);
        tasks.RunPass(1);
        clock.sleep_ms(ms);
    }
    std::vector<std::string> Shown() const { return shown; }

    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    testing_support::FakePlay play;
    CVariableStore vars;
    CGameMain gm{vars, play.Links()};
    // The fake's files, answers and records under the names the cases use.
    std::map<std::string, std::string>& scripts = play.files;
    std::vector<std::string>& shown = play.shown;
    std::vector<std::string>& errors = play.errors;
    int& frame_rate = play.frame_rate;
    int& titles = play.titles;
    bool& read = play.page_read;
    bool& voice = play.voice;
};

using Texts = std::vector<std::string>;

TEST_F(GameMainTest, StepCodesOfTheCommands) {
    Start("x<KW>");
    struct Case {
        const char* tag;
        StepCode code;
    };
    const Case cases[] = {
        {"<KW>", StepCode::Wait},
        {"<kw>", StepCode::Wait},
        {"<TW 100>", StepCode::Wait},
        {"<Update Cross, 1000>", StepCode::StopFrame},
        {"<Update NoSuchType, 1000>", StepCode::StopFrame},
        {"<SystemIcon ON>", StepCode::StopFrame},
        {"<SaveRun>", StepCode::Choice},
        {"<TarotRun>", StepCode::Choice},
        {"<SltRun>", StepCode::GoOn},  // no choice exists
        {"<SltMaskRun>", StepCode::MaskChoice},
        {"<WinCurrent 1>", StepCode::TextSettings},
        {"</winfontcolor>", StepCode::TextSettings},
        {"<WinOn>", StepCode::TextSettings},
        {"<ImageMove 10, 30, 0, 0>", StepCode::BadLayer},  // layers 0-9
        {"<ImageMove -1, 30, 0, 0>", StepCode::BadLayer},
        {"<ImageMove 9, 30, 5, 5>", StepCode::GoOn},
        {"<ImageFade 10, 30, ON, ON>", StepCode::GoOn},  // out of range: nothing at all
        {"<ZoomFade 0, 30, ON, ON>", StepCode::Wait},
        {"<ImageMovieLoad op.mpg>", StepCode::GoOn},  // the movie does not open
        {"<NoSuchCommand 1, 2>", StepCode::GoOn},
        {"<Mov flag, 3>", StepCode::GoOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(gm.ExecuteTag(c.tag), c.code);
    }
    EXPECT_EQ(vars.GetInt("flag"), 3);
}

TEST_F(GameMainTest, AnimationWaitsLastFramesTimesAThirtiethOfASecond) {
    Start("x<KW>");
    EXPECT_EQ(gm.ExecuteTag("<ImageMove 0, 45, 1, 1, ON>"), StepCode::Wait);
    EXPECT_TRUE(gm.GetTimedWait().active);
    EXPECT_EQ(gm.GetTimedWait().duration, 1500u);
    EXPECT_TRUE(gm.IsRedrawNeeded());
    // 0 frames with a wait: no timed wait, but the loop still stops for this frame.
    EXPECT_EQ(gm.ExecuteTag("<ImageMove 0, 0, 1, 1, ON>"), StepCode::Wait);
    EXPECT_FALSE(gm.GetTimedWait().active);
    // Instant mode (cut effects): the end state at once and no wait.
    gm.GetOptions()[kOptCutEffects] = 1;
    EXPECT_EQ(gm.ExecuteTag("<ImageMove 0, 45, 1, 1, ON>"), StepCode::GoOn);
    EXPECT_FALSE(gm.GetTimedWait().active);
}

TEST_F(GameMainTest, AScriptWithoutWaitRunsToItsEndInOneFrame) {
    Start("A<Inc flag>B<Inc flag>C");
    Frame();
    EXPECT_EQ(Shown(), (Texts{"A", "B"}));  // text after the last tag is never shown
    EXPECT_EQ(vars.GetInt("flag"), 2);
}

TEST_F(GameMainTest, KeyWaitHoldsUntilAClickAndLeadingBreaksStartOnlyANewLine) {
    Start("\r\nfirst<KW>\r\nsecond<KW><WinClear>\r\nthird<KW>");
    Frame();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Shown(), (Texts{"first"}));  // at the start of a page the break is dropped
    gm.Click(0);
    Frame();  // the click advances the page; the script steps in the next frame
    EXPECT_EQ(Shown(), (Texts{"first"}));
    Frame();
    EXPECT_EQ(Shown(), (Texts{"first", "\r\nsecond"}));  // after text it starts a new line
    gm.Click(0);
    Frame();
    Frame();
    EXPECT_EQ(Shown(), (Texts{"first", "\r\nsecond", "third"}));  // a cleared page starts anew
}

TEST_F(GameMainTest, ClickStatesAreConsumedOnePerFrame) {
    Start("a<KW>b<KW>c<KW>");
    Frame();
    gm.Click(1);  // just pressed: not a click yet, and it becomes "held"
    Frame();
    EXPECT_EQ(gm.GetClickState(), ClickState::Held);
    EXPECT_EQ(Shown(), (Texts{"a"}));
    gm.Click(0);
    Frame();
    EXPECT_EQ(gm.GetClickState(), ClickState::None);
    Frame();
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
}

TEST_F(GameMainTest, TimedWaitEndsAfterItsDurationAndKeepsTheClick) {
    Start("<TW 500>after<KW>next<KW>");
    Frame(499);
    EXPECT_TRUE(Shown().empty());
    gm.Click(0);  // a click during the wait is not consumed by it
    Frame(1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(gm.GetClickState(), ClickState::Pending);
    Frame();
    EXPECT_EQ(Shown(), (Texts{"after"}));
}

TEST_F(GameMainTest, SkipCancelsATimedWaitAndAdvancesKeyWaitsOnTheNextFrames) {
    read = true;  // pages read before: skip may pass them
    Start("<TW 100000>after<KW>more<KW>");
    Frame();
    Frame();
    EXPECT_TRUE(Shown().empty());
    gm.SetSkip(true);
    EXPECT_EQ(frame_rate, 0);  // skipping runs unpaced
    Frame();
    EXPECT_EQ(Shown(), (Texts{"after"}));
    Frame();
    EXPECT_EQ(Shown(), (Texts{"after", "more"}));
    EXPECT_TRUE(gm.IsSkipping());
}

TEST_F(GameMainTest, SkipStopsAtAnUnreadPageUnlessUnreadTextMayBeSkipped) {
    for (int skip_unread : {0, 1}) {
        SCOPED_TRACE(skip_unread);
        shown.clear();
        Start("one<KW>two<KW>three<KW>");
        gm.GetOptions()[kOptSkipUnread] = skip_unread;
        gm.SetSkip(true);
        Frame();
        Frame();
        EXPECT_EQ(gm.IsSkipping(), skip_unread == 1);
        EXPECT_EQ(Shown().size(), skip_unread == 1 ? 2u : 1u);
        if (skip_unread == 0) {
            EXPECT_EQ(frame_rate, 30);
        }
        gm.EndGame();
        tasks.SweepKilled();
    }
}

TEST_F(GameMainTest, AutoAdvancesAfterTenMinusSpeedTimesHalfASecond) {
    struct Case {
        const char* name;
        int speed_voice, speed;  // options 14 and 37
        bool voice_at_wait;
        uint32_t delay;
    };
    const Case cases[] = {
        {"speed 0", 5, 0, false, 5000},
        {"speed 9", 5, 9, false, 500},
        {"voiced page, speed 9", 9, 0, true, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        voice = c.voice_at_wait;
        Start("one<KW>two<KW>");
        gm.GetOptions()[kOptAutoSpeedVoice] = c.speed_voice;
        gm.GetOptions()[kOptAutoSpeed] = c.speed;
        gm.SetAuto(true);
        Frame(0);  // "one" is shown whole: the auto delay starts now
        voice = false;
        Frame(c.delay);
        Frame(1);  // exactly the delay has passed: not yet
        EXPECT_EQ(Shown(), (Texts{"one"}));
        Frame();
        EXPECT_EQ(Shown(), (Texts{"one", "two"}));
        gm.EndGame();
        tasks.SweepKilled();
    }
}

TEST_F(GameMainTest, AutoWaitsForTheVoiceToEnd) {
    Start("one<KW>two<KW>");
    gm.GetOptions()[kOptAutoSpeed] = 9;
    gm.SetAuto(true);
    Frame(0);
    voice = true;
    Frame(2000);
    Frame();
    EXPECT_EQ(Shown(), (Texts{"one"}));
    voice = false;
    Frame();
    EXPECT_EQ(Shown(), (Texts{"one", "two"}));
}

TEST_F(GameMainTest, CallsReturnsAndBranchesAcrossTwoScripts) {
    scripts["sub.txt"] = "skipped[entry]S<Inc flag><Return>\r\n";
    Start("A<JumpR sub.txt, entry>B<If yes, flag==1>no<KW>[yes]Y<Jump end>lost<KW>[end]E<KW>");
    Frame();
    EXPECT_EQ(Shown(), (Texts{"A", "S", "B", "Y", "E"}));
}

class Screen : public CGameTask {
public:
    explicit Screen(int frames) : CGameTask("Screen", "Screen::test"), m_left(frames) { SetCallback(1, &Screen::Tick); }
    void Tick() {
        if (--m_left <= 0) Finish();
    }

private:
    int m_left;
};

TEST_F(GameMainTest, HandOverLeavesTheListUntilTheTaskCallsBack) {
    Start("a<KW>b<KW>");
    Frame();
    Screen screen(3);
    gm.HandOver(screen, [&] { screen.Start(); });
    Frame();
    EXPECT_FALSE(tasks.IsLinked(&gm));
    gm.Click(0);  // a click meant for the screen is not the interpreter's
    Frame();
    Frame();  // the screen finishes and calls back
    EXPECT_TRUE(gm.IsRunning());
    EXPECT_EQ(gm.GetClickState(), ClickState::None);
    Frame();
    EXPECT_EQ(Shown(), (Texts{"a"}));
    gm.Click(0);
    Frame();
    Frame();
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
}

TEST_F(GameMainTest, ATaskThatEndsBeforeTheSweepStillBringsTheInterpreterBack) {
    Start("a<KW>b<KW>");
    Frame();
    // Done inside its start: the interpreter never leaves.
    Screen at_once(0);
    gm.HandOver(at_once, [&] {
        at_once.Start();
        at_once.Finish();
    });
    tasks.SweepKilled();
    EXPECT_TRUE(gm.IsRunning());
    // Done in the same pass, before the sweep that would take the interpreter out.
    Screen same_pass(1);
    same_pass.SetCallback(0, &Screen::Tick);
    same_pass.ClearCallback(1);
    gm.HandOver(same_pass, [&] { same_pass.Start(0x90000000u); });
    Frame();
    EXPECT_TRUE(gm.IsRunning());
    gm.Click(0);
    Frame();
    Frame();
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
}

TEST_F(GameMainTest, ALoopWithoutAStoppingTagYieldsEachFrameAndIsLoggedOnce) {
    Start("[loop]<Inc flag><Jump loop>\r\n");
    Frame();
    EXPECT_EQ(errors.size(), 1u);
    Frame();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(gm.IsRunning());
    // flag is clamped at its max of 9, and both frames ran up to the bound.
    EXPECT_EQ(vars.GetInt("flag"), 9);
}

TEST_F(GameMainTest, TitleReturnEndsTheGameAndOpensTheTitle) {
    Start("a<TitleReturn>b<KW>");
    gm.SetPlayMode(CGameMain::kPlayGalleryScene);
    EXPECT_EQ(vars.GetInt("g_scene_mode"), 1);
    gm.SetPlayMode(CGameMain::kPlayNormal);
    Frame();
    EXPECT_EQ(Shown(), (Texts{"a"}));
    EXPECT_EQ(titles, 1);
    EXPECT_FALSE(tasks.IsLinked(&gm));
    EXPECT_EQ(frame_rate, 30);
}

TEST_F(GameMainTest, RightClickFollowsTheOptionAndShowsHiddenWindowsFirst) {
    read = true;
    Start("a<KW>b<KW>");
    Frame();
    gm.GetOptions()[kOptRightClick] = 2;
    gm.RightClickAction();
    EXPECT_TRUE(gm.IsWindowHidden());
    gm.Click(0);  // the confirm command shows the windows instead of advancing
    EXPECT_FALSE(gm.IsWindowHidden());
    EXPECT_EQ(gm.GetClickState(), ClickState::None);
    gm.GetOptions()[kOptRightClick] = 1;
    gm.RightClickAction();  // asks for skip; the next frame grants it on a read page
    Frame();
    EXPECT_TRUE(gm.IsSkipping());
    gm.RightClickAction();
    EXPECT_FALSE(gm.IsSkipping());
}

}  // namespace

namespace {

TEST_F(GameMainTest, AGameStartedInTheFrameTheLastOneEndedKeepsRunning) {
    Start("a<KW>b<KW>");
    Frame();
    gm.EndGame();
    gm.StartGame("main.txt", nullptr);  // the same frame: no sweep in between
    Frame();
    Frame();
    EXPECT_TRUE(tasks.IsLinked(&gm));
    EXPECT_FALSE(gm.IsKilled());
}

// The tarot screen's host as the application lends it: the interpreter's table and its pick.
class TarotBridge final : public TarotHost {
public:
    explicit TarotBridge(CGameMain& gm) : m_gm(gm) {}
    engine::CDirectDrawSurface* BackBuffer() override { return nullptr; }
    const void* GameMain() const override { return &m_gm; }
    void DrawGameScreen(engine::CDirectDrawSurface&) override {}
    void PauseScreens(bool) override {}
    const TarotTable& TarotEntries() override { return m_gm.GetTarotTable(); }
    void TarotChosen(int entry) override { m_gm.ChooseTarot(entry); }

private:
    CGameMain& m_gm;
};

TEST_F(GameMainTest, TarotCommandsFillTheTableAndThePickJumpsToItsTarget) {
    scripts["other.txt"] = "[far]far<KW>";
    Start(
        "<TarotAdd 0, ill0.bmp, 3, near><TarotAdd 6, ill6.bmp, flag, other.txt, far>"
        "<TarotAdd 7, x.bmp, 1, near><TarotAdd -1, x.bmp, 1, near><TarotRun>after<KW>[near]near<KW>");
    gm.ExecuteTag("<Mov flag, 5>");
    CYesNoManager dialog;
    TarotBridge bridge(gm);
    CTarot tarot(bridge, dialog);
    gm.SetTarotScreen(&tarot);
    Frame();
    Frame();
    // Slot 6 fills the sixth entry and keeps its own number; slots outside 0-6 add nothing.
    const TarotTable& t = gm.GetTarotTable();
    EXPECT_EQ(t.entries[0].number, 0);
    EXPECT_EQ(t.entries[0].card, 3);
    EXPECT_STREQ(t.entries[0].file, "near");
    EXPECT_STREQ(t.entries[0].label, "");
    EXPECT_EQ(t.entries[5].number, 6);
    EXPECT_EQ(t.entries[5].card, 5);  // a variable as the card number
    EXPECT_STREQ(t.entries[5].picture, "ill6.bmp");
    EXPECT_STREQ(t.entries[5].file, "other.txt");
    EXPECT_STREQ(t.entries[5].label, "far");
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(t.entries[static_cast<size_t>(i)].HasCard()) << i;
    // TarotRun hands over: the script waits for the pick.
    EXPECT_TRUE(tarot.IsShowing());
    EXPECT_FALSE(tasks.IsLinked(&gm));
    EXPECT_TRUE(Shown().empty());
    // The pick of the sixth entry: its number is the result, its target the next page.
    gm.ChooseTarot(5);
    tarot.Close();
    gm.Resume();
    Frame();
    EXPECT_EQ(Shown(), (Texts{"far"}));
    SavedGame saved;
    gm.SaveState(saved);
    EXPECT_EQ(saved.tarot, 6);
    saved.tarot = 2;
    gm.RestoreState(saved);
    EXPECT_EQ(gm.GetTarotResult(), 2);
    // TarotDel empties the table; a new game does too.
    gm.ExecuteTag("<TarotAdd 1, a.bmp, 1, near>");
    gm.ExecuteTag("<TarotDel>");
    for (const TarotEntry& e : gm.GetTarotTable().entries) EXPECT_FALSE(e.HasCard());
    gm.ExecuteTag("<TarotAdd 1, a.bmp, 1, near>");
    gm.ResetGame("main.txt");
    EXPECT_FALSE(gm.GetTarotTable().entries[1].HasCard());
    gm.SetTarotScreen(nullptr);
}

}  // namespace
