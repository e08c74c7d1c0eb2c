// The message windows: typing by the text speed, fades, the window commands and their step
// codes, numbers, the text area from the frame picture, clearing into the backlog, the name
// plate and the click-wait icon.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>

#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/surface_registry.h"
#include "game/message/message_windows.h"
#include "message_test_support.h"

namespace game {
namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;
using message_testing::CellsUtf8;
using message_testing::Sj;

// Each test drives a real MessageWindows through a fresh Game fixture, so page state, icon
// counters and backlog entries do not carry over between cases. Script text goes in through Say,
// StartPage renders what has been appended so far, and each DrawMessages call stands for one frame
// that types and draws into an 800 x 600 surface. Results are read back from the page, from the
// settings, from what the hooks recorded, or as single pixels. Solid-coloured pictures make one
// pixel enough to tell which picture, or which part of it, was drawn.
constexpr uint32_t kIconColours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};

// Holds everything a window needs, in dependency order: text refers to renderer and windows is
// built on text, so both must be declared after what they use. The hooks capture this, so a Game
// must stay where it was constructed; copying or moving it would leave them pointing at the old
// object.
struct Game {
    message_testing::PictureFiles pictures;
    message_testing::BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    std::unique_ptr<MessageWindows> windows;
    std::map<std::string, std::string> tables;
    std::vector<std::string> recorded;  // texts of the pages the backlog took
    std::vector<bool> icons;
    CDirectDrawSurface target;

    Game() {
        engine::SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
        renderer.Init(&fonts);
        pictures.files["main_sys01.bmp"] = message_testing::SolidBmp(600, 120, 0x101010);
        // Two 200 x 36 strips, one above the other: blue first, then orange from pixel 200 * 36
        // on. The table row for ハル has y = 36 and h = 36, which selects the orange one.
        std::vector<uint32_t> plates(200 * 72, 0x0000FF);
        std::fill(plates.begin() + 200 * 36, plates.end(), 0xFF8000);
        pictures.files["name.bmp"] = message_testing::Bmp(200, 72, plates);
        // Five icon pictures of 16 x 25 side by side; x / 16 picks the colour, so x = 15 is still
        // red and x = 16 is green.
        std::vector<uint32_t> strip(80 * 25);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) strip[y * 80 + x] = kIconColours[x / 16];
        pictures.files["oruki 2.bmp"] = message_testing::Bmp(80, 25, strip);
        tables["name.csv"] = Sj("名前,a,b,c,x,y,w,h\r\nハル,0,0,0,0,36,100,36\r\n");
        windows = std::make_unique<MessageWindows>(text);
        MessageWindowHooks hooks;
        // A table that was not registered reports failure and leaves out untouched.
        hooks.read = [this](const char* name, int, std::vector<uint8_t>& out) {
            auto it = tables.find(name);
            if (it == tables.end()) return false;
            out.assign(it->second.begin(), it->second.end());
            return true;
        };
        // The text is copied out at once because the page is emptied by the same clear that hands
        // it over.
        hooks.record_page = [this](const MessagePage& page) { recorded.push_back(CellsUtf8(page)); };
        hooks.system_icons = [this](bool shown) { icons.push_back(shown); };
        windows->SetHooks(hooks);
        // Pictures, tables and hooks are all in place by now, so whatever Reset asks for can be
        // found.
        windows->Reset();
        target.Create(800, 600, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
    }
    // Writes to the current window, so a test picks the destination with WinCurrent first.
    void Say(const char* utf8) { windows->AppendText(windows->GetCurrent(), Sj(utf8).c_str()); }
    uint32_t Pixel(int x, int y) {
        return engine::LoadPixel(PixelFormatCode::Argb8888, target.GetRowAddress(y) + 4 * x);
    }
};

