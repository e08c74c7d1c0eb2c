// The sample game's backlog pictures.
#include "backlog_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "canvas.h"
#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"
#include "game/resources/archive_slots.h"
#include "scene_art.h"

namespace demo_builder {
namespace {

// A picture with one alpha byte per pixel; everything starts clear.
struct Layer {
    Canvas c;
    std::vector<uint8_t> a;
    Layer(int w, int h) : c(w, h, 0), a(static_cast<size_t>(w) * h, 0) {}
    void Set(int x, int y, uint32_t rgb, uint8_t alpha) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
        c.px[static_cast<size_t>(y) * c.w + x] = rgb;
        a[static_cast<size_t>(y) * c.w + x] = alpha;
    }
    void Rect(int x, int y, int w, int h, uint32_t rgb, uint8_t alpha) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, rgb, alpha);
    }
    std::vector<uint8_t> Bmp() const { return EncodeBmp32(c.w, c.h, c.px, a); }
};

// Where the screen's parts lie (the backlog screen fixes them).
constexpr int kBandTop = 40, kBandStep = 140;
constexpr int kColumnX = 748, kColumnW = 36;
constexpr int kTrackX = 763, kTrackTop = 124, kTrackBottom = 474;

// The frame: a title strip, a dark column behind the buttons with the groove of the track,
// and thin rules between the pages; the rest stays clear so the backdrop shows.
std::vector<uint8_t> Frame() {
    Layer l(800, 600);
    l.Rect(0, 0, 800, 30, 0x101830, 200);
    l.Rect(0, 30, 800, 2, 0xC8D8F0, 255);
    l.Rect(kColumnX, 56, kColumnW, 534, 0x101830, 150);
    l.Rect(kTrackX - 1, kTrackTop - 2, 8, kTrackBottom - kTrackTop + 4, 0x000010, 200);
    for (int k = 1; k < 4; ++k) {
        const int y = kBandTop + kBandStep * k - 6;
        for (int x = 16; x < 730; ++x)
            l.Set(x, y, 0x8090B0, static_cast<uint8_t>(40 + 80 * std::min(x - 16, 729 - x) / 357));
    }
    // "LOG" in blocks at the left of the title strip.
    const char* glyphs[3] = {"10000100001000010000111110", "01110100011000110001011100", "01111100001011110001011110"};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 25; ++i)
            if (glyphs[g][i] == '1') l.Rect(20 + g * 22 + (i % 5) * 3, 7 + (i / 5) * 3, 3, 3, 0xE8F0FF, 255);
    return l.Bmp();
}

