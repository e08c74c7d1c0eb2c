// The sample game's transition and weather pictures.
#include "effects_art.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "scene_art.h"

namespace demo_builder {
namespace {

constexpr int kW = 800, kH = 600;
constexpr uint32_t kKeyGreen = 0x00FF00;  // skipped by keyed and rotated copies

uint32_t GreyOf(int v) {
    const auto g = static_cast<uint32_t>(std::clamp(v, 0, 255));
    return g << 16 | g << 8 | g;
}

template <class F>
std::vector<uint8_t> Mask(F value) {
    Canvas c(kW, kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.Set(x, y, GreyOf(value(x, y)));
    return EncodeBmp24(c.w, c.h, c.px);
}

// Distance from the centre: the middle changes first in a mask cross-fade.
std::vector<uint8_t> IrisMask() {
    return Mask([](int x, int y) { return static_cast<int>(std::hypot(x - 400.0, y - 300.0) * 255.0 / 500.0); });
}

// A wipe from the top left whose edge waves, so the soft edge of the transition shows.
std::vector<uint8_t> DiagonalMask() {
    return Mask([](int x, int y) {
        const double wave = 40.0 * std::sin(y * 0.03) + 25.0 * std::sin(x * 0.05);
        return static_cast<int>((x + y + wave + 40.0) * 255.0 / 1480.0);
    });
}

// An 8 x 8 ordered dither: neighbouring pixels switch far apart in time.
std::vector<uint8_t> DitherMask() {
    // clang-format off
    static const int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
                                     {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                                     {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                                     {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    // clang-format on
    return Mask([](int x, int y) { return kBayer[y % 8][x % 8] * 4 + 2; });
}

// Eight frames of 100 x 100: black cells whose transparent hole grows from nothing to the
// whole cell, so the new scene opens through a grid of circles.
std::vector<uint8_t> PatternStrip() {
    constexpr int kCell = 100, kFrames = 8;
    Canvas c(kCell * kFrames, kCell, 0x000000);
    std::vector<uint8_t> alpha(static_cast<size_t>(c.w) * c.h, 255);
    for (int f = 0; f < kFrames; ++f) {
        const double r = f * 72.0 / (kFrames - 1);  // 72 > half the diagonal: the last frame is clear
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const double d = std::hypot(x + 0.5 - kCell / 2.0, y + 0.5 - kCell / 2.0);
                const double edge = std::clamp(d - r, 0.0, 2.0) / 2.0;  // 2 pixels of soft edge
                alpha[static_cast<size_t>(y) * c.w + f * kCell + x] = static_cast<uint8_t>(edge * 255.0);
            }
    }
    return EncodeBmp32(c.w, c.h, c.px, alpha);
}

// A bright day: sky, sun, hills and a row of houses.
std::vector<uint8_t> DayScene() {
    Canvas c(kW, kH, 0);
    c.VerticalGradient(0, 420, 0x4A90E0, 0xCDE8FF);
    c.Disc(650, 110, 55, 0xFFF2B0);
    c.Hill(380, 35, 0.008, 1.0, 0x5FA050);
    c.Hill(440, 20, 0.015, 0.2, 0x3C8040);
    c.VerticalGradient(500, 600, 0x6A5030, 0x3A2818);
    for (int i = 0; i < 6; ++i) {
        const int x = 60 + i * 120;
        c.Rect(x, 400, 80, 90, i % 2 ? 0xE8D8C0 : 0xD0B898);
        c.Rect(x + 28, 440, 24, 50, 0x704830);
        c.Rect(x + 8, 415, 18, 18, 0x90C8F0);
        c.Rect(x + 54, 415, 18, 18, 0x90C8F0);
        for (int j = 0; j < 30; ++j) c.Rect(x - 5 + j, 400 - j, 90 - 2 * j, 1, 0xA04030);
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

// The same town at night: dark sky, moon, stars and lit windows.
std::vector<uint8_t> NightScene() {
    Canvas c(kW, kH, 0);
    c.VerticalGradient(0, 420, 0x05081A, 0x1C2850);
    for (int i = 0; i < 120; ++i) c.Set((i * 733) % kW, (i * 379) % 380, 0xF0F0FF);
    c.Disc(160, 100, 40, 0xF4F0D8);
    c.Disc(178, 90, 36, 0x0A1024);
    c.Hill(380, 35, 0.008, 1.0, 0x1A2A28);
    c.Hill(440, 20, 0.015, 0.2, 0x102018);
    c.VerticalGradient(500, 600, 0x201810, 0x080604);
    for (int i = 0; i < 6; ++i) {
        const int x = 60 + i * 120;
        c.Rect(x, 400, 80, 90, 0x303040);
        c.Rect(x + 28, 440, 24, 50, 0x181010);
        c.Rect(x + 8, 415, 18, 18, i % 3 ? 0xFFD070 : 0x202838);
        c.Rect(x + 54, 415, 18, 18, 0xFFD070);
        for (int j = 0; j < 30; ++j) c.Rect(x - 5 + j, 400 - j, 90 - 2 * j, 1, 0x402020);
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

// A soft white dot on black: snow is added onto the screen, so black adds nothing.
std::vector<uint8_t> Flake(int size) {
    Canvas c(size, size, 0);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            c.Set(x, y, GreyOf(static_cast<int>((1.0 - d) * 320.0)));
        }
    return EncodeBmp24(c.w, c.h, c.px);
}

// A strip of leaf frames on the key green: an oval leaf with a stem and a vein, its width
// swinging from frame to frame as if it turned over while falling.
std::vector<uint8_t> LeafStrip(int cell_w, int cell_h, int frames, uint32_t colour, uint32_t vein) {
    Canvas c(cell_w * frames, cell_h, kKeyGreen);
    for (int f = 0; f < frames; ++f) {
        const double turn = std::cos(f * 2.0 * 3.14159265358979 / frames);
        const double rx = cell_w * 0.42 * (0.35 + 0.65 * std::fabs(turn)), ry = cell_h * 0.30;
        const double cx = f * cell_w + cell_w / 2.0, cy = cell_h / 2.0;
        for (int y = 0; y < cell_h; ++y)
            for (int x = f * cell_w; x < (f + 1) * cell_w; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) c.Set(x, y, std::fabs(dy) < 0.08 ? vein : colour);
            }
        c.Rect(static_cast<int>(cx + rx) - 1, static_cast<int>(cy), static_cast<int>(cell_w * 0.06) + 2, 2, vein);
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

}  // namespace

void AddEffectsPictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    assets.push_back({slot, "mask_iris.bmp", IrisMask()});
    assets.push_back({slot, "mask_diagonal.bmp", DiagonalMask()});
    assets.push_back({slot, "mask_dither.bmp", DitherMask()});
    assets.push_back({slot, "pattern_iris.bmp", PatternStrip()});
    assets.push_back({slot, "fx_day.bmp", DayScene()});
    assets.push_back({slot, "fx_night.bmp", NightScene()});
    assets.push_back({slot, platform::Utf8ToCp932("雪.bmp"), Flake(16)});
    assets.push_back({slot, platform::Utf8ToCp932("雪2.bmp"), Flake(12)});
    assets.push_back({slot, platform::Utf8ToCp932("雪3.bmp"), Flake(8)});
    assets.push_back({slot, "chaha00.bmp", LeafStrip(80, 64, 6, 0xC86428, 0x803818)});
    assets.push_back({slot, "chaha01.bmp", LeafStrip(80, 80, 8, 0xD8A030, 0x906010)});
    assets.push_back({slot, "chaha02.bmp", LeafStrip(112, 48, 8, 0xA03020, 0x601810)});
}

}  // namespace demo_builder
