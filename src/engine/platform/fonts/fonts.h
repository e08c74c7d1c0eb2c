// The platform's fonts: the installed Japanese faces and a rasteriser that draws one
// Shift-JIS character as a 0/1 bitmap, the way a non-antialiased glyph of a given cell
// height, weight and escapement comes out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One character to draw.
struct GlyphRequest {
    /// Face name as the game gives it (CP932). A leading "@" selects the vertical form of the
    /// face: double-byte characters stand upright in the column and take the face's vertical
    /// alternates, single-byte ones lie on their side.
    std::string_view face;
    /// Cell height (ascent + descent) in pixels; 0 selects the default of 16.
    int height = 20;
    /// 0 to 1000; 600 and above is bold (emboldened when the face has no bold of its own).
    int weight = 400;
    /// Direction of the baseline in tenths of a degree, counter-clockwise; quarter turns only
    /// (others are rounded down to one). 2700 makes the text run downwards.
    int escapement = 0;
    /// One CP932 character: a single byte, or (lead << 8) | trail.
    uint16_t code = 0;
};

/// A glyph's pixels: 1 where the glyph is, 0 elsewhere.
struct GlyphBitmap {
    /// Position of bits' top-left pixel relative to the reference point (the top-left of the
    /// character cell for escapement 0; the cell is rotated around that point otherwise).
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> bits;  // width x height bytes, rows top-down

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }
};

/// The font service. One per process; main thread only.
class Fonts {
public:
    virtual ~Fonts() = default;
    /// Japanese faces in a stable order, names in CP932. The names the game asks for
    /// ("ＭＳ ゴシック" and its family) come first when a face stands in for them.
    virtual const std::vector<std::string>& HorizontalFaces() const = 0;
    /// The same faces, same order, each name prefixed with "@".
    virtual const std::vector<std::string>& VerticalFaces() const = 0;
    /// Draws one character. The result stays valid until the next call; null when the
    /// character cannot be drawn at all (no face, no glyph, a height out of range). A blank
    /// glyph (a space) is an empty bitmap, not null.
    virtual const GlyphBitmap* RasterizeGlyph(const GlyphRequest& request) = 0;
};

/// The installed faces through fontconfig and FreeType. Never null: with no Japanese face
/// installed the lists are empty and every glyph is null (logged once).
std::unique_ptr<Fonts> CreateSystemFonts();

/// Begins reading the system's font configuration on a thread of its own, so that it overlaps
/// the opening of the window instead of standing before the first picture. Optional: the
/// fonts are the same with or without it. Main thread only.
void PrepareSystemFonts();

}  // namespace platform
