// Grey conversion of a surface, row by row with the surface's pitch.
#include "game/scene/convert_to_grey.h"

#include "engine/graphics/direct_draw_surface.h"

namespace game {
namespace {

// Joins two bytes with the low one first, so the result depends neither on the host's byte order
// nor on the pixel's alignment.
uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Store16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

int ConvertToGrey(engine::CDirectDrawSurface& surface) {
    using engine::PixelFormatCode;
    if (!surface.HasSurface()) return 3;
    const PixelFormatCode code = surface.GetPixelFormatCode();
    const int w = surface.GetWidth(), h = surface.GetHeight();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = surface.GetRowAddress(y);
        switch (code) {
        case PixelFormatCode::Rgb565:
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + x * 2;
                const uint32_t v = Load16(p);
                // Pure red 0xF800 gives 31 << 3 = 248, so grey is 248 / 3 = 82. It is stored as
                // red 10, green 20 and blue 10, which is 0x528A.
                const uint32_t g = (((v >> 11) & 31) << 3) + (((v >> 5) & 63) << 2) + ((v & 31) << 3);
                const uint32_t grey = g / 3;
                Store16(p, (grey >> 3) << 11 | (grey >> 2) << 5 | grey >> 3);
            }
            break;
        case PixelFormatCode::Rgb555:
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + x * 2;
                const uint32_t v = Load16(p);
                const uint32_t g = (((v >> 10) & 31) << 3) + (((v >> 5) & 31) << 3) + ((v & 31) << 3);
                // The grey is at most 248 >> 3 = 31, so the three fields cannot run into each
                // other, and bit 15 is written as 0 whatever it held before.
                const uint32_t grey = (g / 3) >> 3;
                Store16(p, grey << 10 | grey << 5 | grey);
            }
            break;
        case PixelFormatCode::Rgb888:
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + x * 3;
                // The sum is formed as an int, so 255 * 3 = 765 does not overflow and the quotient
                // fits a byte again. The order of the three colour bytes makes no difference to
                // it.
                const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
                p[0] = p[1] = p[2] = grey;
            }
            break;
        case PixelFormatCode::Argb8888:
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + x * 4;
                const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
                p[0] = p[1] = p[2] = grey;
                p[3] = 0;
            }
            break;
        // The format is the same for every row, so this is reached on row 0, before a pixel has
        // been changed.
        case PixelFormatCode::None: return 3;
        }
    }
    return 0;
}

}  // namespace game
