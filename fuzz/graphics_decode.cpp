// The decoding entry shared by the image fuzz target and its unit-test run.
#include "graphics_decode.h"

#include "base/log.h"
#include "engine/graphics/dib.h"
#include "engine/graphics/direct_draw_surface.h"

namespace fuzz_graphics {
namespace {

void CheckDecoded(const engine::CDIB& dib, int rc) {
    if (rc != 0) {
        VERIFY(!dib.IsCreated());
        VERIFY(dib.GetBits() == nullptr);
        VERIFY(dib.GetAlphaPlane().IsEmpty());
        return;
    }
    VERIFY(dib.IsCreated());
    VERIFY(dib.GetWidth() > 0 && dib.GetHeight() > 0);
    VERIFY(dib.GetStride() >= dib.GetWidth() * 3 && dib.GetStride() % 4 == 0);
    VERIFY(dib.GetAlphaPlane().GetWidth() == dib.GetWidth());
    VERIFY(dib.GetAlphaPlane().GetHeight() == dib.GetHeight());
    // Touch the last byte of the spare rows and of the alpha plane: out of bounds shows up
    // under the sanitizers.
    volatile uint8_t sink = dib.GetRow(dib.GetHeight() + 1)[dib.GetStride() - 1];
    sink = dib.GetAlphaPlane().GetRow(dib.GetHeight() - 1)[dib.GetWidth() - 1];
    (void)sink;
}

}  // namespace

void DecodeImageBytes(const uint8_t* data, size_t size) {
    for (bool is_bmp : {true, false}) {
        engine::CDIB dib;
        CheckDecoded(dib, dib.DecodeFromMemory(data, size, is_bmp));
    }
    constexpr engine::PixelFormatCode kCodes[] = {engine::PixelFormatCode::Rgb565, engine::PixelFormatCode::Rgb555,
                                                  engine::PixelFormatCode::Rgb888, engine::PixelFormatCode::Argb8888};
    for (auto code : kCodes) {
        engine::CDirectDrawSurface surface;
        const char* name = code == engine::PixelFormatCode::Rgb565 || code == engine::PixelFormatCode::Rgb888
                               ? "fuzz.png"
                               : "fuzz.bmp";
        const int rc = surface.LoadImageFromMemory(name, data, size, engine::kDdsCapsSystemMemory, code);
        VERIFY(rc == 0 ? surface.HasSurface() : !surface.HasSurface());
        if (rc == 0) VERIFY(surface.GetAlphaPlane().GetWidth() == surface.GetWidth());
    }
}

}  // namespace fuzz_graphics
