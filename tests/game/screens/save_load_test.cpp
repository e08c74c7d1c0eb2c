// The save/load screen on the virtual clock over a fake host: the slot numbering of page 4,
// the double click and its timing, saving, loading for the game and for the title, deleting
// with its confirmation, closing, and what it makes of missing rows and damaged save files.
#include "game/screens/save_load.h"

#include <fstream>
#include <set>

#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "game/message/message_test_support.h"
#include "menu_screens_fixture.h"

namespace screens_test {
namespace {

using game::CSaveLoad;
using game::CYesNoManager;
using namespace platform;

// The sample game's layout (demo/system/system5-1.lib): slot i of a page at column i % 5,
// row i / 5 of the grid from (52, 100), 146 and 102 apart, 96 x 71; its delete button 100 to
// its right, 22 x 22; the delete button of the selected slot at (556, 546).
int SlotX(int i) { return 52 + (i % 5) * 146; }
int SlotY(int i) { return 100 + (i / 5) * 102; }
constexpr int kDeleteX = 556 + 50, kDeleteY = 546 + 16, kBackX = 668 + 50, kBackY = 546 + 16;
// "load_parts.bmp" of the tests: grey, each digit cell at (d x 8, 213) its own colour, the
// last-save mark yellow.
uint32_t DigitColour(int d) { return 0x100000u * static_cast<uint32_t>(d + 1) + 0x20; }
// Answer buttons of the confirmation dialog.
constexpr int kYesX = 254 + 44 + 44, kYesY = 139 + 167 + 22;

class SaveLoadTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        std::vector<uint32_t> rgb(520 * 400, kGrey);
        for (int d = 0; d < 10; ++d)
            for (int y = 213; y < 223; ++y)
                for (int x = d * 8; x < d * 8 + 8; ++x) rgb[static_cast<size_t>(y) * 520 + x] = DigitColour(d);
        for (int y = 141; y < 159; ++y)
            for (int x = 400; x < 432; ++x) rgb[static_cast<size_t>(y) * 520 + x] = kYellow;
        m_files["load_parts.bmp"] = Bmp32(520, 400, rgb, std::vector<uint8_t>(rgb.size(), 255));
        // Clear frames: the screen under them shows.
        m_files["save.bmp"] = Bmp32(800, 600, std::vector<uint32_t>(800 * 600, 0), std::vector<uint8_t>(800 * 600, 0));
        m_files["load.bmp"] = m_files["save.bmp"];
        for (const char* f : {"dlg_parts.bmp", "dlg_save.bmp", "dlg_update.bmp", "dlg_delete.bmp", "dlg_load.bmp"})
            m_files[f] = SolidBmp(340, 298, kBlue);
        // Every picture asked for is noted, the dialog's question pictures among them.
        engine::SetResourceReader([this](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
            asked.insert(name);
            auto it = m_files.find(name);
            if (slot != engine::kImageSlot || it == m_files.end()) return std::nullopt;
            return it->second;
        });
        host.back = &m_back;
        renderer.Init(&fonts);
        host.renderer = &renderer;
        host.libs["system5-1.lib"] = DemoLib("system5-1.lib");
        dialog.SetTarget(&m_back);
        dialog.SetConfirmationsShown([this] { return host.options[22] != 0; });
        host.options[22] = 0;  // most tests act at once
    }
    void TearDown() override {
        screen.reset();
        ScreensTest::TearDown();
    }
    void Tick(uint32_t ms = 34) {
        m_clock.sleep_ms(ms);
        Frame();
    }
    void OpenFully(int mode, void* owner) {
        screen = std::make_unique<CSaveLoad>(host, dialog);
        ASSERT_EQ(screen->Open(mode, owner, [this] { ++completions; }), 1);
        for (int i = 0; i < 40 && !(screen->GetState() == CSaveLoad::kRunning && screen->IsRunning()); ++i) Tick();
        ASSERT_TRUE(screen->IsRunning());
    }
    void ClickAt(int x, int y, uint32_t ms = 34) {
        MoveTo(x, y);
        Send(WM_LBUTTONDOWN, 0, MakeLParam(x, y));
        Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
        Tick(ms);
    }
    void ClickSlot(int i, uint32_t ms = 34) { ClickAt(SlotX(i) + 48, SlotY(i) + 35, ms); }
    void RunUntilClosed() {
        for (int i = 0; i < 40 && screen->IsShowing(); ++i) Tick();
        EXPECT_FALSE(screen->IsShowing());
    }
    void RunWhileDialog() {
        for (int i = 0; i < 20 && dialog.IsShowing(); ++i) Tick();
        ASSERT_FALSE(dialog.IsShowing());
        Tick();
    }

    FakeMenuHost host;
    game::message_testing::BlockFonts fonts;
    game::CTextRenderer renderer;
    CYesNoManager dialog;
    std::unique_ptr<CSaveLoad> screen;
    std::set<std::string> asked;
    int completions = 0;
};

