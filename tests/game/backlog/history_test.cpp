// The backlog screen on the virtual clock: opening on the newest page, the scrolling limits of
// the wheel, the keys, the buttons and the thumb, the pages shown after the ring has wrapped,
// pages drawn at size 18 whatever their window did, the voice replay, and both ways of closing.
#include "game/backlog/history.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/pixel_conversion.h"
#include "game/message/message_test_support.h"
#include "game/message/message_text.h"
#include "screens_fixture.h"

namespace game {
namespace {

using message_testing::Sj;
using namespace platform;

constexpr int kToward = -WHEEL_DELTA, kAway = WHEEL_DELTA;

class HistoryTest : public screens_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        renderer.Init(&fonts);
        Fresh();
    }
    // A new store and screen, and nothing heard from them yet.
    void Fresh() {
        history.reset();
        store = std::make_unique<BacklogStore>();
        history = std::make_unique<CHistory>(*store, text);
        screens.clear();
        played.clear();
        stopped.clear();
        pauses.clear();
        dialog = false;
        completions = 0;
        HistoryHooks h;
        h.back_buffer = [this] { return &m_back; };
        h.game_main = &game_owner;
        h.draw_game_screen = [this](engine::CDirectDrawSurface& target, bool buttons) {
            screens.push_back(buttons);
            target.Fill(0x40, 0x40, 0x40);
        };
        h.name_row = [this](const char* speaker) { return std::strcmp(speaker, Sj("ハル").c_str()) == 0 ? 1 : -1; };
        h.play_voice = [this](int channel, const char* file) { played.emplace_back(channel, file); };
        h.stop_voice = [this](int channel) { stopped.push_back(channel); };
        h.dialog_open = [this] { return dialog; };
        h.pause_screens = [this](bool paused) { pauses.push_back(paused); };
        history->SetHooks(h);
    }
    void TearDown() override {
        history.reset();
        ScreensTest::TearDown();
    }

    void Record(const char* utf8_speaker, const char* utf8_text = "あ") {
        auto page = std::make_unique<MessagePage>();
        *page = {};
        const std::string s = Sj(utf8_text);
        text.AppendText(*page, s.c_str(), static_cast<int>(s.size()));
        std::snprintf(page->speaker, sizeof page->speaker, "%s", Sj(utf8_speaker).c_str());
        store->RecordPage(*page, text);
    }
    // One frame 34 ms after the last.
    void Tick() {
        m_clock.sleep_ms(34);
        Frame();
    }
    // Opens and runs the frames until the opening fade has ended.
    void OpenFully(void* owner) {
        ASSERT_EQ(history->Open(owner, [this] { ++completions; }), 1);
        for (int i = 0; i < 40 && !(history->GetState() == CHistory::kOpen && history->IsRunning()); ++i) Tick();
        ASSERT_TRUE(history->IsRunning());
        ASSERT_EQ(history->GetState(), CHistory::kOpen);
    }
    void RunUntilClosed() {
        for (int i = 0; i < 40 && history->IsShowing(); ++i) Tick();
        EXPECT_FALSE(history->IsShowing());
    }
    void Wheel(int delta) { Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0); }
    void Press(int x, int y) {
        MoveTo(x, y);
        Send(WM_LBUTTONDOWN, 0, MakeLParam(x, y));
    }
    void ClickAt(int x, int y) {
        Press(x, y);
        Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
        Tick();
    }
    uint8_t LayerAlpha(int x, int y) { return history->GetPageLayer().GetAlphaPlane().GetRow(y)[x]; }
    uint32_t LayerPixel(int x, int y) {
        engine::CDirectDrawSurface& l = history->GetPageLayer();
        return engine::LoadPixel(l.GetPixelFormatCode(), l.GetRowAddress(y) + 4 * x) & 0xFFFFFF;
    }

    int game_owner = 0, other_owner = 0;
    message_testing::BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    std::unique_ptr<BacklogStore> store;
    std::unique_ptr<CHistory> history;
    std::vector<bool> screens;  // draw_game_screen calls: with the button bar or not
    std::vector<std::pair<int, std::string>> played;
    std::vector<int> stopped;
    std::vector<bool> pauses;
    bool dialog = false;
    int completions = 0;
};

