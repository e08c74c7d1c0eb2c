// A picture with an alpha plane for the sample game's generated screens: what is drawn over a
// pixel is blended over it, so soft shapes and captions can be layered.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "canvas.h"
#include "caption_text.h"
#include "generated_assets.h"

namespace demo_builder {

struct ArtSheet {
    Canvas c;
    std::vector<uint8_t> a;
    ArtSheet(int w, int h) : c(w, h, 0), a(static_cast<size_t>(w) * h, 0) {}

    void Over(int x, int y, uint32_t rgb, int alpha) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h || alpha <= 0) return;
        const size_t k = static_cast<size_t>(y) * c.w + x;
        const int below = a[k] * (255 - alpha) / 255, out = alpha + below;
        c.px[k] = out == 0 ? rgb : Mix(c.px[k], rgb, alpha * 256 / out);
        a[k] = static_cast<uint8_t>(std::min(255, out));
    }
    void Rect(int x, int y, int w, int h, uint32_t rgb, int alpha = 255) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Over(i, j, rgb, alpha);
    }
    /// A rounded rectangle with rows from `top` to `bottom` colour and a soft one-pixel edge.
    void Round(int x, int y, int w, int h, int r, uint32_t top, uint32_t bottom, int alpha = 255) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const double d = Distance(i, j, w, h, r);
                if (d >= 1.0) continue;
                const double cover = d <= 0.0 ? 1.0 : 1.0 - d;
                Over(x + i, y + j, Mix(top, bottom, j * 256 / std::max(1, h)), static_cast<int>(alpha * cover));
            }
    }
    /// A rounded outline `thickness` pixels wide inside the rectangle.
    void Outline(int x, int y, int w, int h, int r, int thickness, uint32_t rgb, int alpha = 255) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const double d = Distance(i, j, w, h, r);
                if (d < 0.0 && d > -thickness) Over(x + i, y + j, rgb, alpha);
            }
    }
    /// A soft disc: full inside `r`, fading out over `soft` pixels.
    void Glow(int cx, int cy, int r, int soft, uint32_t rgb, int alpha = 255) {
        for (int y = cy - r - soft; y <= cy + r + soft; ++y)
            for (int x = cx - r - soft; x <= cx + r + soft; ++x) {
                const double d = std::hypot(x - cx, y - cy) - r;
                if (d >= soft) continue;
                Over(x, y, rgb, d <= 0 ? alpha : static_cast<int>(alpha * (1.0 - d / soft)));
            }
    }
    /// A five-pointed star of outer radius r.
    void Star(int cx, int cy, int r, uint32_t rgb, int alpha = 255) {
        const double kPi = 3.14159265358979;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
                if (d > r) continue;
                const double angle = std::atan2(dy, dx) + kPi / 2;
                const double phase = std::fmod(angle + 10 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
                const double edge = r * (0.42 + 0.58 * std::abs(phase - 0.5) * 2);
                if (d <= edge) Over(x, y, rgb, alpha);
            }
    }
    /// A caption with a soft shadow; `centre` centres it on x.
    void Text(CaptionWriter& w, const std::string& utf8, int x, int y, int size, uint32_t rgb, bool centre = false,
              int weight = 700) {
        if (centre) x -= CaptionWriter::Width(utf8, size) / 2;
        w.Draw(utf8, x + 1, y + 1, size, weight, [&](int px, int py, int cov) { Over(px, py, 0x000000, cov * 3 / 4); });
        w.Draw(utf8, x, y, size, weight, [&](int px, int py, int cov) { Over(px, py, rgb, cov); });
    }
    std::vector<uint8_t> Bmp() const { return EncodeBmp32(c.w, c.h, c.px, a); }
    /// The picture made opaque over `ground`.
    std::vector<uint8_t> OpaqueBmp(uint32_t ground) const {
        std::vector<uint32_t> px(c.px.size());
        for (size_t i = 0; i < px.size(); ++i) px[i] = Mix(ground, c.px[i], a[i] * 256 / 255);
        return EncodeBmp24(c.w, c.h, px);
    }

private:
    static double Distance(int i, int j, int w, int h, int r) {
        const double cx = std::clamp(i + 0.5, double(r), double(w - r));
        const double cy = std::clamp(j + 0.5, double(r), double(h - r));
        return std::hypot(i + 0.5 - cx, j + 0.5 - cy) - r;
    }
};

/// A button face of the front end's screens in one of its looks, with its caption centred at
/// `size` pixels: 0 dark, 1 lit, 2 pressed (lit and sunk by a pixel), 3 disabled (greyed).
inline void Button(ArtSheet& s, CaptionWriter& w, int x, int y, int bw, int bh, int look, const std::string& caption,
                   int size, uint32_t accent) {
    const uint32_t face = look == 0 ? 0x26304C : look == 1 ? Mix(accent, 0xFFFFFF, 40) : look == 2 ? accent : 0x1E2230;
    const uint32_t edge = look == 0 ? 0x6878A0 : look == 3 ? 0x404858 : 0xFFF0B0;
    const uint32_t ink = look == 0 ? 0xA8B4D0 : look == 3 ? 0x5C6478 : 0xF4F6FF;
    s.Round(x + 1, y + 1, bw - 2, bh - 2, 6, Mix(face, 0xFFFFFF, 50), Mix(face, 0x000000, 50), 235);
    s.Outline(x + 1, y + 1, bw - 2, bh - 2, 6, 1, edge);
    const int sink = look == 2 ? 1 : 0;
    s.Text(w, caption, x + bw / 2 + sink, y + (bh - size) / 2 + sink, size, ink, true);
}

}  // namespace demo_builder