// The backdrop shows most in the middle of the screen and fades towards the top and bottom.
std::vector<uint8_t> Mask() {
    Canvas c(800, 600, 0);
    for (int y = 0; y < 600; ++y) {
        const int v = 255 - std::abs(y - 300) * 120 / 300;
        c.Rect(0, y, 800, 1, static_cast<uint32_t>(v * 0x010101));
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

// One 24 x 24 button: a disc with arrows (dir +1 down, -1 up; count 1 or 2) or a cross.
void Button(Layer& l, int ox, int oy, int look, int dir, int count) {
    const uint32_t fill[3] = {0x3050A0, 0x5078D0, 0x203060};
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const double d = std::hypot(x + 0.5 - 12, y + 0.5 - 12);
            if (d < 11.5) l.Set(ox + x, oy + y, d > 10.0 ? 0xE8F0FF : fill[look], 255);
        }
    const uint32_t ink = look == 2 ? 0xB0C0E0 : 0xFFFFFF;
    if (count == 0) {  // the close cross
        for (int i = 6; i < 18; ++i) {
            l.Rect(ox + i, oy + i, 2, 2, ink, 255);
            l.Rect(ox + 23 - i - 1, oy + i, 2, 2, ink, 255);
        }
        return;
    }
    for (int n = 0; n < count; ++n) {
        const int tip = (count == 1 ? 9 : 6 + 6 * n);
        for (int row = 0; row < 5; ++row) {
            const int y = dir > 0 ? tip + row : 23 - tip - row;
            l.Rect(ox + 12 - (4 - row) - 1, oy + y, 2 * (4 - row) + 2, 1, ink, 255);
        }
    }
}

// The sheet: buttons forward 1, forward 5, back 1, back 5 at x 0, 24, 48, 72, the close button at
// 120, each in rows 0 (normal), 24 (under the mouse) and 48 (pressed); the thumb at (96, 0); the
// track's dot at (0, 72).
std::vector<uint8_t> Parts() {
    Layer l(144, 76);
    struct Kind {
        int x, dir, count;
    };
    const Kind kinds[] = {{0, 1, 1}, {24, 1, 2}, {48, -1, 1}, {72, -1, 2}, {120, 0, 0}};
    for (const Kind& k : kinds)
        for (int look = 0; look < 3; ++look) Button(l, k.x, 24 * look, look, k.dir, k.count);
    for (int y = 2; y < 22; ++y)
        for (int x = 4; x < 20; ++x)
            l.Set(96 + x, y, (x == 4 || x == 19 || y == 2 || y == 21) ? 0xFFFFFF : 0xF0C040, 255);
    l.Rect(0, 72, 2, 3, 0xC8D8F0, 255);
    return l.Bmp();
}

// The name buttons: a tab in the speaker's colour with the name; the voice looks carry a small
// speaker mark, the silent look is grey.
std::vector<uint8_t> NameButtons(platform::Fonts* fonts) {
    const char* names[] = {"ハル", "アキ"};
    const uint32_t colours[] = {0xC05070, 0x4070C0};
    constexpr int kW = 160, kH = 32;
    Layer l(3 * kW, 2 * kH);
    const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    for (int row = 0; row < 2; ++row) {
        for (int look = 0; look < 3; ++look) {
            const int ox = look * kW, oy = row * kH;
            const uint32_t base = look == 2 ? 0x606060 : look == 1 ? Mix(colours[row], 0xFFFFFF, 80) : colours[row];
            for (int y = 1; y < kH - 1; ++y)
                for (int x = 1; x < kW - 1; ++x) {
                    const bool edge = x == 1 || y == 1 || x == kW - 2 || y == kH - 2;
                    l.Set(ox + x, oy + y, edge ? 0xF0F0F0 : Mix(base, 0x000000, y * 3), 235);
                }
            if (look != 2) {  // the speaker mark: a box and a cone at the right end
                l.Rect(ox + kW - 30, oy + 12, 5, 8, 0xFFFFF0, 255);
                for (int i = 0; i < 6; ++i) l.Rect(ox + kW - 25 + i, oy + 12 - i, 1, 8 + 2 * i, 0xFFFFF0, 255);
            }
            if (fonts == nullptr) continue;
            const std::string name = platform::Utf8ToCp932(names[row]);
            for (size_t i = 0; i + 1 < name.size(); i += 2) {
                const uint16_t code =
                    static_cast<uint16_t>(static_cast<uint8_t>(name[i]) << 8 | static_cast<uint8_t>(name[i + 1]));
                const platform::GlyphBitmap* g = fonts->RasterizeGlyph({face, 20, 700, 0, code});
                if (g == nullptr) continue;
                const int gx = ox + 14 + static_cast<int>(i / 2) * 22, gy = oy + 6;
                for (int y = 0; y < g->height; ++y)
                    for (int x = 0; x < g->width; ++x)
                        if (g->at(x, y)) l.Set(gx + g->left + x, gy + g->top + y, 0xFFFFF0, 255);
            }
        }
    }
    return l.Bmp();
}

}  // namespace

void AddBacklogPictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    assets.push_back({slot, "log.bmp", Frame()});
    assets.push_back({slot, "log_mask.bmp", Mask()});
    assets.push_back({slot, "log_parts.bmp", Parts()});
    const auto fonts = platform::CreateSystemFonts();
    assets.push_back(
        {slot, "log_nameparts.bmp", NameButtons(fonts->HorizontalFaces().empty() ? nullptr : fonts.get())});
}

}  // namespace demo_builder
