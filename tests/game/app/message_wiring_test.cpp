// The message windows wired to the interpreter as the application wires them, on the virtual
// clock with a task list of the test's own: the key wait and the clicks, the speaker's plate,
// the arguments of the message commands, the current window and the instant fades.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/app/message_wiring.h"
#include "game/message/message_test_support.h"
#include "support/fake_play.h"

namespace game {
namespace {

using engine::PixelFormatCode;
using message_testing::CellsUtf8;
using message_testing::Sj;

constexpr uint32_t kHaruPlate = 0xFF8000;  // the second row of the plate picture

class MessageWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        SetTaskContext({&tasks, &listeners});
        engine::SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
        renderer.Init(&fonts);
        pictures.files["main_sys01.bmp"] = message_testing::SolidBmp(600, 120, 0x101010);
        std::vector<uint32_t> plates(200 * 72, 0x0000FF);
        std::fill(plates.begin() + 200 * 36, plates.end(), kHaruPlate);
        pictures.files["name.bmp"] = message_testing::Bmp(200, 72, plates);
        files["name.csv"] = Sj("名前,a,b,c,x,y,w,h\r\nハル,0,0,0,0,36,100,36\r\n");
        files["variable.csv"] =
            Sj("type,name,init,min,max\r\nINT,day,7,0,31\r\nINT,money,-1234567,-9999999,9999999\r\n"
               "STR,who,ハル\r\nINT,g_scene_mode,0,0,1\r\n");
        back.Create(800, 600, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
    }
    void TearDown() override {
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetClock(nullptr);
    }

