// BMP decoding of CDIB: 24 bits, 24 bits followed by alpha rows, and 32 bits.
#include <cstring>

#include "engine/graphics/dib.h"
#include "engine/graphics/pixel_conversion.h"

namespace engine {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Offsets in the file header and the info header that follows it.
constexpr size_t kReserved1 = 6;
constexpr size_t kOffBits = 10;
constexpr size_t kInfoSize = 14;
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 22;
constexpr size_t kBitCount = 28;
constexpr size_t kHeadersEnd = 54;

// What the headers of a BMP the decoder takes say about its pixels.
struct BmpLayout {
    unsigned bits = 0;
    int32_t width = 0, height = 0;
    bool alpha_rows = false;  // 24 bits followed by width x height alpha bytes
    unsigned long long row_bytes = 0, off = 0, pixel_end = 0;
};

// Only the bit count decides the format; everything else the header claims is checked
// against the bytes that are really there before any memory is taken, so a header that
// promises a huge picture in a few bytes is refused instead of allocated.
int ParseBmp(const uint8_t* data, size_t size, BmpLayout& out) {
    if (size < kHeadersEnd) return dib_error::kBadFormat;
    const unsigned bits = Le16(data + kBitCount);
    if (bits != 24 && bits != 32) return dib_error::kBadFormat;
    // A 12-byte core header keeps its fields elsewhere; reading it as the larger header
    // would take pixel bytes for sizes.
    if (Le32(data + kInfoSize) < 40) return dib_error::kBadFormat;
    const auto width = static_cast<int32_t>(Le32(data + kWidth));
    const auto height = static_cast<int32_t>(Le32(data + kHeight));
    if (width <= 0 || height <= 0) return dib_error::kBadFormat;
    const bool alpha_rows = bits == 24 && Le16(data + kReserved1) != 0;
    const unsigned long long w = static_cast<unsigned long long>(width), h = static_cast<unsigned long long>(height);
    const unsigned long long row_bytes = bits == 24 ? (w * 3 + 3) & ~3ULL : w * 4;
    const unsigned long long off = Le32(data + kOffBits);
    const unsigned long long pixel_end = off + row_bytes * h;
    const unsigned long long end = pixel_end + (alpha_rows ? w * h : 0);
    if (end > size) return dib_error::kBadFormat;
    out = BmpLayout{bits, width, height, alpha_rows, row_bytes, off, pixel_end};
    return 0;
}

}  // namespace

int CDIB::CheckBmp(const uint8_t* data, size_t size, int* width, int* height) {
    BmpLayout layout;
    if (data == nullptr) size = 0;
    const int rc = ParseBmp(data, size, layout);
    if (width != nullptr) *width = layout.width;
    if (height != nullptr) *height = layout.height;
    return rc;
}

int CDIB::DecodeBmp(const uint8_t* data, size_t size) {
    BmpLayout layout;
    if (const int rc = ParseBmp(data, size, layout); rc != 0) return rc;
    const int width = layout.width, height = layout.height;
    const unsigned long long w = static_cast<unsigned long long>(width), h = static_cast<unsigned long long>(height);
    const unsigned long long row_bytes = layout.row_bytes;
    if (!AllocatePixels(width, height)) return dib_error::kMissing;
    const uint8_t* rows = data + layout.off;
    if (layout.bits == 24) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(GetRow(y), rows + (h - 1 - static_cast<unsigned>(y)) * row_bytes, w * 3);
        }
        const int rc = layout.alpha_rows ? m_AlphaPlane.CreateFromRows(width, height, data + layout.pixel_end)
                                         : m_AlphaPlane.Create(width, height);
        if (rc != 0) return dib_error::kMissing;
        m_bHasAlpha = layout.alpha_rows ? 1 : 0;
    } else {
        if (m_AlphaPlane.Create(width, height) != 0) return dib_error::kMissing;
        for (int y = 0; y < height; ++y) {
            SplitBgraRow(rows + (h - 1 - static_cast<unsigned>(y)) * row_bytes, GetRow(y), m_AlphaPlane.GetRow(y),
                         width);
        }
        m_bHasAlpha = 1;
    }
    m_bCreated = true;
    return 0;
}

}  // namespace engine