TEST_F(HistoryTest, OpensOnlyWithPagesShowingTheNewestAtTheTop) {
    EXPECT_FALSE(history->CanOpen());
    EXPECT_EQ(history->Open(&game_owner, [] {}), 0);
    EXPECT_FALSE(m_tasks.IsLinked(history.get()));
    for (int i = 0; i < 7; ++i) Record(("p" + std::to_string(i)).c_str());

    OpenFully(&game_owner);
    EXPECT_EQ(history->Open(&game_owner, [] {}), 0);  // already showing
    EXPECT_EQ(history->GetTotal(), 7);
    EXPECT_EQ(history->GetPosition(), 6);
    ASSERT_EQ(history->GetEntries().size(), 1u);
    EXPECT_EQ(history->GetEntries()[0].y, 40);
    EXPECT_STREQ(history->GetEntries()[0].speaker, "p6");
    EXPECT_EQ(screens, std::vector<bool>{false});  // the game screen without the button bar
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // Beside the page the game screen shows, as the interpreter drew it.
    EXPECT_EQ(Pixel(400, 400), 0x404040u);
}

TEST_F(HistoryTest, ScrollingStaysWithinItsLimits) {
    // 12 pages: the screen opens at 11; the thumb then lies at 113 + 11 x 344 / 12 = 428.
    struct Case {
        const char* name;
        std::function<void()> act;
        int position;
        bool closing;
    };
    const Case cases[] = {
        {"wheel away three times",
         [this] {
             for (int i = 0; i < 3; ++i) Wheel(kAway);
         },
         8, false},
        {"wheel away stops at the oldest",
         [this] {
             for (int i = 0; i < 20; ++i) Wheel(kAway);
         },
         0, false},
        {"wheel toward the player at the newest closes", [this] { Wheel(kToward); }, 11, true},
        {"wheel toward one page before the newest",
         [this] {
             Wheel(kAway);
             Wheel(kToward);
         },
         11, false},
        {"page down past the newest closes", [this] { KeyDown(VK_NEXT); }, 12, true},
        {"page up",
         [this] {
             KeyDown(VK_PRIOR);
             KeyDown(VK_PRIOR);
         },
         9, false},
        {"back 5 button", [this] { ClickAt(766, 79); }, 6, false},
        {"back 1 button on its bottom right edge", [this] { ClickAt(778, 116); }, 10, false},
        {"forward 5 stops at the total", [this] { ClickAt(766, 521); }, 12, false},
        {"forward 1, then the wheel closes",
         [this] {
             ClickAt(766, 493);
             Wheel(kToward);
         },
         12, true},
        {"close button", [this] { ClickAt(766, 568); }, 11, true},
        {"right button", [this] { Send(WM_RBUTTONUP); }, 11, true},
        {"wheel, keys and buttons wait while a dialog shows",
         [this] {
             dialog = true;
             Wheel(kAway);
             KeyDown(VK_PRIOR);
             Send(WM_RBUTTONUP);
             ClickAt(766, 79);
             Press(760, 285);
             Tick();
         },
         11, false},
        // (285 + (344 / 12) / 2 - 113) x 12 / 344 = 186 x 12 / 344 = 6
        {"held in the track",
         [this] {
             Press(760, 285);
             Tick();
         },
         6, false},
        {"held in the track at its top",
         [this] {
             Press(754, 113);
             Tick();
         },
         0, false},
        {"dragged from the thumb to far left",
         [this] {
             Press(760, 430);
             MoveTo(100, 400);
             Tick();
         },
         10, false},
        {"held beside the track",
         [this] {
             Press(700, 285);
             Tick();
         },
         11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        for (int i = 0; i < 12; ++i) Record("x");
        OpenFully(&game_owner);
        c.act();
        Tick();
        EXPECT_EQ(history->GetPosition(), c.position);
        EXPECT_EQ(history->GetState() != CHistory::kOpen, c.closing);
    }
}

TEST_F(HistoryTest, AfterTheRingWrappedShowsTheLast99FromTheOldest) {
    for (int n = 1; n <= 150; ++n) Record(("p" + std::to_string(n)).c_str());
    OpenFully(&game_owner);
    EXPECT_EQ(history->GetTotal(), 99);
    EXPECT_STREQ(history->GetEntries()[0].speaker, "p150");
    for (int i = 0; i < 98; ++i) Wheel(kAway);
    Tick();
    ASSERT_EQ(history->GetPosition(), 0);
    // Bands 140 apart from y = 40; the last one drawn is the one at y = 600.
    const std::vector<CHistory::Entry>& e = history->GetEntries();
    ASSERT_EQ(e.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].y, 40 + 140 * i);
        EXPECT_EQ(e[i].speaker, "p" + std::to_string(52 + i));
    }
    for (int i = 0; i < 97; ++i) Wheel(kToward);
    Tick();
    EXPECT_EQ(history->GetPosition(), 97);
    EXPECT_EQ(history->GetEntries().size(), 2u);
}

