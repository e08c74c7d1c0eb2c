// The extras gallery on the virtual clock over a fake host and the sample game's screen
// definition: the unlock rules of album entries and tracks, the viewer with its pans and the
// seen-only rule, the scene replay and the return to its page, the music room and its pages,
// and the ways back to the title.
#include "game/extras/mode_gallery.h"

#include <map>
#include <set>

#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "menu_screens_fixture.h"

namespace screens_test {
namespace {

using game::CModeGallery;
using game::MenuRow;
using namespace platform;

class FakeGalleryHost final : public game::GalleryHost {
public:
    game::ResourceReadFn Reader() override {
        return [this](const char* name, int slot, std::vector<uint8_t>& out) {
            const auto& files = slot == game::kSlotSystem ? libs : slot == game::kSlotData ? data : none;
            auto it = files.find(name);
            if (it == files.end()) return false;
            out = it->second;
            return true;
        };
    }
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    bool IsMenuAnimated() override { return false; }
    int FindEventCg(const char* file) override {
        auto it = cg_rows.find(file);
        return it == cg_rows.end() ? -1 : it->second;
    }
    bool IsCgSeen(int row) override { return seen.count(row) > 0; }
    int GetIntVariable(const char* name) override {
        auto it = variables.find(name);
        return it == variables.end() ? 0 : it->second;
    }
    bool IsDialogShowing() override { return false; }
    bool IsMoviePlaying() override { return false; }
    void PlaySystemSound(int channel, const char* file, int loop, uint32_t fade_ms) override {
        sounds.push_back("play " + std::to_string(channel) + " " + file + " " + std::to_string(loop) + " " +
                         std::to_string(fade_ms));
    }
    void StopSystemSound(int channel, uint32_t) override { sounds.push_back("stop " + std::to_string(channel)); }
    void StartScene(const char* script) override { scenes.push_back(script); }
    void OpenTitleExtras() override { ++titles; }

