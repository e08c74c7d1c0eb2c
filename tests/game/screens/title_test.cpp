// The title screen on the virtual clock with a fake host: the opening sequence frame by frame
// (with the logo picture, with the logo movie, and skipped by a click), the click prompt and
// the first click's music, the rise, turn, blink and balloons of the items, the keyboard order
// with and without "g_extra", and every item reaching its call of the host.
#include "game/screens/title.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::CTitle;
using namespace platform;

constexpr int kFrameMs = 33;
constexpr uint32_t kBlack = 0x000000, kNavy = 0x102030, kOrange = 0xFF8000, kCyan = 0x00FFFF, kDark = 0x404040;

// The items of the test tables: 48 x 20 at y 300, balloons 48 x 20 at y 250 above them.
constexpr int kItemY = 300, kItemW = 48, kItemH = 20, kBalloonY = 250;
int ItemX(int slot) { return 40 + 100 * slot; }

// A definition table: the header, then rows 1 to 19 ("n,name,picture,x,y,w,h,sources...");
// rows not given stay empty lines. Scrambled as a ".lib" file is stored.
std::vector<uint8_t> Table(const std::map<int, std::string>& rows) {
    std::string text = "title,19\r\n";
    for (int n = 1; n <= 19; ++n) {
        auto it = rows.find(n);
        text += std::to_string(n) + ",row,pic," + (it == rows.end() ? "" : it->second) + "\r\n";
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    game::Scramble(bytes.data(), bytes.size());
    return bytes;
}

// An item at (x, y): the normal look from chara.bmp's top band, hover at 150, pressed at 300.
std::string ItemRow(int x) { return std::to_string(x) + "," + std::to_string(kItemY) + ",48,20,0,0,0,150,0,300,0,450"; }
// A balloon over the item at x: normal cyan at y 0, pressed dark at y 40 of balloon.bmp.
std::string BalloonRow(int x) {
    return std::to_string(x) + "," + std::to_string(kBalloonY) + ",48,20,0,0,0,20,0,40,0,0";
}

// The main items in the slots 0, 1, 3, 4 (and, with the extras, 5 in slot 2), the submenu in
// slots 0 to 3, each with its balloon.
std::vector<uint8_t> MenuTable(bool extras) {
    std::map<int, std::string> rows;
    const int slot_of[10] = {0, 0, 1, 3, 4, 2, 0, 1, 2, 3};
    for (int item = 1; item <= 9; ++item) {
        if (item == 5 && !extras) {
            // Present in the file, but without "g_extra" the item is never drawn nor hit.
            rows[5] = ItemRow(ItemX(2));
            continue;
        }
        rows[item] = ItemRow(ItemX(slot_of[item]));
        rows[item + 10] = BalloonRow(ItemX(slot_of[item]));
    }
    return Table(rows);
}

// Records what the title asks of the program, one line per call.
struct FakeHost final : game::TitleHost {
    engine::CDirectDrawSurface* back = nullptr;
    std::map<std::string, std::vector<uint8_t>> tables;
    std::map<std::string, int> variables;
    bool dialog = false;
    bool movies = false;
    bool movie_starts = true;
    bool movie_playing = false;
    std::vector<std::string> calls;
    game::CGameTask* owner = nullptr;
    std::function<void(const std::string&)> load_closed;
    std::function<void()> config_closed;

    game::ResourceReadFn Reader() override {
        return [this](const char* name, int slot, std::vector<uint8_t>& out) {
            auto it = tables.find(name);
            if (slot != game::kSlotSystem || it == tables.end()) return false;
            out = it->second;
            return true;
        };
    }
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    int GetIntVariable(const char* name) override { return variables.count(name) ? variables[name] : 0; }
    bool IsDialogShowing() override { return dialog; }
    bool IsMovieEnabled() override { return movies; }
    bool PlayMovie(const char* path) override {
        calls.push_back(std::string("movie ") + path);
        movie_playing = movie_starts;
        return movie_starts;
    }
    bool IsMoviePlaying() override { return movie_playing; }
    void StopMovie() override {
        if (movie_playing) calls.push_back("stop movie");
        movie_playing = false;
    }
    void PlaySystemSound(int channel, const char* file, int loop, uint32_t fade) override {
        calls.push_back("play " + std::to_string(channel) + " " + file + " loop " + std::to_string(loop) + " fade " +
                        std::to_string(fade));
    }
    void StopSystemSound(int channel, uint32_t) override { calls.push_back("stop " + std::to_string(channel)); }
    void PlayClickSound() override { calls.push_back("click"); }
    void StartGame(const char* script, const char* save) override {
        calls.push_back(std::string("start ") + script + " " + (save && save[0] ? save : "new"));
    }
    bool OpenLoadScreen(game::CGameTask& o, std::function<void(const std::string&)> closed) override {
        calls.push_back("load screen");
        owner = &o;
        load_closed = std::move(closed);
        return true;
    }
    bool OpenConfig(game::CGameTask& o, std::function<void()> closed) override {
        calls.push_back("options");
        owner = &o;
        config_closed = std::move(closed);
        return true;
    }
    void AskQuit() override { calls.push_back("quit"); }
    void OpenGallery(int mode) override { calls.push_back("gallery " + std::to_string(mode)); }
};

class TitleTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        m_files["title.bmp"] = SolidBmp(800, 600, kNavy);
        m_files[Utf8ToCp932("ブランドロゴ.bmp")] = SolidBmp(64, 64, kBlue);
        m_files["wait.bmp"] = SolidBmp(184, 400, kOrange);
        // chara.bmp: bands of one colour per look, so that a stretched look never takes in
        // another's colour: normal red, hover green, pressed blue, the fourth grey, the back yellow.
        std::vector<uint32_t> chara(48 * 632);
        for (int y = 0; y < 632; ++y)
            for (int x = 0; x < 48; ++x)
                chara[y * 48 + x] = y < 150 ? kRed : y < 300 ? kGreen : y < 450 ? kBlue : y < 612 ? kGrey : kYellow;
        m_files["chara.bmp"] = Bmp32(48, 632, chara, std::vector<uint8_t>(chara.size(), 255));
        std::vector<uint32_t> balloon(48 * 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 48; ++x) balloon[y * 48 + x] = y < 20 ? kCyan : y < 40 ? kGreen : kDark;
        m_files["balloon.bmp"] = Bmp32(48, 60, balloon, std::vector<uint8_t>(balloon.size(), 255));
        host.back = &m_back;
        host.tables["system4.lib"] = MenuTable(false);
        host.tables["system4-2.lib"] = MenuTable(true);
    }
    void Tick() {
        Frame();
        m_clock.sleep_ms(kFrameMs);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    void Click() {
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
    }
    // Opens on the menu and runs until it stands: the fade over, the items risen.
    void OpenMenu(int type = CTitle::kEntryMenu) {
        title.Open(type);
        Ticks(40);
        ASSERT_EQ(title.GetStep(), CTitle::kStepMenu);
        ASSERT_FALSE(title.IsWaiting());
    }
    // Puts the mouse on the item in a slot and lets the title test it.
    void Hover(int slot) {
        MoveTo(ItemX(slot) + kItemW / 2, kItemY + kItemH / 2);
        Tick();
    }
    bool Running() { return m_tasks.IsLinked(&title) && !title.IsKilled(); }
    // The look a pixel shows. The turn is drawn by the bilinear stretch with opacity 255, whose
    // weights leave a full colour a few levels short, so colours are told apart by channels.
    char Face(int x, int y) {
        const uint32_t p = Pixel(x, y);
        const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (p == kNavy) return '-';
        if (r > 0xE0 && g > 0xE0 && b < 0x20) return 'Y';
        if (r > 0xE0 && g < 0x20 && b < 0x20) return 'R';
        if (r < 0x20 && g > 0xE0 && b < 0x20) return 'G';
        if (r < 0x20 && g < 0x20 && b > 0xE0) return 'B';
        return '?';
    }

    FakeHost host;
    CTitle title{host};
};