    // Starts a game at a main.txt of CP932 made from `utf8` (a line break follows: a tag that
    // ends the file is never run), wired as the application does.
    void Start(const char* utf8) {
        files["main.txt"] = Sj(utf8) + "\r\n";
        play.back_buffer = &back;
        MessageServices s;
        s.read = play.Reader();
        s.system_icons = [this](bool shown) { icons.push_back(shown); };
        WireMessageWindows(gm, windows, display, s);
        gm.StartGame("main.txt", nullptr);
    }
    void Frame() {
        tasks.RunPass(0);
        tasks.RunPass(1);
        clock.sleep_ms(33);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    std::string Text(int window) const { return CellsUtf8(windows.Page(window)); }
    uint32_t Pixel(int x, int y) {
        return engine::LoadPixel(PixelFormatCode::Argb8888, back.GetRowAddress(y) + 4 * x) & 0xFFFFFF;
    }

    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    message_testing::PictureFiles pictures;
    message_testing::BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    MessageWindows windows{text};
    CDrawMessage display{windows};
    WindowPages pages{windows, [this](bool hidden) { hides.push_back(hidden); }};
    testing_support::FakePlay play;
    CVariableStore vars;
    CGameMain gm{vars, pages.Over(play.Links())};
    engine::CDirectDrawSurface back;
    std::map<std::string, std::string>& files = play.files;  // the fake's, under the cases' name
    std::vector<bool> icons, hides;
};

TEST_F(MessageWiringTest, AClickWhileTypingCompletesThePageAndOnlyTheNextOneAdvances) {
    Start("【ハル】\r\n「あいうえおかきく」<KW><WinClear>次のページ<KW>");
    gm.GetOptions()[kOptTextSpeed] = 0;  // one character every 8 frames
    Frames(3);
    ASSERT_TRUE(gm.IsKeyWaiting());
    EXPECT_EQ(Text(0), "「あいうえおかきく」");
    EXPECT_FALSE(windows.IsPageShown(0));
    EXPECT_LT(windows.Page(0).typed, windows.Page(0).cell_count);

    gm.Click(0);
    Frame();
    EXPECT_TRUE(windows.IsPageShown(0));  // every character at once
    EXPECT_TRUE(gm.IsKeyWaiting());       // but the page stays
    // A page shown whole still waits for the player, however long it stands.
    Frames(60);
    EXPECT_TRUE(gm.IsKeyWaiting());
    EXPECT_EQ(Text(0), "「あいうえおかきく」");

    gm.Click(0);
    Frames(2);
    EXPECT_EQ(Text(0), "次のページ");
    EXPECT_TRUE(gm.IsKeyWaiting());
    EXPECT_FALSE(windows.IsPageShown(0));  // typed again from its first character
}

TEST_F(MessageWiringTest, TheSpeakerGoesToThePlateAndNotIntoTheText) {
    Start("<WinOn><WinMsgHome 0, 100>【ハル】\r\n「やあ」<KW><WinClear>地の文<KW><WinClear>【アキ】\r\n「うん」<KW>");
    Frames(3);
    EXPECT_EQ(platform::Cp932ToUtf8(windows.Page(0).speaker), "ハル");
    EXPECT_EQ(Text(0), "「やあ」");
    // Haru has a row in the name table: her strip of the plate picture stands at (7, 417).
    EXPECT_EQ(Pixel(7 + 50, 417 + 18), kHaruPlate);

    Frames(20);  // the page has typed and faded in: the click advances
    gm.Click(0);
    Frames(3);
    EXPECT_EQ(windows.Page(0).speaker[0], 0);  // the narrator has no plate
    EXPECT_EQ(Text(0), "地の文");
    EXPECT_NE(Pixel(7 + 50, 417 + 18), kHaruPlate);

    Frames(20);
    gm.Click(0);
    Frames(3);
    EXPECT_EQ(platform::Cp932ToUtf8(windows.Page(0).speaker), "アキ");
    // Aki has no row: her name is drawn at size 20 in white into the rendered plate, which
    // stands at the window position + (6, 6); its first block begins 4 pixels in. (The text
    // itself lies 100 pixels lower.)
    EXPECT_EQ(Pixel(6 + 4 + 10, 6 + 8 + 10), 0xFFFFFFu);
}

TEST_F(MessageWiringTest, TextCommandsTakeVariablesAndKeywords) {
    struct Case {
        const char* script;
        const char* shown;
    };
    const Case cases[] = {
        {"a<WinNumber money, Full, Comma>b<KW>", "a－１，２３４，５６７b"},
        {"a<WinNumber money, comma, full>b<KW>", "a－１，２３４，５６７b"},  // either order, any case
        {"a<WinNumber money, Comma>b<KW>", "a-1,234,567b"},
        {"a<WinNumber DAY>b<KW>", "a7b"},  // names ignore case
        {"a<WinNumber who>b<KW>", "ab"},   // a string is no number
        {"a<WinNumber nosuch, Full>b<KW>", "ab"},
        {"a<WinString who>b<KW>", "aハルb"},
        {"a<WinString day>b<KW>", "a7b"},  // an integer shows its value
        {"a<WinString nosuch>b<KW>", "ab"},
        {"<WinRubi 瑠璃, るり>色<KW>", "瑠璃色"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start(c.script);
        Frame();
        EXPECT_EQ(Text(0), c.shown);
    }
    EXPECT_EQ(windows.Page(0).ruby_count, 1);
    EXPECT_STREQ(windows.Page(0).rubies[0].text, Sj("るり").c_str());
}

TEST_F(MessageWiringTest, TheCurrentWindowTakesTheTextAndTheSettings) {
    Start("<WinCurrent 1><WinFontColor 255, 0, 0>赤<WinCurrent 7>も<KW>");
    Frame();
    EXPECT_EQ(gm.GetCurrentWindow(), 1);
    EXPECT_EQ(windows.GetCurrent(), 1);  // a window out of range changes neither
    EXPECT_EQ(Text(0), "");
    ASSERT_EQ(Text(1), "赤も");
    const MessageCell& cell = windows.Page(1).cells[0];
    EXPECT_EQ(cell.r, 255);
    EXPECT_EQ(cell.g, 0);
    EXPECT_EQ(windows.Page(0).settings.g, 255);  // window 0 keeps white
}

TEST_F(MessageWiringTest, WindowFadesAreInstantWhileSkippingOrCuttingEffects) {
    struct Case {
        const char* name;
        bool skip;
        int cut_effects;
        int fade;
    };
    const Case cases[] = {
        {"normal play fades", false, 0, 255},
        {"skip shows at once", true, 0, 0},
        {"the cut-effects setting shows at once", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("x<KW>");
        gm.SetSkip(c.skip);
        gm.GetOptions()[kOptCutEffects] = c.cut_effects;
        EXPECT_EQ(gm.ExecuteTag("<WinOn ON>"), StepCode::TextSettings);
        EXPECT_EQ(windows.Page(0).settings.hidden, 0);
        EXPECT_EQ(windows.Page(0).settings.fade, c.fade);
    }
    // The window commands tell the application about the system icons, and the player's hide
    // reaches the windows and the application.
    EXPECT_EQ(icons.back(), true);
    gm.ToggleWindowHidden();
    EXPECT_TRUE(windows.IsPlayerHidden());
    ASSERT_FALSE(hides.empty());
    EXPECT_TRUE(hides.back());
}

}  // namespace
}  // namespace game