    engine::CDirectDrawSurface* back = nullptr;
    std::map<std::string, std::vector<uint8_t>> libs, data, none;
    std::map<std::string, int> cg_rows, variables;
    std::set<int> seen;
    std::vector<std::string> sounds, scenes;
    int titles = 0;
};

// Text of a data file as the archive stores it: CP932 with CR LF.
std::vector<uint8_t> Csv(const std::string& utf8) {
    std::string text;
    for (char c : utf8) {
        if (c == '\n') text += '\r';
        text += c;
    }
    const std::string s = Utf8ToCp932(text);
    return {s.begin(), s.end()};
}

// 20 entry lines: the given ones first, the rest not existing.
std::string ListFile(std::vector<std::string> entries, const std::string& scrolls = "") {
    std::string s = "名前,条件,備考,数,項目\n";
    entries.resize(20, "なし,-,-,0");
    for (const std::string& e : entries) s += e + "\n";
    s += "// 注釈の行は読まれない\n// スクロール定義\n" + scrolls;
    return s;
}

constexpr uint32_t kParts = kGrey, kThumb = kGreen, kThumbHover = kYellow, kThumbPressed = kRed;

class GalleryTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        host.back = &m_back;
        host.libs["system6-4.lib"] = DemoLib("system6-4.lib");
        // Transparent frames, grey parts, thumbnails by column.
        for (const char* f : {"albam.bmp", "replay.bmp", "music.bmp"})
            m_files[f] = Bmp32(8, 8, std::vector<uint32_t>(64, kBlue), std::vector<uint8_t>(64, 0));
        // Grey parts; the hover highlight at (96, 141) is a ring of 8 pixels round a clear middle.
        std::vector<uint8_t> parts_alpha(600 * 230, 255);
        for (int y = 141 + 8; y < 141 + 82 - 8; ++y)
            for (int x = 96 + 8; x < 96 + 112 - 8; ++x) parts_alpha[static_cast<size_t>(y) * 600 + x] = 0;
        for (const char* f : {"albam_parts.bmp", "replay_parts.bmp", "music_parts.bmp"})
            m_files[f] = Bmp32(600, 230, std::vector<uint32_t>(600 * 230, kParts), parts_alpha);
        for (const char* f : {"albam_thumbnail.bmp", "replay_thumbnail.bmp"}) {
            const int w = 288, h = 2 * 1440;
            std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    rgb[static_cast<size_t>(y) * w + x] = x < 96 ? kThumb : x < 192 ? kThumbHover : kThumbPressed;
            m_files[f] = Bmp32(w, h, rgb, std::vector<uint8_t>(rgb.size(), 255));
        }
        std::vector<uint32_t> tags(1280 * 648);
        for (size_t i = 0; i < tags.size(); ++i) tags[i] = 0x000010u * static_cast<uint32_t>((i % 1280) / 320 + 1);
        m_files["music_tag.bmp"] = Bmp32(1280, 648, tags, std::vector<uint8_t>(tags.size(), 255));
        m_files["music_thumbnail.bmp"] = SolidBmp(328, 18 * 338, kYellow);
        m_files["tall.bmp"] = Bmp32(800, 1200, Rows(800, 1200), std::vector<uint8_t>(800 * 1200, 255));
        for (const char* f : {"a.bmp", "b.bmp", "c.bmp"})
            m_files[f] = SolidBmp(800, 600, 0x300000u * static_cast<uint32_t>(f[0] - 'a' + 1));
        host.cg_rows = {{"a.bmp", 0}, {"b.bmp", 1}, {"c.bmp", 2}, {"tall.bmp", 3}, {"late.bmp", 1000}};
    }
    void TearDown() override {
        gallery.reset();
        ScreensTest::TearDown();
    }
    // A picture whose pixel in row y is y, so the row under a screen line tells the pan offset.
    static std::vector<uint32_t> Rows(int w, int h) {
        std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) rgb[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(y);
        return rgb;
    }
    void Tick(uint32_t ms = 34) {
        m_clock.sleep_ms(ms);
        Frame();
    }
    // Runs until a cross-fade has ended and the gallery has drawn a frame of its own.
    void Settle() {
        Tick();
        for (int i = 0; i < 30 && !gallery->IsRunning(); ++i) Tick();
        Tick();
    }
    void OpenFully(int mode, bool reset = true) {
        if (!gallery) gallery = std::make_unique<CModeGallery>(host);
        ASSERT_EQ(gallery->Open(mode, reset), 1);
        Settle();
        ASSERT_EQ(gallery->GetState(), CModeGallery::kRunning);
    }
    const MenuRow& Row(int row) { return gallery->GetRow(row); }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Tick();
        Send(WM_LBUTTONDOWN, 0, MakeLParam(x, y));
        Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
        Tick();
    }
    void ClickRow(int row) {
        const MenuRow& r = Row(row);
        ASSERT_GT(r.width, 0) << row;
        ClickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void RightClick() {
        Send(WM_RBUTTONDOWN);
        Send(WM_RBUTTONUP);
        Tick();
    }
    uint32_t CellPixel(int cell) {
        const MenuRow& r = Row(CModeGallery::kRowAlbumFirstCell + cell);
        return Pixel(r.x + 48, r.y + 36);
    }

    FakeGalleryHost host;
    std::unique_ptr<CModeGallery> gallery;
};

TEST_F(GalleryTest, AlbumEntriesUnlockByTheirRule) {
    host.seen = {1, 1000};
    host.variables["g_open"] = 1;
    host.data["cg_sum1.csv"] = Csv(ListFile({
        "見た,１つでも表示済み,-,2,a.bmp,b.bmp",  // 0: b seen
        "まだ,１つでも表示済み,-,2,a.bmp,c.bmp",  // 1: nothing seen
        "遅い,閲覧済みのみ表示,-,1,late.bmp",     // 2: row 1000 has no flag
        "旗,g_open,-,1,a.bmp",                    // 3: the variable is set
        "旗なし,g_closed,-,1,a.bmp",              // 4: the variable is 0
        "なし,g_open,-,1,a.bmp",                  // 5: an empty place
        "無い,g_open,-,0,a.bmp",                  // 6: no items: no entry
        "欄不足,g_open",                          // 7: fields missing
    }));
    OpenFully(CModeGallery::kAlbum);
    const bool unlocked[8] = {true, false, false, true, false, true, false, false};
    const uint32_t pixel[8] = {kThumb, kParts, kParts, kThumb, kParts, kWhite, kWhite, kWhite};
    MoveTo(5, 300);
    Tick();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gallery->IsEntryUnlocked(i), unlocked[i]);
        EXPECT_EQ(CellPixel(i), pixel[i]);
    }
    // The hover look of an unlocked cell; a locked cell does not react to a click.
    MoveTo(Row(31).x + 10, Row(31).y + 10);
    Tick();
    EXPECT_EQ(CellPixel(0), kThumbHover);
    EXPECT_EQ(Pixel(Row(31).x - 2, Row(31).y - 2), kParts);  // the highlight round it
    ClickAt(Row(32).x + 10, Row(32).y + 10);
    Tick();
    EXPECT_FALSE(gallery->IsViewing());
    // An entry on the next page: the page button reloads the list.
    host.data["cg_sum2.csv"] = Csv(ListFile({"二頁,g_open,-,1,c.bmp"}));
    ClickRow(CModeGallery::kRowAlbumFirstPage + 1);
    EXPECT_EQ(gallery->GetPage(), 1);
    EXPECT_TRUE(gallery->IsEntryUnlocked(0));
    EXPECT_FALSE(gallery->IsEntryUnlocked(3));
}

