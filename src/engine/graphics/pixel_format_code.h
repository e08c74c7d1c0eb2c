// The game's pixel format code (565, 555, 888, 8888, or 0 for a 24-bit DIB) and its link
// to the platform's pixel formats.
#pragma once
#include <optional>

#include "engine/platform/pixel_format.h"

namespace engine {

/// The values are the numbers the game compares and logs, so they stay as they are.
enum class PixelFormatCode : int {
    None = 0,        ///< a 24-bit DIB (bytes blue, green, red), rows padded to 4 bytes
    Rgb565 = 565,    ///< 16-bit word: red 15-11, green 10-5, blue 4-0
    Rgb555 = 555,    ///< 16-bit word: bit 15 zero, red 14-10, green 9-5, blue 4-0
    Rgb888 = 888,    ///< bytes blue, green, red
    Argb8888 = 8888  ///< 32-bit word 0x00RRGGBB; the top byte carries no colour
};

/// The platform format of a code; nothing for code 0 or any other value.
constexpr std::optional<platform::PixelFormat> ToPlatformFormat(PixelFormatCode code) {
    switch (code) {
    case PixelFormatCode::Rgb565: return platform::PixelFormat::Rgb565;
    case PixelFormatCode::Rgb555: return platform::PixelFormat::Rgb555;
    case PixelFormatCode::Rgb888: return platform::PixelFormat::Rgb888;
    case PixelFormatCode::Argb8888: return platform::PixelFormat::Argb8888;
    case PixelFormatCode::None: break;
    }
    return std::nullopt;
}

constexpr PixelFormatCode ToPixelFormatCode(platform::PixelFormat format) {
    return static_cast<PixelFormatCode>(platform::PixelFormatCodeOf(format));
}

/// An int read from a table or a setting as a code; None for anything that is not one.
constexpr PixelFormatCode PixelFormatCodeFromInt(int value) {
    switch (value) {
    case 565: return PixelFormatCode::Rgb565;
    case 555: return PixelFormatCode::Rgb555;
    case 888: return PixelFormatCode::Rgb888;
    case 8888: return PixelFormatCode::Argb8888;
    default: return PixelFormatCode::None;
    }
}

/// Bytes per pixel of a code; 3 for the DIB code 0.
constexpr int BytesPerPixel(PixelFormatCode code) {
    switch (code) {
    case PixelFormatCode::Rgb565:
    case PixelFormatCode::Rgb555: return 2;
    case PixelFormatCode::Argb8888: return 4;
    case PixelFormatCode::Rgb888:
    case PixelFormatCode::None: break;
    }
    return 3;
}

/// The transparent colour of keyed copies, pure green, as the format stores it:
/// 07E0 (565), 03E0 (555), 0x00FF00 in the low 24 bits (888 bytes 00 FF 00, 8888).
constexpr uint32_t KeyColor(PixelFormatCode code) {
    switch (code) {
    case PixelFormatCode::Rgb565: return 0x07E0;
    case PixelFormatCode::Rgb555: return 0x03E0;
    default: return 0x00FF00;
    }
}

}  // namespace engine