TEST_F(SaveLoadTest, PageFourNumbersItsFifthSlotFiftyAndSavesItAsSaveFortyNine) {
    host.options[19] = 3;  // the last save: page 4, first slot
    host.options[20] = 0;
    host.PutSave(45, {"門の前", "【ハル】\r\nおはよう"});
    host.PutSave(49, {"校門", "またね"});
    OpenFully(CSaveLoad::kSaveMode, &host.game_main);
    EXPECT_EQ(screen->GetPage(), 3);
    EXPECT_EQ(screen->GetSelected(), 0);
    ASSERT_TRUE(screen->GetSlot(4).has_value());
    EXPECT_FALSE(screen->GetSlot(3).has_value());
    EXPECT_EQ(game::SlotCaption(49, *screen->GetSlot(4)), Utf8ToCp932("No50 : 校門　2024/05/01 12:34"));
    // "050" above slot 4 from the digit cells, each drawn 5 pixels after the one before.
    const int x = SlotX(4), y = SlotY(4) - 12;
    EXPECT_EQ(Pixel(x + 20, y), DigitColour(0));
    EXPECT_EQ(Pixel(x + 25, y + 9), DigitColour(5));
    EXPECT_EQ(Pixel(x + 37, y), DigitColour(0));
    // The last save carries the mark in place of its number.
    EXPECT_EQ(Pixel(SlotX(0) + 3, SlotY(0) - 19 + 3), kYellow);
    EXPECT_EQ(Pixel(SlotX(0) + 25, SlotY(0) - 12), kYellow);

    // A double click on the occupied slot overwrites it (the overwrite question), and it
    // becomes the last save.
    ClickSlot(4);
    ClickSlot(4, 100);
    Tick();
    ASSERT_EQ(host.saves, std::vector<std::string>{"save49.sav"});
    EXPECT_EQ(host.options[19], 3);
    EXPECT_EQ(host.options[20], 4);
    EXPECT_EQ(Pixel(SlotX(4) + 3, SlotY(4) - 19 + 3), kYellow);
    EXPECT_EQ(Pixel(SlotX(0) + 20, SlotY(0) - 12), DigitColour(0));  // 046 again
    EXPECT_TRUE(screen->IsShowing()) << "saving keeps the screen open";
}

TEST_F(SaveLoadTest, OnlyASecondClickOnTheSelectedSlotWithin500msActs) {
    struct Case {
        const char* name;
        int first, second;  // slots clicked; -1: no first click
        uint32_t gap;
        std::vector<std::string> saves;
        int selected;
    };
    const Case cases[] = {
        {"one click on the slot selected at opening", -1, 0, 0, {}, 0},
        {"a second click within 500 ms", 2, 2, 100, {"save2.sav"}, 2},
        {"a second click at 500 ms", 2, 2, 500, {"save2.sav"}, 2},
        {"a second click after 600 ms selects again", 2, 2, 600, {}, 2},
        {"a quick click on another slot selects it", 2, 3, 100, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.saves.clear();
        asked.clear();
        OpenFully(CSaveLoad::kSaveMode, &host.game_main);
        if (c.first >= 0) ClickSlot(c.first);
        ClickSlot(c.second, c.first >= 0 ? c.gap : 34);
        Tick();
        EXPECT_EQ(host.saves, c.saves);
        EXPECT_EQ(screen->GetSelected(), c.selected);
        screen->Close();
    }
}

TEST_F(SaveLoadTest, QuestionsFollowTheSlotAndTheMode) {
    host.options[22] = 1;
    host.PutSave(1, {"部屋", "こんにちは"});
    struct Case {
        int mode, slot;
        const char* question;  // null: nothing is asked
    };
    const Case cases[] = {{CSaveLoad::kSaveMode, 0, "dlg_save.bmp"},
                          {CSaveLoad::kSaveMode, 1, "dlg_update.bmp"},
                          {CSaveLoad::kLoadMode, 1, "dlg_load.bmp"},
                          {CSaveLoad::kLoadMode, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.slot));
        asked.clear();
        OpenFully(c.mode, &host.game_main);
        ClickSlot(c.slot);
        ClickSlot(c.slot, 100);
        EXPECT_EQ(dialog.IsShowing() != 0, c.question != nullptr);
        if (c.question) {
            EXPECT_EQ(asked.count(c.question), 1u);
        }
        Frames(7);         // fully shown: earlier keys are not answers
        KeyUp(VK_ESCAPE);  // no
        RunWhileDialog();
        EXPECT_TRUE(host.saves.empty() && host.loads.empty());
        screen->Close();
    }
}

TEST_F(SaveLoadTest, AConfirmedLoadClosesAndLoadsThroughTheGameOrLeavesItToTheTitle) {
    host.PutSave(7, {"部屋", "こんにちは"});
    for (const bool by_game : {true, false}) {
        SCOPED_TRACE(by_game ? "the game" : "the title");
        host.loads.clear();
        host.scene_draws = 0;
        completions = 0;
        OpenFully(CSaveLoad::kLoadMode, by_game ? static_cast<void*>(&host.game_main) : &host.title);
        ClickSlot(7);
        ClickSlot(7, 100);
        RunUntilClosed();
        EXPECT_EQ(completions, 1);
        if (by_game) {
            EXPECT_EQ(host.loads, std::vector<std::string>{"save7.sav"});
            EXPECT_FALSE(screen->IsLoadRequested());
            EXPECT_EQ(host.scene_draws, 2) << "the scene under the screen, and the one it fades back to";
        } else {
            EXPECT_TRUE(host.loads.empty());
            EXPECT_TRUE(screen->IsLoadRequested());
            EXPECT_EQ(screen->GetFileName(), "save7.sav");
            EXPECT_EQ(host.scene_draws, 0);
        }
    }
}

