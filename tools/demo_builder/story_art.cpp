// The later chapters' pictures of the sample game. Every shape is blended with a soft rim of
// about a pixel and a half, so that edges look drawn rather than cut; round things carry a
// light from the upper left.
#include "story_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "canvas.h"
#include "caption_text.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

constexpr int kW = 800, kH = 600;
constexpr double kPi = 3.14159265358979323846;

// A canvas that blends: each pixel takes a share a/255 of the colour.
struct Paint {
    Canvas c;
    explicit Paint(uint32_t fill = 0) : c(kW, kH, fill) {}

    void Blend(int x, int y, uint32_t rgb, int a) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h || a <= 0) return;
        uint32_t& p = c.px[static_cast<size_t>(y) * c.w + x];
        p = a >= 255 ? rgb : Mix(p, rgb, a * 256 / 255);
    }
    // A filled ellipse with a soft rim; `shade` darkens it towards its lower right by that
    // share (0..255), as if lit from the upper left.
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t rgb, int alpha = 255, int shade = 0) {
        const int x0 = static_cast<int>(cx - rx - 2), x1 = static_cast<int>(cx + rx + 2);
        const int y0 = static_cast<int>(cy - ry - 2), y1 = static_cast<int>(cy + ry + 2);
        for (int y = std::max(0, y0); y <= std::min(kH - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kW - 1, x1); ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                const double d = std::sqrt(dx * dx + dy * dy);
                const double edge = (1.0 - d) * std::min(rx, ry);  // pixels inside the rim
                if (edge <= -0.75) continue;
                const double cover = std::clamp(edge / 1.5 + 0.5, 0.0, 1.0);
                uint32_t colour = rgb;
                if (shade > 0) {
                    const double t = std::clamp((dx + dy) * 0.5 + 0.35, 0.0, 1.0);
                    colour = Mix(rgb, 0x000000, static_cast<int>(t * shade));
                }
                Blend(x, y, colour, static_cast<int>(alpha * cover));
            }
    }
    void Rect(int x, int y, int w, int h, uint32_t rgb, int alpha = 255) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Blend(i, j, rgb, alpha);
    }
    // A line of `width` pixels with round ends.
    void Line(double x0, double y0, double x1, double y1, double width, uint32_t rgb, int alpha = 255) {
        const double len = std::hypot(x1 - x0, y1 - y0);
        const int steps = std::max(1, static_cast<int>(len / std::max(1.0, width * 0.5)));
        for (int s = 0; s <= steps; ++s) {
            const double t = double(s) / steps;
            Ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, rgb, alpha);
        }
    }
    void Gradient(int y0, int y1, uint32_t top, uint32_t bottom) { c.VerticalGradient(y0, y1, top, bottom); }
    // A glow: a disc whose strength falls from the centre to nothing at radius r.
    void Glow(double cx, double cy, double r, uint32_t rgb, int alpha) {
        for (int y = std::max(0, int(cy - r)); y <= std::min(kH - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(kW - 1, int(cx + r)); ++x) {
                const double d = std::hypot(x - cx, y - cy) / r;
                if (d < 1.0) Blend(x, y, rgb, static_cast<int>(alpha * (1.0 - d) * (1.0 - d)));
            }
    }
    std::vector<uint8_t> Bmp() const { return EncodeBmp24(c.w, c.h, c.px); }
};

// A fixed generator, so that every build draws the same petals, stars and flakes.
struct Dice {
    uint32_t s;
    int Next(int n) {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 16) % static_cast<uint32_t>(n));
    }
};

// ---- the two girls ---------------------------------------------------------------------

struct Look {
    uint32_t clothes, hair, skin;
    bool ponytail;
};
constexpr Look kHaru{0xD86A7A, 0x5A3020, 0xF8DCC8, false};
constexpr Look kAki{0x3A5A8A, 0x202830, 0xF4D8C4, true};

