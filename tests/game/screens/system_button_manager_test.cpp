// The system buttons on the virtual clock: reading the definition file, the hit tests, the
// clicks that run player commands (and those that do not), the looks each state draws, the
// caption, dragging, the absolute-button list and broken files.
#include "game/screens/system_button_manager.h"

#include <cstring>

#include "engine/platform/cp932.h"
#include "game/task/key_config.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::CSystemButtonManager;
using game::PlayerCommand;
using game::SystemButton;
using namespace platform;

// The file as an author writes it (UTF-8 here, LF line ends; stored as CP932 with CR LF).
// "sheet.bmp" holds one 20 x 10 cell per look in its top row (normal red, hover green, pressed
// blue, disabled grey, caption yellow) and a dark 200 x 30 bar below.
constexpr const char* kFile = R"(システムボタン定義,テスト
番号,画像ファイル
0,sheet.bmp
1,×
2,
□画像定義終了（ここまで画像）
説明1
説明2
説明3
説明4
説明5
説明6
説明7
説明8
説明9
バー,×,バー,×,絶対,
通常,0,100,500,0,10,200,30
選択,0,100,500,0,10,200,30
押下,0,100,500,0,10,200,30
無効,0,100,500,0,10,200,30
説明,-1,0,0,0,0,0,0
オート,○,オート,×,0,
通常,0,10,10,0,0,20,10
選択,0,10,10,20,0,20,10
押下,0,10,10,40,0,20,10
無効,0,10,10,60,0,20,10
説明,0,300,400,80,0,20,10
スキップ,○,スキップ,×,0,
通常,0,40,10,0,0,20,10
選択,0,40,10,20,0,20,10
押下,0,40,10,40,0,20,10
無効,0,40,10,60,0,20,10
説明,-1,0,0,0,0,0,0
バックログ,○,バックログ,×,0,
通常,0,70,10,0,0,20,10
選択,0,70,10,20,0,20,10
押下,0,70,10,40,0,20,10
無効,0,70,10,60,0,20,10
説明,-1,0,0,0,0,0,0
セーブ,○,セーブ,×,0,
通常,0,100,10,0,0,20,10
選択,0,100,10,20,0,20,10
押下,0,100,10,40,0,20,10
無効,0,100,10,60,0,20,10
説明,-1,0,0,0,0,0,0
ロード,○,ロード,×,絶対,
通常,0,400,100,0,0,20,10
選択,0,400,100,20,0,20,10
押下,0,400,100,40,0,20,10
無効,0,400,100,60,0,20,10
説明,-1,0,0,0,0,0,0
隠れ,○,クイックロード,×,絶対,非表示
通常,0,600,100,0,0,20,10
選択,0,600,100,20,0,20,10
押下,0,600,100,40,0,20,10
無効,0,600,100,60,0,20,10
説明,-1,0,0,0,0,0,0
重なり,○,クイックセーブ,×,絶対,
通常,0,410,100,0,0,20,10
選択,0,410,100,20,0,20,10
押下,0,410,100,40,0,20,10
無効,0,410,100,60,0,20,10
説明,-1,0,0,0,0,0,0
九番目,○,コンフィグ,×,絶対,
通常,0,500,100,0,0,20,10
選択,0,500,100,20,0,20,10
押下,0,500,100,40,0,20,10
無効,0,500,100,60,0,20,10
説明,-1,0,0,0,0,0,0
九番目の子,○,コンフィグ,×,8,
通常,0,10,10,0,0,20,10
選択,0,10,10,20,0,20,10
押下,0,10,10,40,0,20,10
無効,0,10,10,60,0,20,10
説明,-1,0,0,0,0,0,0
飾り,×,タイトルへ戻る,×,絶対,
通常,0,700,100,0,0,20,10
選択,0,700,100,20,0,20,10
押下,0,700,100,40,0,20,10
無効,0,700,100,60,0,20,10
説明,-1,0,0,0,0,0,0
□定義終了（ここまでボタン）
)";

