// The sample game's title pictures. The game is "ハルとアキ", two friends under a spring sky:
// the title is that sky over green hills and blossoming trees, with the name in large Mincho;
// the menu items are cards with a kanji emblem and a caption, which turn to show their back.
#include "title_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"
#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"
#include "game/resources/archive_slots.h"
#include "smooth_text.h"

namespace demo_builder {
namespace {

// A picture with straight (not premultiplied) alpha; paint is composited over what is there.
struct Layer {
    // The colours, not multiplied by alpha; a pixel's colour only counts as far as its entry in
    // `a` lets it.
    Canvas c;
    // One alpha per pixel, row by row, so the same index reaches a pixel here and in c.px.
    std::vector<uint8_t> a;
    // By default the layer starts fully clear, as the sheets need; pictures saved without alpha
    // pass 255 instead.
    Layer(int w, int h, uint32_t fill = 0, uint8_t alpha = 0) : c(w, h, fill), a(static_cast<size_t>(w) * h, alpha) {}

    // Every drawing method ends here, and points outside the layer are dropped, so shapes may run
    // over the edges. Alpha must not exceed 255, or the share left for the old pixel turns
    // negative.
    void Over(int x, int y, uint32_t rgb, int alpha) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h || alpha <= 0) return;
        const size_t i = static_cast<size_t>(y) * c.w + x;
        const int da = a[i];
        // The new paint's alpha plus what still shows of the old one: 100 over 100 gives 100 + 60
        // = 160. Over an opaque pixel the result stays 255.
        const int out = alpha + da * (255 - alpha) / 255;
        if (out <= 0) return;
        uint32_t mixed = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int s = static_cast<int>((rgb >> shift) & 0xFF), d = static_cast<int>((c.px[i] >> shift) & 0xFF);
            // Each colour is weighted by its share of the result and divided by the total alpha.
            // With 200 over 50, both at alpha 100, this is (20000 + 3039) / 160 = 143.
            const int v = (s * alpha + d * da * (255 - alpha) / 255) / out;
            // The truncated total can push a value past 255: white over white, both at alpha 100,
            // gives 41000 / 160 = 256. Unclamped, that would spill into the next channel.
            mixed |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
        }
        c.px[i] = mixed;
        a[i] = static_cast<uint8_t>(out);
    }
    // The coverage serves as a stencil: its value at each point, scaled by the opacity, becomes
    // the alpha of a single flat colour.
    void Paint(const Coverage& cov, int x, int y, uint32_t rgb, int opacity = 255) {
        for (int j = 0; j < cov.h; ++j)
            for (int i = 0; i < cov.w; ++i) Over(x + i, y + j, rgb, cov.at(i, j) * opacity / 255);
    }
    // Text with an outline and a soft shadow below it; (x, y) is the text's own top left.
    void Caption(const Coverage& text, int x, int y, uint32_t fill, uint32_t outline, int outline_px, int shadow_px,
                 int shadow_opacity = 140) {
        if (shadow_px > 0) {
            // The shadow is made from the grown text, so that it also shows beyond the outline.
            const Coverage s = Blur(Grow(text, outline_px), shadow_px);
            // Subtracting both margins lines the enlarged shadow up with the text; the rest moves
            // it right by half of shadow_px plus one and down by shadow_px. For a shadow of 6 that
            // is 4 right and 6 down.
            Paint(s, x - outline_px - shadow_px + shadow_px / 2 + 1, y - outline_px - shadow_px + shadow_px, 0x000000,
                  shadow_opacity);
        }
        // The outline is a grown copy of the text in its own colour, and the text painted
        // afterwards leaves only its rim visible.
        if (outline_px > 0) Paint(Grow(text, outline_px), x - outline_px, y - outline_px, outline);
        Paint(text, x, y, fill);
    }
    // A filled rectangle with rounded corners, smooth at the edge, coloured from `top` to `bottom`.
    void RoundRect(int x, int y, int w, int h, double r, uint32_t top, uint32_t bottom, int alpha = 255) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                // The nearest point of the rectangle inset by r; the distance to it, less r, is
                // negative inside the shape. Width and height must be at least 2 * r, because
                // std::clamp needs its lower bound not above the upper.
                const double cx = std::clamp(i + 0.5, r, w - r), cy = std::clamp(j + 0.5, r, h - r);
                const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy) - r;  // < 0 inside
                // The edge fades over one pixel: full cover at d = -0.5, half at 0, none at 0.5.
                const double cover = std::clamp(0.5 - d, 0.0, 1.0);
                if (cover <= 0) continue;
                Over(x + i, y + j, Mix(top, bottom, j * 256 / std::max(1, h)), static_cast<int>(alpha * cover));
            }
    }
    void RoundFrame(int x, int y, int w, int h, double r, double thickness, uint32_t rgb, int alpha = 255) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const double cx = std::clamp(i + 0.5, r, w - r), cy = std::clamp(j + 0.5, r, h - r);
                const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy) - r;
                // The first factor cuts at the outer edge as in RoundRect, the second at
                // `thickness` inside it, so the band lies wholly within the rectangle. With
                // thickness 3, cover is full at d = -2.5 and gone at -3.5.
                const double cover = std::clamp(0.5 - d, 0.0, 1.0) * std::clamp(d + thickness + 0.5, 0.0, 1.0);
                if (cover > 0) Over(x + i, y + j, rgb, static_cast<int>(alpha * cover));
            }
    }
    void SoftDisc(double cx, double cy, double r, uint32_t rgb, int alpha, double feather = 1.0) {
        for (int y = static_cast<int>(cy - r - feather); y <= static_cast<int>(cy + r + feather); ++y)
            for (int x = static_cast<int>(cx - r - feather); x <= static_cast<int>(cx + r + feather); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // Cover falls from full at r - feather to none at r + feather, with half at r
                // itself: radius 30 and feather 12 fade between 18 and 42. The feather must be
                // above zero, as it is divided by.
                const double cover = std::clamp((r + feather - d) / (2 * feather), 0.0, 1.0);
                if (cover > 0) Over(x, y, rgb, static_cast<int>(alpha * cover));
            }
    }
    void Ellipse(double cx, double cy, double rx, double ry, double angle, uint32_t rgb, int alpha) {
        const double ca = std::cos(angle), sa = std::sin(angle);
        // The larger radius is used both ways, so the box holds the ellipse at any angle.
        const int reach = static_cast<int>(std::max(rx, ry)) + 2;
        for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
            for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
                // The offset from the centre is turned into the ellipse's own axes and divided by
                // the radii, which puts the edge at d = 1.
                const double u = ((x + 0.5 - cx) * ca + (y + 0.5 - cy) * sa) / rx;
                const double v = (-(x + 0.5 - cx) * sa + (y + 0.5 - cy) * ca) / ry;
                const double d = std::sqrt(u * u + v * v);
                // Multiplying by the smaller radius turns the scaled distance back into roughly
                // pixels, for an edge about one pixel soft.
                const double cover = std::clamp((1.0 - d) * std::min(rx, ry) + 0.5, 0.0, 1.0);
                if (cover > 0) Over(x, y, rgb, static_cast<int>(alpha * cover));
            }
    }
    std::vector<uint8_t> Bmp32() const { return EncodeBmp32(c.w, c.h, c.px, a); }
    // The alpha is left out here, so this suits only layers that began opaque.
    std::vector<uint8_t> Bmp24() const { return EncodeBmp24(c.w, c.h, c.px); }
};