// A girl standing with her feet at (cx, foot), `s` times the size of the scene pictures
// (500 pixels tall at 1); seen from behind she shows her hair and no face.
void Girl(Paint& p, double cx, double foot, double s, const Look& look, bool from_behind, bool smile = false) {
    const double head_y = foot - 390 * s;
    p.Ellipse(cx - 22 * s, foot - 12 * s, 18 * s, 14 * s, 0x403028, 255, 60);  // shoes
    p.Ellipse(cx + 22 * s, foot - 12 * s, 18 * s, 14 * s, 0x403028, 255, 60);
    p.Ellipse(cx, foot - 170 * s, 86 * s, 160 * s, look.clothes, 255, 110);
    p.Ellipse(cx - 30 * s, foot - 250 * s, 30 * s, 50 * s, 0xFFFFFF, 40);  // a sheen on the cloth
    if (look.ponytail)
        p.Ellipse(cx + (from_behind ? -58 : 58) * s, head_y - 40 * s, 26 * s, 62 * s, look.hair, 255, 90);
    p.Ellipse(cx, head_y, 80 * s, 88 * s, look.hair, 255, 100);
    if (from_behind) {
        p.Ellipse(cx - 20 * s, head_y - 30 * s, 26 * s, 36 * s, 0xFFFFFF, 35);  // light on the hair
        return;
    }
    p.Ellipse(cx, head_y + 6 * s, 62 * s, 68 * s, look.skin, 255, 40);
    p.Ellipse(cx, head_y - 52 * s, 66 * s, 26 * s, look.hair, 255, 60);  // fringe
    for (int e = -1; e <= 1; e += 2) {
        p.Ellipse(cx + e * 22 * s, head_y + 8 * s, 9 * s, 10 * s, 0xFFFFFF);
        p.Ellipse(cx + e * 22 * s, head_y + 9 * s, 6 * s, 7 * s, 0x3A5A9A);
        p.Ellipse(cx + e * 20 * s, head_y + 6 * s, 2 * s, 2 * s, 0xFFFFFF);
        p.Ellipse(cx + e * 34 * s, head_y + 28 * s, 9 * s, 5 * s, 0xF0A0A0, 150);  // blush
    }
    if (smile) {
        for (int x = -12; x <= 12; ++x)
            p.Ellipse(cx + x * s, head_y + 40 * s - x * x * s / 24.0, 1.6 * s, 1.6 * s, 0xB05050);
    } else {
        p.Rect(static_cast<int>(cx - 10 * s), static_cast<int>(head_y + 40 * s), static_cast<int>(20 * s),
               std::max(2, static_cast<int>(3 * s)), 0xB05050);
    }
}

// ---- the places ------------------------------------------------------------------------

void Tree(Paint& p, Dice& d, double x, double ground, double size, uint32_t leaves, bool bare) {
    p.Line(x, ground, x + 6, ground - size * 1.1, size * 0.16, 0x5A4030);
    for (int b = 0; b < 4; ++b) {
        const double a = -kPi / 2 + (b - 1.5) * 0.5;
        p.Line(x + 4, ground - size * (0.7 + 0.1 * b), x + 4 + std::cos(a) * size * 0.6,
               ground - size * (0.7 + 0.1 * b) + std::sin(a) * size * 0.6, size * 0.05, 0x5A4030);
    }
    if (bare) return;
    for (int i = 0; i < 18; ++i) {
        const double ox = (d.Next(200) - 100) / 100.0 * size * 0.8, oy = (d.Next(200) - 100) / 100.0 * size * 0.45;
        p.Ellipse(x + ox, ground - size * 1.25 + oy, size * 0.32, size * 0.26, Mix(leaves, 0xFFFFFF, d.Next(60)), 255,
                  90);
    }
}

void Petals(Paint& p, Dice& d, int count, uint32_t rgb) {
    for (int i = 0; i < count; ++i) {
        const double x = d.Next(kW), y = d.Next(kH), r = 3 + d.Next(5);
        p.Ellipse(x, y, r * 1.4, r, rgb, 210, 40);
    }
}

void Stars(Paint& p, Dice& d, int count, int below) {
    for (int i = 0; i < count; ++i) {
        const double x = d.Next(kW), y = d.Next(below);
        const double r = d.Next(10) < 8 ? 1.0 : 2.0;
        p.Glow(x, y, r * 4, 0xFFF8E0, 120);
        p.Ellipse(x, y, r, r, 0xFFFFFF);
    }
}

