// Pixel format names and the reading of one pixel for presenting and capturing frames.
#include "engine/platform/pixel_format.h"

#include <cstring>

namespace platform {

// Turns the texts 565, 555, 888 and 8888 into pixel formats, and unpacks one stored pixel of any
// of them into 8-bit red, green and blue.
std::optional<PixelFormat> ParsePixelFormat(std::string_view text) {
    if (text == "565") return PixelFormat::Rgb565;
    if (text == "555") return PixelFormat::Rgb555;
    if (text == "888") return PixelFormat::Rgb888;
    if (text == "8888") return PixelFormat::Argb8888;
    return std::nullopt;
}

void ReadRgb(PixelFormat f, const uint8_t* p, uint8_t& r, uint8_t& g, uint8_t& b) {
    switch (f) {
    case PixelFormat::Rgb565: {
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        const uint8_t r5 = v >> 11, g6 = (v >> 5) & 0x3F, b5 = v & 0x1F;
        // Repeating the top bits in the low ones stretches 0 to 31 over the full 0 to 255: 31
        // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
        r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
        g = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
        b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
        return;
    }
    case PixelFormat::Rgb555: {
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        const uint8_t r5 = (v >> 10) & 0x1F, g5 = (v >> 5) & 0x1F, b5 = v & 0x1F;
        r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
        g = static_cast<uint8_t>((g5 << 3) | (g5 >> 2));
        b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
        return;
    }
    case PixelFormat::Rgb888: b = p[0], g = p[1], r = p[2]; return;
    // The fourth byte is not read, so alpha has no effect on the colour.
    case PixelFormat::Argb8888: b = p[0], g = p[1], r = p[2]; return;
    }
}

}  // namespace platform
