// The sample game's extras gallery. Each mode is a dark glass panel over the scrolling backdrop
// with its title; the parts sheets hold the page buttons (40 x 28 from (40 x page, 28 x look)),
// the mode buttons and the back button (120 x 36 from (240 + 120 x look, 36 x button)), the cell
// of a locked entry at (0, 141) and the hover ring at (96, 141).
#include "extras_art.h"

#include <string>

#include "art_sheet.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

constexpr uint32_t kInk = 0xF4F6FF, kDim = 0xA8B4D0, kGold = 0xF0D080;

struct ModeLook {
    const char* title;
    const char* hint;
    uint32_t accent;
};
const ModeLook kModes[3] = {
    {"ＣＧアルバム", "見た場面の絵をもう一度。クリックで次の絵へ、右クリックで一覧へ", 0x3C8CA8},
    {"シーン回想", "見た場面をもう一度。場面が終わるとこの画面へ戻ります", 0x8860B0},
    {"音楽鑑賞", "曲を選ぶと流れます。右クリックでタイトルへ", 0x50A070},
};

// The event pictures, as top-down pixels, so the album's thumbnails are made from them.
Canvas StarrySky() {
    Canvas c(800, 1200, 0);
    c.VerticalGradient(0, 1200, 0x060A24, 0x6A4C7C);
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 420; ++i) {
        const int x = static_cast<int>(next() % 800), y = static_cast<int>(next() % 900);
        c.Set(x, y, Mix(0xFFFFFF, 0x8090C0, static_cast<int>(next() % 160)));
    }
    c.Disc(610, 170, 46, 0xFFF4C8);
    c.Disc(630, 160, 42, 0x0E1230);  // a crescent
    c.Hill(1020, 40, 0.008, 0.6, 0x281C38);
    c.Hill(1080, 30, 0.013, 2.0, 0x140E20);
    return c;
}

Canvas Fortune() {
    Canvas c(800, 600, 0);
    c.VerticalGradient(0, 600, 0x180C28, 0x3C1C40);
    for (int r = 260; r > 0; r -= 20) c.Disc(400, 330, r, Mix(0x3C1C40, 0xC89050, (260 - r) * 256 / 400));
    c.Rect(150, 470, 500, 130, 0x2A1420);  // the table
    for (int k = 0; k < 3; ++k) {
        const int x = 250 + k * 110;
        c.Rect(x, 410, 80, 120, 0xE8D8B0);
        c.Frame(x, 410, 80, 120, 0x604020);
        c.Frame(x + 6, 416, 68, 108, 0xA07040);
    }
    c.Disc(400, 250, 40, 0xF8E8C0);
    return c;
}

// A picture the builder made already, back from its 24-bit BMP bytes (bottom-up rows of blue,
// green, red, padded to 4 bytes); an empty canvas when there is none.
Canvas FromMadeBmp(const std::vector<GeneratedAsset>& assets, const char* name) {
    for (const GeneratedAsset& a : assets) {
        if (a.cp932_name != name || a.bytes.size() < 54) continue;
        auto u32 = [&a](size_t at) {
            return static_cast<uint32_t>(a.bytes[at] | a.bytes[at + 1] << 8 | a.bytes[at + 2] << 16 |
                                         a.bytes[at + 3] << 24);
        };
        const int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
        const size_t pitch = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
        const size_t offset = u32(10);
        if (w <= 0 || h <= 0 || offset + pitch * static_cast<size_t>(h) > a.bytes.size()) break;
        Canvas c(w, h, 0);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = a.bytes.data() + offset + pitch * static_cast<size_t>(h - 1 - y);
            for (int x = 0; x < w; ++x)
                c.Set(x, y, static_cast<uint32_t>(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x]);
        }
        return c;
    }
    return Canvas(96, 72, 0);
}

// One cell of a thumbnail sheet from a picture scaled to 96 x 72, brightened for the hover look
// and darkened for the pressed one.
void PutThumbnail(Canvas& sheet, int entry, int page, const Canvas& from) {
    for (int look = 0; look < 3; ++look)
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x) {
                uint32_t p = from.px[static_cast<size_t>(y * from.h / 72) * from.w + x * from.w / 96];
                if (look == 1) p = Mix(p, 0xFFFFFF, 60);
                if (look == 2) p = Mix(p, 0x000000, 70);
                sheet.Set(look * 96 + x, page * 1440 + entry * 72 + y, p);
            }
}

std::vector<uint8_t> Frame(CaptionWriter& w, const ModeLook& m) {
    ArtSheet s(800, 600);
    s.Round(20, 12, 760, 52, 12, 0x101830, 0x182440, 200);
    s.Rect(20, 60, 760, 2, m.accent, 220);
    s.Round(24, 74, 752, 456, 14, 0x141C34, 0x0C1228, 170);
    s.Outline(24, 74, 752, 456, 14, 2, Mix(m.accent, 0xFFFFFF, 80), 200);
    s.Text(w, m.title, 44, 24, 26, kInk);
    s.Text(w, "ページ", 354, 30, 16, kDim, false, 400);
    s.Text(w, m.hint, 44, 504, 14, kDim, false, 400);
    return s.Bmp();
}

