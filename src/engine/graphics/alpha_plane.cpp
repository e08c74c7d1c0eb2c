// The 8-bit alpha or mask plane.
#include "engine/graphics/alpha_plane.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/dib.h"
#include "engine/graphics/pixel_memory.h"
#include "engine/graphics/rect_clip.h"

namespace engine {
namespace {

// No picture of the game comes near this; it keeps width x (height + 2) far from overflow
// and refuses sizes no input could justify.
constexpr long long kMaxPlaneBytes = 1LL << 30;

// Adds four bytes at once, each saturating at 255: the low seven bits are added without
// carries crossing bytes, the top bits are combined by hand, and every byte that carried
// out is forced to 255.
inline uint32_t AddSaturatingBytes(uint32_t a, uint32_t b) {
    // Worked for one byte, 200 + 100: the low seven bits give 0x48 + 0x64 = 0xAC, the top bits
    // then turn that into 0x2C (300 - 256), the carry bit comes out as 0x80, and the last step
    // forces the byte to 255.
    const uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const uint32_t sum = low ^ ((a ^ b) & 0x80808080u);
    // A byte overflowed if both top bits were set, or if one was set and the top bit of the sum is
    // clear, which means the low seven bits carried into it.
    const uint32_t carry = ((a & b) | ((a | b) & ~sum)) & 0x80808080u;
    // Shifting leaves a 1 in each overflowed byte, and the multiplication widens it to 0xFF
    // without touching its neighbours.
    return sum | ((carry >> 7) * 0xFFu);
}

}  // namespace

CAlphaPlane::~CAlphaPlane() { Destroy(); }

int CAlphaPlane::Create(int width, int height) {
    // An allocated plane is never resized in place: Destroy has to come first.
    if (m_pRaw != nullptr) return 1;
    if (width <= 0 || height <= 0) return 2;
    // The product is formed in 64 bits so that the limit is tested on the true size. A 100 x 50
    // plane gives 100 x 52 + 8 = 5208 bytes, and 5216 are requested.
    const long long bytes = static_cast<long long>(width) * (static_cast<long long>(height) + 2) + 8;
    if (bytes > kMaxPlaneBytes) return 2;
    const size_t raw_bytes = static_cast<size_t>(bytes) + 8;
    void* raw = AllocatePixelMemory(raw_bytes);
    auto** rows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(height)));
    // No member is set until both allocations have succeeded, so a failure leaves the plane empty
    // and Create may be tried again.
    if (raw == nullptr || rows == nullptr) {
        FreePixelMemory(raw, raw_bytes);
        std::free(rows);
        return 2;
    }
    m_pRaw = raw;
    m_nRawBytes = raw_bytes;
    // The block is aligned; the data starts 8 bytes in, leaving slack before it.
    m_pData = static_cast<uint8_t*>(raw) + 8;
    m_ppRows = rows;
    m_nWidth = width;
    m_nHeight = height;
    // The table has entries for the real rows only; the two spare rows are reached through GetRow,
    // which computes the address.
    for (int y = 0; y < height; ++y) m_ppRows[y] = m_pData + static_cast<size_t>(y) * width;
    return 0;
}

int CAlphaPlane::CreateFromRows(int width, int height, const uint8_t* source) {
    const int rc = Create(width, height);
    if (rc != 0) return rc;
    for (int y = 0; y < height; ++y) {
        // Source rows are packed without padding. With height 3, plane row 0 takes source row 2
        // and plane row 2 takes source row 0.
        std::memcpy(m_ppRows[y], source + static_cast<size_t>(height - 1 - y) * width, static_cast<size_t>(width));
    }
    return 0;
}

void CAlphaPlane::Destroy() {
    FreePixelMemory(m_pRaw, m_nRawBytes);
    std::free(m_ppRows);
    // Clearing the fields keeps the destructor from freeing the same block again after an explicit
    // Destroy, and lets Create run once more.
    m_pRaw = nullptr;
    m_nRawBytes = 0;
    m_pData = nullptr;
    m_ppRows = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
}

void CAlphaPlane::Fill(uint8_t value) {
    // Only width x height bytes are set; the spare rows keep their contents.
    if (m_pData != nullptr) std::memset(m_pData, value, static_cast<size_t>(m_nWidth) * m_nHeight);
}

int CAlphaPlane::FillRect(int x, int y, int width, int height, uint8_t value) {
    const ClippedCopy c = ClipRect(x, y, width, height, m_nWidth, m_nHeight);
    if (c.empty()) return 1;
    for (int row = 0; row < c.h; ++row) std::memset(m_ppRows[c.dy + row] + c.dx, value, static_cast<size_t>(c.w));
    return 0;
}

