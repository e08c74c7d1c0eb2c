// Pictures, targets and a resource reader for the scene tests: small BMP files built in code
// and served from a map, surfaces in each of the four desktop formats, pixels read back as
// one integer per pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"

namespace scene_test {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

inline constexpr PixelFormatCode kFormats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555,
                                               PixelFormatCode::Rgb888, PixelFormatCode::Argb8888};
std::string FormatName(PixelFormatCode code);

/// Colours as 0xRRGGBB.
inline constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                          kYellow = 0xFFFF00, kCyan = 0x00FFFF, kMagenta = 0xFF00FF;

/// The stored pixel of an 0xRRGGBB colour in a format: 565 = r5 g6 b5, 555 = r5 g5 b5 with bit
/// 15 zero, 888 and 8888 = 0xRRGGBB (top byte 0).
uint32_t Pack(PixelFormatCode code, uint32_t rgb);

/// A 24-bit BMP (no alpha) of top-down 0xRRGGBB pixels.
std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint32_t>& rgb);
/// A 32-bit BMP: the fourth byte of each pixel is its alpha.
std::vector<uint8_t> Bmp32(int w, int h, const std::vector<uint32_t>& rgb, const std::vector<uint8_t>& alpha);

/// Installs a process-wide resource reader over an in-memory set of files, sets the screen
/// format and takes the blitters' plain path (the vector path rounds opaque pixels in blocks
/// that mix alpha values one lower on 24- and 32-bit surfaces; the blitter tests cover it);
/// restores an empty reader and the probed path on destruction.
class Resources {
public:
    explicit Resources(PixelFormatCode code);
    ~Resources();
    void Add(const std::string& name, int slot, std::vector<uint8_t> bytes);
    void AddImage(const std::string& name, std::vector<uint8_t> bytes) { Add(name, 1, std::move(bytes)); }

private:
    std::shared_ptr<std::map<std::pair<std::string, int>, std::vector<uint8_t>>> m_files;
};

/// A blank surface filled with an 0xRRGGBB colour (blend tables built).
std::unique_ptr<CDirectDrawSurface> MakeTarget(int w, int h, PixelFormatCode code, uint32_t rgb);
/// The stored pixel at (x, y).
uint32_t Get(CDirectDrawSurface& s, int x, int y);
/// One row of stored pixels.
std::vector<uint32_t> Row(CDirectDrawSurface& s, int y, int x0, int count);
/// The expected row of 0xRRGGBB colours in the surface's format.
std::vector<uint32_t> Packed(PixelFormatCode code, const std::vector<uint32_t>& rgb);

}  // namespace scene_test