std::vector<uint8_t> Parts(CaptionWriter& w, const ModeLook& m) {
    ArtSheet s(600, 230);
    const char* modes[3] = {"ＣＧ", "回想", "音楽"};
    for (int look = 0; look < 3; ++look) {
        for (int page = 0; page < 6; ++page)
            Button(s, w, page * 40, look * 28, 40, 28, look, std::to_string(page + 1), 16, kGold);
        for (int b = 0; b < 3; ++b)
            Button(s, w, 240 + look * 120, b * 36, 120, 36, look, modes[b], 18, kModes[b].accent);
        Button(s, w, 240 + look * 120, 108, 120, 36, look, "戻る", 18, 0x5870A0);
    }
    // A locked entry: a dark plate with a question mark.
    s.Round(0, 141, 96, 72, 6, 0x1C2238, 0x101424, 240);
    s.Outline(0, 141, 96, 72, 6, 1, Mix(m.accent, 0xFFFFFF, 60), 220);
    s.Text(w, "？", 48, 141 + 22, 28, 0x6878A0, true);
    // The hover ring, 5 pixels round a 96 x 72 thumbnail.
    s.Outline(96, 141, 112, 82, 8, 4, kGold, 255);
    return s.Bmp();
}

// The music room's tracks: what the list shows and the file each plays (demo/dat/サウンドリスト.csv).
const char* const kTrackTitles[18] = {"タイトル", "いつもの道", "占いの部屋"};

std::vector<uint8_t> TrackRows(CaptionWriter& w) {
    ArtSheet s(1280, 648);
    for (int t = 0; t < 18; ++t) {
        const int y = t * 36;
        const std::string title = t < 3 ? std::string(kTrackTitles[t]) : "――";
        const std::string number = (t < 9 ? "0" : "") + std::to_string(t + 1);
        for (int look = 0; look < 4; ++look) {
            const int x = look * 320;
            const uint32_t face = look == 0 ? 0x202840 : look == 1 ? 0x3A5A80 : look == 2 ? 0x907030 : 0x181C28;
            s.Round(x + 2, y + 2, 316, 32, 8, Mix(face, 0xFFFFFF, 40), Mix(face, 0x000000, 40), 230);
            s.Text(w, number, x + 14, y + 9, 18, look == 3 ? 0x505870 : kGold, false);
            s.Text(w, look == 3 ? "？？？？" : title, x + 56, y + 8, 20, look == 3 ? 0x505870 : kInk, false);
        }
    }
    return s.Bmp();
}

std::vector<uint8_t> TrackPictures(CaptionWriter& w) {
    ArtSheet s(328, 18 * 338);
    const uint32_t hues[3] = {0x3060A0, 0x40A070, 0x8050A0};
    for (int t = 0; t < 18; ++t) {
        const int y = t * 338;
        const uint32_t hue = hues[t % 3];
        s.Round(0, y, 328, 338, 16, Mix(hue, 0xFFFFFF, 60), Mix(hue, 0x000000, 120), 255);
        // Notes on a staff.
        for (int line = 0; line < 5; ++line) s.Rect(30, y + 110 + line * 14, 268, 2, 0xFFFFFF, 140);
        for (int n = 0; n < 5; ++n) s.Glow(60 + n * 52, y + 166 - ((n * 37 + t * 11) % 56), 8, 2, 0xFFFFFF, 230);
        s.Text(w, "TRACK " + std::to_string(t + 1), 164, y + 24, 22, kGold, true);
        s.Text(w, t < 3 ? kTrackTitles[t] : "――", 164, y + 250, 26, kInk, true);
    }
    return s.Bmp();
}

Canvas ReplayPicture(uint32_t top, uint32_t bottom, bool moon) {
    Canvas c(800, 600, 0);
    c.VerticalGradient(0, 600, top, bottom);
    if (moon) c.Disc(560, 150, 60, 0xFFF0C0);
    c.Hill(430, 30, 0.01, 1.0, Mix(bottom, 0x000000, 80));
    return c;
}

}  // namespace

void AddExtrasPictures(std::vector<GeneratedAsset>& assets) {
    const int slot = game::kSlotImage;
    CaptionWriter w;
    const char* frames[3] = {"albam.bmp", "replay.bmp", "music.bmp"};
    const char* parts[3] = {"albam_parts.bmp", "replay_parts.bmp", "music_parts.bmp"};
    for (int m = 0; m < 3; ++m) {
        assets.push_back({slot, frames[m], Frame(w, kModes[m])});
        assets.push_back({slot, parts[m], Parts(w, kModes[m])});
    }
    const Canvas sky = StarrySky(), fortune = Fortune();
    Canvas album(288, 6 * 1440, 0);
    // The first page in the order of the album's list: the story's pictures, then the extras'.
    const char* story[] = {"ev_haru_01.bmp", "ev_gate_01.bmp", "ev_haru_02.bmp", "ev_sky_01.bmp"};
    for (int k = 0; k < 4; ++k) PutThumbnail(album, k, 0, FromMadeBmp(assets, story[k]));
    PutThumbnail(album, 4, 0, sky);
    PutThumbnail(album, 5, 0, fortune);
    assets.push_back({slot, "albam_thumbnail.bmp", EncodeBmp24(album.w, album.h, album.px)});
    Canvas replay(288, 4 * 1440, 0);
    PutThumbnail(replay, 0, 0, ReplayPicture(0x180C28, 0x6A3C50, false));
    PutThumbnail(replay, 1, 0, ReplayPicture(0x5A8CD0, 0xF0B070, true));
    assets.push_back({slot, "replay_thumbnail.bmp", EncodeBmp24(replay.w, replay.h, replay.px)});
    assets.push_back({slot, "music_tag.bmp", TrackRows(w)});
    assets.push_back({slot, "music_thumbnail.bmp", TrackPictures(w)});
    assets.push_back({slot, "ev_starry_sky.bmp", EncodeBmp24(sky.w, sky.h, sky.px)});
    assets.push_back({slot, "ev_fortune.bmp", EncodeBmp24(fortune.w, fortune.h, fortune.px)});
}

}  // namespace demo_builder
