// Pictures drawn by code: the system button bar and its button sheet. They follow the
// layout of "system1.lib" in demo/system: a 426 x 26 bar, and a sheet of 44 x 22 buttons,
// one row per button and one column per look (normal, hover, pressed, disabled), each a
// captioned face of the menu screens.
#include "generated_assets.h"

#include "engine/platform/cp932.h"
#include "movie_art.h"

#include "art_sheet.h"
#include "backlog_art.h"
#include "canvas.h"
#include "choice_art.h"
#include "effects_art.h"
#include "extras_art.h"
#include "menu_screens_art.h"
#include "message_art.h"
#include "movie_art.h"
#include "panic_art.h"
#include "scene_art.h"
#include "screens_art.h"
#include "sound_art.h"
#include "story_art.h"
#include "tarot_art.h"
#include "title_art.h"

#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

void PutLe16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
    PutLe16(b, static_cast<uint16_t>(v));
    PutLe16(b, static_cast<uint16_t>(v >> 16));
}

constexpr int kButtonW = 44, kButtonH = 22, kButtonRows = 9;

// The captions of the sheet's rows, the buttons of "system1.lib" in their order: auto, skip,
// backlog, save, load, options, quick save, quick load, hide the window.
constexpr const char* kButtonCaptions[kButtonRows] = {"オート", "スキップ", "履歴",    "セーブ", "ロード",
                                                      "設定",   "Qセーブ",  "Qロード", "隠す"};
constexpr uint32_t kButtonAccent = 0x3C8CA8;

// A dark glass band like the menu screens' panels, under the buttons.
std::vector<uint8_t> SystemBar() {
    ArtSheet s(426, 26);
    s.Round(0, 0, 426, 26, 8, 0x1C2644, 0x0C1228, 215);
    s.Outline(0, 0, 426, 26, 8, 1, Mix(kButtonAccent, 0xFFFFFF, 80), 220);
    return s.Bmp();
}

std::vector<uint8_t> ButtonSheet(CaptionWriter& w) {
    ArtSheet s(4 * kButtonW, kButtonRows * kButtonH);
    for (int row = 0; row < kButtonRows; ++row) {
        // Captions of 11 pixels with four clear on each side; a long one shrinks, to 10 at least.
        int size = 11;
        while (size > 10 && CaptionWriter::Width(kButtonCaptions[row], size) > kButtonW - 8) --size;
        for (int look = 0; look < 4; ++look)
            Button(s, w, look * kButtonW, row * kButtonH, kButtonW, kButtonH, look, kButtonCaptions[row], size,
                   kButtonAccent);
    }
    return s.Bmp();
}

}  // namespace

// The 54-byte file and info headers of an uncompressed bottom-up BMP of `image` pixel bytes.
static void AppendBmpHeaders(std::vector<uint8_t>& b, int width, int height, uint16_t bits, uint32_t image) {
    b.reserve(54 + image);
    b.push_back('B');
    b.push_back('M');
    PutLe32(b, 54 + image);  // file size
    PutLe32(b, 0);           // reserved
    PutLe32(b, 54);          // offset of the pixels
    PutLe32(b, 40);          // BITMAPINFOHEADER
    PutLe32(b, static_cast<uint32_t>(width));
    PutLe32(b, static_cast<uint32_t>(height));  // positive: bottom-up rows
    PutLe16(b, 1);                              // planes
    PutLe16(b, bits);                           // bits per pixel
    PutLe32(b, 0);                              // no compression
    PutLe32(b, image);
    PutLe32(b, 2835);  // 72 dpi
    PutLe32(b, 2835);
    PutLe32(b, 0);
    PutLe32(b, 0);
}

std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& rgb) {
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t image = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> b;
    AppendBmpHeaders(b, width, height, 24, image);
    for (int y = height - 1; y >= 0; --y) {
        const size_t row_start = b.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = rgb[static_cast<size_t>(y) * width + x];
            b.push_back(static_cast<uint8_t>(p));        // blue
            b.push_back(static_cast<uint8_t>(p >> 8));   // green
            b.push_back(static_cast<uint8_t>(p >> 16));  // red
        }
        while (b.size() - row_start < stride) b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> EncodeBmp32(int width, int height, const std::vector<uint32_t>& rgb,
                                 const std::vector<uint8_t>& alpha) {
    const uint32_t image = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    std::vector<uint8_t> b;
    AppendBmpHeaders(b, width, height, 32, image);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            b.push_back(static_cast<uint8_t>(rgb[i]));
            b.push_back(static_cast<uint8_t>(rgb[i] >> 8));
            b.push_back(static_cast<uint8_t>(rgb[i] >> 16));
            b.push_back(alpha[i]);
        }
    return b;
}

std::vector<GeneratedAsset> MakeGeneratedAssets() {
    std::vector<GeneratedAsset> assets;
    CaptionWriter w;
    assets.push_back({game::kSlotImage, "sysbar.bmp", SystemBar()});
    assets.push_back({game::kSlotImage, "sysbtn.bmp", ButtonSheet(w)});
    AddTitlePictures(assets);
    AddScenePictures(assets);
    AddEffectsPictures(assets);
    AddDemoSounds(assets);
    AddMessagePictures(assets);
    AddScreensPictures(assets);
    AddBacklogPictures(assets);
    AddChoicePictures(assets);
    AddPanicPicture(assets);
    // The key picture of the masked movies.
    assets.push_back({game::kSlotImage, platform::Utf8ToCp932("鍵.bmp"), KeyPicture()});
    AddSaveLoadPictures(assets);
    AddConfigPictures(assets);
    // The story's event pictures come first: the album's thumbnails are made from them.
    AddStoryPictures(assets);
    AddExtrasPictures(assets);
    AddTarotPictures(assets);
    return assets;
}

}  // namespace demo_builder