// A small deterministic generator, so the pictures are the same at every build.
struct Random {
    uint32_t state;
    double Next() {
        // The unsigned arithmetic wraps at 32 bits, which the sequence relies on. Each call moves
        // the state, so an added or reordered call changes everything drawn after it from the same
        // generator.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2 to the 24th give a value from 0 up to but not including
        // 1.
        return (state >> 8) / 16777216.0;
    }
};

int CentredX(int width, int centre) { return centre - width / 2; }

// --- the title picture ---------------------------------------------------------------------

void Sky(Layer& l) {
    for (int y = 0; y < 600; ++y) {
        const uint32_t top = 0x5C8FD0, middle = 0xA9CBEB, horizon = 0xF7D8E3;
        // Two ramps meet in the middle colour at y 260; the second reaches the horizon colour at y
        // 460 and the min holds it there.
        const uint32_t rgb =
            y < 260 ? Mix(top, middle, y * 256 / 260) : Mix(middle, horizon, std::min(256, (y - 260) * 256 / 200));
        for (int x = 0; x < 800; ++x) l.Over(x, y, rgb, 255);
    }
    // Soft clouds: clusters of blurred discs.
    Random rnd{7};
    // Each entry is the centre x, the centre y and a scale that applies to both the spread and the
    // disc size.
    const double clouds[][3] = {{130, 300, 1.0}, {640, 250, 1.2}, {420, 330, 0.8}, {760, 360, 0.7}, {30, 380, 0.9}};
    for (const auto& cl : clouds) {
        for (int k = 0; k < 9; ++k) {
            const double dx = (rnd.Next() - 0.5) * 150 * cl[2], dy = (rnd.Next() - 0.5) * 26 * cl[2];
            // One disc is faint at alpha 70; where several overlap, white builds up, giving a
            // dense middle and thin edges.
            l.SoftDisc(cl[0] + dx, cl[1] + dy, (22 + rnd.Next() * 20) * cl[2], 0xFFFFFF, 70, 12);
        }
    }
}