// Centres of the buttons on the screen (the bar's corner (100, 500) plus a child's place).
struct At {
    int x, y;
};
// A child's point is the bar's corner, its own place and half its size: kAuto is 100 + 10 + 10
// across and 500 + 10 + 5 down. The load button covers x 400 to 420 and the one overlapping it
// starts at 410, so kLoad at 405 lies on the first alone and kOverlap at 415 on both.
constexpr At kAuto{120, 515}, kSkip{150, 515}, kBacklog{180, 515}, kSave{210, 515}, kLoad{405, 105}, kHidden{610, 105},
    kOverlap{415, 105}, kNinth{510, 105}, kNinthChild{520, 115}, kDecor{710, 105}, kBarEmpty{280, 520},
    kNowhere{50, 50};

// Expects bare LF line ends; a CR already in the text would be doubled.
std::string Lib(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return Utf8ToCp932(crlf);
}

// The nearest of the colours a button can show, or the white screen.
uint32_t Nearest(uint32_t px) {
    // Distance is the sum of the squared channel differences, so a pixel slightly off still gets
    // its exact name: 0xF80000 is 49 away from kRed and far from the rest. Every input gets some
    // answer; black, which is not listed, comes out as 0x404040.
    const uint32_t colours[] = {kRed, kGreen, kBlue, kGrey, kYellow, kWhite, 0x404040};
    uint32_t best = 0;
    long best_d = -1;
    for (uint32_t c : colours) {
        long d = 0;
        for (int s = 0; s < 24; s += 8) {
            const long a = (px >> s) & 0xFF, b = (c >> s) & 0xFF;
            d += (a - b) * (a - b);
        }
        // The negative start value makes the first colour win by default. On a tie the earlier
        // colour stays.
        if (best_d < 0 || d < best_d) best = c, best_d = d;
    }
    return best;
}

class SystemButtonTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Only the first 100 pixels of the top ten rows get cell colours, 20 pixels each: x = 45
        // gives cell 2, blue. Everything else stays dark, including the bar's own source area from
        // row 10 down.
        std::vector<uint32_t> rgb(200 * 40, 0x404040);
        const uint32_t cells[] = {kRed, kGreen, kBlue, kGrey, kYellow};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 100; ++x) rgb[y * 200 + x] = cells[x / 20];
        m_files["sheet.bmp"] = Bmp32(200, 40, rgb, std::vector<uint8_t>(200 * 40, 255));
        // The hooks read the fixture's flags when they are called, so a test changes the state of
        // the game just by setting a flag, even after Start.
        game::SystemButtonHooks h;
        h.run_command = [this](int command) { commands.push_back(command); };
        h.dialog_showing = [this] { return dialog; };
        h.menu_open = [this] { return menu; };
        h.window_hidden = [this] { return hidden; };
        h.choice_showing = [this] { return choice; };
        h.text_unread = [this] { return unread; };
        h.skip_unread_allowed = [this] { return skip_unread; };
        h.backlog_empty = [this] { return backlog_empty; };
        bar.SetHooks(h);
        file = Lib(kFile);
        ASSERT_EQ(bar.Load(file.data(), file.size()), 1);
    }
    // The move comes first so that the bar knows which button the mouse is over when the button
    // message arrives. The result of the press replaces last_consumed, and Release adds its own,
    // so a pair gives 0 to 2; results of the moves are not counted.
    void Press(At at) {
        MoveTo(at.x, at.y);
        last_consumed = Send(WM_LBUTTONDOWN, 0, MakeLParam(at.x, at.y));
    }
    void Release(At at) {
        MoveTo(at.x, at.y);
        last_consumed += Send(WM_LBUTTONUP, 0, MakeLParam(at.x, at.y));
    }
    // What the screen shows at a button's centre after one more frame on a white screen.
    uint32_t Shown(At at) {
        // Whitening first removes what earlier frames drew, so a button that is no longer drawn
        // reads as white.
        FillBack(kWhite);
        Frame();
        return Nearest(Pixel(at.x, at.y));
    }
    // Goes through the same name table as the key configuration, so the expected values follow the
    // command numbers instead of repeating them.
    int Command(const char* utf8) { return game::CKeyConfig::CommandFromName(Utf8ToCp932(utf8)); }

    CSystemButtonManager bar;
    std::string file;
    std::vector<int> commands;
    int last_consumed = 0;
    bool dialog = false, menu = false, hidden = false, choice = false, unread = false, skip_unread = false,
         backlog_empty = false;
};