TEST_F(HistoryTest, PagesShowAtSize18HorizontalAndLeftWhateverTheirWindowDid) {
    // The window's page: one character at size 22 in red, written with the engine set as a
    // vertical, centred window with a home offset would leave it.
    text.SetSize(22);
    text.SetColor(255, 0, 0);
    text.SetVertical(true);
    text.SetArea(1, 600, 400);
    text.SetHome(20, 10);
    Record("x", "あ");
    OpenFully(&game_owner);
    // The cell lies at (190, 40 + 14) and is 18 x 18; its shadow is 2 pixels right and below.
    EXPECT_EQ(LayerPixel(199, 63), 0xFF0000u);
    EXPECT_EQ(LayerAlpha(199, 63), 255);
    EXPECT_EQ(LayerPixel(209, 63), 0u);  // shadow only: a 22-pixel cell would still be red here
    EXPECT_EQ(LayerAlpha(209, 63), 255);
    EXPECT_EQ(LayerAlpha(213, 63), 0);     // and here its shadow
    EXPECT_EQ(LayerAlpha(199, 53), 0);     // nothing above the cell
    EXPECT_EQ(Pixel(199, 63), 0xFF0000u);  // on the screen through the band
    // The engine is left as the window set it.
    EXPECT_TRUE(text.IsVertical());
    EXPECT_EQ(text.GetAlign(), 1);
    EXPECT_EQ(text.GetHomeX(), 20);
    EXPECT_EQ(text.GetHomeY(), 10);
}

TEST_F(HistoryTest, TheNameButtonReplaysThePageVoicesWhichStopWhenItCloses) {
    store->SetVoiceName(0, "a0.ogg");
    store->SetVoiceName(2, "a2.ogg");
    Record("ハル");  // the older page, with two voices
    Record("ハル");  // the newer, silent
    Record("ナツ");  // no row in the name table: no button
    store->SetVoiceName(1, "n1.ogg");
    OpenFully(&game_owner);
    Wheel(kAway);
    Wheel(kAway);
    Tick();
    ASSERT_EQ(history->GetPosition(), 0);  // bands at 40, 180, 320

    ClickAt(30, 190);  // the silent page
    ClickAt(30, 330);  // the page without a button
    EXPECT_TRUE(played.empty());
    ClickAt(30, 50);
    const std::vector<std::pair<int, std::string>> want = {{4, "a0.ogg"}, {6, "a2.ogg"}};
    EXPECT_EQ(played, want);

    Send(WM_RBUTTONUP);
    RunUntilClosed();
    EXPECT_EQ(stopped, (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(screens, (std::vector<bool>{false, true}));  // closing fades to the game with its bar
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(completions, 1);
    Tick();
    EXPECT_FALSE(m_tasks.IsLinked(history.get()));
}

TEST_F(HistoryTest, CloseEndsAtOnceWithoutCallingTheOwnerAndTheScreenOpensAgain) {
    Record("x");
    OpenFully(&game_owner);
    history->Close();
    EXPECT_FALSE(history->IsShowing());
    EXPECT_EQ(stopped.size(), 5u);

    // Opened again in the same frame, by another screen: the back buffer is what lies under
    // it, and closing needs no fade.
    FillBack(0x0000FF);
    OpenFully(&other_owner);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Pixel(400, 400), 0x0000FFu);
    history->StartClosing();
    Tick();
    Tick();
    EXPECT_FALSE(history->IsShowing());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(screens, std::vector<bool>{false});  // only the first opening drew the game
}

}  // namespace
}  // namespace game
