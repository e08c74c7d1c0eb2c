// Conversions between 24-bit pixels (bytes blue, green, red) and the surface formats,
// written the way the system's drawing layer converted them: 8-bit channels are truncated
// to 5 or 6 bits, and 5- or 6-bit channels are widened by repeating their high bits.
#pragma once
#include <cstdint>

#include "engine/graphics/pixel_format_code.h"

namespace engine {

/// The stored value of a colour: 555 = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
/// 565 = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3; 888 and 8888 = r << 16 | g << 8 | b
/// (top byte 0). Code None is treated as 888.
constexpr uint32_t EncodeRgb(PixelFormatCode code, uint8_t r, uint8_t g, uint8_t b) {
    switch (code) {
    case PixelFormatCode::Rgb565: return static_cast<uint32_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    case PixelFormatCode::Rgb555: return static_cast<uint32_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    default: return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    }
}

/// Writes `value` as one pixel of the format at p (2, 3 or 4 bytes, little-endian).
inline void StorePixel(PixelFormatCode code, uint8_t* p, uint32_t value) {
    const int n = BytesPerPixel(code);
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

/// Reads one pixel of the format at p as its stored value.
inline uint32_t LoadPixel(PixelFormatCode code, const uint8_t* p) {
    const int n = BytesPerPixel(code);
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

/// One row of `width` 24-bit pixels into the format (8888 gets a top byte of 0).
/// Splits width 32-bit pixels (bytes blue, green, red, alpha) into 24-bit pixels and alpha bytes.
void SplitBgraRow(const uint8_t* bgra, uint8_t* bgr, uint8_t* alpha, int width);

void ConvertRowFromBgr24(PixelFormatCode code, const uint8_t* bgr, uint8_t* out, int width);
/// One row of `width` pixels of the format into 24 bits.
void ConvertRowToBgr24(PixelFormatCode code, const uint8_t* in, uint8_t* bgr, int width);

}  // namespace engine
