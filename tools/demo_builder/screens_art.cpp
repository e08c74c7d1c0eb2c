// The sample game's confirmation pictures. The panels carry no words: an emblem tells the
// question (a door for quitting, a house for the title, a film strip for a replayed scene,
// arrows out of and into a box for load and save, a box with a new sheet for overwriting, a
// crossed box for deleting, a gear for the initial options, a card for the tarot).
#include "screens_art.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "game/resources/archive_slots.h"
#include "scene_art.h"

namespace demo_builder {
namespace {

// A picture with an alpha plane; nothing drawn stays clear.
struct Picture {
    Canvas c;
    std::vector<uint8_t> a;
    Picture(int w, int h) : c(w, h, 0), a(static_cast<size_t>(w) * h, 0) {}
    void Set(int x, int y, uint32_t rgb, uint8_t alpha = 255) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
        c.px[static_cast<size_t>(y) * c.w + x] = rgb;
        a[static_cast<size_t>(y) * c.w + x] = alpha;
    }
    void Rect(int x, int y, int w, int h, uint32_t rgb) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, rgb);
    }
    void Disc(int cx, int cy, int r, uint32_t rgb) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, rgb);
    }
    void Ring(int cx, int cy, int r, int thickness, uint32_t rgb) {
        const int inner = (r - thickness) * (r - thickness);
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= r * r && d >= inner) Set(x, y, rgb);
            }
    }
    // A thick straight stroke from (x0, y0) to (x1, y1).
    void Line(int x0, int y0, int x1, int y1, int half_width, uint32_t rgb) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (x1 - x0) * s / std::max(steps, 1), y = y0 + (y1 - y0) * s / std::max(steps, 1);
            Rect(x - half_width, y - half_width, 2 * half_width + 1, 2 * half_width + 1, rgb);
        }
    }
    // A triangle pointing up (apex at the top) or down, centred on cx.
    void Triangle(int cx, int top, int half_base, int height, bool up, uint32_t rgb) {
        for (int j = 0; j < height; ++j) {
            const int half = half_base * (up ? j : height - 1 - j) / height;
            Rect(cx - half, top + j, 2 * half + 1, 1, rgb);
        }
    }
    // A filled rectangle with rounded corners, rows from `top` to `bottom` colour.
    void RoundRect(int x, int y, int w, int h, int r, uint32_t top, uint32_t bottom) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int cx = i < r ? r - 1 - i : (i >= w - r ? i - (w - r) : -1);
                const int cy = j < r ? r - 1 - j : (j >= h - r ? j - (h - r) : -1);
                if (cx >= 0 && cy >= 0 && cx * cx + cy * cy > r * r) continue;
                Set(x + i, y + j, Mix(top, bottom, j * 256 / h));
            }
    }
    void RoundFrame(int x, int y, int w, int h, int r, int thickness, uint32_t rgb) {
        Picture inner(w, h);
        inner.RoundRect(thickness, thickness, w - 2 * thickness, h - 2 * thickness, std::max(1, r - thickness), 1, 1);
        Picture outer(w, h);
        outer.RoundRect(0, 0, w, h, r, 1, 1);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const size_t k = static_cast<size_t>(j) * w + i;
                if (outer.a[k] && !inner.a[k]) Set(x + i, y + j, rgb);
            }
    }
    std::vector<uint8_t> Bmp() const { return EncodeBmp32(c.w, c.h, c.px, a); }
};

constexpr int kPanelW = 340, kPanelH = 298;
constexpr uint32_t kInk = 0xF0F4FF, kShade = 0x8090B8;

Picture Panel(uint32_t accent) {
    Picture p(kPanelW, kPanelH);
    p.RoundRect(0, 0, kPanelW, kPanelH, 18, 0x2E3C64, 0x18203A);
    p.RoundFrame(0, 0, kPanelW, kPanelH, 18, 3, 0xA8C0E8);
    // The emblem's plate and a rule above the buttons.
    p.RoundRect(110, 28, 120, 112, 14, Mix(accent, 0xFFFFFF, 40), accent);
    p.Rect(30, 152, kPanelW - 60, 2, kShade);
    return p;
}