TEST_F(TitleTest, OpeningShowsBlackThenTheLogoForItsWaitThenFadesToThePrompt) {
    // Frame by frame from the open: a 500 ms fade to black (255 levels at 1 ms), a 200 ms fade
    // to black, the logo's 500 ms fade, the 2000 ms wait (255 steps of 7 ms), and the title's
    // 2000 ms fade (255 levels of 7 ms), each starting in the frame after the last one ended.
    title.Open(CTitle::kEntryStart);
    std::vector<uint32_t> probe;
    for (int f = 0; f < 140; ++f) {
        Tick();
        probe.push_back(Pixel(10, 10));
    }
    auto first = [&](uint32_t rgb) {
        return static_cast<int>(std::find(probe.begin(), probe.end(), rgb) - probe.begin());
    };
    auto last = [&](uint32_t rgb) {
        return static_cast<int>(probe.rend() - std::find(probe.rbegin(), probe.rend(), rgb)) - 1;
    };
    EXPECT_NE(probe[4], kWhite);  // on its way from white
    EXPECT_NE(probe[4], kBlack);
    EXPECT_EQ(first(kBlack), 8);   // 8 x 33 ms >= 255 ms
    EXPECT_EQ(last(kBlack), 18);   // the black fade (frames 9 to 17), the logo's level 0
    EXPECT_EQ(first(kBlue), 26);   // the logo's fade: frames 18 to 26
    EXPECT_EQ(last(kBlue), 83);    // the wait: frames 27 to 82 (55 x 33 >= 1785); level 0
    EXPECT_EQ(first(kNavy), 138);  // the title's fade: frames 83 to 138
    EXPECT_EQ(title.GetStep(), CTitle::kStepMenu);
    // The menu waits behind the click prompt; nothing has played yet.
    EXPECT_TRUE(title.IsFirstEntry());
    EXPECT_EQ(Pixel(CTitle::kPromptX + 5, CTitle::kPromptY + 5), kOrange);
    EXPECT_EQ(Pixel(ItemX(0) + 5, kItemY + 5), kNavy);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TitleTest, AClickDuringTheLogoFadesToTheTitleAndTheNextClickStartsTheMusic) {
    title.Open(CTitle::kEntryStart);
    Ticks(40);  // the logo's wait
    ASSERT_EQ(Pixel(10, 10), kBlue);
    Click();
    Tick();  // the wait ends
    EXPECT_EQ(title.GetStep(), CTitle::kStepShowTitle);
    Tick();  // the title's fade starts: 55 frames of 33 ms reach its 1785 ms
    EXPECT_EQ(title.GetStep(), CTitle::kStepMenu);
    Ticks(54);
    EXPECT_NE(Pixel(10, 10), kNavy);
    Tick();
    EXPECT_EQ(Pixel(10, 10), kNavy);
    Tick();
    EXPECT_TRUE(title.IsFirstEntry());
    EXPECT_TRUE(host.calls.empty());

    Click();
    Tick();
    EXPECT_FALSE(title.IsFirstEntry());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop 0", "play 1 title.ogg loop 1 fade 0"}));
    // The prompt is gone and the items rise: the first from 15 x 15 pixels below its place.
    EXPECT_EQ(Pixel(CTitle::kPromptX + 5, CTitle::kPromptY + 5), kNavy);
    EXPECT_EQ(Pixel(ItemX(0) + 5, kItemY + 225), kRed);
    EXPECT_EQ(Pixel(ItemX(0) + 5, kItemY + 224), kNavy);
}

