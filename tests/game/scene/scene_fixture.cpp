// Helpers of the scene tests.
#include "scene_fixture.h"

#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/simd.h"
#include "engine/graphics/surface_registry.h"

namespace scene_test {
namespace {

// Writes the low 16 bits, low byte first. The casts drop the higher bits, which lets Le32 pass its
// whole value for the lower half: 0x12345678 becomes 78 56 34 12.
void Le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(std::vector<uint8_t>& b, uint32_t v) {
    Le16(b, v);
    Le16(b, v >> 16);
}

// File header and BITMAPINFOHEADER of a bottom-up BMP with `bits` per pixel.
std::vector<uint8_t> Header(int w, int h, int bits, uint32_t image_size) {
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, so the pixel data follows them
    // directly.
    Le32(b, 54 + image_size);  // file size
    Le32(b, 0);                // reserved fields: no alpha rows
    Le32(b, 54);               // pixel data offset
    Le32(b, 40);               // info header size
    Le32(b, static_cast<uint32_t>(w));
    Le32(b, static_cast<uint32_t>(h));  // positive: rows bottom-up
    Le16(b, 1);                         // planes
    Le16(b, static_cast<uint32_t>(bits));
    Le32(b, 0);  // no compression
    Le32(b, image_size);
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, 0);
    Le32(b, 0);
    return b;
}

}  // namespace

// The result is the number of the enum value as text, enough to tell the formats apart in test
// output.
std::string FormatName(PixelFormatCode code) { return std::to_string(static_cast<int>(code)); }

// Low bits are cut off, not rounded. For 0xFF8040 the 565 parts are 31, 32 and 8, giving 0xFC08;
// the 555 parts are 31, 16 and 8, giving 0x7E08.
uint32_t Pack(PixelFormatCode code, uint32_t rgb) {
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    switch (code) {
    case PixelFormatCode::Rgb565: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case PixelFormatCode::Rgb555: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    default: return rgb & 0xFFFFFF;
    }
}

std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint32_t>& rgb) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
    // and a width of 4 needs 12 and takes no padding.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b = Header(w, h, 24, static_cast<uint32_t>(stride * h));
    // The input is top-down and the file bottom-up, so the last row is written first. The list
    // must hold w x h colours, as its size is not checked.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = rgb[static_cast<size_t>(y * w + x)];
            b.push_back(static_cast<uint8_t>(p));
            b.push_back(static_cast<uint8_t>(p >> 8));
            b.push_back(static_cast<uint8_t>(p >> 16));
        }
        for (int pad = w * 3; pad < stride; ++pad) b.push_back(0);
    }
    return b;
}

std::vector<uint8_t> Bmp32(int w, int h, const std::vector<uint32_t>& rgb, const std::vector<uint8_t>& alpha) {
    // Four bytes per pixel already make each row a multiple of four, so no padding is written.
    // Colours and alphas share one index and must both hold w x h entries.
    std::vector<uint8_t> b = Header(w, h, 32, static_cast<uint32_t>(w * h * 4));
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            b.push_back(static_cast<uint8_t>(rgb[i]));
            b.push_back(static_cast<uint8_t>(rgb[i] >> 8));
            b.push_back(static_cast<uint8_t>(rgb[i] >> 16));
            b.push_back(alpha[i]);
        }
    }
    return b;
}

Resources::Resources(PixelFormatCode code)
    : m_files(std::make_shared<std::map<std::pair<std::string, int>, std::vector<uint8_t>>>()) {
    engine::BuildBlitTables();
    engine::SetSimdEnabled(false);
    engine::SurfaceRegistry::SetPixelFormatCode(code);
    // The reader captures a copy of the shared pointer and not the object itself. The map thus
    // lives as long as the reader does, and files added later are found through it.
    auto files = m_files;
    engine::SetResourceReader([files](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
        const auto it = files->find({name, slot});
        if (it == files->end()) return std::nullopt;
        return it->second;
    });
}

// The screen format set in the constructor is not put back; the next Resources sets its own.
Resources::~Resources() {
    engine::SetResourceReader({});
    engine::ClearSimdOverride();
}

// Adding the same name and slot again replaces the earlier bytes.
void Resources::Add(const std::string& name, int slot, std::vector<uint8_t> bytes) {
    (*m_files)[{name, slot}] = std::move(bytes);
}

std::unique_ptr<CDirectDrawSurface> MakeTarget(int w, int h, PixelFormatCode code, uint32_t rgb) {
    engine::BuildBlitTables();
    auto s = std::make_unique<CDirectDrawSurface>();
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(s->Create(w, h, engine::kDdsCapsSystemMemory, code), 0);
    s->Fill(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    // Clears what the fill may have marked, so a dirty area seen later comes from the test's own
    // drawing.
    s->ClearDirtyRect();
    return s;
}

uint32_t Get(CDirectDrawSurface& s, int x, int y) {
    const uint8_t* p = s.GetRowAddress(y) + x * engine::BytesPerPixel(s.GetPixelFormatCode());
    uint32_t v = 0;
    // Puts the low byte first, so the bytes 08 FC read as 0xFC08. On 32-bit surfaces the top byte
    // is included, so a pixel equals its Pack value only while that byte is 0.
    for (int i = 0; i < engine::BytesPerPixel(s.GetPixelFormatCode()); ++i) v |= uint32_t{p[i]} << (8 * i);
    return v;
}

// Reads x0 to x0 + count - 1 without clipping, so the range must lie inside the surface.
std::vector<uint32_t> Row(CDirectDrawSurface& s, int y, int x0, int count) {
    std::vector<uint32_t> out;
    for (int x = x0; x < x0 + count; ++x) out.push_back(Get(s, x, y));
    return out;
}

std::vector<uint32_t> Packed(PixelFormatCode code, const std::vector<uint32_t>& rgb) {
    std::vector<uint32_t> out;
    for (uint32_t c : rgb) out.push_back(Pack(code, c));
    return out;
}

}  // namespace scene_test