void Hills(Layer& l) {
    for (int x = 0; x < 800; ++x) {
        // Two sines of different length keep the ridge from looking regular. It moves between y
        // 382 and 434, the nearer one between 424 and 480.
        const double far = 408 + 18 * std::sin(x * 0.009 + 1.2) + 8 * std::sin(x * 0.031);
        const double near = 452 + 22 * std::sin(x * 0.006 + 3.4) + 6 * std::sin(x * 0.024 + 1.0);
        for (int y = static_cast<int>(far); y < 600; ++y)
            l.Over(x, y, Mix(0x9BB8D6, 0x8FB0C8, (y - 400) * 2), y == static_cast<int>(far) ? 160 : 255);
        // The near hills are painted second, so they hide the far ones below their ridge. The
        // first row of each column is drawn at alpha 160 to soften the steps.
        for (int y = static_cast<int>(near); y < 600; ++y)
            l.Over(x, y, Mix(0x86B86A, 0x3F7A45, std::min(256, (y - 440) * 256 / 160)),
                   y == static_cast<int>(near) ? 160 : 255);
    }
}

// A tree: a trunk and a crown of blossom clusters in pinks.
void Tree(Layer& l, double x, double base, double size, uint32_t seed) {
    // The trunk is drawn before the crown, so that the blossom hides its top. Size 1.25 gives a
    // width of 7, drawn from -3 to 3.
    const int trunk_w = static_cast<int>(6 * size);
    for (int y = static_cast<int>(base - 70 * size); y < base; ++y)
        for (int i = -trunk_w / 2; i <= trunk_w / 2; ++i) l.Over(static_cast<int>(x) + i, y, 0x5A3C34, 255);
    Random rnd{seed};
    const uint32_t pinks[] = {0xF6B7C9, 0xF9CAD6, 0xEE9FB6, 0xFCE0E8};
    for (int k = 0; k < 60; ++k) {
        // The square root spreads the clusters evenly over the crown's area; a plain random radius
        // would crowd them at the centre.
        const double a = rnd.Next() * 6.2832, r = std::sqrt(rnd.Next()) * 52 * size;
        // The round scatter is stretched to 1.25 across and pressed to 0.8 in height, centred 92 *
        // size above the foot.
        const double cx = x + std::cos(a) * r * 1.25, cy = base - 92 * size + std::sin(a) * r * 0.8;
        l.SoftDisc(cx, cy, (9 + rnd.Next() * 9) * size, pinks[k % 4], 235, 1.5);
    }
}

void Petals(Layer& l, int count, uint32_t seed, int y_max) {
    Random rnd{seed};
    for (int k = 0; k < count; ++k) {
        // Half a turn is enough for the angle, because an ellipse looks the same when turned by
        // 180 degrees.
        const double x = rnd.Next() * 800, y = rnd.Next() * y_max, angle = rnd.Next() * 3.14159;
        l.Ellipse(x, y, 4.5, 2.6, angle, k % 3 ? 0xFBD3DE : 0xF4A8BE, 220);
    }
}