void BusStop(Paint& p, bool dark) {
    p.Gradient(0, 360, dark ? 0x2A3444 : 0x46546A, dark ? 0x5A6478 : 0x8A94A4);
    Dice d{7};
    for (int i = 0; i < 9; ++i) {  // the town beyond, with its lit windows
        const int x = i * 92 - 10, h = 120 + d.Next(120);
        p.Rect(x, 360 - h, 84, h, Mix(0x303848, 0x505868, d.Next(256)));
        for (int wy = 360 - h + 14; wy < 340; wy += 26)
            for (int wx = x + 10; wx < x + 74; wx += 22)
                if (d.Next(3) == 0) p.Rect(wx, wy, 12, 14, 0xF0D890, dark ? 230 : 160);
    }
    p.Gradient(360, 600, 0x505866, 0x30343C);  // wet road
    for (int i = 0; i < 9; ++i)                // the windows mirrored in it
        p.Rect(i * 92 + 20, 380 + d.Next(60), 40, 3, 0xF0D890, 60);
    p.Rect(60, 150, 420, 18, 0x5A6A7A);  // the shelter's roof and posts
    p.Rect(60, 168, 420, 6, 0x3A4450);
    p.Rect(80, 174, 12, 300, 0x4A5460);
    p.Rect(448, 174, 12, 300, 0x4A5460);
    p.Rect(110, 180, 310, 200, 0xA8C0D0, 50);  // its glass back
    p.Rect(130, 380, 270, 16, 0x7A5A3C);       // bench
    p.Rect(140, 396, 10, 50, 0x5A4030);
    p.Rect(380, 396, 10, 50, 0x5A4030);
    p.Rect(755, 120, 10, 360, 0x4A4A50);  // the stop's sign
    p.Ellipse(760, 120, 34, 34, 0x3C78C8, 255, 80);
    p.Ellipse(760, 120, 23, 23, 0xF4F8FC);
    p.Glow(560, 150, 160, 0xFFE8B0, dark ? 90 : 50);  // street lamp
}

std::vector<uint8_t> AfterRain() {
    Paint p;
    p.Gradient(0, 330, 0x7AAEE0, 0xF0D8C0);
    // The rainbow: seven soft bands on a circle whose centre lies below the horizon.
    const uint32_t bands[7] = {0xE85050, 0xF09040, 0xF0E060, 0x70C060, 0x50A0E0, 0x5060C0, 0x8050B0};
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < kW; ++x) {
            const double r = std::hypot(x - 560.0, y - 520.0);
            const double t = (r - 300.0) / 8.0;  // one band every 8 pixels
            if (t < 0 || t >= 7) continue;
            const double fade = std::clamp((520.0 - y) / 400.0, 0.0, 1.0) * 0.55;
            p.Blend(x, y, bands[6 - static_cast<int>(t)], static_cast<int>(fade * 255));
        }
    p.c.Hill(320, 14, 0.012, 0.5, 0x6A9A70);
    p.Gradient(360, 450, 0x8AB8D8, 0x5A88B0);  // the river
    Dice d{11};
    for (int i = 0; i < 40; ++i) p.Rect(d.Next(kW), 365 + d.Next(80), 30 + d.Next(40), 2, 0xFFFFFF, 90);
    p.Gradient(450, 600, 0x6AA058, 0x3E7038);  // the near bank
    for (int i = 0; i < 120; ++i) {
        const double x = d.Next(kW), y = 460 + d.Next(140);
        p.Line(x, y, x + d.Next(7) - 3, y - 10 - d.Next(10), 2, 0x4E8A44);
    }
    for (int i = 0; i < 30; ++i) p.Ellipse(d.Next(kW), 470 + d.Next(120), 3, 3, 0xE8F4FF, 200);  // drops on the grass
    return p.Bmp();
}