void Door(Picture& p) {
    p.Rect(146, 44, 48, 80, 0x6A4428);
    p.Rect(150, 48, 40, 76, 0x8A5C34);
    p.Disc(182, 88, 4, 0xE8C860);
    p.Line(200, 84, 220, 84, 3, kInk);  // out of the door
    p.Triangle(224, 76, 8, 17, true, kInk);
}
void House(Picture& p) {
    p.Triangle(170, 40, 46, 40, true, 0xC04838);
    p.Rect(136, 80, 68, 46, 0xE8DCC0);
    p.Rect(162, 98, 16, 28, 0x6A4428);
}
void Film(Picture& p) {
    p.Rect(128, 50, 84, 64, 0x202020);
    for (int i = 0; i < 6; ++i) {
        p.Rect(133 + i * 13, 54, 7, 7, kInk);
        p.Rect(133 + i * 13, 103, 7, 7, kInk);
    }
    p.Rect(138, 66, 64, 32, 0x6090C8);
}
void Box(Picture& p) {
    p.Rect(130, 96, 80, 30, 0xC89850);
    p.Rect(130, 96, 80, 4, 0x8A6030);
}
void ArrowUp(Picture& p) {
    p.Triangle(170, 40, 24, 24, true, kInk);
    p.Rect(162, 64, 17, 28, kInk);
}
void ArrowDown(Picture& p) {
    p.Rect(162, 40, 17, 28, kInk);
    p.Triangle(170, 68, 24, 24, false, kInk);
}
void Sheet(Picture& p) {
    p.Rect(148, 40, 44, 52, kInk);
    for (int i = 0; i < 4; ++i) p.Rect(154, 50 + i * 10, 32, 3, kShade);
}
void Cross(Picture& p) {
    p.Line(140, 44, 200, 90, 5, 0xE04040);
    p.Line(200, 44, 140, 90, 5, 0xE04040);
}
void Gear(Picture& p) {
    for (int t = 0; t < 8; ++t) {
        const double a = t * 3.14159265358979 / 4;
        p.Disc(170 + static_cast<int>(std::lround(34 * std::cos(a))),
               84 + static_cast<int>(std::lround(34 * std::sin(a))), 9, 0xB8C0D0);
    }
    p.Disc(170, 84, 32, 0xB8C0D0);
    p.Disc(170, 84, 12, 0x405080);
}
void Card(Picture& p) {
    p.Rect(144, 38, 52, 92, 0xF0E0B0);
    p.Rect(148, 42, 44, 84, 0x503870);
    p.Disc(170, 84, 12, 0xF0D060);
}

std::vector<uint8_t> Question(uint32_t accent, void (*emblem)(Picture&), void (*extra)(Picture&) = nullptr) {
    Picture p = Panel(accent);
    emblem(p);
    if (extra) extra(p);
    return p.Bmp();
}

// Yes is a ring on teal, no a cross on wine red; hovering brightens the plate and rims it.
std::vector<uint8_t> Parts() {
    Picture p(176, 90);
    for (int row = 0; row < 2; ++row) {
        const bool hover = row == 1;
        const int y = row * 45;
        const uint32_t yes = hover ? 0x40B8A8 : 0x287868, no = hover ? 0xC05068 : 0x803040;
        p.RoundRect(2, y + 2, 84, 41, 10, Mix(yes, 0xFFFFFF, 60), yes);
        p.RoundRect(90, y + 2, 84, 41, 10, Mix(no, 0xFFFFFF, 60), no);
        if (hover) {
            p.RoundFrame(2, y + 2, 84, 41, 10, 2, 0xFFF0A0);
            p.RoundFrame(90, y + 2, 84, 41, 10, 2, 0xFFF0A0);
        }
        p.Ring(44, y + 22, 13, 4, kInk);
        p.Line(122, y + 12, 142, y + 32, 2, kInk);
        p.Line(142, y + 12, 122, y + 32, 2, kInk);
    }
    return p.Bmp();
}

}  // namespace

void AddScreensPictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    assets.push_back({slot, "dlg_parts.bmp", Parts()});
    assets.push_back({slot, "dlg_end.bmp", Question(0x6878A8, Door)});
    assets.push_back({slot, "dlg_title.bmp", Question(0x5888B8, House)});
    assets.push_back({slot, "dlg_scene.bmp", Question(0x7860A0, Film)});
    assets.push_back({slot, "dlg_load.bmp", Question(0x4890A0, ArrowUp, Box)});
    assets.push_back({slot, "dlg_save.bmp", Question(0x50A070, ArrowDown, Box)});
    assets.push_back({slot, "dlg_update.bmp", Question(0xA09048, Sheet, Box)});
    assets.push_back({slot, "dlg_delete.bmp", Question(0x985050, Box, Cross)});
    assets.push_back({slot, "dlg_defulte.bmp", Question(0x607088, Gear)});
    assets.push_back({slot, "sys_def_base1.bmp", Question(0x806898, Card)});
}

}  // namespace demo_builder
