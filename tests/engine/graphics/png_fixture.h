// Test-only PNG helpers: a small encoder over libpng's write API, and an independent
// reference reading that expands every colour type by hand.
#pragma once
#include <cstdint>
#include <vector>

namespace graphics_test {

struct PngSpec {
    int width = 1;
    int height = 1;
    int color_type = 0;  // PNG_COLOR_TYPE_*
    int bit_depth = 8;
    bool interlaced = false;
    /// Samples per row, one value per sample at the image's depth, in channel order
    /// (grey; grey, alpha; red, green, blue; red, green, blue, alpha; palette index).
    std::vector<std::vector<uint16_t>> rows;
    std::vector<uint8_t> palette;  // red, green, blue per entry
    std::vector<uint8_t> trns;     // palette alpha bytes, or for grey/RGB the key as 16-bit big-endian samples
};

/// Encodes the described picture as a PNG file.
std::vector<uint8_t> EncodePng(const PngSpec& spec);

/// A PNG decoded the plain way: no libpng transformation but unpacking of low bit depths;
/// palette lookup, transparency key, low-bit scaling (v x 255 / (2^d - 1)) and the high byte
/// of 16-bit samples done here. Pixels are blue, green, red, alpha; images without alpha get
/// alpha 0, images with a transparency chunk 255 or 0. Empty when libpng refuses the file.
struct ReferenceImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};
ReferenceImage ReferenceDecode(const std::vector<uint8_t>& file);

}  // namespace graphics_test
