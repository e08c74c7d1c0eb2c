// The opening scene of the sample game. Characters are 300 x 500 with their feet on the
// bottom edge; Haru's eyes sit at (118, 96) of her picture, where the blink sheet's 64 x 20
// frames are drawn, and her smile overlay goes at (112, 64) as the abbreviation table says.
#include "scene_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

void PutLe16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
    PutLe16(b, v);
    PutLe16(b, v >> 16);
}

// A picture with an alpha plane: what is drawn is opaque, the rest stays clear.
struct Layer {
    Canvas c;
    std::vector<uint8_t> a;
    Layer(int w, int h) : c(w, h, 0), a(static_cast<size_t>(w) * h, 0) {}
    void Set(int x, int y, uint32_t rgb, uint8_t alpha = 255) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
        c.px[static_cast<size_t>(y) * c.w + x] = rgb;
        a[static_cast<size_t>(y) * c.w + x] = alpha;
    }
    // A filled ellipse. Its outer rim of about two pixels fades out, so that an edge against
    // the clear background does not look cut out; inside the figure colours just overwrite.
    void Ellipse(int cx, int cy, int rx, int ry, uint32_t rgb) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
                const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d > 1.0) continue;
                const double rim = (1.0 - d) * std::min(rx, ry) / 2.0;
                const size_t i = static_cast<size_t>(y) * c.w + x;
                c.px[i] = rgb;
                a[i] = std::max<uint8_t>(a[i], static_cast<uint8_t>(rim >= 1.0 ? 255 : 255 * rim));
            }
    }
    void Rect(int x, int y, int w, int h, uint32_t rgb) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, rgb);
    }
    std::vector<uint8_t> Bmp() const { return EncodeBmp32(c.w, c.h, c.px, a); }
};

std::vector<uint8_t> Room() {
    Canvas c(800, 600, 0xD8C8A8);
    c.VerticalGradient(0, 420, 0xE8DCC0, 0xC8B490);    // wall
    c.VerticalGradient(420, 600, 0x8A6A48, 0x5A4028);  // floor
    c.Rect(0, 416, 800, 6, 0x6A5038);
    c.Rect(470, 90, 240, 190, 0x6A5038);  // window frame and sky
    for (int y = 100; y < 270; ++y)
        for (int x = 480; x < 700; ++x) c.Set(x, y, Mix(0x7AB0E8, 0xC8E0F8, (y - 100) * 256 / 170));
    c.Rect(587, 100, 6, 170, 0x6A5038);
    c.Rect(60, 260, 220, 160, 0x7A5A3C);  // desk and shelf
    c.Rect(60, 250, 230, 12, 0x9A7A54);
    c.Rect(90, 120, 160, 10, 0x9A7A54);
    for (int i = 0; i < 7; ++i) c.Rect(96 + i * 21, 80, 16, 40, 0x3C5A8A + i * 0x101000);
    return EncodeBmp24(c.w, c.h, c.px);
}

// Everything of the gate picture that stands in front of its sky.
void GateForeground(Canvas& c) {
    c.Hill(330, 18, 0.01, 1.0, 0x5A8A50);
    c.VerticalGradient(380, 600, 0x9A9488, 0x6A665C);  // road
    c.Rect(120, 150, 40, 300, 0x8A8478);               // gate posts and bar
    c.Rect(640, 150, 40, 300, 0x8A8478);
    c.Rect(100, 130, 600, 26, 0x6A6458);
    c.Rect(180, 190, 440, 12, 0x4A463C);
    for (int x = 190; x < 620; x += 30) c.Rect(x, 200, 6, 240, 0x4A463C);
}

std::vector<uint8_t> Gate() {
    Canvas c(800, 600, 0);
    c.VerticalGradient(0, 380, 0x5A90D8, 0xB8D8F0);
    GateForeground(c);
    return EncodeBmp24(c.w, c.h, c.px);
}

