// The four pixel formats of surfaces and of the desktop, and their memory layout.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// 565 and 555: one little-endian 16-bit word (red high); 888: bytes blue, green, red;
/// 8888: one 32-bit word 0x00RRGGBB whose top byte carries no colour.
enum class PixelFormat { Rgb565, Rgb555, Rgb888, Argb8888 };

constexpr int BytesPerPixel(PixelFormat f) {
    return (f == PixelFormat::Rgb565 || f == PixelFormat::Rgb555) ? 2 : f == PixelFormat::Rgb888 ? 3 : 4;
}

/// The code the game uses for a format: 565, 555, 888 or 8888.
constexpr int PixelFormatCodeOf(PixelFormat f) {
    switch (f) {
    case PixelFormat::Rgb565: return 565;
    case PixelFormat::Rgb555: return 555;
    case PixelFormat::Rgb888: return 888;
    case PixelFormat::Argb8888: return 8888;
    }
    return 0;
}

/// "565", "555", "888" or "8888" to the format; nothing for any other text.
std::optional<PixelFormat> ParsePixelFormat(std::string_view text);

/// Reads one pixel at p as 8-bit red, green, blue (5- and 6-bit channels widened by
/// replicating their high bits, as a display would show them).
void ReadRgb(PixelFormat f, const uint8_t* p, uint8_t& r, uint8_t& g, uint8_t& b);

}  // namespace platform
