// Reading and writing single pixels of any format as one integer (16-bit words, 24-bit
// triples as 0xRRGGBB, 32-bit words), and the channel layout of each format.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/graphics/blit/blit_types.h"

namespace engine::blit {

inline uint32_t LoadPixel(const uint8_t* p, int bpp) {
    switch (bpp) {
    case 2: return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 3: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

inline void StorePixel(uint8_t* p, int bpp, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    if (bpp >= 3) p[2] = static_cast<uint8_t>(v >> 16);
    if (bpp == 4) p[3] = static_cast<uint8_t>(v >> 24);
}

/// Pure green, the transparent colour, compared on the colour bits only.
inline bool IsKeyPixel(PixelFormat f, uint32_t v) {
    switch (f) {
    case PixelFormat::Rgb565: return v == 0x07E0;
    case PixelFormat::Rgb555: return v == 0x03E0;
    case PixelFormat::Rgb888: return v == 0x00FF00;
    case PixelFormat::Argb8888: return (v & 0xFFFFFF) == 0x00FF00;
    }
    return false;
}

/// The colour channels of a format: mask in place, shift to bit 0, maximum value.
struct Channel {
    uint32_t mask;
    int shift;
    int max;
};
struct ChannelSet {
    Channel c[3];  ///< red, green, blue
};

inline ChannelSet ChannelsOf(PixelFormat f) {
    switch (f) {
    case PixelFormat::Rgb565: return {{{0xF800, 11, 31}, {0x07E0, 5, 63}, {0x001F, 0, 31}}};
    case PixelFormat::Rgb555: return {{{0x7C00, 10, 31}, {0x03E0, 5, 31}, {0x001F, 0, 31}}};
    default: return {{{0xFF0000, 16, 255}, {0x00FF00, 8, 255}, {0x0000FF, 0, 255}}};
    }
}

/// A grey pixel of level g (0..255) in the format (8888: top byte 0).
inline uint32_t GreyPixel(PixelFormat f, int g) {
    switch (f) {
    case PixelFormat::Rgb565: return static_cast<uint32_t>((g >> 3) << 11 | (g >> 2) << 5 | g >> 3);
    case PixelFormat::Rgb555: return static_cast<uint32_t>((g >> 3) * 0x0421);
    default: return static_cast<uint32_t>(g * 0x010101);
    }
}

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace engine::blit