// The gate without its sky, clear where the sky was, so that the scrolling clouds can pass
// behind the gate: a layer between them shows the sky picture through the gap.
std::vector<uint8_t> GateFront() {
    constexpr uint32_t kClear = 0xFF00FF;  // a colour the gate never uses
    Canvas c(800, 600, kClear);
    GateForeground(c);
    std::vector<uint8_t> alpha(c.px.size());
    for (size_t i = 0; i < c.px.size(); ++i) {
        alpha[i] = c.px[i] == kClear ? 0 : 255;
        if (c.px[i] == kClear) c.px[i] = 0;
    }
    return EncodeBmp32(c.w, c.h, c.px, alpha);
}

// 800 wide so that it wraps seamlessly when it scrolls: every shape repeats with period 800.
std::vector<uint8_t> Sky() {
    Canvas c(800, 200, 0);
    c.VerticalGradient(0, 200, 0x4A80D0, 0x9AC4F0);
    const int clouds[][3] = {{90, 60, 40},   {150, 70, 50}, {210, 62, 36}, {430, 110, 30},
                             {480, 100, 44}, {640, 50, 34}, {690, 58, 28}, {780, 130, 40}};
    for (const auto& cl : clouds)
        for (int shift : {-800, 0})  // the cloud at the right edge continues on the left
            c.Disc(cl[0] + shift, cl[1], cl[2], 0xF4F8FC);
    return EncodeBmp24(c.w, c.h, c.px);
}

void Eyes(Layer& l, int x, int y, int openness) {
    // Two eyes in a 64 x 20 box at (x, y): open (2), half (1) or shut (0).
    for (int e = 0; e < 2; ++e) {
        const int cx = x + 14 + e * 36, cy = y + 10;
        if (openness == 0) {
            l.Rect(cx - 9, cy, 18, 2, 0x302018);
        } else {
            l.Ellipse(cx, cy, 9, openness == 2 ? 9 : 4, 0xFFFFFF);
            l.Ellipse(cx, cy + (openness == 2 ? 1 : 0), 5, openness == 2 ? 6 : 3, 0x3A5A9A);
            l.Rect(cx - 9, cy - (openness == 2 ? 9 : 4), 18, 2, 0x302018);
        }
    }
}

Layer Haru() {
    Layer l(300, 500);
    l.Ellipse(150, 330, 95, 170, 0xD86A7A);  // dress
    l.Rect(95, 470, 40, 30, 0x503028);       // shoes
    l.Rect(165, 470, 40, 30, 0x503028);
    l.Ellipse(150, 110, 86, 96, 0x5A3020);  // hair behind
    l.Ellipse(150, 112, 66, 74, 0xF8DCC8);  // face
    l.Rect(84, 40, 132, 26, 0x5A3020);      // fringe
    Eyes(l, 118, 96, 2);
    l.Rect(138, 150, 24, 3, 0xB05050);  // mouth
    return l;
}

std::vector<uint8_t> HaruSmile() {
    // 76 x 96 at (112, 64): a smiling mouth and blush; clear elsewhere.
    Layer l(76, 96);
    l.Rect(20, 86, 36, 4, 0xF8DCC8);  // covers the plain mouth
    for (int x = -14; x <= 14; ++x) {
        const int y = 92 - x * x / 28;  // the corners rise: a smile
        l.Rect(38 + x - 1, y - 1, 3, 3, 0xB05050);
    }
    l.Ellipse(8, 70, 8, 5, 0xF0A0A0);
    l.Ellipse(68, 70, 8, 5, 0xF0A0A0);
    return l.Bmp();
}