TEST_F(TitleTest, TheLogoMovieHoldsTheOpeningUntilItEndsOrAClick) {
    struct Case {
        const char* name;
        bool starts;  // the movie player takes the movie
        bool click;   // a click while it plays; else it ends by itself
    };
    for (const Case c : {Case{"ends by itself", true, false}, Case{"clicked away", true, true},
                         Case{"cannot play: the picture", false, false}}) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        h.back = &m_back;
        h.tables = host.tables;
        h.movies = true;
        h.movie_starts = c.starts;
        CTitle t(h);
        t.Open(CTitle::kEntryStart);
        Ticks(19);  // the two fades to black, then the logo (frame 18)
        ASSERT_EQ(h.calls, std::vector<std::string>{"movie movie\\logo.mpg"});
        if (!c.starts) {
            Ticks(20);
            EXPECT_EQ(Pixel(10, 10), kBlue);  // the logo picture in its place
            EXPECT_EQ(t.GetStep(), CTitle::kStepShowTitle);
            m_tasks.RemoveAll();
            continue;
        }
        Ticks(100);  // far longer than the picture would stay
        EXPECT_EQ(t.GetStep(), CTitle::kStepLogoWait);
        EXPECT_FALSE(t.IsWaiting());
        if (c.click) {
            Click();
            Tick();
            EXPECT_EQ(h.calls.back(), "stop movie");
        } else {
            h.movie_playing = false;
            Ticks(2);  // the end is seen, then the title shown
        }
        EXPECT_EQ(t.GetStep(), CTitle::kStepMenu);
        EXPECT_TRUE(t.IsWaiting());  // the title's 2 s fade
        Ticks(56);
        EXPECT_EQ(Pixel(10, 10), kNavy);
        EXPECT_TRUE(t.IsFirstEntry());
        m_tasks.RemoveAll();
    }
}