TEST(MessageWindowsTyping, TextSpeedStartsCharacters) {
    // The expected rows fit a gap of 8 - speed frames, at least 1, with the first character
    // starting on the first frame. Speed 5 gives a gap of 3, so characters start on frames 1, 4
    // and 7; speed 0 gives 8, so the second one starts on frame 9. Speed 9 skips the gap.
    struct Case {
        const char* name;
        int speed;
        std::vector<int> typed;         // cells started after each frame
        // True for a single frame only: at speed 8 it is true on the third frame and false on the
        // fourth, though typed stays 3. A list shorter than typed leaves the later frames' return
        // values unchecked.
        std::vector<bool> all_started;  // the frame the last one started
    };
    const Case cases[] = {
        {"speed 9 shows the page at once", 9, {3, 3}, {true, false}},
        {"speed 8 starts one per frame", 8, {1, 2, 3, 3}, {false, false, true, false}},
        {"speed 5 starts one every 3 frames",
         5,
         {1, 1, 1, 2, 2, 2, 3},
         {false, false, false, false, false, false, true}},
        {"speed 0 starts one every 8 frames", 0, {1, 1, 1, 1, 1, 1, 1, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.windows->WinFrame(true, false, false);
        g.Say("あいう");
        g.windows->StartPage(0, false);
        MessageFrame frame;
        frame.text_speed = c.speed;
        for (size_t i = 0; i < c.typed.size(); ++i) {
            SCOPED_TRACE(i);
            const bool started = g.windows->DrawMessages(g.target, frame);
            EXPECT_EQ(g.windows->Page(0).typed, c.typed[i]);
            if (i < c.all_started.size()) {
                EXPECT_EQ(started, c.all_started[i]);
            }
        }
    }
}

TEST(MessageWindowsTyping, TextAppendedAfterTheLastRenderWaitsForTheNextPage) {
    Game g;
    g.windows->WinFrame(true, false, false);
    g.Say("あ");
    g.windows->StartPage(0, false);
    g.Say("い");  // not rendered yet: typing stops before it
    MessageFrame frame;
    frame.text_speed = 9;
    // The return value is false although everything rendered has started, because the page already
    // holds a second cell.
    EXPECT_FALSE(g.windows->DrawMessages(g.target, frame));
    EXPECT_EQ(g.windows->Page(0).typed, 1);
    // Rendering again keeps the typed count, so typing goes on from 1 to 2 and the page is now
    // complete.
    g.windows->StartPage(0, false);
    EXPECT_TRUE(g.windows->DrawMessages(g.target, frame));
    EXPECT_EQ(g.windows->Page(0).typed, 2);
}

TEST(MessageWindowsFade, FramesOfShowingAndHiding) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and act
        // only on the window they are given.
        void (*act)(MessageWindows&);
        std::vector<int> alphas;
    };
    // A fade returns its starting alpha on the first step and the final one on the second; without
    // a fade the final value comes at once. A new window is hidden, yet hiding it with a fade
    // still starts from 255.
    const Case cases[] = {
        {"shown with a fade", [](MessageWindows& w) { w.WinFrame(true, true, false); }, {0, 255, 255}},
        {"shown in instant mode", [](MessageWindows& w) { w.WinFrame(true, true, true); }, {255, 255}},
        {"hidden with a fade", [](MessageWindows& w) { w.WinFrame(false, true, false); }, {255, 0, 0}},
        {"WinOff without a fade", [](MessageWindows& w) { w.WinOff(false, false); }, {0, 0}},
        {"the player hides a shown window",
         [](MessageWindows& w) {
             w.WinOn(false, false);
             w.SetPlayerHidden(true);
         },
         {255, 0}},
        {"the player's hide leaves a hidden window alone", [](MessageWindows& w) { w.SetPlayerHidden(true); }, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.act(*g.windows);
        // StepWindowAlpha advances the fade as it returns, so it must be called exactly once per
        // expected value.
        for (int alpha : c.alphas) EXPECT_EQ(g.windows->StepWindowAlpha(0), alpha);
    }
}

TEST(MessageWindowsCommands, NumbersInFullAndHalfWidth) {
    struct Case {
        const char* name;
        bool full, comma;
        const char* want;
        int kind;
    };
    const Case cases[] = {
        {"full width with commas", true, true, "－１，２３４，５６７", 0},
        {"half width with commas", false, true, "-1,234,567", 1},
        {"full width", true, false, "－１２３４５６７", 0},
        {"half width", false, false, "-1234567", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        // WinNumber appends to the page, hence a new Game for each case. Commas split the digits
        // in threes from the right: 1234567 becomes 1,234,567.
        EXPECT_EQ(g.windows->WinNumber(-1234567, c.full, c.comma), StepCode::GoOn);
        const MessagePage& page = g.windows->Page(0);
        EXPECT_EQ(CellsUtf8(page), c.want);
        // Sign and commas must have the same width kind as the digits, 0 for full and 1 for half.
        for (int i = 0; i < page.cell_count; ++i) EXPECT_EQ(page.cells[i].kind, c.kind);
    }
    Game g;
    g.windows->WinNumber(std::nullopt, true, true);  // no such variable
    EXPECT_EQ(g.windows->Page(0).cell_count, 0);
}

TEST(MessageWindowsCommands, SettingsAndStepCodes) {
    Game g;
    MessageWindows& w = *g.windows;
    // A reference to the live settings, so each check below sees the effect of the command just
    // before it.
    const WindowSettings& s = w.Page(0).settings;
    // 300 is capped at 255, and setting the default colour changes the current colour too.
    EXPECT_EQ(w.WinDefFontColor(10, 20, 300), StepCode::TextSettings);
    EXPECT_EQ((std::array<int, 6>{s.r, s.g, s.b, s.def_r, s.def_g, s.def_b}),
              (std::array<int, 6>{10, 20, 255, 10, 20, 255}));
    EXPECT_EQ(w.WinFontColor(1, 2, 3), StepCode::TextSettings);
    EXPECT_EQ(s.r + s.g + s.b, 6);
    EXPECT_EQ(w.WinFontColorDefault(), StepCode::TextSettings);
    EXPECT_EQ(s.r, 10);
    EXPECT_EQ(w.WinFontSize(30), StepCode::TextSettings);
    EXPECT_EQ(s.size, 30);
    // WinFontSize leaves the default alone, which is what lets WinFontSizeDefault return to 22.
    EXPECT_EQ(s.def_size, 22);
    EXPECT_EQ(w.WinFontSizeDefault(), StepCode::TextSettings);
    EXPECT_EQ(s.size, 22);
    EXPECT_EQ(w.WinDefFontSize(18), StepCode::TextSettings);
    // 18 + 18: the new default also becomes the current size.
    EXPECT_EQ(s.size + s.def_size, 36);

    EXPECT_EQ(w.WinAlign(Sj("右").c_str()), StepCode::GoOn);
    EXPECT_EQ(s.align, 2);
    // An unknown alignment keeps the previous one.
    w.WinAlign("?");
    EXPECT_EQ(s.align, 2);

    EXPECT_EQ(w.WinMsgLength(true), StepCode::TextSettings);
    EXPECT_EQ(s.vertical, 1);
    w.Page(0).vertical = 0;
    EXPECT_EQ(w.KW(), StepCode::Wait);
    EXPECT_EQ(w.Page(0).vertical, 1);

    EXPECT_EQ(w.WinOn(false, false), StepCode::TextSettings);
    EXPECT_EQ(w.WinOff(false, false), StepCode::TextSettings);
    EXPECT_EQ(w.WinFrame(false, false, false), StepCode::TextSettings);
    // One entry for each of the three calls above; the settings commands before them did not touch
    // the icons.
    EXPECT_EQ(g.icons, (std::vector<bool>{true, false, false}));

    EXPECT_EQ(w.WinCurrent(2), StepCode::TextSettings);
    EXPECT_EQ(w.GetCurrent(), 2);
    // 3 is past the last window, so the current one stays 2.
    w.WinCurrent(3);
    EXPECT_EQ(w.GetCurrent(), 2);
    EXPECT_EQ(w.WinPos(40, 50), StepCode::TextSettings);
    EXPECT_EQ(w.Page(2).x + w.Page(2).y, 90);
}

// Places and sizes from a script at the ends of the int range are kept where a page can use
// them; the window is then laid out, typed and drawn without leaving the range.
TEST(MessageWindowsCommands, PlacesAndSizesNearTheIntLimitsAreClamped) {
    // Places may be negative and are limited on both sides, while sizes stop at 0: -1 is kept as a
    // place but becomes size 0. The values next to the limits catch a check that handles only
    // INT_MAX and INT_MIN themselves.
    struct Case {
        int value;
        int place, size;  // what is kept
    };
    const Case cases[] = {
        {INT_MAX, kPlaceLimit, kMaxTextSize},
        {INT_MAX - 1, kPlaceLimit, kMaxTextSize},
        {INT_MIN, -kPlaceLimit, 0},
        {INT_MIN + 1, -kPlaceLimit, 0},
        {-1, -1, 0},
        {24, 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Game g;
        MessageWindows& w = *g.windows;
        const WindowSettings& s = w.Page(0).settings;
        w.WinMsgHome(c.value, c.value);
        w.WinPos(c.value, c.value);
        w.WinDefFontSize(c.value);
        EXPECT_EQ(s.home_x, c.place);
        EXPECT_EQ(s.home_y, c.place);
        EXPECT_EQ(w.Page(0).x, c.place);
        EXPECT_EQ(s.def_size, c.size);
        w.WinFontSize(c.value);
        EXPECT_EQ(s.size, c.size);
        w.WinFrame(true, false, false);
        w.ApplyWindowSettings(0);
        g.Say("あいう\nかきく");
        w.StartPage(0, false);
        MessageFrame frame;
        // Speed 9 starts the whole page on the first frame, so both lines of text go through the
        // drawing arithmetic. Nothing is checked after it; the case only has to run through.
        frame.text_speed = 9;
        w.DrawMessages(g.target, frame);
        w.DrawMessages(g.target, frame);
    }
}

TEST(MessageWindowsCommands, TextAreaFollowsTheFramePicture) {
    Game g;
    g.pictures.files["frame.bmp"] = message_testing::SolidBmp(500, 90, 0x202020);
    MessageWindows& w = *g.windows;
    w.WinMsgHome(20, 10);
    w.ApplyWindowSettings(0);
    EXPECT_EQ(g.text.GetAreaWidth(), 560);   // "main_sys01.bmp": 600 - 2 x 20
    EXPECT_EQ(g.text.GetAreaHeight(), 110);  // 120 - 10
    EXPECT_EQ(w.WinImage("frame.bmp"), StepCode::GoOn);
    // 500 - 2 x 20. WinImage updates the area by itself, with no further ApplyWindowSettings.
    EXPECT_EQ(g.text.GetAreaWidth(), 460);
    EXPECT_STREQ(w.Page(0).settings.frame_image, "frame.bmp");
    // A failed load drops the old picture but keeps its name in the settings.
    w.WinImage("missing.bmp");
    EXPECT_FALSE(w.FrameImage(0).HasSurface());
    EXPECT_STREQ(w.Page(0).settings.frame_image, "frame.bmp");
}

TEST(MessageWindowsCommands, ClearHandsThePageToTheBacklog) {
    Game g;
    MessageWindows& w = *g.windows;
    EXPECT_EQ(w.WinClear(-1), StepCode::GoOn);
    EXPECT_TRUE(g.recorded.empty());  // nothing to keep
    g.Say("こんにちは");
    w.SetSpeaker(0, Sj("ハル").c_str());
    w.WinCurrent(1);
    g.Say("別の窓");
    // Back to window 0, so that WinClear(1) is shown to act on the window it names and not on the
    // current one.
    w.WinCurrent(0);
    w.WinClear(1);
    EXPECT_EQ(g.recorded, (std::vector<std::string>{"別の窓"}));
    EXPECT_EQ(w.Page(1).cell_count, 0);
    EXPECT_EQ(w.Page(0).cell_count, 5);
    w.WinClear(-1);
    EXPECT_EQ(g.recorded.back(), "こんにちは");
    EXPECT_EQ(w.Page(0).cell_count, 0);
    EXPECT_EQ(w.Page(0).speaker[0], 0);
}

TEST(MessageWindowsDraw, NamePlateFromTheTableOrRendered) {
    Game g;
    MessageWindows& w = *g.windows;
    w.WinFrame(true, false, false);
    w.WinPos(100, 300);
    g.Say("あ");
    w.SetSpeaker(0, Sj("ハル").c_str());
    EXPECT_EQ(w.Names().StripRow(Sj("ハル").c_str()), 1);
    w.DrawMessages(g.target, {});
    // The point (57, 427) is left of the window, which starts at x = 100, so only the plate can
    // have coloured it.
    EXPECT_EQ(g.Pixel(7 + 50, 417 + 10), 0xFF8000u);  // the second strip of "name.bmp"

    // Wipes the first plate; otherwise its orange would still be there when the same point is
    // checked for 0.
    g.target.Fill(0, 0, 0);
    w.WinFontColor(0, 255, 0);
    // This name has no row in "name.csv", so its plate is made from rendered text.
    w.SetSpeaker(0, Sj("だれか").c_str());
    w.DrawMessages(g.target, {});
    EXPECT_EQ(g.Pixel(7 + 50, 417 + 10), 0u);
    // Drawn into the plate at (4, 8) in the current colour, the plate at the window + (6, 6).
    EXPECT_EQ(g.Pixel(100 + 6 + 4 + 10, 300 + 6 + 8 + 10), 0x00FF00u);
}

TEST(MessageWindowsDraw, ClickIconWhileWaitingOnAShownPage) {
    Game g;
    MessageWindows& w = *g.windows;
    w.WinFrame(true, false, false);
    g.Say("あ");
    w.StartPage(0, false);
    MessageFrame frame;
    frame.key_wait = true;
    w.DrawMessages(g.target, frame);
    EXPECT_EQ(g.Pixel(748, 557), 0u);  // still appearing
    // Ends the appearing of the page, the condition the icon was still waiting for.
    w.CompletePage(0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        w.DrawMessages(g.target, frame);
        // Frames 0 to 3 show red and frame 4 green, so the icon's count starts with the first
        // frame it is visible, not with the earlier draw.
        EXPECT_EQ(g.Pixel(748, 557), kIconColours[i / 4]);  // a new picture every 4 frames
    }
    g.target.Fill(0, 0, 0);
    // key_wait is still set, so skipping alone has to suppress the icon.
    frame.skipping = true;
    w.DrawMessages(g.target, frame);
    EXPECT_EQ(g.Pixel(748, 557), 0u);
}

}  // namespace
}  // namespace game