TEST_F(GalleryTest, TheViewerShowsSeenItemsOnlyAndPansOnAClick) {
    host.seen = {0, 2, 3};
    host.data["cg_sum1.csv"] =
        Csv(ListFile({"三枚,閲覧済みのみ表示,-,4,a.bmp,b.bmp,tall.bmp,c.bmp"}, "tall.bmp,0,-600,0,0,1000\n"));
    OpenFully(CModeGallery::kAlbum);
    ClickAt(Row(31).x + 10, Row(31).y + 10);
    Settle();
    ASSERT_TRUE(gallery->IsViewing());
    EXPECT_EQ(Pixel(400, 300), 0x300000u);  // a.bmp
    // b.bmp is not seen: the next click shows the tall picture, resting at its start offset.
    ClickAt(400, 300);
    Settle();
    EXPECT_EQ(gallery->GetItemIndex(), 3);
    EXPECT_FALSE(gallery->IsPanRunning());
    Tick();
    EXPECT_EQ(gallery->GetViewY(), -600);
    EXPECT_EQ(Pixel(400, 0), 600u);  // the picture's row 600 at the top of the screen
    ClickAt(400, 300);
    ASSERT_TRUE(gallery->IsPanRunning());
    // Half the duration: offset start + (end - start) x elapsed / duration.
    m_clock.sleep_ms(500);
    Frame();
    EXPECT_EQ(gallery->GetViewY(), -600 + 600 * 500 / 1000);
    EXPECT_EQ(Pixel(400, 0), 300u);
    Tick(600);
    EXPECT_FALSE(gallery->IsPanRunning());
    EXPECT_EQ(gallery->GetViewY(), 0);
    Tick(1000);
    EXPECT_EQ(gallery->GetViewY(), 0);  // rests at its end
    // The last seen item, then back to the list.
    ClickAt(400, 300);
    Settle();
    EXPECT_EQ(Pixel(400, 300), 0x900000u);  // c.bmp
    ClickAt(400, 300);
    Settle();
    EXPECT_FALSE(gallery->IsViewing());
    EXPECT_EQ(gallery->GetState(), CModeGallery::kRunning);
}

TEST_F(GalleryTest, AClickDuringThePanShowsTheNextItemAndARightClickReturnsToTheList) {
    host.seen = {0, 3};
    host.data["cg_sum1.csv"] =
        Csv(ListFile({"二枚,１つでも表示済み,-,2,tall.bmp,a.bmp"}, "TALL.BMP,0,-600,0,0,1000\n"));
    OpenFully(CModeGallery::kAlbum);
    ClickAt(Row(31).x + 10, Row(31).y + 10);
    Settle();
    ClickAt(400, 300);
    Tick(200);
    ASSERT_TRUE(gallery->IsPanRunning());
    ClickAt(400, 300);
    Settle();
    EXPECT_FALSE(gallery->IsPanRunning());
    EXPECT_EQ(gallery->GetItemIndex(), 2);
    EXPECT_EQ(Pixel(400, 300), 0x300000u);
    RightClick();
    Settle();
    EXPECT_FALSE(gallery->IsViewing());
    EXPECT_TRUE(gallery->IsShowing());  // the right click in the viewer does not close
    EXPECT_EQ(host.titles, 0);
}

