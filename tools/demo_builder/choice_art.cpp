// The sample game's choice pictures.
#include "choice_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "canvas.h"
#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "scene_art.h"

namespace demo_builder {
namespace {

constexpr int kBarW = 760, kBarH = 76;
constexpr int kCloudW = 736, kCloudH = 50, kCloudStrips = 5;
constexpr int kScreenW = 800, kScreenH = 600;

// --- the special list -------------------------------------------------------------------

// Distance outside a rounded rectangle of the bar's size (0 inside).
double OutsideBar(int x, int y, int inset, int r) {
    const double left = inset + r, right = kBarW - inset - r, top = inset + r, bottom = kBarH - inset - r;
    const double cx = std::clamp<double>(x + 0.5, left, right), cy = std::clamp<double>(y + 0.5, top, bottom);
    return std::max(0.0, std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r);
}

// One bar per look, stacked: a bright border and a see-through inside.
std::vector<uint8_t> CommandBars() {
    struct Look {
        uint32_t fill, border;
    };
    const Look looks[3] = {{0x203060, 0xFFE080}, {0x3858A8, 0xFFFFFF}, {0x182440, 0x8090B0}};
    Canvas c(kBarW, 3 * kBarH, 0);
    std::vector<uint8_t> a(c.px.size(), 0);
    for (int look = 0; look < 3; ++look) {
        for (int y = 0; y < kBarH; ++y) {
            for (int x = 0; x < kBarW; ++x) {
                const double out = OutsideBar(x, y, 2, 22);
                if (out > 0.0) continue;
                const bool border = OutsideBar(x, y, 5, 19) > 0.0;
                const size_t i = static_cast<size_t>(look * kBarH + y) * kBarW + x;
                c.px[i] = border ? looks[look].border : Mix(looks[look].fill, 0x000000, y * 96 / kBarH);
                a[i] = border ? 255 : 140;
            }
        }
    }
    return EncodeBmp32(c.w, c.h, c.px, a);
}

// Five strips of puffs: white where the cloud is, fading to black at its edge.
std::vector<uint8_t> CloudMask() {
    Canvas c(kCloudW, kCloudH * kCloudStrips, 0x000000);
    for (int strip = 0; strip < kCloudStrips; ++strip) {
        const int top = strip * kCloudH;
        for (int y = 0; y < kCloudH; ++y) {
            for (int x = 0; x < kCloudW; ++x) {
                // A row of discs whose sizes wander along the strip; the nearest edge sets the grey.
                double best = 1e9;
                for (int k = 0; k < 14; ++k) {
                    const double cx = 26 + k * 52 + 9 * std::sin(k * 1.7 + strip);
                    const double r = 15 + 6 * std::sin(k * 2.3 + strip * 0.9);
                    const double cy = 25 + 4 * std::cos(k * 1.3 + strip);
                    best = std::min(best, std::hypot(x - cx, y - cy) - r);
                }
                const int grey = best <= 0 ? 255 : best >= 8 ? 0 : static_cast<int>(255 * (1 - best / 8));
                c.Set(x, top + y, static_cast<uint32_t>(grey) * 0x010101u);
            }
        }
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

// --- the town of the mask choice --------------------------------------------------------

// The three places, all above the system bar's band and the message window.
bool InHouse(int x, int y) {
    if (x >= 100 && x < 260 && y >= 250 && y < 400) return true;
    // The roof: a triangle from (90, 250) to (270, 250) up to (180, 180).
    if (y >= 180 && y < 250) {
        const int half = (y - 180) * 90 / 70;
        return x >= 180 - half && x < 180 + half;
    }
    return false;
}
bool InTree(int x, int y) {
    if ((x - 400) * (x - 400) + (y - 285) * (y - 285) <= 70 * 70) return true;
    return x >= 385 && x < 415 && y >= 340 && y < 400;
}
bool InTower(int x, int y) {
    if (x >= 580 && x < 660 && y >= 170 && y < 400) return true;
    return x >= 570 && x < 670 && y >= 150 && y < 170;
}

using PlaceTest = bool (*)(int, int);
constexpr PlaceTest kPlaces[3] = {InHouse, InTree, InTower};
constexpr uint32_t kKeys[3] = {kHouseKey, kTreeKey, kTowerKey};
constexpr uint32_t kPlaceColours[3] = {0xB05A3C, 0x3C8C46, 0x8C8CA0};

std::vector<uint8_t> Town() {
    Canvas c(kScreenW, kScreenH, 0);
    c.VerticalGradient(0, 400, 0x6EA8E6, 0xD8ECFA);
    c.VerticalGradient(400, kScreenH, 0x78A05A, 0x4A6E3A);
    for (int y = 0; y < kScreenH; ++y) {
        for (int x = 0; x < kScreenW; ++x) {
            for (int p = 0; p < 3; ++p) {
                if (kPlaces[p](x, y)) c.Set(x, y, Mix(kPlaceColours[p], 0x000000, (y % 40) * 2));
            }
        }
    }
    // Windows of the house and the tower, a door.
    c.Rect(130, 280, 36, 30, 0xF0E090);
    c.Rect(196, 330, 36, 70, 0x5A3A28);
    for (int y = 190; y < 380; y += 45) c.Rect(608, y, 24, 24, 0xF0E090);
    return EncodeBmp24(c.w, c.h, c.px);
}

std::vector<uint8_t> TownHit() {
    Canvas c(kScreenW, kScreenH, 0x000000);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            for (int p = 0; p < 3; ++p)
                if (kPlaces[p](x, y)) c.Set(x, y, kKeys[p]);
    return EncodeBmp24(c.w, c.h, c.px);
}

// The place lit up in warm yellow with a white rim; clear everywhere else.
std::vector<uint8_t> TownOver(int place) {
    Canvas c(kScreenW, kScreenH, 0);
    std::vector<uint8_t> a(c.px.size(), 0);
    const PlaceTest in = kPlaces[place];
    for (int y = 0; y < kScreenH; ++y) {
        for (int x = 0; x < kScreenW; ++x) {
            if (!in(x, y)) continue;
            const bool rim = !in(x - 3, y) || !in(x + 3, y) || !in(x, y - 3) || !in(x, y + 3);
            const size_t i = static_cast<size_t>(y) * kScreenW + x;
            c.px[i] = rim ? 0xFFFFFF : Mix(kPlaceColours[place], 0xFFE070, 150);
            a[i] = 255;
        }
    }
    return EncodeBmp32(c.w, c.h, c.px, a);
}

}  // namespace

void AddChoicePictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    assets.push_back({slot, "command.bmp", CommandBars()});
    assets.push_back({slot, platform::Utf8ToCp932("選択肢雲マスク.bmp"), CloudMask()});
    assets.push_back({slot, "choice_town.bmp", Town()});
    assets.push_back({slot, "choice_town_hit.bmp", TownHit()});
    for (int place = 0; place < 3; ++place)
        assets.push_back({slot, "choice_town_over" + std::to_string(place) + ".bmp", TownOver(place)});
}

}  // namespace demo_builder