TEST_F(TitleTest, TheArrowKeysGoRoundTheMenuInItsOrder) {
    struct Case {
        const char* name;
        int extra;
        int entry;
        bool dialog;
        std::vector<uint32_t> keys;
        std::vector<int> selected;  // after each key
    };
    const Case cases[] = {
        {"without extras",
         0,
         CTitle::kEntryMenu,
         false,
         {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT},
         {1, 2, 3, 4, 1, 4, 3}},
        {"left from none: the last", 0, CTitle::kEntryMenu, false, {VK_LEFT, VK_LEFT}, {4, 3}},
        {"with extras the extras come third",
         1,
         CTitle::kEntryMenu,
         false,
         {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT},
         {1, 2, 5, 3, 4, 1, 4}},
        {"the submenu",
         1,
         CTitle::kEntryExtras,
         false,
         {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT},
         {6, 7, 8, 9, 6, 9}},
        {"not while a dialog shows", 0, CTitle::kEntryMenu, true, {VK_RIGHT, VK_LEFT}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.variables["g_extra"] = c.extra;
        host.dialog = false;
        OpenMenu(c.entry);
        host.dialog = c.dialog;
        std::vector<int> got;
        for (uint32_t vk : c.keys) {
            KeyDown(vk);
            KeyUp(vk);
            Tick();
            got.push_back(title.GetSelected());
        }
        EXPECT_EQ(got, c.selected);
        EXPECT_TRUE(host.calls.empty());  // Return was never pressed
        m_tasks.RemoveAll();
    }
}

TEST_F(TitleTest, TheMouseSelectsOnlyTheItemsOfTheMenuShowing) {
    struct Case {
        const char* name;
        int extra;
        int entry;
        int slot;  // where the mouse rests
        int selected;
    };
    const Case cases[] = {
        {"first item", 0, CTitle::kEntryMenu, 0, 1},
        {"the last item", 0, CTitle::kEntryMenu, 4, 4},
        {"the extras place without extras", 0, CTitle::kEntryMenu, 2, 0},
        {"the extras place with extras", 1, CTitle::kEntryMenu, 2, 5},
        {"the submenu's first", 1, CTitle::kEntryExtras, 0, 6},
        {"the main menu's quit place in the submenu", 1, CTitle::kEntryExtras, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.variables["g_extra"] = c.extra;
        OpenMenu(c.entry);
        Hover(c.slot);
        EXPECT_EQ(title.GetSelected(), c.selected);
        // Only the items of the menu are drawn: the extras place stays empty without extras.
        if (c.extra == 0) {
            EXPECT_EQ(Pixel(ItemX(2) + 5, kItemY + 5), kNavy);
        }
        m_tasks.RemoveAll();
    }
}

TEST_F(TitleTest, TheSelectedItemTurnsThenBlinksWithItsBalloon) {
    OpenMenu();
    Hover(0);
    // Frames of the turn: the width (of 48) and the face, centred on the item.
    struct Turn {
        int width;
        char face;  // R the front, Y the back
    };
    const Turn turn[10] = {{32, 'R'}, {12, 'R'}, {6, 'R'}, {12, 'Y'}, {48, 'Y'},
                           {32, 'Y'}, {12, 'Y'}, {6, 'Y'}, {12, 'R'}, {32, 'R'}};
    const int row = kItemY + kItemH / 2;
    for (int t = 0; t < 10; ++t) {
        SCOPED_TRACE(t);
        if (t > 0) Tick();  // the hover's frame drew the first
        int count = 0, left = -1;
        for (int x = ItemX(0); x < ItemX(0) + kItemW; ++x) {
            if (Face(x, row) == '-') continue;
            EXPECT_EQ(Face(x, row), turn[t].face) << x;
            if (left < 0) left = x;
            ++count;
        }
        EXPECT_EQ(count, turn[t].width);
        EXPECT_EQ(left, ItemX(0) + (kItemW - turn[t].width) / 2);
        // No balloon for the turning item until the frame its turn ends in; the others show
        // theirs in the normal look.
        EXPECT_EQ(Pixel(ItemX(0) + 5, kBalloonY + 5), t < 9 ? kNavy : kDark);
        EXPECT_EQ(Pixel(ItemX(1) + 5, kBalloonY + 5), kCyan);
    }
    // The blink: a cycle of 17 frames, the pressed look in the eighth to the sixteenth.
    std::string looks;
    for (int f = 0; f < 20; ++f) {
        Tick();
        looks += Face(ItemX(0) + 5, row);
        EXPECT_EQ(Pixel(ItemX(0) + 5, kBalloonY + 5), kDark);  // the pressed balloon
    }
    EXPECT_EQ(looks, "GGGGGGGBBBBBBBBBGGGG");  // hover green, pressed blue
    // A new selection turns from the start again.
    Hover(1);
    EXPECT_EQ(Pixel(ItemX(0) + 5, row), kRed);
    EXPECT_EQ(Face(ItemX(1) + kItemW / 2, row), 'R');
    EXPECT_EQ(Pixel(ItemX(1), row), kNavy);  // 2/3 of the width
    EXPECT_EQ(Pixel(ItemX(0) + 5, kBalloonY + 5), kCyan);
}

TEST_F(TitleTest, EachItemReachesItsCall) {
    struct Case {
        const char* name;
        int extra;
        int entry;
        int slot;  // -1: no item under the mouse
        std::vector<std::string> calls;
        bool finished;
    };
    const Case cases[] = {
        {"nothing selected", 0, CTitle::kEntryMenu, -1, {}, false},
        {"new game", 0, CTitle::kEntryMenu, 0, {"click", "stop 0", "stop 1", "start main.txt new"}, true},
        {"load", 0, CTitle::kEntryMenu, 1, {"click", "load screen"}, true},
        {"options", 0, CTitle::kEntryMenu, 3, {"click", "options"}, true},
        {"quit", 0, CTitle::kEntryMenu, 4, {"click", "quit"}, false},
        // The music room: the title's music stops, the title finishes, the gallery opens.
        {"an extras mode", 1, CTitle::kEntryExtras, 2, {"click", "stop 1", "gallery 2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.variables["g_extra"] = c.extra;
        host.calls.clear();
        OpenMenu(c.entry);
        if (c.slot >= 0) Hover(c.slot);
        else MoveTo(5, 5), Tick();
        Click();
        Tick();
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(Running(), !c.finished);
        if (c.name == std::string("load") || c.name == std::string("options")) {
            EXPECT_EQ(host.owner, &title);
        }
        m_tasks.RemoveAll();
    }
}

TEST_F(TitleTest, TheLoadScreenHandsBackAFileOrTheMenuComesBackWithItsMusic) {
    for (const std::string file : {"save\\save48.sav", ""}) {
        SCOPED_TRACE(file);
        OpenMenu();
        Hover(1);
        Click();
        Tick();
        ASSERT_FALSE(Running());
        host.calls.clear();
        Ticks(3);  // the screen runs
        host.load_closed(file);
        EXPECT_TRUE(Running());
        Tick();
        if (!file.empty()) {
            EXPECT_EQ(host.calls, (std::vector<std::string>{"stop 0", "stop 1", "start main.txt " + file}));
            EXPECT_FALSE(Running());
        } else {
            EXPECT_TRUE(host.calls.empty());  // the title music plays on
            EXPECT_EQ(title.GetStep(), CTitle::kStepMenu);
            EXPECT_TRUE(title.IsWaiting());  // the 500 ms fade
            Ticks(9);
            EXPECT_TRUE(Running());
            EXPECT_EQ(Pixel(ItemX(0) + 5, kItemY + 5), kRed);
        }
        m_tasks.RemoveAll();
    }
}

TEST_F(TitleTest, TheSubmenuOpensAndClosesByItsItemsAndTheRightButton) {
    host.variables["g_extra"] = 1;
    OpenMenu();
    Hover(2);  // the extras
    Click();
    Tick();
    EXPECT_TRUE(title.IsSubmenuOpen());
    EXPECT_EQ(title.GetSelected(), 0);
    Ticks(10);                                          // the 200 ms fade
    EXPECT_EQ(Pixel(ItemX(4) + 5, kItemY + 5), kNavy);  // quit is not in the submenu
    Hover(3);                                           // back
    EXPECT_EQ(title.GetSelected(), 9);
    Click();
    Tick();
    EXPECT_FALSE(title.IsSubmenuOpen());
    Ticks(10);
    Send(WM_RBUTTONUP);  // outside the submenu the right button does nothing
    Tick();
    EXPECT_FALSE(title.IsWaiting());
    Hover(2);
    Click();
    Tick();
    Ticks(10);
    Send(WM_RBUTTONDOWN);
    Send(WM_RBUTTONUP);
    Tick();
    EXPECT_FALSE(title.IsSubmenuOpen());
    EXPECT_TRUE(title.IsWaiting());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"click", "click", "click"}));
}

TEST_F(TitleTest, AClickThatAnswersTheDialogIsNotTheMenus) {
    OpenMenu();
    Hover(4);
    Click();
    Tick();
    ASSERT_EQ(host.calls, (std::vector<std::string>{"click", "quit"}));
    host.dialog = true;  // the player answers no
    Click();
    Tick();
    host.dialog = false;
    Tick();
    EXPECT_EQ(host.calls.size(), 2u);
}

TEST_F(TitleTest, AMissingDefinitionFileLeavesAMenuWithoutItems) {
    host.tables.clear();
    OpenMenu();
    EXPECT_TRUE(title.GetRow(1).IsInert());
    Hover(0);
    EXPECT_EQ(title.GetSelected(), 0);
    Click();
    Tick();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(Pixel(ItemX(0) + 5, kItemY + 5), kNavy);
}

}  // namespace
}  // namespace screens_test
