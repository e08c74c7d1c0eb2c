// The gallery's album page and music room drawn from the sample game's pictures, lists and
// screen definition, in 8888 and 565, each compared with its golden PNG at tolerance 0.
// UPDATE_GOLDEN=1 rewrites the pictures (look at them before committing them).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/cp932.h"
#include "engine/platform/png_writer.h"
#include "extras_art.h"
#include "game/extras/mode_gallery.h"
#include "game/resources/archive_slots.h"
#include "generated_assets.h"
#include "menu_screens_fixture.h"
#include "message_art.h"
#include "scene_art.h"
#include "story_art.h"
#include "support/golden.h"
#include "support/test_support.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using engine::PixelFormatCode;
using game::CModeGallery;

// Gives the gallery fixed answers in place of a running game, so that a picture depends only on
// the demo data and the test's input. Sounds, scene starts and the way back to the title do
// nothing.
class GoldenGalleryHost final : public game::GalleryHost {
public:
    game::ResourceReadFn Reader() override {
        return [](const char* name, int slot, std::vector<uint8_t>& out) {
            // System files come from DemoLib, where an empty result means not found. Names in
            // other slots are looked up under demo/dat, after conversion from CP932 to the UTF-8
            // path.
            if (slot == game::kSlotSystem) {
                out = DemoLib(name);
                return !out.empty();
            }
            std::ifstream f(testing_support::SourceDir() / "demo" / "dat" / fs::u8path(platform::Cp932ToUtf8(name)),
                            std::ios::binary);
            if (!f) return false;
            std::string text;
            for (char c : std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>())) {
                // The demo's text sources are kept as UTF-8 with bare \n line ends, while the
                // reader hands out CP932 with \r\n. The file is opened in binary so that this loop
                // alone decides the line ends: "a\nb" grows from 3 to 4 characters.
                if (c == '\n') text += '\r';
                text += c;
            }
            const std::string s = platform::Utf8ToCp932(text);
            out.assign(s.begin(), s.end());
            return true;
        };
    }
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    bool IsMenuAnimated() override { return true; }
    // The rows of demo/dat/イベントＣＧリスト.csv.
    int FindEventCg(const char* file) override {
        const char* const rows[] = {"ev_haru_01.bmp", "ev_haru_02.bmp",    "ev_gate_01.bmp",
                                    "ev_sky_01.bmp",  "ev_starry_sky.bmp", "ev_fortune.bmp"};
        for (int row = 0; row < 6; ++row)
            if (std::string(file) == rows[row]) return row;
        return -1;
    }
    // Row 0 is ev_haru_01.bmp and row 5 is ev_fortune.bmp. With all other rows unseen, the album
    // page shows both open and locked entries.
    bool IsCgSeen(int row) override { return row == 0 || row == 5; }  // the rain picture, the fortune
    int GetIntVariable(const char* name) override { return std::string(name) == "g_extra" ? 1 : 0; }
    bool IsDialogShowing() override { return false; }
    bool IsMoviePlaying() override { return false; }
    void PlaySystemSound(int, const char*, int, uint32_t) override {}
    void StopSystemSound(int, uint32_t) override {}
    void StartScene(const char*) override {}
    void OpenTitleExtras() override {}

    engine::CDirectDrawSurface* back = nullptr;
};

