// The decoding entry shared by the image fuzz target and its deterministic unit-test run.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz_graphics {

/// Decodes `data` as a BMP and as a PNG, and loads it into a surface of each format.
/// Aborts (VERIFY) when a decoder breaks its contract: success must leave a consistent
/// image, failure an empty one.
void DecodeImageBytes(const uint8_t* data, size_t size);

}  // namespace fuzz_graphics
