// Assets of the sample game that are made by code rather than kept as files: pictures now,
// sounds later. Each lands in the archive of its slot beside the files from demo/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demo_builder {

struct GeneratedAsset {
    int slot;                    ///< archive slot (1 pictures, 2 sounds, ...)
    std::string cp932_name;      ///< member name
    std::vector<uint8_t> bytes;  ///< the whole file
};

/// Every generated asset, in a fixed order (the build is reproducible byte for byte).
std::vector<GeneratedAsset> MakeGeneratedAssets();

/// A bottom-up 24-bit BMP file (BITMAPINFOHEADER, rows padded to 4 bytes) of a picture given
/// as top-down 0xRRGGBB pixels.
std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& rgb);
/// A bottom-up 32-bit BMP (the fourth byte of each pixel is its alpha) of top-down 0xRRGGBB
/// pixels and one alpha byte per pixel.
std::vector<uint8_t> EncodeBmp32(int width, int height, const std::vector<uint32_t>& rgb,
                                 const std::vector<uint8_t>& alpha);

}  // namespace demo_builder
