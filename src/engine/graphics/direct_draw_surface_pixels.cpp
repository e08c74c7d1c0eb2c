// CDirectDrawSurface pixel operations: fills, negation, copying a DIB in, the stretching
// copy and saving as a BMP.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/graphics/dd_result.h"
#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/rect_clip.h"

namespace engine {

// The rectangle is clipped and rejected before the surface is locked, so the early returns have
// nothing to unlock. 3 means no surface, 2 that nothing is left after clipping, 1 that the lock
// failed and 0 success.
int CDirectDrawSurface::FillRect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    if (!HasSurface()) return 3;
    const ClippedCopy c = ClipRect(x, y, width, height, GetWidth(), GetHeight());
    if (c.empty()) return 2;
    uint8_t* pixels = Lock();
    if (pixels == nullptr) return 1;
    // The dirty rectangle takes edges, not sizes, so the right and bottom values lie one past the
    // last filled pixel.
    AddDirtyRect(c.dx, c.dy, c.dx + c.w, c.dy + c.h);
    const int bpp = BytesPerPixel(m_Code);
    const uint32_t value = EncodeRgb(m_Code, red, green, blue);
    // One row is built once and copied into the others.
    uint8_t* first = pixels + static_cast<ptrdiff_t>(c.dy) * GetPitch() + static_cast<ptrdiff_t>(c.dx) * bpp;
    for (int i = 0; i < c.w; ++i) StorePixel(m_Code, first + static_cast<ptrdiff_t>(i) * bpp, value);
    // Row 0 is the pattern, so copying starts at row 1. Only c.w * bpp bytes are copied, not the
    // whole pitch, which leaves the pixels on either side of the rectangle untouched.
    for (int row = 1; row < c.h; ++row) {
        std::memcpy(first + static_cast<ptrdiff_t>(row) * GetPitch(), first, static_cast<size_t>(c.w) * bpp);
    }
    Unlock();
    return 0;
}

int CDirectDrawSurface::Fill(uint8_t red, uint8_t green, uint8_t blue) {
    return FillRect(0, 0, GetWidth(), GetHeight(), red, green, blue);
}

// Inverts the whole surface in place. A bitwise NOT turns each channel into its maximum minus its
// value, so no pixel has to be decoded, and a second call restores the colours.
int CDirectDrawSurface::Negate() {
    if (!HasSurface()) return 3;
    uint8_t* pixels = Lock();
    if (pixels == nullptr) return 1;
    const int width = GetWidth();
    for (int y = 0; y < GetHeight(); ++y) {
        uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * GetPitch();
        switch (m_Code) {
        case PixelFormatCode::Rgb555:
            // Bit 15 carries no colour in 555 and stays 0.
            for (int x = 0; x < width; ++x, p += 2) {
                // The low byte comes first. Pure red 0x7C00 is stored as 00 7C and becomes FF 03,
                // which is 0x03FF, full green and blue.
                p[0] = static_cast<uint8_t>(~p[0]);
                p[1] = static_cast<uint8_t>(~p[1] & 0x7F);
            }
            break;
        case PixelFormatCode::Rgb565:
            // All 16 bits carry colour here, so the bytes can be inverted without regard to pixel
            // boundaries. The count comes from the width rather than the pitch, so bytes past the
            // last pixel of a row stay as they are.
            for (int x = 0; x < width * 2; ++x) p[x] = static_cast<uint8_t>(~p[x]);
            break;
        case PixelFormatCode::Rgb888:
            for (int x = 0; x < width * 3; ++x) p[x] = static_cast<uint8_t>(~p[x]);
            break;
        case PixelFormatCode::Argb8888:
            // The top byte is cleared, as NOT value AND FFFFFF leaves it.
            for (int x = 0; x < width; ++x, p += 4) {
                p[0] = static_cast<uint8_t>(~p[0]);
                p[1] = static_cast<uint8_t>(~p[1]);
                p[2] = static_cast<uint8_t>(~p[2]);
                p[3] = 0;
            }
            break;
        case PixelFormatCode::None: break;
        }
    }
    Unlock();
    return 0;
}

int CDirectDrawSurface::CopyFromDIB(const CDIB& dib) {
    if (!HasSurface()) return 3;
    // There is no clipping or scaling in this copy, so the DIB must have exactly the surface's
    // size. A mismatch gives the same code 1 as a failed lock.
    if (!dib.IsCreated() || dib.GetWidth() != GetWidth() || dib.GetHeight() != GetHeight()) return 1;
    uint8_t* pixels = Lock();
    if (pixels == nullptr) return 1;
    AddDirtyRect(0, 0, GetWidth(), GetHeight());
    for (int y = 0; y < GetHeight(); ++y) {
        // Each destination row is located through the pitch, which may be larger than the bytes
        // the pixels need. The conversion from 24-bit BGR depends on m_Code.
        ConvertRowFromBgr24(m_Code, dib.GetRow(y), pixels + static_cast<ptrdiff_t>(y) * GetPitch(), GetWidth());
    }
    Unlock();
    return 0;
}

