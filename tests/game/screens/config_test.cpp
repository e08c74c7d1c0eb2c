// The options screen on the virtual clock over a fake host: what each row sets and that it
// takes effect at once (volumes, the display), the looks of bars and switches, the restore
// with and without its question, the title and quit buttons, closing, and missing rows.
#include "game/screens/config.h"

#include "menu_screens_fixture.h"

namespace screens_test {
namespace {

using game::CConfig;
using game::CYesNoManager;
using game::MenuRow;
using namespace platform;

// The sums come to (342, 328), the point the tests click to answer yes in the dialog.
constexpr int kYesX = 254 + 44 + 44, kYesY = 139 + 167 + 22;

// Time moves on the virtual clock, so the helpers below drive the screen by ticking it until a
// state is reached, with a limit on the ticks so that a stuck screen fails the test and does not
// hang it.
class ConfigTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        m_files["system_parts.bmp"] = SolidBmp(420, 674, kGrey);
        for (const char* f : {"dlg_parts.bmp", "dlg_defulte.bmp", "dlg_title.bmp"})
            m_files[f] = SolidBmp(340, 298, kBlue);
        host.back = &m_back;
        host.libs["system3-1.lib"] = DemoLib("system3-1.lib");
        dialog.SetTarget(&m_back);
        // The option is read whenever the function is called, so a click that turns the questions
        // off counts from then on without setting this again.
        dialog.SetConfirmationsShown([this] { return host.options[22] != 0; });
    }
    void TearDown() override {
        // The screen goes first, while the clock and files of the base fixture still exist.
        screen.reset();
        ScreensTest::TearDown();
    }
    void Tick(uint32_t ms = 34) {
        // The clock moves before the frame runs, so the frame already sees the new time.
        m_clock.sleep_ms(ms);
        Frame();
    }
    void OpenFully(void* owner) {
        // The new screen is built before the assignment destroys the old one. Tests that open
        // several screens in turn rely on this replacement.
        screen = std::make_unique<CConfig>(host, dialog);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(screen->Open(owner, [this] { ++completions; }), 1);
        for (int i = 0; i < 40 && !(screen->GetState() == CConfig::kRunning && screen->IsRunning()); ++i) Tick();
        ASSERT_TRUE(screen->IsRunning());
    }
    void ClickAt(int x, int y) {
        // The pointer is moved first, then pressed and released at the same point; the closing
        // tick gives the screen a frame before the caller looks at the result.
        MoveTo(x, y);
        Send(WM_LBUTTONDOWN, 0, MakeLParam(x, y));
        Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
        Tick();
    }
    void ClickRow(int row) {
        const MenuRow& r = screen->GetRow(row);
        // A row missing from the layout has width 0. Stopping here keeps the test from clicking a
        // meaningless point; a 44 x 24 row at (210, 90) is clicked at (232, 102).
        ASSERT_GT(r.width, 0) << row;
        ClickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void RunWhileDialog() {
        for (int i = 0; i < 20 && dialog.IsShowing(); ++i) Tick();
        ASSERT_FALSE(dialog.IsShowing());
        // One more frame after the dialog has gone lets the screen act on the answer.
        Tick();
    }
    void RunUntilClosed() {
        for (int i = 0; i < 40 && screen->IsShowing(); ++i) Tick();
        EXPECT_FALSE(screen->IsShowing());
    }

    // The host and the dialog are declared before the screen that is built on them, so they are
    // destroyed after it.
    FakeMenuHost host;
    CYesNoManager dialog;
    std::unique_ptr<CConfig> screen;
    int completions = 0;
};

TEST_F(ConfigTest, TheBgmBarSetsItsLevelAndTheVolumeReachesTheChannelsAtOnce) {
    struct Case {
        // The volumes in the cases drop by 250 for each level below 9: level 6 gives (6 - 9) x 250
        // = -750. Level 0 is the exception, with -10000 and not -2250.
        int row, level, kind_volume;
    };
    // Rows 25-30: levels 0, 2, 4, 6, 8, 9.
    const Case cases[] = {{28, 6, -750}, {29, 8, -250}, {30, 9, 0}, {25, 0, -10000}};
    OpenFully(&host.game_main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Emptying the list makes sure that the last entry checked below comes from this click.
        host.bgm_volumes.clear();
        ClickRow(c.row);
        EXPECT_EQ(host.options[16], c.level);
        ASSERT_FALSE(host.bgm_volumes.empty());
        EXPECT_EQ(host.bgm_volumes.back(), c.kind_volume);
    }
}

TEST_F(ConfigTest, EachRowSetsItsOptionToItsValue) {
    struct Case {
        int row, option, value;
    };
    // Rows of a bar stand for rising values: option 38 takes row - 52, so rows 52, 57 and 62 give
    // 0, 5 and 10. Where an option comes up more than once, the order makes a later click change
    // it again, as rows 11 and 12 do with option 7.
    const Case cases[] = {{1, 13, 0}, {5, 13, 8},  {7, 14, 2},   {11, 7, 1},  {12, 7, 0},  {14, 26, 1},
                          {18, 6, 1}, {20, 39, 0}, {24, 25, 0},  {36, 18, 9}, {38, 27, 2}, {47, 28, 8},
                          {51, 3, 2}, {49, 3, 0},  {62, 38, 10}, {52, 38, 0}, {57, 38, 5}};
    OpenFully(&host.game_main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ClickRow(c.row);
        EXPECT_EQ(host.options[c.option], c.value);
        // The host's option and the screen's working copy must agree after each click.
        EXPECT_EQ(screen->GetWorking(c.option), c.value);
    }
    // The live flags and the last save's place are not the screen's to write.
    host.options[0] = 1;
    host.options[19] = 7;
    // The screen was already open when these two options changed, so a click that wrote back a
    // whole older copy would undo them.
    ClickRow(3);
    EXPECT_EQ(host.options[0], 1);
    EXPECT_EQ(host.options[19], 7);
}

TEST_F(ConfigTest, TheFullScreenRowSwitchesTheDisplayBeforeTheScreenCloses) {
    OpenFully(&host.game_main);
    // Row 16 is full screen: option 5 becomes 0 and the host is told windowed = false. Row 15 does
    // the reverse.
    ClickRow(16);
    EXPECT_EQ(host.options[5], 0);
    ASSERT_FALSE(host.windowed_calls.empty());
    EXPECT_FALSE(host.windowed_calls.back());
    // Still running here, so the display was switched by the click and not by closing.
    EXPECT_EQ(screen->GetState(), CConfig::kRunning);
    ClickRow(15);
    EXPECT_TRUE(host.windowed_calls.back());
}

TEST_F(ConfigTest, BarsLightUpToTheValueAndSwitchesShowTheChosenRow) {
    struct Case {
        int text_speed, right_click;
        int looks[8];  // rows 1-5 of the text speed, 49-51 of the right button
    };
    // Rows 1 to 5 hold 0, 2, 4, 6 and 8, and a bar row is lit when its value is not above the
    // option: 4 lights three rows and 3 lights two. Rows 49 to 51 hold 0, 1 and 2 and need an
    // exact match, so 5 presses none.
    const int N = MenuRow::kNormal, H = MenuRow::kHover, P = MenuRow::kPressed;
    const Case cases[] = {
        {4, 1, {H, H, H, N, N, N, P, N}},
        {8, 0, {H, H, H, H, H, P, N, N}},
        {3, 5, {H, H, N, N, N, N, N, N}},  // values no row holds: bars by comparison, no switch chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_speed);
        host.options[13] = c.text_speed;
        host.options[3] = c.right_click;
        OpenFully(&host.game_main);
        // The lit look of a bar is also the hover look, so the pointer is parked in the corner,
        // away from the rows being checked.
        MoveTo(0, 0);
        Tick();
        const int rows[8] = {1, 2, 3, 4, 5, 49, 50, 51};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(screen->LookOf(rows[i]), c.looks[i]) << rows[i];
        screen->Close();
    }
}

TEST_F(ConfigTest, RestoreAsksFirstUnlessQuestionsAreOff) {
    for (const bool asking : {true, false}) {
        SCOPED_TRACE(asking ? "asking" : "questions off");
        // Both passes share one host, so the options changed by the first must be put back before
        // the second.
        host.options = host.initial;
        OpenFully(&host.game_main);
        ClickRow(30);               // BGM 9
        ClickRow(18);               // cut effects on
        if (!asking) ClickRow(22);  // the questions off
        ASSERT_EQ(host.options[22], asking ? 1 : 0);
        ClickRow(CConfig::kRowRestore);
        if (asking) {
            ASSERT_TRUE(dialog.IsShowing());
            Frames(7);
            // Escape answers no, and the changed level must survive it before the question is
            // asked again.
            KeyUp(VK_ESCAPE);
            RunWhileDialog();
            EXPECT_EQ(host.options[16], 9) << "no keeps the values";
            ClickRow(CConfig::kRowRestore);
            ASSERT_TRUE(dialog.IsShowing());
            Frames(7);
            ClickAt(kYesX, kYesY);
            RunWhileDialog();
        } else {
            EXPECT_FALSE(dialog.IsShowing());
            // With the questions off there is no dialog to wait for, so a single frame takes the
            // place of RunWhileDialog.
            Tick();
        }
        EXPECT_EQ(host.options[16], 6);
        EXPECT_EQ(host.options[6], 0);
        // The restore also covers the question switch itself: in the second pass it was turned off
        // by row 22 and must be on again.
        EXPECT_EQ(host.options[22], 1);
        EXPECT_FALSE(screen->IsRestorePending());
        screen->Close();
    }
}

TEST_F(ConfigTest, ClosingByTheRightButtonKeepsTheChangesAndWritesThem) {
    OpenFully(&host.game_main);
    ClickRow(2);
    Send(WM_RBUTTONUP);
    RunUntilClosed();
    EXPECT_EQ(host.options[13], 2);
    EXPECT_EQ(host.writes, 1);
    EXPECT_EQ(completions, 1);
    // The host is told twice: weather off and pause on for the opening, then the reverse for the
    // closing.
    EXPECT_EQ(host.weather, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.pauses, (std::vector<bool>{true, false}));
}

TEST_F(ConfigTest, TheTitleButtonClosesOverTheTitleAndLeavesThePlayOnceConfirmed) {
    // Opened over the title there is no play to leave, so the button simply closes the screen and
    // the completion runs.
    OpenFully(&host.title);
    ClickRow(CConfig::kRowTitle);
    RunUntilClosed();
    EXPECT_EQ(host.leaves, 0);
    EXPECT_EQ(completions, 1);

    completions = 0;
    OpenFully(&host.game_main);
    ClickRow(CConfig::kRowTitle);
    ASSERT_TRUE(dialog.IsShowing());
    Frames(7);
    KeyUp(VK_ESCAPE);
    RunWhileDialog();
    EXPECT_EQ(host.leaves, 0);
    // Answering no leaves the screen open, so the button can be clicked again below.
    EXPECT_TRUE(screen->IsShowing());
    ClickRow(CConfig::kRowTitle);
    Frames(7);
    ClickAt(kYesX, kYesY);
    RunWhileDialog();
    EXPECT_EQ(host.leaves, 1);
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(completions, 0) << "the game that ended is not brought back";
    // One write for each of the two screens closed so far; the refused question added none.
    EXPECT_EQ(host.writes, 2);

    OpenFully(&host.game_main);
    ClickRow(CConfig::kRowQuit);
    // The quit reaches the host within the click's own frame, with no dialog answered in between.
    EXPECT_EQ(host.quits, 1);
}

TEST_F(ConfigTest, RowsTheFileLeavesOutAreInert) {
    // Only the ten rows of the two upper bars.
    std::string lib = "環境設定画面定義,1\n";
    // Five rows to a line, 46 apart: i = 7 lands at x = 210 + 2 x 46 = 302, y = 130.
    for (int i = 0; i < 10; ++i)
        lib += "r,-,-," + std::to_string(210 + (i % 5) * 46) + "," + std::to_string(i < 5 ? 90 : 130) +
               ",44,24,0,0,44,0,88,0,0,0\n";
    host.libs["system3-1.lib"] = LibFile(lib);
    OpenFully(&host.game_main);
    EXPECT_EQ(screen->GetRow(11).width, 0);
    // ClickAt is used because ClickRow would stop at a row of width 0.
    ClickAt(210 + 48, 170 + 13);  // where the skip switch would lie
    EXPECT_EQ(host.options[7], 0);
    ClickRow(4);
    EXPECT_EQ(host.options[13], 6);
    // Without the file nothing is clickable; the right button still closes.
    host.libs.clear();
    screen->Close();
    OpenFully(&host.game_main);
    // This point lies inside row 1 of the earlier layout, which would set option 13 to 0. The 6
    // left by row 4 shows that the click did nothing.
    ClickAt(214, 100);
    EXPECT_EQ(host.options[13], 6);
    Send(WM_RBUTTONUP);
    RunUntilClosed();
}

}  // namespace
}  // namespace screens_test