std::vector<uint8_t> Autumn() {
    Paint p;
    p.Gradient(0, 380, 0x88B4E0, 0xF4E0C0);
    Dice d{21};
    p.c.Hill(380, 10, 0.01, 0.0, 0xB09050);
    p.Gradient(420, 600, 0xB08A58, 0x7A5A38);  // the path
    const uint32_t colours[4] = {0xD85A30, 0xE8A030, 0xC83A28, 0xE0C040};
    for (int i = 0; i < 6; ++i) Tree(p, d, 40 + i * 145, 410 + (i % 2) * 20, 150, colours[i % 4], false);
    for (int i = 0; i < 160; ++i) p.Ellipse(d.Next(kW), 440 + d.Next(160), 6, 3, colours[d.Next(4)], 220, 40);
    p.Rect(330, 430, 150, 12, 0x7A5A3C);  // bench
    p.Rect(330, 405, 150, 8, 0x8A6A44);
    p.Rect(340, 442, 8, 30, 0x5A4030);
    p.Rect(462, 442, 8, 30, 0x5A4030);
    return p.Bmp();
}

std::vector<uint8_t> Winter() {
    Paint p;
    p.Gradient(0, 380, 0xA8B4C4, 0xE4E8EE);
    Dice d{31};
    p.c.Hill(370, 12, 0.009, 1.2, 0xD8DEE6);
    p.Gradient(400, 600, 0xF4F6FA, 0xD0D8E4);  // snow on the ground
    for (int i = 0; i < 5; ++i) Tree(p, d, 80 + i * 170, 420, 130 + d.Next(40), 0, true);
    for (int i = 0; i < 5; ++i) p.Ellipse(80 + i * 170 + 4, 418, 40, 8, 0xFFFFFF);  // snow at their feet
    p.Rect(560, 200, 8, 230, 0x404650);                                             // a lamp post
    p.Ellipse(564, 196, 18, 12, 0x505864, 255, 60);
    p.Glow(564, 204, 70, 0xFFF0C0, 80);
    for (int i = 0; i < 200; ++i) p.Ellipse(d.Next(kW), d.Next(kH), 2, 2, 0xFFFFFF, 160);
    return p.Bmp();
}

void CherryTree(Paint& p, Dice& d, double x, double ground, double size) {
    p.Line(x, ground, x - 10, ground - size * 0.9, size * 0.14, 0x5A3A30);
    p.Line(x - 8, ground - size * 0.6, x + size * 0.7, ground - size * 1.1, size * 0.06, 0x5A3A30);
    p.Line(x - 8, ground - size * 0.7, x - size * 0.7, ground - size * 1.2, size * 0.06, 0x5A3A30);
    for (int i = 0; i < 40; ++i) {
        const double ox = (d.Next(200) - 100) / 100.0 * size, oy = (d.Next(200) - 100) / 100.0 * size * 0.4;
        p.Ellipse(x + ox, ground - size * 1.15 + oy, size * 0.26, size * 0.2, Mix(0xF4B8C8, 0xFFFFFF, d.Next(120)), 255,
                  50);
    }
}

std::vector<uint8_t> Spring() {
    Paint p;
    // The sky reaches below the lowest point of the hill, so that no row between them is left black.
    p.Gradient(0, 460, 0x80B8F0, 0xE8F2FC);
    Dice d{41};
    p.c.Hill(420, 30, 0.006, 2.0, 0x7CB864);
    p.Gradient(480, 600, 0x84C06C, 0x5A9448);
    CherryTree(p, d, 420, 470, 260);
    Petals(p, d, 90, 0xF8C8D4);
    return p.Bmp();
}