int CAlphaPlane::Copy(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy, int mode) {
    if (IsEmpty()) return 2;
    if (source.IsEmpty()) return 3;
    const ClippedCopy c =
        ClipCopy(dx, dy, width, height, m_nWidth, m_nHeight, sx, sy, source.m_nWidth, source.m_nHeight);
    if (c.empty()) return 4;
    // The mode is tested last, so an unknown mode with a rectangle that is clipped away returns 4,
    // not 1.
    if (mode != 0 && mode != 1) return 1;
    for (int row = 0; row < c.h; ++row) {
        uint8_t* d = m_ppRows[c.dy + row] + c.dx;
        const uint8_t* s = source.m_ppRows[c.sy + row] + c.sx;
        if (mode == 0) {
            // memmove: a plane may be copied onto itself with overlapping rectangles.
            std::memmove(d, s, static_cast<size_t>(c.w));
            continue;
        }
        int i = 0;
        // A width of 10 takes two groups of four here and leaves two bytes to the loop below. The
        // memcpy loads allow rows that start at any address.
        for (; i + 4 <= c.w; i += 4) {
            uint32_t a, b;
            std::memcpy(&a, d + i, 4);
            std::memcpy(&b, s + i, 4);
            const uint32_t r = AddSaturatingBytes(a, b);
            std::memcpy(d + i, &r, 4);
        }
        for (; i < c.w; ++i) {
            // The sum is an int, so 255 + 255 reaches the test as 510 instead of wrapping.
            const int v = d[i] + s[i];
            d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    return 0;
}

int CAlphaPlane::CopyReplacing(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy,
                               uint8_t value) {
    if (IsEmpty()) return 2;
    if (source.IsEmpty()) return 3;
    const ClippedCopy c =
        ClipCopy(dx, dy, width, height, m_nWidth, m_nHeight, sx, sy, source.m_nWidth, source.m_nHeight);
    if (c.empty()) return 4;
    for (int row = 0; row < c.h; ++row) {
        uint8_t* d = m_ppRows[c.dy + row] + c.dx;
        const uint8_t* s = source.m_ppRows[c.sy + row] + c.sx;
        for (int i = 0; i < c.w; ++i) d[i] = s[i] == 127 ? value : s[i];
    }
    return 0;
}

int CAlphaPlane::CopyMirrored(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy) {
    if (IsEmpty()) return 1;
    if (source.IsEmpty()) return 2;
    const ClippedCopy c =
        ClipCopy(dx, dy, width, height, m_nWidth, m_nHeight, sx, sy, source.m_nWidth, source.m_nHeight);
    if (c.empty()) return 4;
    // A plane mirrored onto itself would read bytes already written, so each row is
    // taken from a copy then.
    std::vector<uint8_t> row_copy(this == &source ? static_cast<size_t>(c.w) : 0);
    for (int row = 0; row < c.h; ++row) {
        uint8_t* d = m_ppRows[c.dy + row] + c.dx;
        const uint8_t* s = source.m_ppRows[c.sy + row] + c.sx;
        // The buffer has bytes only when the source is this plane, so its size doubles as the
        // flag.
        if (!row_copy.empty()) {
            std::memcpy(row_copy.data(), s, row_copy.size());
            s = row_copy.data();
        }
        // With a clipped width of 6, d[0] takes s[5] and d[5] takes s[0].
        for (int i = 0; i < c.w; ++i) d[i] = s[c.w - 1 - i];
    }
    return 0;
}

int CAlphaPlane::SetBytes(const uint8_t* bytes, size_t length) {
    if (IsEmpty()) return 1;
    // One memcpy can fill the plane because its rows are contiguous, so the length must match
    // exactly: 5000 for 100 x 50.
    if (length != static_cast<size_t>(m_nWidth) * m_nHeight) return 2;
    std::memcpy(m_pData, bytes, length);
    return 0;
}

namespace {

// The plane takes the blue byte of each pixel of a decoded mask picture.
int TakeMask(CAlphaPlane& plane, const CDIB& image) {
    // Create refuses a plane that is in use, so loading into one fails and keeps its old contents.
    if (plane.Create(image.GetWidth(), image.GetHeight()) != 0) return 1;
    for (int y = 0; y < plane.GetHeight(); ++y) {
        const uint8_t* px = image.GetRow(y);
        uint8_t* out = plane.GetRow(y);
        // Pixels are three bytes apart, so x = 2 reads byte 6.
        for (int x = 0; x < plane.GetWidth(); ++x) out[x] = px[x * 3];
    }
    return 0;
}

}  // namespace

int CAlphaPlane::LoadMask(const std::string& file_name, int slot) {
    CDIB image;
    // The picture is decoded into a local image first, so a failed read leaves the plane
    // untouched.
    if (image.Read(file_name, slot) != 0) return 1;
    return TakeMask(*this, image);
}

int CAlphaPlane::LoadMaskFromMemory(const uint8_t* data, size_t size) {
    CDIB image;
    if (image.DecodeFromMemory(data, size, true) != 0) return 1;
    return TakeMask(*this, image);
}

int CAlphaPlane::SaveBitmap(const std::string& file_name) const {
    CDIB image;
    if (IsEmpty() || image.Create(m_nWidth, m_nHeight) != 0) return 1;
    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* px = image.GetRow(y);
        // All three channels get the plane's byte, so the blue one that TakeMask reads carries the
        // same value.
        for (int x = 0; x < m_nWidth; ++x) px[x * 3] = px[x * 3 + 1] = px[x * 3 + 2] = m_ppRows[y][x];
    }
    return image.Write(file_name);
}

}  // namespace engine