TEST_F(SystemButtonTest, ReadsPicturesButtonsAndTheAbsoluteList) {
    EXPECT_EQ(bar.GetPictureCount(), 3);  // "×" and an empty name keep their places
    ASSERT_EQ(bar.GetButtonCount(), 11);
    const SystemButton& automatic = bar.GetButton(1);
    // The header row gives name, clickable, command, draggable and parent: ○ in the second column
    // and × in the fourth make this one clickable but fixed, and the 0 after them puts it on the
    // bar.
    EXPECT_EQ(automatic.clickable, 1);
    EXPECT_EQ(automatic.draggable, 0);
    EXPECT_STREQ(automatic.name, Utf8ToCp932("オート").c_str());
    EXPECT_EQ(automatic.parent, 0);
    const game::SystemButtonLook& caption = automatic.looks[SystemButton::kCaption];
    // The fields come in the order of the file's row, here 0,300,400,80,0,20,10.
    EXPECT_EQ((std::vector<int>{caption.picture, caption.x, caption.y, caption.source_x, caption.source_y,
                                caption.width, caption.height}),
              (std::vector<int>{0, 300, 400, 80, 0, 20, 10}));
    EXPECT_EQ(bar.GetButton(0).clickable, 0);
    EXPECT_EQ(bar.GetButton(6).visible, 0);
    EXPECT_EQ(bar.GetButton(9).parent, 8);
    // Buttons marked 絶対 enter this list in file order. The list holds button indices, so place 1
    // is button 5; hidden and unclickable buttons are included.
    const int absolute[] = {0, 5, 6, 7, 8, 10};
    ASSERT_EQ(bar.GetAbsoluteCount(), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(bar.GetAbsoluteButton(k), absolute[k]);
    EXPECT_EQ(bar.GetAbsoluteButton(6), -1);
}

TEST_F(SystemButtonTest, HitTestsFindTheTopmostClickableVisibleButton) {
    struct Case {
        const char* name;
        At at;
        int want;
    };
    // The right and bottom edges count as inside: the button starts at (110, 510) and is 20 x 10,
    // so (130, 520) still hits and (131, 521) does not. An unclickable bar does not stop the
    // buttons on it, but the ninth button, index 8, takes its child out with it.
    const Case cases[] = {
        {"a button placed on the bar", kAuto, 1},          {"the bar itself is not clickable", kBarEmpty, -1},
        {"top left corner, inclusive", {110, 510}, 1},     {"bottom right corner, inclusive", {130, 520}, 1},
        {"one past the corner", {131, 521}, -1},           {"an absolute button", kLoad, 5},
        {"where two overlap the later wins", kOverlap, 7}, {"a hidden button", kHidden, -1},
        {"the ninth button never reacts", kNinth, -1},     {"nor a button placed on it", kNinthChild, -1},
        {"a button that cannot be clicked", kDecor, -1},   {"empty screen", kNowhere, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bar.HitTest(c.at.x, c.at.y), c.want);
    }
    dialog = true;
    EXPECT_EQ(bar.HitTest(kAuto.x, kAuto.y), -1);
}

TEST_F(SystemButtonTest, APressAndAReleaseOnTheSameButtonRunItsCommand) {
    struct Case {
        const char* name;
        At down, up;
        std::vector<int> want;  // commands run
        int consumed;           // messages (of the two) kept from the play
    };
    // The press decides who gets both messages: once it lands on a button, the release is kept
    // from the play too, wherever it happens. A press outside leaves both to the play, even if the
    // release is on a button.
    const Case cases[] = {
        {"on one button", kSave, kSave, {Command("セーブ")}, 2},
        {"on an absolute button", kLoad, kLoad, {Command("ロード")}, 2},
        {"from one button to another", kSave, kLoad, {}, 2},
        {"from a button off all buttons", kSave, kNowhere, {}, 2},
        {"onto a button from outside", kNowhere, kSave, {}, 0},
        {"on the empty part of the bar", kBarEmpty, kBarEmpty, {}, 0},
        {"on the ninth button", kNinth, kNinth, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        // Each case starts the bar anew and empties the task list at its end, so no pressed state
        // carries over to the next case.
        bar.Start(&m_back);
        Press(c.down);
        // The bar does part of its work in the frame passes, so the press gets a frame of its own
        // before the release.
        Frame();
        Release(c.up);
        Frame();
        Frame();
        EXPECT_EQ(commands, c.want);
        EXPECT_EQ(last_consumed, c.consumed);
        // Holds even for the cases where the mouse still rests on the button that was just
        // clicked.
        EXPECT_EQ(bar.GetHovered(), -1);
        m_tasks.RemoveAll();
    }
}

TEST_F(SystemButtonTest, ReturnClicksTheButtonUnderTheMouseAndDialogsAndTheMenuStopClicks) {
    bar.Start(&m_back);
    MoveTo(kSkip.x, kSkip.y);
    EXPECT_EQ(KeyDown(VK_RETURN), 0);  // the key goes on to the play as well
    Frame();
    KeyUp(VK_RETURN);
    Frame();
    EXPECT_EQ(commands, std::vector<int>{Command("スキップ")});

    // With a dialog up nothing is hovered, so nothing runs.
    commands.clear();
    dialog = true;
    Press(kSave);
    Frame();
    Release(kSave);
    Frame();
    EXPECT_TRUE(commands.empty());
    // Neither message is taken while a dialog shows, so both reach the other listeners.
    EXPECT_EQ(last_consumed, 0);
    dialog = false;

    // The bar's own buttons rest while the menu is open or the window is hidden; a button on
    // the screen still works.
    for (bool* flag : {&menu, &hidden}) {
        *flag = true;
        Press(kSave);
        Frame();
        Release(kSave);
        Frame();
        EXPECT_TRUE(commands.empty());
        Press(kLoad);
        Frame();
        Release(kLoad);
        Frame();
        EXPECT_EQ(commands, std::vector<int>{Command("ロード")});
        commands.clear();
        *flag = false;
    }
}

TEST_F(SystemButtonTest, EachStateDrawsItsLook) {
    bar.Start(&m_back);
    struct Case {
        const char* name;
        // Runs after the mouse has been parked on empty screen and before the one frame that Shown
        // draws.
        std::function<void()> set;
        At at;
        uint32_t want;
    };
    const Case cases[] = {
        {"normal", [] {}, kSave, kRed},
        {"under the mouse", [this] { MoveTo(kSave.x, kSave.y); }, kSave, kGreen},
        {"pressed", [this] { Press(kSave); }, kSave, kBlue},
        {"pressed and moved off",
         [this] {
             // A held button gives up the pressed look as soon as the mouse leaves it, without
             // waiting for the release.
             Press(kSave);
             MoveTo(kNowhere.x, kNowhere.y);
         },
         kSave, kRed},
        {"not clickable", [] {}, kDecor, kGrey},
        {"the bar is not clickable", [] {}, kBarEmpty, 0x404040},
        {"hidden", [] {}, kHidden, kWhite},
        {"the ninth button", [] {}, kNinth, kWhite},
        {"a button on the ninth", [] {}, kNinthChild, kWhite},
        {"auto on", [this] { bar.SetAutoLook(true); }, kAuto, kBlue},
        {"auto on with a choice",
         [this] {
             // A choice on the screen outweighs the auto look: the button turns grey, not blue.
             bar.SetAutoLook(true);
             choice = true;
         },
         kAuto, kGrey},
        {"skip on", [this] { bar.SetSkipLook(true); }, kSkip, kBlue},
        {"skip on unread text",
         [this] {
             // Unread text beats the skip look in the same way, unless skipping unread text is
             // allowed, which the next case sets.
             bar.SetSkipLook(true);
             unread = true;
         },
         kSkip, kGrey},
        {"unread text that may be skipped",
         [this] {
             unread = true;
             skip_unread = true;
         },
         kSkip, kRed},
        {"skip with a choice", [this] { choice = true; }, kSkip, kGrey},
        {"empty backlog", [this] { backlog_empty = true; }, kBacklog, kGrey},
        {"menu open, under the mouse",
         [this] {
             // With the menu open the button keeps its normal look under the mouse, in line with
             // its clicks being ignored then.
             menu = true;
             MoveTo(kSave.x, kSave.y);
         },
         kSave, kRed},
        {"window hidden: the bar's buttons go, the bar stays", [this] { hidden = true; }, kSave, 0x404040},
        {"window hidden leaves screen buttons", [this] { hidden = true; }, kLoad, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(kNowhere.x, kNowhere.y);
        c.set();
        EXPECT_EQ(Shown(c.at), c.want);
        // Back to rest.
        Release(kNowhere);
        // The release on empty screen ends a press that a case left held, and this frame lets the
        // bar settle before the flags are cleared for the next case.
        Frame();
        bar.SetAutoLook(false);
        bar.SetSkipLook(false);
        choice = unread = skip_unread = backlog_empty = menu = hidden = false;
    }
}

TEST_F(SystemButtonTest, AnEmptyBacklogShowsDisabledButStillOpens) {
    bar.Start(&m_back);
    backlog_empty = true;
    Press(kBacklog);
    Frame();
    Release(kBacklog);
    Frame();
    // The grey look for an empty backlog is only a look and does not block the click. Comparing
    // with the enum value also checks that the name バックログ in the file leads to this command.
    EXPECT_EQ(commands, std::vector<int>{static_cast<int>(PlayerCommand::Backlog)});
}

TEST_F(SystemButtonTest, TheCaptionShowsAtItsOwnPlaceWhileTheButtonIsUnderTheMouse) {
    bar.Start(&m_back);
    // The caption's place counts from the screen's corner, not from the bar: (300, 400) plus half
    // of 20 x 10 is (310, 405). Added to the bar's (100, 500) it would fall below the 600 rows of
    // the screen.
    EXPECT_EQ(Shown({310, 405}), kWhite);
    MoveTo(kAuto.x, kAuto.y);
    EXPECT_EQ(Shown({310, 405}), kYellow);
    EXPECT_EQ(Nearest(Pixel(kAuto.x, kAuto.y)), kGreen);
    dialog = true;  // nothing is under the mouse while a dialog shows
    EXPECT_EQ(Shown({310, 405}), kWhite);
}

TEST_F(SystemButtonTest, VisibilityAndPositionByPlaceInTheAbsoluteList) {
    bar.Start(&m_back);
    // SetVisible, IsVisible and SetPosition take a place in the absolute list, while HitTest and
    // GetButton use button indices. Place 2 below is therefore button 6.
    bar.SetVisible(0, 0);  // the bar: every button on it goes with it
    EXPECT_EQ(bar.IsVisible(0), 0);
    EXPECT_EQ(bar.HitTest(kAuto.x, kAuto.y), -1);
    EXPECT_EQ(Shown(kAuto), kWhite);
    bar.SetVisible(2, 1);  // the hidden one
    EXPECT_EQ(bar.HitTest(kHidden.x, kHidden.y), 6);
    bar.SetVisible(6, 0);  // outside the list: nothing
    bar.SetVisible(-1, 0);
    // The list has places 0 to 5. Place 6 reads as not visible, although button 6 has just been
    // shown.
    EXPECT_EQ(bar.IsVisible(6), 0);
    EXPECT_EQ(bar.HitTest(kNowhere.x, kNowhere.y), -1);

    bar.SetPosition(1, 30, 40);  // the load button: look 0 only
    // Hit tests go by look 0, so the button reacts at its new place while its hover look still
    // stands at x = 400.
    EXPECT_EQ(bar.HitTest(35, 45), 5);
    EXPECT_EQ(bar.GetButton(5).looks[SystemButton::kHover].x, 400);
    EXPECT_EQ(Shown({35, 45}), kRed);

    // A new play reads the file again: everything as the file says.
    ASSERT_EQ(bar.Load(file.data(), file.size()), 1);
    EXPECT_EQ(bar.IsVisible(0), 1);
    EXPECT_EQ(bar.IsVisible(2), 0);
    EXPECT_EQ(bar.HitTest(kLoad.x, kLoad.y), 5);
}

// Files for the cases the main file does not cover, written from lines.
std::string Button(const std::string& header, int x, int y, int w, int h, int picture = 0) {
    std::string s = header + "\n";
    for (const char* look : {"通常", "選択", "押下", "無効"})
        s += std::string(look) + "," + std::to_string(picture) + "," + std::to_string(x) + "," + std::to_string(y) +
             ",0,0," + std::to_string(w) + "," + std::to_string(h) + "\n";
    return s + "説明,-1,0,0,0,0,0,0\n";
}
// Two heading lines, one picture, the marker and nine lines that the reader passes over before the
// first button. The marker lacks the bracketed note it has in kFile, so both spellings have to
// work.
std::string Heading() { return "見出し\n見出し\n0,sheet.bmp\n□画像定義終了\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"; }

TEST_F(SystemButtonTest, DraggingAButtonMovesTheButtonsPlacedOnIt) {
    const std::string drag = Lib(Heading() + Button("枠,○,枠,○,絶対,", 100, 100, 60, 30) +
                                 Button("中,○,セーブ,×,0,", 5, 5, 20, 10) + "□定義終了\n");
    ASSERT_EQ(bar.Load(drag.data(), drag.size()), 1);
    bar.Start(&m_back);
    // The inner button covers (105, 105) to (125, 115), so this press lands on the frame alone, 40
    // right of and 20 below its corner. That distance is kept while dragging: the mouse at (175,
    // 135) puts the corner at (135, 115).
    Press({140, 120});
    EXPECT_EQ(last_consumed, 1);
    Frame();
    MoveTo(170, 140);
    Frame();
    MoveTo(175, 135);
    Frame();
    const SystemButton& frame = bar.GetButton(0);
    for (int look = 0; look < 4; ++look) {
        SCOPED_TRACE(look);
        EXPECT_EQ(frame.looks[look].x, 135);
        EXPECT_EQ(frame.looks[look].y, 115);
    }
    // Dragging moves the four state looks only; the caption keeps the place the file gave it.
    EXPECT_EQ(frame.looks[SystemButton::kCaption].x, 0);
    int x, y;
    // The inner button still stores (5, 5). Its place on the screen is worked out from the
    // frame's, 135 + 5 and 115 + 5, which is why it follows the drag.
    bar.LookPosition(1, SystemButton::kNormal, x, y);
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 120);
    EXPECT_EQ(bar.HitTest(145, 125), 1);
    Release({175, 135});  // on the frame it dragged: its name is no command, nothing runs
    Frame();
    EXPECT_TRUE(commands.empty());
}

TEST_F(SystemButtonTest, TheAbsoluteListHoldsTenAndTheEleventhStaysAButton) {
    std::string text = Heading();
    // Eleven buttons, 10 wide and 20 apart, so the last one starts at x = 200 and (205, 5) can hit
    // no other.
    for (int i = 0; i < 11; ++i) text += Button("押せる,○,ロード,×,絶対,", 20 * i, 0, 10, 10);
    const std::string lib = Lib(text + "□定義終了\n");
    ASSERT_EQ(bar.Load(lib.data(), lib.size()), 1);
    EXPECT_EQ(bar.GetAbsoluteCount(), 10);
    EXPECT_EQ(bar.GetAbsoluteButton(9), 9);
    // Place 10 is past the end of the full list, so the call changes nothing: button 10 stays
    // visible and clickable, but cannot be reached by place.
    bar.SetVisible(10, 0);
    EXPECT_EQ(bar.IsVisible(10), 0);
    EXPECT_EQ(bar.GetButton(10).visible, 1);
    EXPECT_EQ(bar.HitTest(205, 5), 10);
}

TEST_F(SystemButtonTest, BrokenFilesKeepWhatWasReadAndNeverReachOutside) {
    struct Case {
        const char* name;
        std::string text;
        int result;
        int buttons;
    };
    // The second button sits on the first, so the cases without an end marker also show that a
    // parent link survives a failed load.
    const std::string two = Button("a,○,セーブ,×,絶対,", 0, 0, 10, 10) + Button("b,○,ロード,×,0,", 10, 0, 10, 10);
    const Case cases[] = {
        {"no end marker", Heading() + two, 0, 2},
        {"cut inside a button", Heading() + two + "c,○,ロード,×,1,\n通常,0,1", 0, 3},
        {"no picture marker", "見出し\n見出し\n0,sheet.bmp\n", 0, 0},
        {"empty", "", 0, 0},
        {"a parent that is no button", Heading() + Button("a,○,セーブ,×,7,", 30, 30, 10, 10) + "□定義終了\n", 1, 1},
        {"a negative parent", Heading() + Button("a,○,セーブ,×,-3,", 30, 30, 10, 10) + "□定義終了\n", 1, 1},
        {"its own parent", Heading() + Button("a,○,セーブ,×,0,", 30, 30, 10, 10) + "□定義終了\n", 1, 1},
        {"a picture index outside", Heading() + Button("a,○,セーブ,×,絶対,", 30, 30, 10, 10, 5) + "□定義終了\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lib = Lib(c.text);
        // A result of 0 still leaves the buttons read so far in place, including one cut off in
        // the middle. The same bar is loaded again for each case, so a matching count also shows
        // that nothing is left from the case before.
        EXPECT_EQ(bar.Load(lib.data(), lib.size()), c.result);
        ASSERT_EQ(bar.GetButtonCount(), c.buttons);
        bar.Start(&m_back);
        // (35, 35) lies on the single buttons at (30, 30), so the frame runs hovering and drawing
        // over the odd parent and picture numbers as well.
        MoveTo(35, 35);
        Frame();
        for (int i = 0; i < c.buttons; ++i) {
            const int p = bar.GetButton(i).parent;
            // After loading, a parent is either -1 for the screen or another button in the list,
            // whatever number the file gave.
            EXPECT_TRUE(p == -1 || (p >= 0 && p < c.buttons && p != i)) << i;
        }
        m_tasks.RemoveAll();
    }
    // A parent that is no button places the button on the screen.
    const std::string lib = Lib(Heading() + Button("a,○,セーブ,×,7,", 30, 30, 10, 10) + "□定義終了\n");
    bar.Load(lib.data(), lib.size());
    // The button covers (30, 30) to (40, 40) on the screen, so a hit here shows that its
    // coordinates are used as they stand.
    EXPECT_EQ(bar.HitTest(35, 35), 0);
}

}  // namespace
}  // namespace screens_test