// The school festival at dusk: the school behind with its lit windows, stalls under striped
// awnings, and strings of paper lanterns sagging across the courtyard.
std::vector<uint8_t> Festival() {
    Paint p;
    p.Gradient(0, 330, 0x283C78, 0xE89060);
    Dice d{101};
    Stars(p, d, 30, 120);
    p.Rect(40, 150, 720, 200, 0x3A3448);  // the school, with a clock over the entrance
    p.Rect(340, 110, 120, 60, 0x3A3448);
    p.Ellipse(400, 138, 20, 20, 0xE8E0C8, 255, 60);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 12; ++col)
            p.Rect(62 + col * 58, 172 + row * 56, 34, 30, d.Next(4) ? 0xF0C878 : 0x4A4458, 230);
    p.Gradient(330, 600, 0x8A7058, 0x4A3A30);  // the courtyard
    for (int i = 0; i < 4; ++i) {              // stalls: counter, posts and a striped awning
        const int x = 20 + i * 200;
        p.Rect(x + 10, 360, 160, 80, 0x6A4A30);
        p.Rect(x + 10, 360, 160, 10, 0x8A6A44);
        for (int stripe = 0; stripe < 8; ++stripe)
            p.Rect(x + stripe * 22, 300, 22, 40, stripe % 2 ? 0xF4F0E8 : (i % 2 ? 0x4A7AC8 : 0xD84848));
        p.Rect(x, 340, 180, 6, 0x000000, 60);
        p.Rect(x + 14, 300, 6, 140, 0x4A3424);
        p.Rect(x + 160, 300, 6, 140, 0x4A3424);
    }
    for (int line = 0; line < 2; ++line) {  // the lantern strings, each a sagging curve
        const double top = 60 + line * 70, sag = 50;
        for (int x = 0; x < kW; x += 2) {
            const double t = (x % 400) / 400.0;
            p.Ellipse(x, top + sag * 4 * t * (1 - t), 1.0, 1.0, 0x201818, 200);
        }
        for (int k = 0; k < 16; ++k) {
            const double x = 12 + k * 50 + line * 25, t = std::fmod(x, 400.0) / 400.0;
            const double y = top + sag * 4 * t * (1 - t) + 14;
            const uint32_t colour = (k + line) % 3 ? 0xE85838 : 0xF0A040;
            p.Glow(x, y, 40, colour, 70);
            p.Ellipse(x, y, 11, 14, colour, 255, 70);
            p.Rect(static_cast<int>(x) - 6, static_cast<int>(y) - 15, 12, 3, 0x302020);
            p.Rect(static_cast<int>(x) - 6, static_cast<int>(y) + 13, 12, 3, 0x302020);
        }
    }
    for (int i = 0; i < 14; ++i) {  // people passing, dark against the lights
        const double x = d.Next(kW), y = 470 + d.Next(90), s = 0.35 + d.Next(20) / 100.0;
        p.Ellipse(x, y - 120 * s, 22 * s, 24 * s, 0x2A2028, 230);
        p.Ellipse(x, y - 50 * s, 34 * s, 60 * s, 0x2A2028, 230);
    }
    return p.Bmp();
}

// The album page: cream paper with photographs; the first one is clear, so the scene movie
// drawn under the layers shows through, inside a white photo border laid over its edges.
std::vector<uint8_t> Album() {
    Paint p;
    p.Gradient(0, kH, 0xF0E6D0, 0xD8C8A8);
    Dice d{51};
    for (int i = 0; i < 400; ++i) p.Rect(d.Next(kW), d.Next(kH), 2, 1, 0xC8B898, 60);  // the paper's grain
    p.Rect(0, 0, 332, 252, 0x000000, 50);                                              // the photo's shadow
    p.Rect(0, 0, 324, 244, 0xFAFAF4);                                                  // its border
    auto photo = [&](int x, int y, int w, int h, uint32_t sky, uint32_t ground) {
        p.Rect(x + 6, y + 6, w + 16, h + 16, 0x000000, 50);
        p.Rect(x, y, w + 16, h + 16, 0xFAFAF4);
        for (int j = 0; j < h; ++j) p.Rect(x + 8, y + 8 + j, w, 1, Mix(sky, ground, j > h * 2 / 3 ? 256 : 0));
        p.Ellipse(x + 8 + w * 0.7, y + 8 + h * 0.3, h * 0.12, h * 0.12, 0xFFF0C0);
    };
    photo(400, 60, 300, 200, 0x6A90D0, 0x3A8A40);
    photo(120, 330, 260, 180, 0xE8A070, 0x8A6A48);
    photo(460, 340, 240, 170, 0x90B8E0, 0xE8E8F0);
    std::vector<uint8_t> alpha(p.c.px.size(), 255);
    for (int y = 12; y < 228; ++y)
        for (int x = 12; x < 308; ++x) alpha[static_cast<size_t>(y) * kW + x] = 0;
    return EncodeBmp32(kW, kH, p.c.px, alpha);
}

