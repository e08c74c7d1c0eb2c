// The sample game's tarot table: a violet cloth with a ring of six card places, a back with a
// star pattern, and three cards (the star, the moon, the sun), each with a reading panel and a
// soft illustration that fades in over the cloth's middle.
#include "tarot_art.h"

#include <string>

#include "art_sheet.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

// The ink, gold and cloth colours are shared by the table, the card frames and the readings, so a
// change here shows in several pictures.
constexpr uint32_t kInk = 0xF4F0FF, kGold = 0xF0D080, kCloth = 0x2A1838;
// The card places' corners and the card size (the screen deals onto these).
constexpr int kPlaceX[6] = {614, 637, 548, 348, 291, 396}, kPlaceY[6] = {44, 224, 391, 424, 224, 61};
constexpr int kCardW = 100, kCardH = 150;

struct Card {
    const char* name;
    // The first line is set as a gold heading by Reading, the others smaller in the ink colour.
    const char* lines[4];
    uint32_t hue;
};
const Card kCards[3] = {
    {"星", {"星のカード", "", "願いは遠くても、", "光は届いています。"}, 0x4068C0},
    {"月", {"月のカード", "", "迷うときは、", "静かな夜を待って。"}, 0x6050A0},
    {"太陽", {"太陽のカード", "", "まっすぐ進めば、", "道は明るくなります。"}, 0xC07830},
};

// The cloth is filled first, since each later call paints over what is there.
std::vector<uint8_t> Table(CaptionWriter& w) {
    ArtSheet s(800, 600);
    s.Rect(0, 0, 800, 600, kCloth);
    s.Glow(480, 300, 200, 120, 0x48305C, 200);
    s.Outline(230, 20, 500, 560, 250, 2, 0x8060A0, 160);
    // Each place gets a dark plate 4 pixels larger than the card on every side, so a rim stays
    // visible round a dealt card: the first is 108 x 158 at (610, 40).
    for (int k = 0; k < 6; ++k)
        s.Round(kPlaceX[k] - 4, kPlaceY[k] - 4, kCardW + 8, kCardH + 8, 8, 0x140C1C, 0x140C1C, 150);
    // The plate spans x 12 to 192, so its middle is 102, the x both captions are centred on.
    s.Round(12, 120, 180, 40, 8, 0x140C1C, 0x140C1C, 160);
    s.Text(w, "カードを一枚", 102, 124, 16, kGold, true);
    s.Text(w, "選んでください", 102, 142, 14, kInk, true, 400);
    return s.OpaqueBmp(0);
}

// Back and Face both start with this frame, which fills the sheet from corner to corner; motifs
// have to be drawn after it.
void CardFrame(ArtSheet& s, uint32_t top, uint32_t bottom) {
    s.Round(0, 0, kCardW, kCardH, 8, top, bottom);
    s.Outline(0, 0, kCardW, kCardH, 8, 2, kGold);
    s.Outline(6, 6, kCardW - 12, kCardH - 12, 5, 1, Mix(kGold, 0x000000, 80));
}

std::vector<uint8_t> Back() {
    ArtSheet s(kCardW, kCardH);
    CardFrame(s, 0x302050, 0x181030);
    // The small stars stand at x 22, 50, 78 and y 24, 58, 92, 126, which leaves equal margins on
    // opposite sides.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) s.Star(22 + i * 28, 24 + j * 34, 7, Mix(kGold, 0x302050, 100), 200);
    s.Star(50, 75, 18, kGold);
    return s.Bmp();
}

// The index picks the motif and must match the card's position in kCards; another index would give
// a card with only its name.
std::vector<uint8_t> Face(CaptionWriter& w, const Card& c, int index) {
    ArtSheet s(kCardW, kCardH);
    CardFrame(s, 0xF4ECD8, 0xD8C8A0);
    const uint32_t hue = c.hue;
    if (index == 0) s.Star(50, 62, 30, hue);
    if (index == 1) {
        s.Glow(50, 62, 28, 2, hue);
        // A second disc in the frame's top colour covers the upper right of the first and leaves a
        // crescent.
        s.Glow(62, 54, 24, 2, 0xF4ECD8);
    }
    if (index == 2) {
        // Twelve small discs 30 degrees (0.5236) apart ring the sun: r = 0 lies at (88, 62), r = 1
        // at (82, 81).
        for (int r = 0; r < 12; ++r)
            s.Glow(50 + static_cast<int>(38 * std::cos(r * 0.5236)), 62 + static_cast<int>(38 * std::sin(r * 0.5236)),
                   4, 2, hue);
        s.Glow(50, 62, 22, 2, hue);
    }
    s.Text(w, c.name, 50, 112, 20, 0x402010, true);
    return s.Bmp();
}

std::vector<uint8_t> Reading(CaptionWriter& w, const char* const lines[4], uint32_t hue) {
    ArtSheet s(180, 260);
    s.Round(0, 0, 180, 260, 12, Mix(hue, 0x000000, 150), Mix(hue, 0x000000, 200));
    s.Outline(0, 0, 180, 260, 12, 2, kGold);
    for (int i = 0; i < 4; ++i)
        if (lines[i][0])
            s.Text(w, lines[i], 90, 24 + i * 30, i == 0 ? 20 : 15, i == 0 ? kGold : kInk, true, i == 0 ? 700 : 400);
    return s.OpaqueBmp(0);
}

std::vector<uint8_t> Illustration(int index, uint32_t hue) {
    ArtSheet s(400, 600);
    s.Glow(200, 300, 60, 170, Mix(hue, 0xFFFFFF, 60), 150);
    if (index == 0) s.Star(200, 300, 90, Mix(hue, 0xFFFFFF, 160), 230);
    if (index == 1) {
        s.Glow(200, 300, 90, 6, Mix(hue, 0xFFFFFF, 170), 230);
        // The crescent again, cut here by a fully opaque disc in a darkened hue.
        s.Glow(240, 270, 80, 6, Mix(hue, 0x000000, 120), 255);
    }
    if (index == 2) s.Glow(200, 300, 80, 30, 0xFFE8A0, 240);
    return s.Bmp();
}

}  // namespace

void AddTarotPictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    CaptionWriter w;
    // These names are in the order of kCards, because one index selects name, motif and hue.
    const char* const ill[3] = {"tarot_star.bmp", "tarot_moon.bmp", "tarot_sun.bmp"};
    assets.push_back({slot, "sys_trtbg.bmp", Table(w)});
    assets.push_back({slot, "tarot_r99.bmp", Back()});
    const char* const empty[4] = {"", "", "このカードは", "まだ伏せられています。"};
    assets.push_back({slot, "tarot_s99.bmp", Reading(w, empty, 0x505060)});
    for (int i = 0; i < 3; ++i) {
        // The fixed "0" gives two digits only up to the ninth card.
        const std::string n = "0" + std::to_string(i + 1);
        assets.push_back({slot, "tarot_r" + n + ".bmp", Face(w, kCards[i], i)});
        assets.push_back({slot, "tarot_s" + n + ".bmp", Reading(w, kCards[i].lines, kCards[i].hue)});
        assets.push_back({slot, ill[i], Illustration(i, kCards[i].hue)});
    }
}

}  // namespace demo_builder