// Painted from back to front: the sky covers the whole layer, so it must come first, and the
// captions come last. `fonts` may be null and is passed on to RenderText as it is.
std::vector<uint8_t> TitlePicture(platform::Fonts* fonts) {
    Layer l(800, 600, 0, 255);
    Sky(l);
    Hills(l);
    Tree(l, 70, 470, 1.25, 11);
    Tree(l, 740, 480, 1.4, 23);
    Tree(l, 610, 445, 0.7, 31);
    Tree(l, 190, 450, 0.6, 47);
    // The meadow where the cards stand darkens a little towards the bottom.
    for (int y = 500; y < 600; ++y)
        for (int x = 0; x < 800; ++x) l.Over(x, y, 0x1E3A28, (y - 500) * 90 / 100);
    Petals(l, 70, 5, 430);

    // The name: white Mincho with a rose outline and a soft shadow, then the subtitle.
    const Coverage name = RenderText(fonts, kMincho, "ハルとアキ", 104, 700, 6);
    l.Caption(name, CentredX(name.w, 400), 64, 0xFFFFFF, 0xC0507A, 4, 6, 120);
    const Coverage sub = RenderText(fonts, kMincho, "〜 四月の空の下で 〜", 30, 700, 2);
    l.Caption(sub, CentredX(sub.w, 400), 196, 0x3A3F7A, 0xFFFFFF, 3, 3, 70);
    const Coverage latin = RenderText(fonts, kGothic, "HARU & AKI", 18, 700, 6);
    l.Caption(latin, CentredX(latin.w, 400), 244, 0xFFFFFF, 0x6A79B8, 2, 0);
    const Coverage credit = RenderText(fonts, kGothic, "lumo サンプルゲーム", 14, 400, 0);
    // Placed from its right end, so the credit keeps 8 pixels from the edge whatever its width.
    l.Caption(credit, 792 - credit.w, 580, 0xE8F0E8, 0x1E3A28, 1, 0);
    return l.Bmp24();
}

// --- the maker's logo ------------------------------------------------------------------------

std::vector<uint8_t> LogoPicture(platform::Fonts* fonts) {
    Layer l(800, 600, 0x000000, 255);
    // A lamp: a warm glow with a bright core and a ring.
    for (int r = 110; r > 0; r -= 2) l.SoftDisc(400, 230, r, Mix(0x2A1A08, 0xFFD27A, (110 - r) * 256 / 110), 60, 2);
    l.SoftDisc(400, 230, 30, 0xFFF4D8, 255, 2);
    // The ring is about 364 pixels round, so 360 dots of radius 1.6 run together into an unbroken
    // line.
    for (int k = 0; k < 360; ++k) {
        const double a = k * 3.14159265 / 180;
        l.SoftDisc(400 + 58 * std::cos(a), 230 + 58 * std::sin(a), 1.6, 0xFFE0A0, 200, 0.8);
    }
    const Coverage name = RenderText(fonts, kMincho, "ルーモ工房", 48, 700, 8);
    // With outline and shadow both zero, Caption paints just the text and the outline colour has
    // no effect.
    l.Caption(name, CentredX(name.w, 400), 360, 0xFFFFFF, 0x000000, 0, 0);
    const Coverage latin = RenderText(fonts, kGothic, "lumo works", 18, 400, 6);
    l.Caption(latin, CentredX(latin.w, 400), 424, 0xB0A080, 0x000000, 0, 0);
    return l.Bmp24();
}

// --- the menu cards --------------------------------------------------------------------------

struct Card {
    const char* emblem;  // one kanji
    const char* caption;
    uint32_t hue;
};
// Items 1 to 9: new game, load, options, quit, extras; the extras' three modes and back.
constexpr Card kCards[9] = {
    {"始", "はじめから", 0xE58AA8}, {"続", "つづきから", 0x7FA9E0}, {"設", "せってい", 0x8CC490},
    {"終", "おわる", 0xB49AD8},     {"特", "おまけ", 0xF0B660},     {"絵", "ＣＧ", 0xE8948A},
    {"場", "シーン", 0x7CC4C8},     {"音", "おんがく", 0xC8A6E0},   {"戻", "もどる", 0xA8B4C4},
};

enum class Look { Normal, Hover, Pressed };

