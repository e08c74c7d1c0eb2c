// Writing a frame as an 8-bit RGB PNG file (captures of headless runs, test output).
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/platform/pixel_format.h"

namespace platform {

/// Converts width x height pixels of the given format (rows `pitch` bytes apart) to packed RGB.
std::vector<uint8_t> ToRgb(const uint8_t* pixels, int pitch, int width, int height, PixelFormat format);

/// Writes packed RGB rows (width * 3 bytes each) as a PNG; false (and a log line) on failure.
bool WritePngRgb(const std::filesystem::path& file, const uint8_t* rgb, int width, int height);

/// Reads a PNG as packed 8-bit RGB (tests compare captures with golden files); false on failure.
bool ReadPngRgb(const std::filesystem::path& file, std::vector<uint8_t>& rgb, int& width, int& height);

}  // namespace platform
