// The sample game's save/load and options screens. Both frames are a dark glass panel over
// the scrolling backdrop with a title band; the parts sheets hold each control in three
// looks side by side: normal, hover (also a lit bar segment), pressed (also the chosen
// switch or tab).
#include "menu_screens_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art_sheet.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

constexpr uint32_t kInk = 0xF4F6FF, kDim = 0xA8B4D0, kGold = 0xF0D080;

// --- the save/load screen ----------------------------------------------------------------------

// Slot grid: five columns from x 52 every 146, three rows from y 100 every 102 (see
// system5-1.lib rows 17-46); the selected slot's large picture at (66, 419), its text at
// (240, 430).
constexpr int kSlotX0 = 52, kSlotStepX = 146, kSlotY0 = 100, kSlotStepY = 102;

std::vector<uint8_t> SaveLoadFrame(CaptionWriter& w, bool load) {
    const uint32_t accent = load ? 0xB06848 : 0x3C8CA8;
    ArtSheet s(800, 600);
    // The title band, the slot panel and the detail panel; the backdrop shows around them.
    s.Round(20, 12, 760, 52, 12, 0x101830, 0x182440, 200);
    s.Rect(20, 60, 760, 2, accent, 220);
    s.Round(24, 72, 752, 322, 14, 0x141C34, 0x0C1228, 190);
    s.Outline(24, 72, 752, 322, 14, 2, Mix(accent, 0xFFFFFF, 80), 200);
    s.Round(24, 404, 752, 184, 14, 0x141C34, 0x0C1228, 210);
    s.Outline(24, 404, 752, 184, 14, 2, Mix(accent, 0xFFFFFF, 80), 200);
    // A frame around the large picture and a rule under the caption line.
    s.Round(60, 413, 160, 123, 8, 0x000000, 0x000000, 160);
    s.Outline(60, 413, 160, 123, 8, 2, kGold, 230);
    s.Rect(240, 450, 520, 1, Mix(accent, 0xFFFFFF, 100), 200);
    s.Text(w, "ページ", 302, 28, 16, kDim, false, 400);
    s.Text(w, load ? "読み込むデータを選んでください" : "保存する場所を選んでください", 64, 552, 16, kDim, false, 400);
    // A dark well under each slot, so an empty or bright thumbnail keeps its edge.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col)
            s.Rect(kSlotX0 + col * kSlotStepX - 2, kSlotY0 + row * kSlotStepY - 2, 100, 75, 0x000000, 150);
    return s.Bmp();
}

// The digits 0-9, 4 x 7 pixels each, rows top-down.
constexpr const char* kDigits[10] = {"0110100110011001100110010110", "0010011000100010001000100111",
                                     "0110100100010010010010001111", "1110000100010110000100011110",
                                     "0010011010101010111100100010", "1111100011100001000110010110",
                                     "0110100010001110100110010110", "1111000100010010001001000100",
                                     "0110100110010110100110010110", "0110100110010111000100010110"};

std::vector<uint8_t> SaveLoadParts(CaptionWriter& w) {
    ArtSheet s(520, 400);
    const uint32_t save = 0x3C8CA8, load = 0xB06848;
    for (int look = 0; look < 4; ++look) {
        const int l = look == 3 ? 0 : look;
        Button(s, w, look * 120, 0, 120, 36, l, "セーブ", 20, save);      // row 1
        Button(s, w, look * 120, 36, 120, 36, l, "ロード", 20, load);     // row 2
        Button(s, w, look * 100, 72, 100, 32, l, "削除", 18, 0xA04850);   // row 3
        Button(s, w, look * 100, 104, 100, 32, l, "戻る", 18, 0x5870A0);  // row 4
    }
    // Page buttons 1-10, 40 x 28: normal at y 141, hover at 169, pressed at 230.
    const int page_y[3] = {141, 169, 230};
    for (int page = 0; page < 10; ++page)
        for (int look = 0; look < 3; ++look)
            Button(s, w, page * 40, page_y[look], 40, 28, look, std::to_string(page + 1), 16, 0xC09040);
    // The last-save mark, 32 x 18 at (400, 141): a gold tag.
    s.Round(400, 141, 32, 18, 5, 0xF8E098, 0xC89030);
    s.Text(w, "最新", 416, 143, 14, 0x402000, true);
    // The slots' delete buttons, 22 x 22 from (440, 141), three looks.
    for (int look = 0; look < 3; ++look) {
        const int x = 440 + look * 22, y = 141;
        s.Round(x + 1, y + 1, 20, 20, 5, look == 0 ? 0x503038 : 0xC04858, look == 2 ? 0x802030 : 0x602030, 235);
        for (int k = 0; k < 10; ++k) {
            s.Rect(x + 6 + k, y + 6 + k, 2, 2, kInk);
            s.Rect(x + 15 - k, y + 6 + k, 2, 2, kInk);
        }
    }
    // The digits of the slot numbers: 8 x 10 cells at (digit x 8, 213), the glyph at (1, 1)
    // with a shadow, so that the numbers read over any thumbnail edge.
    for (int d = 0; d < 10; ++d)
        for (int i = 0; i < 28; ++i) {
            if (kDigits[d][i] != '1') continue;
            const int x = d * 8 + 1 + i % 4, y = 213 + 1 + i / 4;
            s.Over(x + 1, y + 1, 0x000000, 200);
            s.Over(x, y, kInk, 255);
        }
    // Empty slots: small 96 x 71 at (0, 270), large 148 x 111 at (100, 270). The large one's
    // rounded shape is also the mask of every large thumbnail.
    s.Round(0, 270, 96, 71, 6, 0x303850, 0x1C2236);
    s.Text(w, "空き", 48, 297, 16, kDim, true, 400);
    s.Round(100, 270, 148, 111, 10, 0x303850, 0x1C2236);
    s.Text(w, "データなし", 174, 315, 20, kDim, true, 400);
    return s.Bmp();
}

