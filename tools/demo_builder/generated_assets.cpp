// Pictures drawn by code: the system button bar and its button sheet. They follow the
// layout of "system1.lib" in demo/system: a 426 x 26 bar, and a sheet of 44 x 22 buttons,
// one row per button and one column per look (normal, hover, pressed, disabled).
#include "generated_assets.h"

#include "engine/platform/cp932.h"
#include "movie_art.h"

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

uint32_t Scale(uint32_t rgb, int percent) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int c = static_cast<int>((rgb >> shift) & 0xFF) * percent / 100;
        out |= static_cast<uint32_t>(c > 255 ? 255 : c) << shift;
    }
    return out;
}

constexpr int kButtonW = 44, kButtonH = 22, kButtonRows = 9;

std::vector<uint8_t> SystemBar() {
    Canvas c(426, 26, 0x202838);
    c.Frame(0, 0, 426, 26, 0x8090B0);
    // The bar is drawn through its alpha: opaque, with an alpha row of 255s.
    return EncodeBmp32(c.w, c.h, c.px, std::vector<uint8_t>(c.px.size(), 255));
}

std::vector<uint8_t> ButtonSheet() {
    // One hue per button row; the looks brighten, darken or grey it.
    const uint32_t hues[kButtonRows] = {0x3C78C8, 0x3CA078, 0xC8783C, 0x7850C8, 0x50A0C8,
                                        0xC85078, 0x8C8C3C, 0x3C8CA0, 0xA05050};
    Canvas c(4 * kButtonW, kButtonRows * kButtonH, 0);
    for (int row = 0; row < kButtonRows; ++row) {
        const int y = row * kButtonH;
        const uint32_t looks[4] = {hues[row], Scale(hues[row], 140), Scale(hues[row], 60), 0x606060};
        for (int look = 0; look < 4; ++look) {
            const int x = look * kButtonW;
            c.Rect(x, y, kButtonW, kButtonH, looks[look]);
            c.Frame(x, y, kButtonW, kButtonH, look == 2 ? 0x000000 : 0xFFFFFF);
        }
    }
    return EncodeBmp32(c.w, c.h, c.px, std::vector<uint8_t>(c.px.size(), 255));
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
    assets.push_back({game::kSlotImage, "sysbar.bmp", SystemBar()});
    assets.push_back({game::kSlotImage, "sysbtn.bmp", ButtonSheet()});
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
