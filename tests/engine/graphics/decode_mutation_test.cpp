// A short, fixed run of the image fuzz entry over mutated BMP and PNG files, so that the
// normal build exercises what the fuzz target does.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "base/log.h"
#include "graphics_decode.h"
#include "png_fixture.h"

namespace {

// A 3 x 2 24-bit BMP with alpha rows (bfReserved1 = 1).
// clang-format off
const std::vector<uint8_t> kBmpSeed = {
    'B', 'M', 84, 0, 0, 0, 1, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
    0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,
    0x10, 0x20, 0x30, 0x40, 0x50, 0x60,
};
// clang-format on

// The C library generator's recurrence: the same sequence on every machine.
struct Lcg {
    uint32_t state;
    // The state wraps modulo 2^32. The low bits of such a generator repeat after short periods
    // (the lowest just alternates), so the shift drops eight of them and leaves a value below
    // 2^24.
    uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, Lcg& rng) {
    std::vector<uint8_t> b = seed;
    const int edits = 1 + static_cast<int>(rng.Next() % 4);
    // Truncation at position 0 empties the buffer. The loop must then stop, since the modulo below
    // would divide by zero.
    for (int i = 0; i < edits && !b.empty(); ++i) {
        const size_t at = rng.Next() % b.size();
        switch (rng.Next() % 5) {
        case 0: b[at] ^= static_cast<uint8_t>(1u << (rng.Next() % 8)); break;
        case 1: b[at] = static_cast<uint8_t>(rng.Next()); break;
        // Keeps the first `at` bytes, so the file always loses at least one.
        case 2: b.resize(at); break;
        case 3: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng.Next())); break;
        default: b[at] = (rng.Next() & 1) ? 0xFF : 0x00; break;
        }
    }
    return b;
}

TEST(ImageDecodeMutation, MutatedFilesNeverBreakTheDecoders) {
    using graphics_test::PngSpec;
    base::SetLogThreshold(base::LogLevel::Error);
    std::vector<std::vector<uint8_t>> seeds = {
        kBmpSeed,
        graphics_test::EncodePng(
            {3, 2, PNG_COLOR_TYPE_PALETTE, 4, false, {{0, 1, 2}, {2, 1, 0}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 9}}),
        graphics_test::EncodePng(
            {4,
             3,
             PNG_COLOR_TYPE_RGB_ALPHA,
             16,
             true,
             {std::vector<uint16_t>(16, 0x1234), std::vector<uint16_t>(16, 0xFFFF), std::vector<uint16_t>(16, 7)},
             {},
             {}}),
        graphics_test::EncodePng({5, 2, PNG_COLOR_TYPE_GRAY, 2, false, {{0, 1, 2, 3, 0}, {3, 2, 1, 0, 3}}, {}, {}}),
    };
    std::vector<uint8_t> bmp32 = kBmpSeed;
    // Byte 28 is the low byte of the bit count. The pixel data still fits: 3 x 4 = 12 bytes a row,
    // the same as 3 x 3 = 9 padded to 12.
    bmp32[28] = 32;
    seeds.push_back(bmp32);
    // One generator runs through all seeds, so adding, reordering or resizing a seed changes every
    // mutation after it.
    Lcg rng{12345};
    for (const auto& seed : seeds) {
        // Mutate returns an empty seed unchanged, which would make all 600 rounds the same empty
        // input.
        ASSERT_FALSE(seed.empty());
        fuzz_graphics::DecodeImageBytes(seed.data(), seed.size());
        for (int i = 0; i < 600; ++i) {
            const std::vector<uint8_t> m = Mutate(seed, rng);
            fuzz_graphics::DecodeImageBytes(m.data(), m.size());
        }
    }
    base::SetLogThreshold(base::LogLevel::Info);
}

}  // namespace
