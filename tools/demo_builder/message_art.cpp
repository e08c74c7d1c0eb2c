// The sample game's message-window pictures.
#include "message_art.h"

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

// Window 0's frame stands at (27, 449) on the 800 x 600 screen.
constexpr int kWinW = 746, kWinH = 140;
constexpr int kRadius = 14;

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
    std::vector<uint8_t> Bmp() const { return EncodeBmp32(c.w, c.h, c.px, a); }
};

// Distance outside a rounded rectangle (0 inside), for frames and masks.
double OutsideRounded(int x, int y, int w, int h, int r) {
    const double cx = std::clamp<double>(x + 0.5, r, w - r), cy = std::clamp<double>(y + 0.5, r, h - r);
    return std::max(0.0, std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r);
}

// The picture the text area is measured from (window 0's frame image).
std::vector<uint8_t> TextAreaPicture() {
    Canvas c(kWinW, kWinH, 0x182038);
    c.Frame(0, 0, kWinW, kWinH, 0xC8D8F0);
    return EncodeBmp24(c.w, c.h, c.px);
}

// The border of window 0: a light double line round a clear middle, where the backdrop shows.
std::vector<uint8_t> WindowFrame() {
    Layer l(kWinW, kWinH);
    for (int y = 0; y < kWinH; ++y) {
        for (int x = 0; x < kWinW; ++x) {
            const double out = OutsideRounded(x, y, kWinW, kWinH, kRadius);
            const double in = OutsideRounded(x - 4, y - 4, kWinW - 8, kWinH - 8, kRadius - 4);
            if (out > 0.0) continue;
            if (in > 1.5) {
                l.Set(x, y, 0xE8F0FF, 255);  // the outer line
            } else if (in > 0.0) {
                l.Set(x, y, 0x304068, 255);  // a dark inner edge
            } else {
                l.Set(x, y, 0x101830, 72);  // a faint tint over the backdrop
            }
        }
    }
    return l.Bmp();
}