// ---- the event CGs -----------------------------------------------------------------------

std::vector<uint8_t> Umbrella() {
    Paint p;
    BusStop(p, true);
    p.Rect(0, 0, kW, kH, 0x101828, 70);
    Girl(p, 320, 640, 1.05, kHaru, true);
    Girl(p, 480, 640, 1.05, kAki, true);
    // One umbrella over both: a dome of eight panels, lit from the left.
    for (int y = 40; y < 250; ++y)
        for (int x = 150; x < 650; ++x) {
            const double dx = (x + 0.5 - 400.0) / 250.0, dy = (y + 0.5 - 250.0) / 200.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0) continue;
            const double a = std::atan2(-dy, dx);  // pi at the left rim, 0 at the right
            const int panel = std::clamp(static_cast<int>((kPi - a) / (kPi / 8)), 0, 7);
            const uint32_t colour = Mix(panel % 2 ? 0x3C78C8 : 0x5090E0, 0x102040, static_cast<int>((dx + 1) * 50));
            p.Blend(x, y, colour, static_cast<int>(255 * std::clamp((1.0 - d) * 200 / 1.5, 0.0, 1.0)));
        }
    p.Line(400, 250, 400, 420, 6, 0x302820);
    Dice d{61};
    for (int i = 0; i < 500; ++i) {  // rain beyond the umbrella
        const double x = d.Next(kW), y = d.Next(kH);
        const double dx = (x - 400.0) / 250.0, dy = (y - 250.0) / 200.0;
        if (dx * dx + dy * dy < 1.05 && y < 250) continue;
        p.Line(x, y, x + 4, y + 24, 1.2, 0xC8D8F0, 110);
    }
    return p.Bmp();
}

std::vector<uint8_t> SnowGate() {
    Paint p;
    p.Gradient(0, 380, 0x9AA8BC, 0xDCE2EA);
    p.c.Hill(330, 18, 0.01, 1.0, 0xC8D0DA);
    p.Gradient(380, 600, 0xF4F6FA, 0xC8D0DC);
    p.Rect(120, 150, 40, 300, 0x8A8478);  // the gate of the first day
    p.Rect(640, 150, 40, 300, 0x8A8478);
    p.Rect(100, 130, 600, 26, 0x6A6458);
    p.Rect(180, 190, 440, 12, 0x4A463C);
    for (int x = 190; x < 620; x += 30) p.Rect(x, 200, 6, 240, 0x4A463C);
    p.Ellipse(400, 128, 306, 10, 0xFFFFFF);  // snow on it
    p.Ellipse(140, 148, 24, 8, 0xFFFFFF);
    p.Ellipse(660, 148, 24, 8, 0xFFFFFF);
    Girl(p, 330, 560, 0.62, kHaru, false, true);
    Girl(p, 470, 560, 0.62, kAki, false, true);
    Dice d{71};
    for (int i = 0; i < 260; ++i) {
        const double r = 1 + d.Next(4);
        p.Ellipse(d.Next(kW), d.Next(kH), r, r, 0xFFFFFF, 200);
    }
    return p.Bmp();
}

std::vector<uint8_t> BlossomPortrait() {
    Paint p;
    p.Gradient(0, kH, 0x9CC8F4, 0xF8E4EC);
    Dice d{81};
    for (int i = 0; i < 26; ++i)  // blossom out of focus behind her
        p.Glow(d.Next(kW), d.Next(320), 50 + d.Next(60), Mix(0xF4B0C4, 0xFFFFFF, d.Next(100)), 200);
    Girl(p, 400, 1150, 2.2, kHaru, false, true);
    Petals(p, d, 60, 0xF8C0D0);
    return p.Bmp();
}

