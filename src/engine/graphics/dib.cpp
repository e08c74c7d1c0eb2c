// CDIB: creation, release, reading from the resource reader or a file, BMP writing and
// copying from a surface. The decoders are in dib_bmp.cpp and dib_png.cpp.
#include "engine/graphics/dib.h"

#include <cstring>
#include <fstream>
#include <new>

#include "base/log.h"
#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/simd.h"
#include "engine/platform/cp932.h"

namespace engine {
namespace {

// The pixel memory of one image is kept below this (a few hundred times the largest
// picture of the game), so sizes never overflow and no header can ask for more.
constexpr long long kMaxImageBytes = 1LL << 30;

// Where the name part of a CP932 path starts: after the last '\' or '/' that is not the
// trail byte of a two-byte character.
size_t NameStart(const std::string& path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto b = static_cast<uint8_t>(path[i]);
        if (platform::IsCp932LeadByte(b)) {
            ++i;
        } else if (b == '\\' || b == '/' || b == ':') {
            // A colon counts as well, so "C:a.png" starts at 2 and "C:\pic\a.png" at 7.
            start = i + 1;
        }
    }
    return start;
}

// PNG is chosen by the extension alone: its first four characters, in any case, are ".png".
bool HasPngExtension(const std::string& path) {
    // Searching from the name on keeps a dot in a directory name from being taken for the
    // extension.
    const size_t start = NameStart(path);
    size_t dot = std::string::npos;
    for (size_t i = start; i < path.size(); ++i) {
        const auto b = static_cast<uint8_t>(path[i]);
        if (platform::IsCp932LeadByte(b)) {
            ++i;
        } else if (b == '.') {
            // The last dot wins, so "a.png.bmp" is not a PNG.
            dot = i;
        }
    }
    // Fewer than four characters from the dot on cannot match. More are ignored, so "a.pngx" still
    // counts as PNG.
    if (dot == std::string::npos || path.size() - dot < 4) return false;
    static const char kPng[] = ".png";
    for (size_t i = 0; i < 4; ++i) {
        char c = path[dot + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kPng[i]) return false;
    }
    return true;
}

const std::string& InvalidFormatPrefix() {
    // File names here are CP932, so the prefix is converted to match them in one log line; this
    // happens on first use only.
    static const std::string text = platform::Utf8ToCp932("CDIB::Readで無効なフォーマットのファイル ");
    return text;
}

// Low byte first, whatever the byte order of the host: 54 is written as 36 00 in hex.
void PutLe16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutLe32(std::string& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

}  // namespace

bool IsPngFileName(const std::string& file_name) { return HasPngExtension(file_name); }

CDIB::CDIB() : CEngineObject("CDIB") { ProbeSimd(); }

// The qualified call makes plain that this class's own Release runs, as virtual dispatch would not
// reach a derived class from here.
CDIB::~CDIB() { CDIB::Release(); }

int CDIB::WndProc(uint32_t, platform::WPARAM, platform::LPARAM) { return 0; }

int CDIB::DecodeFromMemory(const uint8_t* data, size_t size, bool is_bmp) {
    if (m_bCreated) return dib_error::kAlreadyHolds;
    // Null data is treated as an empty input, so the decoder is never told of bytes behind a null
    // pointer.
    if (data == nullptr) size = 0;
    int rc;
    try {
        rc = is_bmp ? DecodeBmp(data, size) : DecodePng(data, size);
    } catch (const std::bad_alloc&) {
        // Running out of memory while decoding is reported with the same code as a missing file.
        rc = dib_error::kMissing;
    }
    if (rc != 0) {
        // Release empties the name if the decoder got as far as creating the image. Saving it
        // keeps the name readable after a failure.
        const std::string name = m_strFileName;
        CDIB::Release();
        m_strFileName = name;
    }
    return rc;
}

void CDIB::Release() {
    m_AlphaPlane.Destroy();
    m_Rows.clear();
    m_Rows.shrink_to_fit();
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
    m_pBits = nullptr;
    m_bHasAlpha = 0;
    m_nStride = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nImageSize = 0;
    // The name is dropped only with a finished image, so this test must come before m_bCreated is
    // reset.
    if (m_bCreated) m_strFileName.clear();
    m_bCreated = false;
}

bool CDIB::AllocatePixels(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
    const long long stride = (static_cast<long long>(width) * 3 + 3) & ~3LL;
    // Two zeroed spare rows follow the image, so 5x4 takes 16 * 6 = 96 bytes.
    const long long bytes = stride * (static_cast<long long>(height) + 2);
    if (bytes > kMaxImageBytes) return false;
    try {
        m_Pixels.assign(static_cast<size_t>(bytes), 0);
        m_Rows.resize(static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        m_Pixels.clear();
        m_Rows.clear();
        return false;
    }
    // The fields are set only once both allocations have succeeded.
    m_pBits = m_Pixels.data();
    m_nStride = static_cast<int>(stride);
    m_nWidth = width;
    m_nHeight = height;
    // Counts pixel bytes without padding or spare rows: 60 for 5x4.
    m_nImageSize = static_cast<size_t>(width) * height * 3;
    // The row pointers point into m_Pixels, so that vector must not be resized while they are in
    // use.
    for (int y = 0; y < height; ++y) m_Rows[static_cast<size_t>(y)] = m_pBits + static_cast<size_t>(y) * m_nStride;
    return true;
}

int CDIB::Create(int width, int height, int /*planes*/, int bits_per_pixel) {
    // An image already held is kept and reported as success whatever size is asked for; call
    // Release first to get a new one.
    if (m_bCreated) return 0;
    if (bits_per_pixel != 24) return 1;
    if (!AllocatePixels(width, height) || m_AlphaPlane.Create(width, height) != 0) {
        // Release clears the alpha flag, so it is carried across the clean-up and a failed Create
        // leaves it as it was.
        const int has_alpha = m_bHasAlpha;
        CDIB::Release();
        m_bHasAlpha = has_alpha;
        return 1;
    }
    m_bCreated = true;
    return 0;
}

int CDIB::Read(const std::string& file_name, int slot) {
    const bool is_bmp = !HasPngExtension(file_name);
    std::vector<uint8_t> bytes;
    // Slot 0 and up reads through the installed resource reader, a negative slot reads from disk.
    if (slot >= 0) {
        const ResourceReader& reader = GetResourceReader();
        if (!reader) return dib_error::kMissing;
        std::optional<std::vector<uint8_t>> got = reader(file_name, slot);
        if (!got || got->empty()) return dib_error::kMissing;
        bytes = std::move(*got);
        // Tested after the fetch, so a missing resource is reported as missing even when an image
        // is held, and before SetFileName, so the held image keeps its name.
        if (m_bCreated) return dib_error::kAlreadyHolds;
        SetFileName(file_name);
        const int rc = DecodeFromMemory(bytes.data(), bytes.size(), is_bmp);
        if (rc == dib_error::kBadFormat) {
            LOG_WARN("graphics", "%s%s", InvalidFormatPrefix().c_str(), file_name.c_str());
        }
        return rc;
    }
    std::ifstream in(GetImageBaseDirectory() / DiskPathOf(file_name), std::ios::binary);
    if (!in) return dib_error::kMissing;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the first test catches; the limit is applied before the
    // buffer is allocated.
    if (size < 0 || size > kMaxImageBytes) return dib_error::kMissing;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    // An empty file skips the read and goes on to the decoder with size 0.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return dib_error::kMissing;
    if (m_bCreated) return dib_error::kAlreadyHolds;
    // Only the name part is kept for a disk file, while the resource branch stores the name as
    // passed.
    SetFileName(file_name.substr(NameStart(file_name)));
    return DecodeFromMemory(bytes.data(), bytes.size(), is_bmp);
}

int CDIB::FetchBmp(const std::string& file_name, int slot, std::vector<uint8_t>& bytes) {
    // Cleared first, so the failure returns leave the caller with an empty buffer.
    bytes.clear();
    const ResourceReader& reader = GetResourceReader();
    if (slot < 0 || !reader) return dib_error::kMissing;
    std::optional<std::vector<uint8_t>> got = reader(file_name, slot);
    if (!got || got->empty()) return dib_error::kMissing;
    // Only checks the data; this object's own image and name are not touched.
    const int rc = CheckBmp(got->data(), got->size());
    if (rc == dib_error::kBadFormat) {
        LOG_WARN("graphics", "%s%s", InvalidFormatPrefix().c_str(), file_name.c_str());
        return rc;
    }
    bytes = std::move(*got);
    return 0;
}

int CDIB::Write(const std::string& file_name) const {
    if (!m_bCreated) return 1;
    // Rows are written with their padding, as BMP wants multiples of 4 bytes. For 5x4 that is 16 *
    // 4 = 80, and with 54 header bytes the file has 134.
    const uint32_t image_size = static_cast<uint32_t>(m_nStride) * static_cast<uint32_t>(m_nHeight);
    std::string out;
    out.reserve(54 + image_size);
    out += "BM";
    PutLe32(out, 54 + image_size);  // file size
    PutLe16(out, 0);                // two reserved words
    PutLe16(out, 0);
    PutLe32(out, 54);  // offset of the pixel rows
    PutLe32(out, 40);  // info header size
    PutLe32(out, static_cast<uint32_t>(m_nWidth));
    PutLe32(out, static_cast<uint32_t>(m_nHeight));  // positive: rows bottom-up
    PutLe16(out, 1);                                 // planes
    PutLe16(out, 24);                                // bits per pixel
    PutLe32(out, 0);                                 // no compression
    PutLe32(out, image_size);
    for (int i = 0; i < 4; ++i) PutLe32(out, 0);  // resolution and palette fields
    // Rows lie top-down in memory, so they are written last to first to suit the positive height.
    for (int y = m_nHeight - 1; y >= 0; --y) out.append(reinterpret_cast<const char*>(GetRow(y)), m_nStride);
    std::ofstream file(GetImageBaseDirectory() / DiskPathOf(file_name), std::ios::binary | std::ios::trunc);
    // Covers both a file that cannot be opened and a write that fails.
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size()))) return 1;
    return 0;
}

int CDIB::CopyFromSurface(CDirectDrawSurface& surface) {
    // The sizes must match exactly, as nothing is scaled or clipped here.
    if (!m_bCreated || surface.GetWidth() != m_nWidth || surface.GetHeight() != m_nHeight) return 1;
    uint8_t* pixels = surface.Lock();
    if (pixels == nullptr) return 1;
    for (int y = 0; y < m_nHeight; ++y) {
        // Source rows are stepped by the surface's pitch, which may exceed the width in bytes; the
        // conversion depends on its format code.
        ConvertRowToBgr24(surface.GetPixelFormatCode(), pixels + static_cast<ptrdiff_t>(y) * surface.GetPitch(),
                          GetRow(y), m_nWidth);
    }
    // Pairs with the Lock above; the early return needs none because that lock failed.
    surface.Unlock();
    return 0;
}

uint8_t* CDIB::PixelAddress(int x, int y) {
    // Null for a position outside the image or when none is held, so callers must test the result.
    if (!m_bCreated || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return nullptr;
    return GetRow(y) + static_cast<size_t>(x) * 3;
}

// Longer names are cut to their first 255 bytes.
void CDIB::SetFileName(const std::string& name) { m_strFileName = name.substr(0, 255); }

}  // namespace engine