// --- the options screen ------------------------------------------------------------------------

// Captions of system.bmp and the rows of system3-1.lib: left column controls from x 210,
// right column from x 570.
struct Label {
    const char* text;
    int x, y;
};
constexpr Label kLabels[] = {
    {"文字の速さ", 44, 92},    {"オート待ち", 44, 132},  {"未読スキップ", 44, 172}, {"選択肢でスキップ", 44, 212},
    {"画面モード", 44, 252},   {"画面効果", 44, 292},    {"背景の動き", 44, 332},   {"確認の表示", 44, 372},
    {"選択肢へ移動", 44, 412}, {"音楽", 452, 92},        {"効果音", 452, 132},      {"声　ハル", 452, 172},
    {"声　アキ", 452, 212},    {"右クリック", 452, 272}, {"窓の濃さ", 452, 332},
};

std::vector<uint8_t> ConfigFrame(CaptionWriter& w) {
    ArtSheet s(800, 600);
    s.Round(20, 12, 760, 52, 12, 0x101830, 0x182440, 200);
    s.Rect(20, 60, 760, 2, 0x7898C8, 220);
    s.Text(w, "環境設定", 36, 20, 28, kInk);
    s.Round(24, 74, 416, 372, 14, 0x141C34, 0x0C1228, 190);
    s.Round(436 + 8, 74, 332, 300, 14, 0x141C34, 0x0C1228, 190);
    s.Outline(24, 74, 416, 372, 14, 2, 0x7890B8, 200);
    s.Outline(444, 74, 332, 300, 14, 2, 0x7890B8, 200);
    for (const Label& l : kLabels) s.Text(w, l.text, l.x, l.y, 18, kInk);
    // The bars' ends: slow and fast, quiet and loud, clear and dark.
    s.Text(w, "遅い", 210, 114, 12, kDim, false, 400);
    s.Text(w, "速い", 410, 114, 12, kDim, false, 400);
    s.Round(24, 512, 752, 76, 14, 0x141C34, 0x0C1228, 200);
    return s.Bmp();
}

// Switch captions in row order 11-24, then the choice of three (49-51), then the buttons (63-66).
constexpr const char* kSwitches[14] = {"全て",   "既読のみ", "続ける", "止める",   "ウィンドウ", "フル画面", "通常",
                                       "カット", "動かす",   "止める", "表示する", "省く",       "移動する", "しない"};
constexpr const char* kChoices[3] = {"セーブ", "スキップ", "窓消し"};
constexpr const char* kButtons[4] = {"初期設定", "タイトルへ", "ゲーム終了", "閉じる"};

// A bar segment: a dark slot, lit from the bottom (hover), brighter pressed.
void Segment(ArtSheet& s, int x, int y, int w, int h, int look) {
    if (look == 0) {
        s.Round(x + 1, y + 1, w - 2, h - 2, 3, 0x2A3452, 0x1A2036, 235);
        s.Outline(x + 1, y + 1, w - 2, h - 2, 3, 1, 0x505C80);
    } else {
        const uint32_t top = look == 1 ? 0x90E0F8 : 0xE0F8FF, bottom = look == 1 ? 0x2878B8 : 0x58A8E0;
        s.Round(x + 1, y + 1, w - 2, h - 2, 3, top, bottom, 245);
        s.Outline(x + 1, y + 1, w - 2, h - 2, 3, 1, 0xE8F8FF);
    }
}

std::vector<uint8_t> ConfigParts(CaptionWriter& w) {
    ArtSheet s(420, 674);
    for (int look = 0; look < 3; ++look) {
        Segment(s, look * 44, 0, 44, 24, look);   // left bars
        Segment(s, look * 30, 24, 30, 24, look);  // sound bars
        Segment(s, look * 16, 48, 16, 24, look);  // window opacity
    }
    for (int k = 0; k < 14; ++k)
        for (int look = 0; look < 3; ++look)
            Button(s, w, look * 96, 72 + k * 26, 96, 26, look, kSwitches[k], 15, 0x3C8CA8);
    for (int k = 0; k < 3; ++k)
        for (int look = 0; look < 3; ++look)
            Button(s, w, look * 66, 436 + k * 26, 66, 26, look, kChoices[k], 14, 0x3C8CA8);
    for (int k = 0; k < 4; ++k)
        for (int look = 0; look < 3; ++look)
            Button(s, w, look * 140, 514 + k * 40, 140, 40, look, kButtons[k], 18, k == 2 ? 0xA04850 : 0x5870A0);
    return s.Bmp();
}

}  // namespace

void AddSaveLoadPictures(std::vector<GeneratedAsset>& assets) {
    CaptionWriter w;
    const int slot = game::kSlotImage;
    assets.push_back({slot, "save.bmp", SaveLoadFrame(w, false)});
    assets.push_back({slot, "load.bmp", SaveLoadFrame(w, true)});
    assets.push_back({slot, "load_parts.bmp", SaveLoadParts(w)});
}

void AddConfigPictures(std::vector<GeneratedAsset>& assets) {
    CaptionWriter w;
    const int slot = game::kSlotImage;
    assets.push_back({slot, "system.bmp", ConfigFrame(w)});
    assets.push_back({slot, "system_parts.bmp", ConfigParts(w)});
}

}  // namespace demo_builder