void CardFront(Layer& l, platform::Fonts* fonts, int x, int y, const Card& card, Look look) {
    // A pressed card drops its own hue for one amber shared by all nine; the colours below follow
    // from this base.
    const uint32_t base = look == Look::Pressed ? 0xF4C040 : card.hue;
    const uint32_t top = Mix(base, 0xFFFFFF, look == Look::Normal ? 120 : 170), bottom = Mix(base, 0x000000, 30);
    // The 2 pixel inset keeps neighbouring cards on the sheet apart, and the rim uses the same
    // rectangle and radius to sit exactly on the fill's edge.
    l.RoundRect(x + 2, y + 2, kCardW - 4, kCardH - 4, 14, top, bottom);
    const uint32_t rim = look == Look::Normal ? 0xFFFFFF : 0xFFF2A0;
    l.RoundFrame(x + 2, y + 2, kCardW - 4, kCardH - 4, 14, look == Look::Normal ? 3 : 4, rim);
    l.RoundFrame(x + 8, y + 8, kCardW - 16, kCardH - 16, 9, 1, Mix(base, 0x000000, 80), 160);
    // The emblem: a kanji in a white disc.
    const uint32_t ink = look == Look::Pressed ? 0x7A3E00 : Mix(base, 0x000000, 150);
    l.SoftDisc(x + kCardW / 2.0, y + 54, 34, 0xFFFFFF, 235, 1);
    // A radius of half the side makes the frame a circle; its centre, y + 20 + 34, is that of the
    // disc.
    l.RoundFrame(x + kCardW / 2 - 34, y + 20, 68, 68, 34, 2, ink, 200);
    const Coverage emblem = RenderText(fonts, kMincho, card.emblem, 44, 700);
    l.Paint(emblem, x + CentredX(emblem.w, kCardW / 2), y + 32, ink);
    // The caption.
    const int size = std::string(card.caption).size() > 12 ? 18 : 20;
    // The size went by bytes, and a kana takes three in UTF-8: せってい (12) stays at 20, while はじめから
    // (15) drops to 18.
    const Coverage caption = RenderText(fonts, kGothic, card.caption, size, 700);
    l.Caption(caption, x + CentredX(caption.w, kCardW / 2), y + 102, 0xFFFFFF, Mix(base, 0x000000, 140), 2, 0);
}

void CardBack(Layer& l, int x, int y, uint32_t hue) {
    l.RoundRect(x + 2, y + 2, kCardW - 4, kCardH - 4, 14, 0x2C3A78, 0x1A2150);
    // A lattice of small diamonds, and a blossom of five petals in the middle.
    for (int j = 16; j < kCardH - 14; j += 12)
        for (int i = 14 + (j / 12 % 2) * 6; i < kCardW - 12; i += 12)
            l.Ellipse(x + i, y + j, 2.2, 2.2, 0.785, 0x5868B0, 200);
    for (int k = 0; k < 5; ++k) {
        // The petals are 72 degrees apart, starting straight up (-1.5708). The same angle turns
        // each ellipse, so its long axis points away from the centre.
        const double a = k * 2 * 3.14159265 / 5 - 1.5708;
        l.Ellipse(x + kCardW / 2.0 + 15 * std::cos(a), y + kCardH / 2.0 + 15 * std::sin(a), 13, 8, a,
                  Mix(hue, 0xFFFFFF, 90), 250);
    }
    // Painted after the petals to cover their inner ends, which reach to 2 pixels from the centre.
    l.SoftDisc(x + kCardW / 2.0, y + kCardH / 2.0, 7, 0xFFF0A0, 255, 1);
    l.RoundFrame(x + 2, y + 2, kCardW - 4, kCardH - 4, 14, 3, 0xE8D8A0);
    l.RoundFrame(x + 8, y + 8, kCardW - 16, kCardH - 16, 9, 1, 0xE8D8A0, 140);
}

// Each item has one column, with four fronts kCardLookStep apart and the back at kCardBackY, the
// fourth front repeating the normal look. Drawing starts from a clear layer, so the rounded
// corners stay transparent.
std::vector<uint8_t> CardSheet(platform::Fonts* fonts) {
    Layer l(9 * kCardW, kCardBackY + kCardH);
    for (int i = 0; i < 9; ++i) {
        const int x = i * kCardW;
        CardFront(l, fonts, x, 0, kCards[i], Look::Normal);
        CardFront(l, fonts, x, kCardLookStep, kCards[i], Look::Hover);
        CardFront(l, fonts, x, 2 * kCardLookStep, kCards[i], Look::Pressed);
        CardFront(l, fonts, x, 3 * kCardLookStep, kCards[i], Look::Normal);
        CardBack(l, x, kCardBackY, kCards[i].hue);
    }
    return l.Bmp32();
}

// --- balloons and the prompt -------------------------------------------------------------------

constexpr const char* kBalloonTexts[9] = {
    "最初から物語を始めます", "セーブした所から遊びます", "音や文字の速さを変えます",
    "ゲームを終わります",     "おまけの部屋へどうぞ",     "見た絵をもう一度見ます",
    "見た場面をもう一度",     "聴いた曲を聴きます",       "タイトルに戻ります",
};