// Aki carries a bag on her right, so the picture is lopsided and mirroring shows at once.
std::vector<uint8_t> Aki() {
    Layer l(300, 500);
    l.Ellipse(150, 340, 80, 160, 0x3A5A8A);  // coat
    l.Rect(100, 470, 36, 30, 0x302820);
    l.Rect(164, 470, 36, 30, 0x302820);
    l.Ellipse(150, 120, 70, 80, 0x202830);  // hair
    l.Ellipse(150, 124, 58, 66, 0xF4D8C4);  // face
    l.Ellipse(210, 60, 26, 60, 0x202830);   // ponytail on one side
    Eyes(l, 118, 110, 2);
    l.Rect(240, 300, 50, 70, 0x8A5A2A);  // bag
    l.Rect(228, 240, 6, 64, 0x6A4A2A);
    return l.Bmp();
}

// Aki's smile, 76 x 40 at (112, 140) of her picture, as the abbreviation table says: a
// mouth whose corners rise and a blush under each eye; clear elsewhere.
std::vector<uint8_t> AkiSmile() {
    Layer l(76, 40);
    for (int x = -12; x <= 12; ++x) {
        const int y = 20 - x * x / 24;
        l.Rect(38 + x - 1, y - 1, 3, 3, 0xB05050);
    }
    l.Ellipse(6, 8, 8, 5, 0xF0A0A0);
    l.Ellipse(70, 8, 8, 5, 0xF0A0A0);
    return l.Bmp();
}

// Four 64 x 20 frames side by side: open, half, shut, half.
std::vector<uint8_t> EyeSheet() {
    // Each frame is opaque skin under the eyes, so that it covers the eyes painted on the face.
    Layer l(256, 20);
    const int openness[4] = {2, 1, 0, 1};
    for (int f = 0; f < 4; ++f) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 64; ++x) l.Set(f * 64 + x, y, 0xF8DCC8);
        Eyes(l, f * 64, 0, openness[f]);
    }
    return l.Bmp();
}

std::vector<uint8_t> EyeDefinition() {
    // 40 frames of 7 little-endian ints (x, y, width, height, two reserved, duration), then a
    // reserved int, the loop count, a reserved byte, the 260-byte picture name, the blend mode
    // and two reserved bytes: 1392 bytes. Open for 90 frames, then a quick blink.
    std::vector<uint8_t> b;
    const int durations[4] = {90, 1, 2, 1};
    for (int f = 0; f < 40; ++f) {
        const bool used = f < 4;
        PutLe32(b, used ? static_cast<uint32_t>(f * 64) : 0);
        PutLe32(b, 0);
        PutLe32(b, used ? 64 : 0);
        PutLe32(b, used ? 20 : 0);
        PutLe32(b, 0);
        PutLe32(b, 0);
        PutLe32(b, used ? static_cast<uint32_t>(durations[f]) : 0);
    }
    PutLe32(b, 0);   // reserved
    PutLe32(b, 0);   // loop count: endless
    b.push_back(0);  // reserved
    char name[260] = {};
    std::strcpy(name, "eye_haru.bmp");
    b.insert(b.end(), name, name + sizeof(name));
    b.push_back(0);  // alpha blend
    b.push_back(0);
    b.push_back(0);
    return b;
}

}  // namespace

void AddScenePictures(std::vector<GeneratedAsset>& assets) {
    assets.push_back({game::kSlotImage, "bg_room.bmp", Room()});
    assets.push_back({game::kSlotImage, "bg_gate.bmp", Gate()});
    assets.push_back({game::kSlotImage, "bg_gate_front.bmp", GateFront()});
    assets.push_back({game::kSlotImage, "sky.bmp", Sky()});
    assets.push_back({game::kSlotImage, "chr_haru.bmp", Haru().Bmp()});
    assets.push_back({game::kSlotImage, "chr_haru_smile.bmp", HaruSmile()});
    assets.push_back({game::kSlotImage, "chr_aki.bmp", Aki()});
    assets.push_back({game::kSlotImage, "chr_aki_smile.bmp", AkiSmile()});
    assets.push_back({game::kSlotImage, "eye_haru.bmp", EyeSheet()});
    assets.push_back({game::kSlotData, "eye_haru.dat", EyeDefinition()});
}

}  // namespace demo_builder