class GalleryGoldenTest : public ScreensTest, public ::testing::WithParamInterface<PixelFormatCode> {
protected:
    // The order matters: the pictures must be in m_files before LoadImage asks for one, and the
    // pixel format must be set before the gallery is built.
    void SetUp() override {
        ScreensTest::SetUp();
        std::vector<demo_builder::GeneratedAsset> assets;
        demo_builder::AddScenePictures(assets);
        demo_builder::AddStoryPictures(assets);  // the album's thumbnails are made from them
        demo_builder::AddExtrasPictures(assets);
        demo_builder::AddMessagePictures(assets);  // the menu screens' scrolling backdrop
        // Assets for other slots are dropped. The bytes are moved out, so the asset list is of no
        // use after this loop.
        for (auto& a : assets)
            if (a.slot == engine::kImageSlot) m_files[a.cp932_name] = std::move(a.bytes);
        code = GetParam();
        // The registry and the back buffer must agree on the format under test, so the buffer is
        // released and created again with the same code.
        engine::SurfaceRegistry::SetPixelFormatCode(code);
        m_back.Release();
        ASSERT_EQ(m_back.Create(800, 600, engine::kDdsCapsSystemMemory, code), 0);
        // The title's picture under the gallery.
        engine::CDirectDrawSurface under;
        ASSERT_EQ(under.LoadImage("bg_gate.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot), 0);
        // The backdrop is copied once, here. The local surface can then go out of scope, since the
        // back buffer keeps the pixels.
        m_back.Blt(0, 0, 800, 600, &under, 0, 0, 0);
        // Set before the gallery exists, so the gallery can never get a null back buffer from this
        // host.
        host.back = &m_back;
        gallery = std::make_unique<CModeGallery>(host);
    }
    void TearDown() override {
        // The gallery goes first, while the host and the fixture it was built on are still there.
        gallery.reset();
        ScreensTest::TearDown();
    }
    // Time passes before each frame, 34 ms at a time, so 24 frames cover 816 ms. Changing a frame
    // count can change the moment that a golden picture shows.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_clock.sleep_ms(34);
            Frame();
        }
    }
    ::testing::AssertionResult Matches(const std::string& name) {
        // The name carries the format suffix, so the 8888 and 565 runs write to separate
        // directories.
        const fs::path out = testing_support::ScratchDir("gallery_golden_" + name);
        const fs::path actual = out / "frame.png";
        // Pitch and format are taken from the surface itself, so both formats end up as plain RGB.
        // They still need separate goldens, because 565 keeps fewer bits per channel.
        const auto rgb = platform::ToRgb(m_back.GetRowAddress(0), m_back.GetPitch(), 800, 600, *m_back.GetFormat());
        if (!platform::WritePngRgb(actual, rgb.data(), 800, 600))
            return ::testing::AssertionFailure() << "cannot write";
        return testing_support::MatchesGolden(actual, testing_support::SourceDir() / "tests/game/extras/golden", name,
                                              out);
    }
    std::string Suffix() const { return code == PixelFormatCode::Rgb565 ? "565" : "8888"; }

    PixelFormatCode code{};
    GoldenGalleryHost host;
    std::unique_ptr<CModeGallery> gallery;
};

TEST_P(GalleryGoldenTest, AlbumPageWithALockedAndAHoveredEntry) {
    // Entry 0 (the rain picture) is seen and hovered; entry 1 (the snowy gate) is not seen yet.
    const game::MenuRow& cell = [&]() -> const game::MenuRow& {
        // The album is opened before its cell is fetched, because the cell's position decides
        // where the pointer goes.
        gallery->Open(CModeGallery::kAlbum, true);
        return gallery->GetRow(CModeGallery::kRowAlbumFirstCell + 0);
    }();
    MoveTo(cell.x + 20, cell.y + 20);
    Run(24);
    // These are assertions so that a wrong state ends the test before the comparison, and an
    // update run cannot store a picture of it as golden.
    ASSERT_EQ(gallery->GetState(), CModeGallery::kRunning);
    ASSERT_TRUE(gallery->IsEntryUnlocked(0));
    ASSERT_FALSE(gallery->IsEntryUnlocked(1));
    EXPECT_TRUE(Matches("album_" + Suffix() + ".png"));
}

TEST_P(GalleryGoldenTest, MusicRoomWithTheSelectedTrack) {
    gallery->Open(CModeGallery::kMusic, true);
    Run(20);
    const game::MenuRow& track = gallery->GetRow(CModeGallery::kRowFirstTrack + 1);
    MoveTo(track.x + 30, track.y + 10);
    Send(platform::WM_LBUTTONDOWN);
    // Press and release arrive with no frame between them, and the click must still select the
    // track.
    Send(platform::WM_LBUTTONUP);
    Run(2);
    ASSERT_EQ(gallery->GetSelectedTrack(), 1);
    const game::MenuRow& close = gallery->GetRow(CModeGallery::kRowMusicClose);
    // The pointer leaves the track for the close button, so the picture shows the track as
    // selected but not hovered, and the button as hovered.
    MoveTo(close.x + 10, close.y + 10);
    Run(2);
    EXPECT_TRUE(Matches("music_" + Suffix() + ".png"));
}

// Two tests in two formats make four goldens, such as album_565.png and music_8888.png. The test
// names end in the same text that Suffix gives.
INSTANTIATE_TEST_SUITE_P(Formats, GalleryGoldenTest,
                         ::testing::Values(PixelFormatCode::Argb8888, PixelFormatCode::Rgb565),
                         [](const auto& info) { return info.param == PixelFormatCode::Rgb565 ? "565" : "8888"; });

}  // namespace
}  // namespace screens_test