int CDirectDrawSurface::StretchBlt(int x, int y, int width, int height, CDirectDrawSurface& source, int sx, int sy,
                                   int sw, int sh) {
    if (width < 1 || height < 1) return 1;
    if (!HasSurface() || !source.HasSurface()) return 3;
    // Pixels are later moved as raw bytes, so both surfaces must share one format. The positive sw
    // and sh also protect the divisions that follow.
    if (sw < 1 || sh < 1 || source.m_Code != m_Code) return kDdErrInvalidParams;
    // The source rectangle is carried into destination space by the scale factors, both
    // sides are clipped together there, and the clipped rectangles are carried back,
    // truncating each time.
    const double fx = static_cast<double>(width) / sw, fy = static_cast<double>(height) / sh;
    const ClippedCopy c =
        ClipCopy(x, y, width, height, GetWidth(), GetHeight(), static_cast<int>(sx * fx), static_cast<int>(sy * fy),
                 static_cast<int>(source.GetWidth() * fx), static_cast<int>(source.GetHeight() * fy));
    if (c.empty()) return 2;
    // Dividing by the factors returns to source pixels. With 50 source pixels stretched to 100, fx
    // is 2, so a clipped c.sx of 30 and c.w of 90 become rsx 15 and rsw 45.
    int rsx = static_cast<int>(c.sx / fx), rsy = static_cast<int>(c.sy / fy);
    int rsw = static_cast<int>(c.w / fx), rsh = static_cast<int>(c.h / fy);
    // Truncation may leave the carried-back rectangle empty or a pixel outside the source.
    rsx = std::min(std::max(rsx, 0), source.GetWidth() - 1);
    // The origin is clamped before the size, because the size limits subtract it. With the origin
    // at most size - 1, at least one row and one column always remain.
    rsy = std::min(std::max(rsy, 0), source.GetHeight() - 1);
    rsw = std::min(std::max(rsw, 1), source.GetWidth() - rsx);
    rsh = std::min(std::max(rsh, 1), source.GetHeight() - rsy);

    const int bpp = BytesPerPixel(m_Code);
    const int src_pitch = source.GetPitch();
    const uint8_t* src = source.Lock() + static_cast<ptrdiff_t>(rsy) * src_pitch + static_cast<ptrdiff_t>(rsx) * bpp;
    // A surface stretched onto itself reads from a copy of the source rectangle.
    std::vector<uint8_t> copy;
    int copy_pitch = src_pitch;
    if (&source == this) {
        // The copy is packed without padding, so from here on rows of src must be stepped by
        // copy_pitch and not by src_pitch.
        copy_pitch = rsw * bpp;
        copy.resize(static_cast<size_t>(copy_pitch) * rsh);
        for (int row = 0; row < rsh; ++row) {
            std::memcpy(copy.data() + static_cast<size_t>(row) * copy_pitch,
                        src + static_cast<ptrdiff_t>(row) * src_pitch, static_cast<size_t>(copy_pitch));
        }
        src = copy.data();
    }
    uint8_t* dst = Lock() + static_cast<ptrdiff_t>(c.dy) * GetPitch() + static_cast<ptrdiff_t>(c.dx) * bpp;
    std::vector<int> columns(static_cast<size_t>(c.w));
    for (int i = 0; i < c.w; ++i) {
        // Byte offsets of the source columns are worked out once and reused for every row. With
        // rsw 3 and c.w 6 the columns are 0, 0, 1, 1, 2, 2, each times bpp. The product is formed
        // in 64 bits so that it can't overflow, and i < c.w keeps the result below rsw.
        columns[static_cast<size_t>(i)] = static_cast<int>(static_cast<long long>(i) * rsw / c.w) * bpp;
    }
    for (int row = 0; row < c.h; ++row) {
        // Rows are picked the same way, without blending: shrinking 4 rows to 2 takes rows 0 and
        // 2.
        const int src_row = static_cast<int>(static_cast<long long>(row) * rsh / c.h);
        const uint8_t* s = src + static_cast<ptrdiff_t>(src_row) * copy_pitch;
        uint8_t* d = dst + static_cast<ptrdiff_t>(row) * GetPitch();
        for (int i = 0; i < c.w; ++i)
            std::memcpy(d + static_cast<ptrdiff_t>(i) * bpp, s + columns[static_cast<size_t>(i)],
                        static_cast<size_t>(bpp));
    }
    source.Unlock();
    Unlock();
    return kDdOk;
}

// Goes through a temporary CDIB, so the file is written from a copy of the pixels. Failing to make
// that copy gives 2; otherwise the result of Write is passed on.
int CDirectDrawSurface::SaveBitmap(const std::string& file_name) {
    if (!HasSurface()) return 2;
    CDIB image;
    if (image.Create(GetWidth(), GetHeight()) != 0 || image.CopyFromSurface(*this) != 0) return 2;
    return image.Write(file_name);
}

}  // namespace engine