std::vector<uint8_t> PaperPlane() {
    Paint p;
    p.Gradient(0, 460, 0x0A1030, 0x384878);
    Dice d{91};
    Stars(p, d, 140, 440);
    p.Glow(640, 110, 90, 0xF8F0D0, 90);
    p.Ellipse(640, 110, 34, 34, 0xF8F4E0, 255, 40);
    p.c.Hill(470, 26, 0.007, 0.6, 0x141C30);
    p.Gradient(490, 600, 0x141C30, 0x0A0E1A);
    Girl(p, 300, 500, 0.28, {0x2A1A28, 0x1A1018, 0x2A1A28, false}, true);  // two figures against the sky
    Girl(p, 350, 500, 0.28, {0x141C30, 0x0A0E1A, 0x141C30, true}, true);
    for (int i = 0; i < 40; ++i)  // the plane's trail
        p.Ellipse(330 + i * 6.5, 330 - i * 4.2 - std::sin(i * 0.3) * 10, 1.5, 1.5, 0xFFFFFF, 40 + i * 4);
    const double px = 600, py = 150;
    for (int y = -20; y <= 20; ++y)
        for (int x = -40; x <= 40; ++x) {
            const bool wing = x >= -40 && std::abs(y) <= (x + 40) / 4 && std::abs(y) <= 20 && x <= 30 - std::abs(y);
            if (wing) p.Blend(static_cast<int>(px + x), static_cast<int>(py + y), y < 0 ? 0xFFFFFF : 0xC8D0E0, 255);
        }
    return p.Bmp();
}

// ---- cards --------------------------------------------------------------------------------

void Caption(Paint& p, CaptionWriter& w, const std::string& utf8, int y, int size, uint32_t rgb) {
    const int x = (kW - CaptionWriter::Width(utf8, size)) / 2;
    // A soft dark shadow first, then the letters.
    w.Draw(utf8, x + 3, y + 3, size, 700, [&](int px, int py, int a) { p.Blend(px, py, 0x000000, a / 2); });
    w.Draw(utf8, x, y, size, 700, [&](int px, int py, int a) { p.Blend(px, py, rgb, a); });
}

std::vector<uint8_t> Card(CaptionWriter& w, uint32_t top, uint32_t bottom, const char* over, const char* title,
                          uint32_t accent, int seed) {
    Paint p;
    p.Gradient(0, kH, top, bottom);
    Dice d{static_cast<uint32_t>(seed)};
    for (int i = 0; i < 14; ++i) p.Glow(d.Next(kW), d.Next(kH), 60 + d.Next(90), accent, 50);
    p.Rect(150, 300, 500, 2, accent, 200);
    Caption(p, w, over, 230, 28, 0xF0F0F0);
    Caption(p, w, title, 318, 44, 0xFFFFFF);
    return p.Bmp();
}

}  // namespace

void AddStoryPictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    CaptionWriter w;
    assets.push_back({slot, "card_ch2.bmp", Card(w, 0x1A2438, 0x3A4A64, "第二章", "雨やどり", 0x80A0D0, 2)});
    assets.push_back({slot, "card_ch3.bmp", Card(w, 0x3A2418, 0x5A4060, "第三章", "めぐる季節", 0xE0A060, 3)});
    assets.push_back({slot, "card_end_a.bmp", Card(w, 0x4A2A3A, 0xB07890, "結末", "～ 桜の約束 ～", 0xF8C0D0, 4)});
    assets.push_back({slot, "card_end_b.bmp", Card(w, 0x0A1030, 0x2A3868, "結末", "～ 空への手紙 ～", 0xF8F0D0, 5)});
    Paint stop;
    BusStop(stop, false);
    assets.push_back({slot, "bg_busstop.bmp", stop.Bmp()});
    assets.push_back({slot, "bg_after_rain.bmp", AfterRain()});
    assets.push_back({slot, "bg_autumn.bmp", Autumn()});
    assets.push_back({slot, "bg_winter.bmp", Winter()});
    assets.push_back({slot, "bg_spring.bmp", Spring()});
    assets.push_back({slot, "bg_album.bmp", Album()});
    assets.push_back({slot, "bg_festival.bmp", Festival()});
    assets.push_back({slot, "ev_haru_01.bmp", Umbrella()});
    assets.push_back({slot, "ev_gate_01.bmp", SnowGate()});
    assets.push_back({slot, "ev_haru_02.bmp", BlossomPortrait()});
    assets.push_back({slot, "ev_sky_01.bmp", PaperPlane()});
}

}  // namespace demo_builder