TEST_F(GalleryTest, AReplayedSceneReturnsToItsPage) {
    host.variables["seen_scene"] = 1;
    host.data["scene_sum1.csv"] = Csv(ListFile({}));
    host.data["scene_sum3.csv"] = Csv(ListFile({"夕焼け,seen_scene,-,1,scene_sunset.txt"}));
    OpenFully(CModeGallery::kAlbum);
    ClickRow(CModeGallery::kRowAlbumFirstMode + 1);
    Settle();
    EXPECT_EQ(gallery->GetMode(), CModeGallery::kReplay);
    ClickRow(CModeGallery::kRowReplayFirstPage + 2);
    EXPECT_EQ(gallery->GetPage(), 2);
    host.sounds.clear();
    const MenuRow& cell = Row(CModeGallery::kRowReplayFirstCell);
    ClickAt(cell.x + 10, cell.y + 10);
    EXPECT_EQ(host.scenes, (std::vector<std::string>{"scene_sunset.txt"}));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"stop 0"}));
    EXPECT_FALSE(gallery->IsShowing());
    EXPECT_FALSE(m_tasks.IsLinked(gallery.get()) && !gallery->IsKilled());
    EXPECT_EQ(host.titles, 0);
    // The scene has ended: the gallery opens again without a reset, on the replay's third page.
    OpenFully(CModeGallery::kAlbum, false);
    EXPECT_EQ(gallery->GetMode(), CModeGallery::kReplay);
    EXPECT_EQ(gallery->GetPage(), 2);
    EXPECT_TRUE(gallery->IsEntryUnlocked(0));
}

TEST_F(GalleryTest, TheMusicRoomPlaysUnlockedTracksOnItsTwoPages) {
    host.data[Utf8ToCp932("サウンドリスト.csv")] =
        Csv("番号,ファイル,条件\n0,title.ogg,\n1,bgm01.ogg,G_CLEAR\n2,,\n3,a.ogg,\n4,a.ogg,\n5,a.ogg,\n6,a.ogg,\n"
            "7,a.ogg,\n8,a.ogg,\n9,late.ogg,\n10,a.ogg,\n11,a.ogg,\n12,a.ogg,\n13,a.ogg,\n14,a.ogg,\n15,a.ogg,\n"
            "16,a.ogg,\n17,last.ogg,G_CLEAR\n");
    OpenFully(CModeGallery::kMusic);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"stop 0"}));
    host.sounds.clear();
    // Locked (a variable at 0, or no file): nothing plays, nothing is selected.
    for (int track : {1, 2}) {
        ClickRow(CModeGallery::kRowFirstTrack + track);
        EXPECT_TRUE(host.sounds.empty()) << track;
        EXPECT_EQ(gallery->GetSelectedTrack(), -1);
    }
    ClickRow(CModeGallery::kRowFirstTrack + 0);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"stop 0", "play 0 title.ogg 1 0"}));
    EXPECT_EQ(gallery->GetSelectedTrack(), 0);
    // The second page: tracks 9-17 react, those of the first page no longer do.
    ClickRow(CModeGallery::kRowMusicFirstPage + 1);
    EXPECT_EQ(gallery->GetPage(), 1);
    const MenuRow& first = Row(CModeGallery::kRowFirstTrack + 4);
    MoveTo(first.x + 5, first.y + 5);
    Tick();
    EXPECT_EQ(gallery->GetHovered(), CModeGallery::kRowFirstTrack + 9 + 4);
    host.sounds.clear();
    ClickRow(CModeGallery::kRowFirstTrack + 9);
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"stop 0", "play 0 late.ogg 1 0"}));
    host.variables["G_CLEAR"] = 1;
    ClickRow(CModeGallery::kRowFirstTrack + 17);
    EXPECT_EQ(gallery->GetSelectedTrack(), 17);
}

TEST_F(GalleryTest, ClosingStopsTheVoicesAndOpensTheTitleWithItsMusic) {
    for (bool by_button : {true, false}) {
        SCOPED_TRACE(by_button);
        host.sounds.clear();
        host.titles = 0;
        OpenFully(CModeGallery::kAlbum);
        host.sounds.clear();
        if (by_button) {
            ClickRow(CModeGallery::kRowAlbumClose);
        } else {
            RightClick();
        }
        for (int i = 0; i < 5; ++i) Tick();
        EXPECT_FALSE(gallery->IsShowing());
        EXPECT_EQ(host.titles, 1);
        EXPECT_EQ(host.sounds, (std::vector<std::string>{"stop 4", "stop 5", "stop 6", "stop 7", "stop 8", "stop 0",
                                                         "play 0 title.ogg 1 0"}));
    }
}

}  // namespace
}  // namespace screens_test
