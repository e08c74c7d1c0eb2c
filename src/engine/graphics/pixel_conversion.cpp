// Row conversions between 24-bit pixels and the surface formats.
#include "engine/graphics/pixel_conversion.h"

#include <cstring>

namespace engine {

// Translates pixels one row at a time between 24-bit blue, green, red bytes and the format that
// the code selects, and splits 32-bit rows into colour and alpha. The caller supplies buffers for
// width pixels, and row padding is neither read nor written. Packing to 16 bits drops low bits, so
// a round trip can change a colour.
void ConvertRowFromBgr24(PixelFormatCode code, const uint8_t* bgr, uint8_t* out, int width) {
    switch (code) {
    case PixelFormatCode::Rgb565:
    case PixelFormatCode::Rgb555:
        for (int x = 0; x < width; ++x, bgr += 3, out += 2) {
            const uint32_t v = EncodeRgb(code, bgr[2], bgr[1], bgr[0]);
            // The low byte goes first on any host: red 255, green 128, blue 0 in 565 encodes to
            // 0xFC00, stored as 00 FC.
            out[0] = static_cast<uint8_t>(v);
            out[1] = static_cast<uint8_t>(v >> 8);
        }
        break;
    case PixelFormatCode::Argb8888:
        for (int x = 0; x < width; ++x, bgr += 3, out += 4) {
            out[0] = bgr[0];
            out[1] = bgr[1];
            out[2] = bgr[2];
            out[3] = 0;
        }
        break;
    case PixelFormatCode::Rgb888:
    case PixelFormatCode::None: std::memcpy(out, bgr, static_cast<size_t>(width) * 3); break;
    }
}

void ConvertRowToBgr24(PixelFormatCode code, const uint8_t* in, uint8_t* bgr, int width) {
    switch (code) {
    case PixelFormatCode::Rgb565:
        for (int x = 0; x < width; ++x, in += 2, bgr += 3) {
            const unsigned v = in[0] | in[1] << 8;
            const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
            // Repeating the high bits keeps full scale full: 31 becomes 248 | 7 = 255, and 16
            // becomes 128 | 4 = 132.
            bgr[0] = static_cast<uint8_t>(b << 3 | b >> 2);
            bgr[1] = static_cast<uint8_t>(g << 2 | g >> 4);
            bgr[2] = static_cast<uint8_t>(r << 3 | r >> 2);
        }
        break;
    case PixelFormatCode::Rgb555:
        for (int x = 0; x < width; ++x, in += 2, bgr += 3) {
            const unsigned v = in[0] | in[1] << 8;
            // Red is masked here, unlike in 565, so a set bit 15 cannot leak into it.
            const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            bgr[0] = static_cast<uint8_t>(b << 3 | b >> 2);
            bgr[1] = static_cast<uint8_t>(g << 3 | g >> 2);
            bgr[2] = static_cast<uint8_t>(r << 3 | r >> 2);
        }
        break;
    case PixelFormatCode::Argb8888:
        for (int x = 0; x < width; ++x, in += 4, bgr += 3) {
            bgr[0] = in[0];
            bgr[1] = in[1];
            bgr[2] = in[2];
        }
        break;
    case PixelFormatCode::Rgb888:
    case PixelFormatCode::None: std::memcpy(bgr, in, static_cast<size_t>(width) * 3); break;
    }
}

void SplitBgraRow(const uint8_t* bgra, uint8_t* bgr, uint8_t* alpha, int width) {
    for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        bgr[0] = bgra[0];
        bgr[1] = bgra[1];
        bgr[2] = bgra[2];
        alpha[x] = bgra[3];
    }
}

}  // namespace engine
