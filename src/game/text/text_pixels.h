// Pixel access of the text routines, one traits type per surface format: a pixel is split
// into channels in the format's own bits (5, 6 or 8), blended there, and joined again.
#pragma once
#include <cstdint>

#include "engine/graphics/pixel_format_code.h"

namespace game::text_pixels {

/// Channels of one pixel in the format's own bits.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

template <engine::PixelFormatCode F>
struct Format;

template <>
struct Format<engine::PixelFormatCode::Rgb565> {
    static constexpr int kBytes = 2;
    static Rgb Load(const uint8_t* p) {
        const int v = p[0] | p[1] << 8;
        return {v >> 11 & 31, v >> 5 & 63, v & 31};
    }
    static void Store(uint8_t* p, Rgb c) {
        const int v = c.r << 11 | c.g << 5 | c.b;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    static constexpr Rgb FromRgb8(int r, int g, int b) { return {r >> 3, g >> 2, b >> 3}; }
    static constexpr Rgb kRingGrey = {15, 31, 15};  // 0x7BEF
};

template <>
struct Format<engine::PixelFormatCode::Rgb555> {
    static constexpr int kBytes = 2;
    static Rgb Load(const uint8_t* p) {
        const int v = p[0] | p[1] << 8;
        return {v >> 10 & 31, v >> 5 & 31, v & 31};
    }
    static void Store(uint8_t* p, Rgb c) {
        const int v = c.r << 10 | c.g << 5 | c.b;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    static constexpr Rgb FromRgb8(int r, int g, int b) { return {r >> 3, g >> 3, b >> 3}; }
    static constexpr Rgb kRingGrey = {15, 15, 15};  // 0x3DEF
};

template <>
struct Format<engine::PixelFormatCode::Rgb888> {
    static constexpr int kBytes = 3;
    static Rgb Load(const uint8_t* p) { return {p[2], p[1], p[0]}; }
    static void Store(uint8_t* p, Rgb c) {
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
    }
    static constexpr Rgb FromRgb8(int r, int g, int b) { return {r, g, b}; }
    static constexpr Rgb kRingGrey = {128, 128, 128};
};

template <>
struct Format<engine::PixelFormatCode::Argb8888> {
    static constexpr int kBytes = 4;
    static Rgb Load(const uint8_t* p) { return {p[2], p[1], p[0]}; }
    // Text writes whole words 0x00RRGGBB: the top byte carries no colour.
    static void Store(uint8_t* p, Rgb c) {
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        p[3] = 0;
    }
    static constexpr Rgb FromRgb8(int r, int g, int b) { return {r, g, b}; }
    static constexpr Rgb kRingGrey = {0xAA, 0xAA, 0xAA};
};

}  // namespace game::text_pixels