// A white speech balloon with a tail down towards the card, the text in dark blue.
void Balloon(Layer& l, platform::Fonts* fonts, int y, const char* text) {
    // The lowest 14 rows are kept for the tail, which begins 4 rows inside the body and ends 4
    // rows above the next balloon.
    const int body_h = kBalloonH - 14;
    l.RoundRect(3, y + 3, kBalloonW - 4, body_h - 2, 16, 0x000000, 0x000000, 60);  // shadow
    l.RoundRect(1, y + 1, kBalloonW - 4, body_h - 2, 16, 0xFFFFFF, 0xF2F4FF);
    l.RoundFrame(1, y + 1, kBalloonW - 4, body_h - 2, 16, 2, 0x7080C0);
    for (int j = 0; j < 15; ++j) {  // the tail, over the frame where it joins
        // The half width shrinks from 9 in the first row to 1 in the last.
        const int half = 9 - j * 9 / 15;
        // The tail leans left by a pixel every three rows, 4 at the tip. The two outermost pixels
        // on each side take the frame's colour, so the outline runs on round it.
        for (int i = -half; i <= half; ++i)
            l.Over(kBalloonW / 2 + i - j / 3, y + body_h - 4 + j, std::abs(i) >= half - 1 ? 0x7080C0 : 0xF2F4FF, 255);
    }
    const Coverage t = RenderText(fonts, kGothic, text, 15, 700);
    // The body spans x 1 to kBalloonW - 3, so its middle is one pixel left of the cell's.
    l.Paint(t, CentredX(t.w, kBalloonW / 2 - 1), y + (body_h - 15) / 2, 0x283068);
}

std::vector<uint8_t> BalloonSheet(platform::Fonts* fonts) {
    // Column 0 the balloons; column 1 stays clear: the normal look of a balloon is none.
    Layer l(2 * kBalloonW, 9 * kBalloonH);
    // The texts must stay in the order of kCards, as the row number is the item's only link to its
    // balloon.
    for (int i = 0; i < 9; ++i) Balloon(l, fonts, i * kBalloonH, kBalloonTexts[i]);
    return l.Bmp32();
}

std::vector<uint8_t> PromptFrames(platform::Fonts* fonts) {
    // Ten frames of the prompt, fading down and up again.
    Layer l(184, 400);
    const Coverage t = RenderText(fonts, kGothic, "クリックしてください", 15, 700);
    for (int f = 0; f < 10; ++f) {
        // A cosine over ten frames: 255 at frame 0, down to 89 at frame 5 and up again. Frame 10
        // would equal frame 0, so the loop has no jump.
        const int opacity = static_cast<int>(255 * (0.35 + 0.65 * (0.5 + 0.5 * std::cos(f * 2 * 3.14159265 / 10))));
        // The plate and text are first joined on a layer of their own and then faded as one; faded
        // singly, the plate would show through the letters.
        Layer frame(184, 40);
        frame.RoundRect(4, 6, 176, 28, 14, 0x203060, 0x101830, 150);
        frame.Caption(t, CentredX(t.w, 92), 13, 0xFFFFFF, 0xC0507A, 1, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 184; ++x) {
                const size_t i = static_cast<size_t>(y) * 184 + x;
                // Only the alpha is scaled, so the plate's 150 becomes 52 at the faintest frame;
                // clear pixels are skipped by Over.
                l.Over(x, f * 40 + y, frame.c.px[i], frame.a[i] * opacity / 255);
            }
    }
    return l.Bmp32();
}

}  // namespace

void AddTitlePictures(std::vector<GeneratedAsset>& assets) {
    // This owns the fonts that `f` points into, so it has to live until the last picture is drawn.
    const auto fonts = platform::CreateSystemFonts();
    // Without a horizontal face the drawing functions get a null pointer instead of the font
    // object.
    platform::Fonts* f = fonts->HorizontalFaces().empty() ? nullptr : fonts.get();
    const int slot = game::kSlotImage;
    assets.push_back({slot, "title.bmp", TitlePicture(f)});
    // This name holds Japanese text and is converted to CP932; the other names are plain ASCII,
    // which has the same bytes in both encodings.
    assets.push_back({slot, platform::Utf8ToCp932("ブランドロゴ.bmp"), LogoPicture(f)});
    assets.push_back({slot, "chara.bmp", CardSheet(f)});
    assets.push_back({slot, "balloon.bmp", BalloonSheet(f)});
    assets.push_back({slot, "wait.bmp", PromptFrames(f)});
}

}  // namespace demo_builder