// Where the backdrop shows: the rounded inside of the frame, a little denser at the bottom.
std::vector<uint8_t> WindowMask() {
    Canvas c(kWinW, kWinH, 0);
    for (int y = 0; y < kWinH; ++y) {
        for (int x = 0; x < kWinW; ++x) {
            if (OutsideRounded(x, y, kWinW, kWinH, kRadius) > 0.0) continue;
            const int v = 176 + 79 * y / (kWinH - 1);
            c.Set(x, y, static_cast<uint32_t>(v * 0x010101));
        }
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

// The scrolling backdrop: 1600 wide, so it scrolls 800 pixels before it wraps; the pattern
// repeats every 80 pixels across, so the wrap does not show.
std::vector<uint8_t> Backdrop() {
    Canvas c(1600, 600, 0);
    c.VerticalGradient(0, 600, 0x283C78, 0x102040);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1600; ++x) {
            const int band = ((x + y) / 20) % 4;
            if (band == 0) c.Set(x, y, Mix(c.px[static_cast<size_t>(y) * 1600 + x], 0x6080C0, 64));
        }
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

// The system bar's background: a line along its bottom edge over a clear band.
std::vector<uint8_t> BarPicture() {
    Layer l(800, 80);
    for (int x = 0; x < 800; ++x) {
        l.Set(x, 77, 0x304068, 255);
        l.Set(x, 78, 0xE8F0FF, 255);
        l.Set(x, 79, 0x304068, 255);
        for (int y = 0; y < 77; ++y) l.Set(x, y, 0x101830, 48);
    }
    return l.Bmp();
}

std::vector<uint8_t> BarMask() {
    Canvas c(800, 80, 0);
    for (int y = 0; y < 80; ++y) c.Rect(0, y, 800, 1, static_cast<uint32_t>((255 - y) * 0x010101));
    return EncodeBmp24(c.w, c.h, c.px);
}

// The speakers' plates: a coloured tab each, with the name in a light colour.
std::vector<uint8_t> NamePlates(platform::Fonts* fonts) {
    const char* names[] = {"ハル", "アキ"};
    const uint32_t colours[] = {0xC05070, 0x4070C0};
    const int kPlateW = 160, kPlateH = 36;
    Layer l(kPlateW, kPlateH * 2);
    const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    for (int p = 0; p < 2; ++p) {
        const int top = p * kPlateH;
        for (int y = 0; y < kPlateH; ++y) {
            for (int x = 0; x < kPlateW; ++x) {
                const double out = OutsideRounded(x, y, kPlateW, kPlateH, 8);
                if (out > 0.0) continue;
                const bool edge = OutsideRounded(x - 2, y - 2, kPlateW - 4, kPlateH - 4, 6) > 0.0;
                l.Set(x, top + y, edge ? 0xF0F0F0 : Mix(colours[p], 0x000000, y * 3), 230);
            }
        }
        if (fonts == nullptr) continue;
        const std::string name = platform::Utf8ToCp932(names[p]);
        for (size_t i = 0; i + 1 < name.size(); i += 2) {
            const uint16_t code =
                static_cast<uint16_t>(static_cast<uint8_t>(name[i]) << 8 | static_cast<uint8_t>(name[i + 1]));
            const platform::GlyphBitmap* g = fonts->RasterizeGlyph({face, 22, 700, 0, code});
            if (g == nullptr) continue;
            const int ox = 14 + static_cast<int>(i / 2) * 24, oy = top + 7;
            for (int y = 0; y < g->height; ++y)
                for (int x = 0; x < g->width; ++x)
                    if (g->at(x, y)) l.Set(ox + g->left + x, oy + g->top + y, 0xFFFFF0, 255);
        }
    }
    return l.Bmp();
}

// The click-wait icon: five 16 x 25 frames of a small triangle that bobs down and up.
std::vector<uint8_t> ClickIcon() {
    Layer l(80, 25);
    const int drop[5] = {0, 2, 4, 2, 0};
    for (int f = 0; f < 5; ++f) {
        for (int row = 0; row < 9; ++row) {
            const int y = 6 + drop[f] + row;
            for (int x = row; x < 15 - row; ++x) l.Set(16 * f + x, y, row == 0 ? 0xFFFFFF : 0xF0C040, 255);
        }
        for (int x = 3; x < 12; ++x) l.Set(16 * f + x, 18 + drop[f] / 2, 0x806020, 160);  // a soft shadow
    }
    return l.Bmp();
}

// Inline icons, 44 pixels square (the message text scales them to its size).
std::vector<uint8_t> Icon(int which) {
    Layer l(44, 44);
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            const double u = (x + 0.5 - 22) / 20, v = (y + 0.5 - 22) / 20;
            bool in = false;
            uint32_t colour = 0;
            if (which == 0) {  // a heart
                const double q = u * u + (-v - std::sqrt(std::abs(u)) * 0.6) * (-v - std::sqrt(std::abs(u)) * 0.6);
                in = q < 0.8;
                colour = 0xE04060;
            } else if (which == 1) {  // a five-pointed star
                // The radius runs from a tip (0.95) to a notch (0.4) and back five times round.
                const double angle = std::atan2(v, u), r = std::hypot(u, v);
                const double t = std::fmod(angle + M_PI / 2 + 10 * M_PI, 2 * M_PI / 5) / (2 * M_PI / 5);
                in = r < 0.95 - 0.55 * (1.0 - std::abs(2.0 * t - 1.0));
                colour = 0xF0C020;
            } else {  // a note: a head and a stem
                in = std::hypot(u + 0.25, v - 0.45) < 0.32 || (u > 0.0 && u < 0.14 && v > -0.8 && v < 0.45) ||
                     (u > 0.0 && u < 0.5 && v > -0.8 && v < -0.6);
                colour = 0x4080E0;
            }
            if (in) l.Set(x, y, colour, 255);
        }
    }
    return l.Bmp();
}

}  // namespace

void AddMessagePictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    assets.push_back({slot, "main_sys01.bmp", TextAreaPicture()});
    assets.push_back({slot, "win.bmp", WindowFrame()});
    assets.push_back({slot, "win_mask.bmp", WindowMask()});
    assets.push_back({slot, "move.bmp", Backdrop()});
    assets.push_back({slot, "menu.bmp", BarPicture()});
    assets.push_back({slot, "menu_mask.bmp", BarMask()});
    const auto fonts = platform::CreateSystemFonts();
    assets.push_back({slot, "name.bmp", NamePlates(fonts->HorizontalFaces().empty() ? nullptr : fonts.get())});
    assets.push_back({slot, "oruki 2.bmp", ClickIcon()});
    assets.push_back({slot, "icon_heart.bmp", Icon(0)});
    assets.push_back({slot, "icon_star.bmp", Icon(1)});
    assets.push_back({slot, "icon_note.bmp", Icon(2)});
}

}  // namespace demo_builder
