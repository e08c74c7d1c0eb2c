// Choices in a game wired as the application wires it, on the virtual clock: text choices
// hovered by the mouse and stepped by the arrow keys, the pick and its jump, the special
// list's hover rectangles and bar looks, mask choices over a hit picture, a choice run with
// no entries, targets that cannot be reached, and skip resuming after a choice.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/platform/messages.h"
#include "game/app/message_wiring.h"
#include "game/message/message_test_support.h"
#include "game/save/game_state.h"
#include "support/fake_play.h"

namespace game {
namespace {

using engine::PixelFormatCode;
using message_testing::CellsUtf8;
using message_testing::Sj;

class ChoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        engine::SetProcessMouse(&mouse);
        SetTaskContext({&tasks, &listeners});
        engine::SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
        renderer.Init(&fonts);
        // Window 0's frame makes a 520 x 112 text area with the home offset (40, 8).
        pictures.files["main_sys01.bmp"] = message_testing::SolidBmp(600, 120, 0x101010);
        files["variable.csv"] = "type,name,init,min,max\r\nINT,g_scene_mode,0,0,1\r\n";
        back.Create(800, 600, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
    }
    void TearDown() override {
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetProcessMouse(nullptr);
        engine::SetClock(nullptr);
    }

    // Starts a game at a main.txt made from `utf8` (a line break follows, so that a last tag
    // runs), wired as the application does, with choice hooks that count the SltAdd tags.
    void Start(const char* utf8) {
        if (gm.IsRunning()) {
            gm.EndGame();
            tasks.SweepKilled();
        }
        files["main.txt"] = Sj(utf8) + "\r\n";
        play.back_buffer = &back;
        MessageServices s;
        s.read = play.Reader();
        WireMessageWindows(gm, windows, display, s);
        ChoiceHooks c;
        c.choice_counter = [this] { return counter; };
        c.next_choice = [this] { ++counter; };
        c.mark_choice_seen = [this](int index) { marked.push_back(index); };
        c.save_game = [this](const char* file) {
            saves.push_back(file);
            gm.SaveGame(file);
        };
        c.record_page = [this](const MessagePage& page) { backlog.push_back(CellsUtf8(page)); };
        c.warp_cursor = [this](int x, int y) { warps.push_back({x, y}); };
        gm.SetChoiceHooks(c);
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
    void MoveMouse(int x, int y) {
        mouse.Set(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
        gm.OnWindowMessage(platform::WM_MOUSEMOVE, 0, 0);
    }
    void Key(uint32_t vk) { gm.OnWindowMessage(platform::WM_KEYDOWN, vk, 0); }
    std::string Text(int window) const { return CellsUtf8(windows.Page(window)); }
    uint32_t Pixel(int x, int y) {
        return engine::LoadPixel(PixelFormatCode::Argb8888, back.GetRowAddress(y) + 4 * x) & 0xFFFFFF;
    }
    int Hovered() const { return gm.GetChoices().GetHovered(); }

    platform::headless::VirtualClock clock;
    engine::CMouse mouse;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    message_testing::PictureFiles pictures;
    message_testing::BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    MessageWindows windows{text};
    CDrawMessage display{windows};
    // Saves stay in memory, written and read as the save files are.
    struct Play final : testing_support::FakePlay {
        explicit Play(ChoicesTest& t) : test(t) {}
        int SaveGame(const char* file) override {
            saved[file] = GameState::Write(test.gm, nullptr, std::tm{});
            return 1;
        }
        int LoadGame(const char* file) override {
            auto it = saved.find(file);
            return it != saved.end() && GameState::Read(test.gm, it->second.data(), it->second.size(), file) ? 1 : 0;
        }
        ChoicesTest& test;
        std::map<std::string, std::vector<uint8_t>> saved;
    } play{*this};
    WindowPages pages{windows};
    CVariableStore vars;
    CGameMain gm{vars, pages.Over(play.Links())};
    engine::CDirectDrawSurface back;
    // The fake's files and answer under the names the cases use.
    std::map<std::string, std::string>& files = play.files;
    bool& page_read = play.page_read;
    int counter = 0;
    std::vector<int> marked;
    std::vector<std::string> saves, backlog;
    std::vector<ChoicePoint> warps;
};

// Slots 0 and 3, at the window position (27, 449) with home (40, 8) and size 22: the items
// lie on lines 0 and 1, whose cells start at y = 449 + 8 + 14 (+ 36 per line) and x = 67.
constexpr const char* kTwoChoices =
    "<WinPos 27, 449><WinMsgHome 40, 8>"
    "<SltAdd 0, left, 左へ行く><SltAdd 3, right, 右へ行く><SltRun>"
    "[left]左の道<KW>"
    "[right]右の道<KW>";

TEST_F(ChoicesTest, ArrowKeysStepOverUnusedSlotsAndWrap) {
    Start(kTwoChoices);
    Frame();
    ASSERT_TRUE(gm.IsChoiceActive());
    EXPECT_EQ(Hovered(), -1);  // the mouse is nowhere near
    const MessagePage& page = windows.ChoicePage();
    EXPECT_EQ(CellsUtf8(page), "左へ行く右へ行く");
    EXPECT_TRUE(page.items[0].used && page.items[3].used);
    EXPECT_FALSE(page.items[1].used || page.items[2].used || page.items[4].used);

    struct Step {
        uint32_t key;
        int hovered;
    };
    // clang-format off
    const Step steps[] = {
        {platform::VK_DOWN, 0}, {platform::VK_DOWN, 3}, {platform::VK_DOWN, 0},   // wraps from 4 to 0
        {platform::VK_UP, 3},   {platform::VK_UP, 0},   {platform::VK_UP, 3},     // wraps from 0 to 4
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hovered);
        Key(s.key);
        Frame();
        EXPECT_EQ(Hovered(), s.hovered);
    }
    // Up with nothing hovered starts from 0 and goes back to the last used slot.
    gm.GetChoices().SetHovered(-1);
    Key(platform::VK_UP);
    Frame();
    EXPECT_EQ(Hovered(), 3);

    // The hover bar: white at alpha 128 over the black scene, 375 wide from x = 67, one text
    // size high from 13 below the line's top.
    EXPECT_NEAR(static_cast<int>(Pixel(400, 449 + 8 + 36 + 13 + 5) & 0xFF), 128, 1);
    EXPECT_EQ(Pixel(400, 449 + 8 + 13 + 5), 0u);  // the first row is not hovered
    EXPECT_EQ(Pixel(67 + 376, 449 + 8 + 36 + 13 + 5), 0u);

    gm.Click(0);
    Frames(2);
    EXPECT_FALSE(gm.IsChoiceActive());
    EXPECT_EQ(Text(0), "右の道");
    EXPECT_EQ(marked, std::vector<int>{1});  // the second SltAdd of the script
    EXPECT_EQ(backlog, std::vector<std::string>{"左へ行く右へ行く"});
    EXPECT_EQ(windows.ChoicePage().cell_count, 0);
    EXPECT_EQ(saves, std::vector<std::string>{"save_sel.sav"});
}

TEST_F(ChoicesTest, TheMouseHoversTheItemUnderItAndAClickOnNothingDoesNothing) {
    Start(kTwoChoices);
    Frame();
    ASSERT_TRUE(gm.IsChoiceActive());
    struct Point {
        const char* name;
        int x, y;
        int hovered;
    };
    const Point points[] = {
        {"first cell of slot 0", 67, 471, 0},
        {"last pixel of slot 0", 67 + 4 * 22 - 1, 471 + 21, 0},
        {"right of slot 0's text", 67 + 4 * 22, 471, -1},
        {"between the lines", 70, 471 + 22, -1},
        {"slot 3 on the second line", 70, 471 + 36, 3},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        MoveMouse(p.x, p.y);
        Frame();
        EXPECT_EQ(Hovered(), p.hovered);
    }
    // A click where no item lies leaves the choice open.
    MoveMouse(70, 471 + 22);
    gm.Click(0);
    Frames(2);
    EXPECT_TRUE(gm.IsChoiceActive());
    EXPECT_TRUE(marked.empty());

    MoveMouse(70, 475);
    gm.Click(0);
    Frames(2);
    EXPECT_FALSE(gm.IsChoiceActive());
    EXPECT_EQ(Text(0), "左の道");
}

TEST_F(ChoicesTest, AChoiceSavedWhileShownComesBackAtTheWindowTypedAndTakingClicks) {
    Start(kTwoChoices);
    Frame();
    ASSERT_TRUE(gm.IsChoiceActive());
    ASSERT_EQ(gm.SaveGame("saveq.sav"), 1);
    // The choice is taken, and the game goes on past it before each load.
    MoveMouse(70, 475);
    gm.Click(0);
    Frames(2);
    ASSERT_EQ(Text(0), "左の道");

    struct Load {
        const char* name;
        std::function<int()> load;
    };
    const Load loads[] = {
        {"the last choice", [this] { return gm.ReturnToLastChoice(); }},
        {"a quick load", [this] { return gm.LoadGame("saveq.sav"); }},
    };
    for (const Load& l : loads) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(l.load(), 1);
        ASSERT_TRUE(gm.IsChoiceActive());
        EXPECT_FALSE(gm.IsKeyWaiting());
        EXPECT_EQ(gm.GetChoices().GetPosition().x, 27);
        EXPECT_EQ(gm.GetChoices().GetPosition().y, 449);
        const MessagePage& page = windows.ChoicePage();
        ASSERT_EQ(CellsUtf8(page), "左へ行く右へ行く");
        int shown = 0;
        for (int i = 0; i < page.cell_count; ++i) shown += page.cells[i].state == kCellShown ? 1 : 0;
        EXPECT_EQ(shown, page.cell_count);
        // Drawn in the window's place (white blocks), and nothing at the screen's corner.
        Frame();
        EXPECT_EQ(Pixel(67 + 5, 471 + 5), 0xFFFFFFu);
        EXPECT_EQ(Pixel(67 + 5, 471 + 36 + 5), 0xFFFFFFu);
        EXPECT_EQ(Pixel(40 + 5, 22 + 5), 0u);
        // A click on the second line takes the second choice.
        MoveMouse(70, 471 + 36 + 5);
        Frame();
        EXPECT_EQ(Hovered(), 3);
        gm.Click(0);
        Frames(2);
        EXPECT_FALSE(gm.IsChoiceActive());
        EXPECT_EQ(Text(0), "右の道");
    }
}

TEST_F(ChoicesTest, TheSpecialListHoversA576By40RectangleAndShowsTheBarOfEachLook) {
    // Bands of "command.bmp": pressed (red), hovered (green), normal (blue).
    std::vector<uint32_t> bars(760 * 228, 0xFF0000);
    std::fill(bars.begin() + 760 * 76, bars.begin() + 760 * 152, 0x00FF00);
    std::fill(bars.begin() + 760 * 152, bars.end(), 0x0000FF);
    pictures.files["command.bmp"] = message_testing::Bmp(760, 228, bars);
    Start("<WinOn><SltAdd 0, a, 一つ目><SltAdd 1, b, 二つ目><SltRun 特殊>[a]A<KW>[b]B<KW>");
    Frame();
    ASSERT_TRUE(gm.IsChoiceActive());
    ASSERT_TRUE(gm.GetChoices().IsSpecial());
    struct Point {
        const char* name;
        int x, y;
        int hovered;
    };
    const Point points[] = {
        {"slot 1's corner", 11, 189, 1},
        {"slot 1's last pixel", 11 + 575, 189 + 39, 1},
        {"right of the rectangle, on the bar", 11 + 576, 189, -1},
        {"below the rectangle, on the bar", 300, 189 + 40, -1},
        {"an unused slot", 300, 254 + 10, -1},
        {"slot 0", 300, 130, 0},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        MoveMouse(p.x, p.y);
        Frame();
        EXPECT_EQ(Hovered(), p.hovered);
    }
    EXPECT_EQ(Pixel(700, 130), 0x00FF00u);  // slot 0 hovered
    EXPECT_EQ(Pixel(700, 230), 0x0000FFu);  // slot 1 not
    gm.OnWindowMessage(platform::WM_LBUTTONDOWN, 0, 0);
    Frame();
    EXPECT_EQ(Pixel(700, 130), 0xFF0000u);  // hovered with the button held
    gm.Click(0);
    Frames(2);
    EXPECT_FALSE(gm.IsChoiceActive());
    EXPECT_EQ(Text(0), "A");
}

TEST_F(ChoicesTest, EverySpecialListShowsItsBarsThoughTheyGoBetweenLists) {
    std::vector<uint32_t> bars(760 * 228, 0xFF0000);
    std::fill(bars.begin() + 760 * 76, bars.begin() + 760 * 152, 0x00FF00);
    std::fill(bars.begin() + 760 * 152, bars.end(), 0x0000FF);
    pictures.files["command.bmp"] = message_testing::Bmp(760, 228, bars);
    Start("<WinOn><SltAdd 0, a, 一つ目><SltRun 特殊>[a]<SltAdd 0, b, 二つ目><SltRun 特殊>[b]B<KW>");
    for (int list = 0; list < 2; ++list) {
        SCOPED_TRACE(list);
        Frame();
        ASSERT_TRUE(gm.IsChoiceActive());
        MoveMouse(300, 500);  // over no slot
        Frame();
        EXPECT_EQ(Pixel(700, 130), 0x0000FFu);
        MoveMouse(300, 130);
        Frame();
        EXPECT_EQ(Pixel(700, 130), 0x00FF00u);
        gm.Click(0);
        Frames(2);
    }
    EXPECT_EQ(Text(0), "B");
    EXPECT_FALSE(gm.GetChoices().CommandPicture().HasSurface()) << "kept after the last list";
}

TEST_F(ChoicesTest, MaskRegionsAreFoundByTheHitPictureAndBlackAlsoOutsideIt) {
    // The hit picture: 40 x 30, red on the left half, green on the right (no region).
    std::vector<uint32_t> hit(40 * 30, 0xFF0000);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x) hit[y * 40 + x] = 0x00FF00;
    pictures.files["hit.bmp"] = message_testing::Bmp(40, 30, hit);
    pictures.files["over.bmp"] = message_testing::SolidBmp(40, 30, 0xFF00FF);
    const char* script =
        "<SltMaskHitSet hit.bmp><SltMaskAdd 3, red, 255, 0, 0><SltMaskAdd 5, black, 256, -256, 0>"
        "<SltMaskOverSet 3, over.bmp><SltMaskRun>[red]赤<KW>[black]黒<KW>";
    struct Click {
        const char* name;
        int x, y;
        const char* text;  // shown after the click; empty: the mask choice stays
    };
    const Click clicks[] = {
        {"red", 5, 5, "赤"},
        {"green has no region", 30, 5, ""},
        {"outside the picture counts as black", 500, 500, "黒"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        Start(script);
        Frame();
        ASSERT_TRUE(gm.IsMaskChoiceActive());
        MoveMouse(c.x, c.y);
        Frame();
        // The over picture shows while the mouse is over its region.
        EXPECT_EQ(Pixel(10, 10), std::string(c.name) == "red" ? 0xFF00FFu : 0u);
        gm.Click(0);
        Frames(2);
        EXPECT_EQ(gm.IsMaskChoiceActive(), c.text[0] == '\0');
        EXPECT_EQ(Text(0), c.text);
    }
}

TEST_F(ChoicesTest, AMaskChoiceRunAgainOrLoadedShowsItsOverPictureAndTakesHits) {
    // The pictures of a mask choice go when it ends and come back by name when a later
    // SltMaskRun (with no new SltMaskOverSet) or a loaded save needs them.
    std::vector<uint32_t> hit(40 * 30, 0xFF0000);
    pictures.files["hit.bmp"] = message_testing::Bmp(40, 30, hit);
    pictures.files["over.bmp"] = message_testing::SolidBmp(40, 30, 0xFF00FF);
    Start(
        "<SltMaskHitSet hit.bmp><SltMaskAdd 3, red, 255, 0, 0><SltMaskOverSet 3, over.bmp><SltMaskRun>"
        "[red]赤<KW><WinClear><SltMaskRun>");
    Frame();
    ASSERT_TRUE(gm.IsMaskChoiceActive());
    MoveMouse(5, 5);
    gm.Click(0);
    Frames(2);
    ASSERT_FALSE(gm.IsMaskChoiceActive());
    ASSERT_EQ(Text(0), "赤");
    ASSERT_EQ(gm.SaveGame("saveq.sav"), 1);  // between the two runs

    const auto run_again = [this] {
        Frames(5);
        gm.Click(0);  // past the page: the second run
        Frames(2);
        ASSERT_TRUE(gm.IsMaskChoiceActive());
        MoveMouse(10, 10);
        Frame();
        EXPECT_EQ(Pixel(10, 10), 0xFF00FFu);
        gm.Click(0);
        Frames(2);
        EXPECT_FALSE(gm.IsMaskChoiceActive()) << "the hit picture took the click";
        EXPECT_EQ(Text(0), "赤");
    };
    {
        SCOPED_TRACE("run again");
        run_again();
    }
    {
        SCOPED_TRACE("loaded between the runs");
        ASSERT_EQ(gm.LoadGame("saveq.sav"), 1);
        EXPECT_STREQ(gm.GetChoices().Region(3).over_file, "over.bmp");
        EXPECT_STREQ(gm.GetChoices().HitMaskName(), "hit.bmp");
        run_again();
    }
}

TEST_F(ChoicesTest, ARunWithoutEntriesGoesOnAndTextIsCutToItsField) {
    Start(
        "<SltAdd 0, x, 選ぶ><SltDel><SltRun>続き<KW>"
        "<SltAdd 2, x, あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこあいうえおかきくけこ>");
    Frame();
    EXPECT_FALSE(gm.IsChoiceActive());
    EXPECT_TRUE(gm.IsKeyWaiting());
    EXPECT_EQ(Text(0), "続き");
    Frames(5);  // typed whole: the next click advances
    gm.Click(0);
    Frames(3);
    // 40 double-byte characters: 31 fit into the 63 bytes of the field.
    EXPECT_EQ(platform::Cp932ToUtf8(gm.GetChoices().Entry(2).text),
              "あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこあ");
    EXPECT_EQ(gm.GetChoices().Entry(2).index, 1);
}

TEST_F(ChoicesTest, ATargetThatCannotBeReachedLeavesTheChoiceAndTheScriptAsTheyWere) {
    Start(
        "<SltAdd 0, nolabel, 無い><SltAdd 1, nofile.txt, here, 無いファイル><SltAdd 2, ok, 有る><SltRun>"
        "[ok]着いた<KW>");
    Frame();
    ASSERT_TRUE(gm.IsChoiceActive());
    for (uint32_t key : {platform::VK_DOWN, platform::VK_DOWN}) {
        Key(key);
        Frame();
        gm.Click(0);
        Frames(2);
        EXPECT_TRUE(gm.IsChoiceActive());
        EXPECT_STREQ(gm.GetScript().name(), "main.txt");
    }
    Key(platform::VK_DOWN);
    Frame();
    gm.Click(0);
    Frames(2);
    EXPECT_FALSE(gm.IsChoiceActive());
    EXPECT_EQ(Text(0), "着いた");
}

TEST_F(ChoicesTest, SkipResumesAfterTheChoiceOnlyWhenChoicesDoNotEndIt) {
    page_read = true;
    for (int ends_at_choice : {0, 1}) {
        SCOPED_TRACE(ends_at_choice);
        Start("読んだ<KW><WinClear><SltAdd 0, go, 行く><SltRun>[go]先<KW>");
        gm.GetOptions()[kOptSkipEndsAtChoice] = ends_at_choice;
        gm.SetSkip(true);
        Frames(3);
        ASSERT_TRUE(gm.IsChoiceActive());
        EXPECT_FALSE(gm.IsSkipping());  // a choice always stops skip
        Key(platform::VK_DOWN);
        Frame();
        gm.Click(0);
        Frame();
        EXPECT_FALSE(gm.IsChoiceActive());
        EXPECT_EQ(gm.IsSkipping(), ends_at_choice == 0);
    }
}

TEST_F(ChoicesTest, TheCursorGoesToTheFirstLineOnlyWithItsSetting) {
    for (int placement : {0, 1}) {
        SCOPED_TRACE(placement);
        warps.clear();
        Start("<SltAdd 0, go, 行く><SltRun>[go]先<KW>");
        gm.GetOptions()[kOptMouseToChoice] = placement;
        Frame();
        ASSERT_TRUE(gm.IsChoiceActive());
        ASSERT_EQ(warps.size(), static_cast<size_t>(placement));
        if (placement) {
            EXPECT_EQ(warps[0].x, 411);
            EXPECT_EQ(warps[0].y, 164);
        }
    }
}

TEST(ChoicesRestore, ADamagedSaveIsCutToItsFieldsAndPicturesThatAreGoneLeaveNoName) {
    message_testing::PictureFiles pictures;
    pictures.files["over.bmp"] = message_testing::SolidBmp(8, 8, 0xFF00FF);
    Choices choices;
    ChoiceBlock block;
    std::memset(&block, 'A', sizeof block);  // every field full, no NUL anywhere
    EXPECT_TRUE(choices.Restore(block));
    EXPECT_EQ(choices.GetHovered(), -1);
    EXPECT_EQ(choices.Entry(4).used, 1);
    EXPECT_EQ(std::string(choices.Entry(4).text), std::string(63, 'A'));
    EXPECT_EQ(std::string(choices.Entry(4).label), std::string(63, 'A'));

    block = ChoiceBlock{};
    block.active = 1;
    block.hovered = 2;  // on an entry that is not used
    block.entries[1].used = 1;
    EXPECT_TRUE(choices.Restore(block));
    EXPECT_EQ(choices.GetHovered(), -1);
    block.entries[1].used = 0;
    EXPECT_FALSE(choices.Restore(block));  // active, but nothing to choose

    MaskRegion regions[Choices::kRegions];
    std::memset(regions, 'B', sizeof regions);
    std::strcpy(regions[0].over_file, "over.bmp");
    regions[0].over_x = 30;
    choices.RestoreRegions(regions, "gone.bmp");
    EXPECT_STREQ(choices.Region(0).over_file, "over.bmp");
    EXPECT_EQ(choices.Region(0).over_x, 30);
    EXPECT_STREQ(choices.Region(1).over_file, "");  // its picture does not load
    EXPECT_EQ(std::string(choices.Region(1).label), std::string(64, 'B'));
    EXPECT_STREQ(choices.HitMaskName(), "");
}

}  // namespace
}  // namespace game
