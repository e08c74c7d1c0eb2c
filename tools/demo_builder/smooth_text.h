// Smooth text for the sample game's pictures: a line of Japanese drawn with the installed IPA
// faces as a coverage map (0 to 255 per pixel), anti-aliased by drawing each glyph at four
// times the size and averaging, and the few effects a caption needs (outline, soft shadow).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Fonts;
}

namespace demo_builder {

/// How much of each pixel the text covers, w x h bytes, rows top-down.
struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    uint8_t at(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[static_cast<size_t>(y) * w + x];
    }
};

/// The game's face names the text can use (fixed pitch: a full-width character advances by the
/// height, a half-width one by half of it).
inline constexpr std::string_view kGothic = "ＭＳ ゴシック";
inline constexpr std::string_view kMincho = "ＭＳ 明朝";

/// Draws one line of UTF-8 text (every character must have a Shift-JIS form) in `face` (a UTF-8
/// face name above) with a cell `height` in pixels, `weight` 400 or 700, and `tracking` extra
/// pixels after each character. The map is exactly one line high and as wide as the advances.
/// Without fonts (none installed) the map is empty but has its size.
Coverage RenderText(platform::Fonts* fonts, std::string_view face, std::string_view utf8, int height, int weight,
                    int tracking = 0);

/// The coverage grown by `radius` pixels all round (the map gains 2 x radius in each direction).
Coverage Grow(const Coverage& c, int radius);
/// A box blur of `radius` (the map gains 2 x radius in each direction).
Coverage Blur(const Coverage& c, int radius);

}  // namespace demo_builder