TEST_F(SaveLoadTest, DeletingAsksFirstAndTheDeleteButtonOfAnEmptySlotIsInert) {
    host.options[22] = 1;
    host.PutSave(2, {"部屋", "こんにちは"});
    OpenFully(CSaveLoad::kSaveMode, &host.game_main);
    // An empty slot's own delete button does nothing.
    ClickAt(SlotX(5) + 100 + 11, SlotY(5) + 11);
    EXPECT_FALSE(dialog.IsShowing());
    // The occupied one's asks, selects the slot, and a no keeps the file. A right click while
    // the question shows leaves the screen open.
    ClickAt(SlotX(2) + 100 + 11, SlotY(2) + 11);
    ASSERT_TRUE(dialog.IsShowing());
    EXPECT_EQ(asked.count("dlg_delete.bmp"), 1u);
    EXPECT_EQ(screen->GetSelected(), 2);
    Frames(7);
    Send(WM_RBUTTONUP);
    KeyUp(VK_ESCAPE);
    RunWhileDialog();
    EXPECT_EQ(screen->GetState(), CSaveLoad::kRunning);
    EXPECT_TRUE(host.HasSave("save2.sav"));
    // The delete button under the page acts on the selected slot; yes deletes.
    ClickAt(kDeleteX, kDeleteY);
    ASSERT_TRUE(dialog.IsShowing());
    Frames(7);
    ClickAt(kYesX, kYesY);
    RunWhileDialog();
    EXPECT_FALSE(host.HasSave("save2.sav"));
    EXPECT_FALSE(screen->GetSlot(2).has_value());
    // With the slot empty the delete button asks nothing.
    ClickAt(kDeleteX, kDeleteY);
    EXPECT_FALSE(dialog.IsShowing());
}

TEST_F(SaveLoadTest, ClosingFadesBackAndGivesEverythingBack) {
    for (const bool right_click : {true, false}) {
        host.weather.clear();
        host.pauses.clear();
        completions = 0;
        OpenFully(CSaveLoad::kSaveMode, &host.game_main);
        if (right_click) {
            Send(WM_RBUTTONUP);
        } else {
            ClickAt(kBackX, kBackY);
        }
        RunUntilClosed();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(host.weather, (std::vector<bool>{false, true}));
        EXPECT_EQ(host.pauses, (std::vector<bool>{true, false}));
        EXPECT_FALSE(m_tasks.IsLinked(screen.get()));
    }
    EXPECT_EQ(host.menu_closed, 2);
}

TEST_F(SaveLoadTest, WithoutItsDefinitionFileNothingIsClickableButTheRightButtonCloses) {
    host.libs.clear();
    host.PutSave(0, {"部屋", "こんにちは"});
    OpenFully(CSaveLoad::kSaveMode, &host.game_main);
    for (int row = 1; row <= CSaveLoad::kRowCount; ++row) EXPECT_EQ(screen->GetRow(row).width, 0);
    ClickAt(0, 0);
    ClickAt(0, 0, 100);
    ClickAt(kBackX, kBackY);
    EXPECT_TRUE(host.saves.empty());
    EXPECT_EQ(screen->GetState(), CSaveLoad::kRunning);
    Send(WM_RBUTTONUP);
    RunUntilClosed();
}

TEST_F(SaveLoadTest, ShortAndDamagedSavesShowWhatTheyHold) {
    auto write = [&](int slot, const std::vector<uint8_t>& bytes) {
        std::ofstream(host.folder / ("save" + std::to_string(slot) + ".sav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(0, {});
    std::vector<uint8_t> cut = SaveBytes({"題", "途中で切れた文"});
    cut.resize(36900 + 6);  // the text's first three characters only
    write(1, cut);
    write(2, std::vector<uint8_t>(40000, 0xFF));  // every field full, no terminator, time -1
    OpenFully(CSaveLoad::kLoadMode, &host.game_main);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(screen->GetSlot(i).has_value()) << i;
    EXPECT_EQ(screen->GetSlot(0)->bytes_read, 0u);
    EXPECT_EQ(std::string(screen->GetSlot(1)->summary.data()), Utf8ToCp932("途中で"));
    EXPECT_EQ(screen->GetSlot(1)->title[0], 0);
    EXPECT_EQ(std::string(screen->GetSlot(2)->title.data()).size(), 63u);
    // Each can be selected and drawn large.
    for (int i = 0; i < 3; ++i) ClickSlot(i);
    EXPECT_EQ(screen->GetSelected(), 2);
}

}  // namespace
}  // namespace screens_test
