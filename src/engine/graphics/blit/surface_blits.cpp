// The copying and blending members of CDirectDrawSurface: Blt, InnerAlphaBlt, BitBltAlpha,
// BltMirror, CrossBlend and MaskBlend.
#include <algorithm>

#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/surface_access.h"

namespace engine {

using blit::PixelView;
using blit::PlaneView;

namespace {

// Copies and blends rectangles from other surfaces into this one. The members get locked views
// from PrepareTwo, cut the rectangle to the surfaces involved and pass what is left to a kernel;
// nothing left gives result 3, or an empty rectangle from CrossBlend. MaskBlend differs in working
// on the whole destination without clipping. Blt, BltMirror, CrossBlend and MaskBlend record the
// drawn area as dirty, while InnerAlphaBlt and the BitBltAlpha members do not.
void AddDirty(CDirectDrawSurface& s, const ClippedCopy& c) { s.AddDirtyRect(c.dx, c.dy, c.dx + c.w, c.dy + c.h); }

}  // namespace

int CDirectDrawSurface::Blt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode) {
    if (mode == 2) {
        // InnerAlphaBlt records no dirty area, so the same clip is worked out again below. A
        // result of 0 also proves that source is not null, which the clip relies on.
        const int rc = InnerAlphaBlt(x, y, w, h, source, sx, sy);
        if (rc == 0)
            AddDirty(*this,
                     ClipCopy(x, y, w, h, GetWidth(), GetHeight(), sx, sy, source->GetWidth(), source->GetHeight()));
        return rc;
    }
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "Blt", nullptr, dst, src)) return rc;
    // Tested after PrepareTwo, so a failed lock is reported as 1 or 2 even when the mode is bad
    // too. Modes 0 and 1 accept this surface as its own source; mode 2 answers 4 to that.
    if (mode != 0 && mode != 1) return 3;
    const ClippedCopy c = ClipCopy(x, y, w, h, dst.width, dst.height, sx, sy, src.width, src.height);
    if (c.empty()) return 3;
    if (mode == 0) blit::CopyPixels(dst, src, c);
    else blit::KeyCopyPixels(dst, src, c);
    AddDirty(*this, c);
    return 0;
}

int CDirectDrawSurface::InnerAlphaBlt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy) {
    const blit::SimdLevel level = blit::CurrentLevel();
    // The message has to be picked before PrepareTwo, which is where it gets logged; it names the
    // path the blend would have taken.
    const char* message = level == blit::SimdLevel::Plain ? blit::kInnerAlphaBltPlainFormatMessage
                                                          : blit::kInnerAlphaBltSimdFormatMessage;
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "InnerAlphaBlt", message, dst, src)) return rc;
    if (source == this) return 4;
    const auto alpha = blit::AlphaOf(*source);
    if (!alpha) return 3;
    const ClippedCopy c = ClipCopy(x, y, w, h, dst.width, dst.height, sx, sy, src.width, src.height);
    if (c.empty()) return 3;
    // Passes -1 where BitBltAlpha passes its opacity, a value that the clamp to 0..255 there can
    // never produce.
    blit::AlphaBlend(dst, src, *alpha, c, -1, level);
    return 0;
}

int CDirectDrawSurface::BitBltAlpha(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy,
                                    int opacity) {
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "BitBltAlpha", blit::kBitBltAlphaFormatMessage, dst, src))
        return rc;
    if (source == this) return 4;
    const auto alpha = blit::AlphaOf(*source);
    if (!alpha) return 3;
    const ClippedCopy c = ClipCopy(x, y, w, h, dst.width, dst.height, sx, sy, src.width, src.height);
    if (c.empty()) return 3;
    // Opacity 0 makes every weight 0, which leaves every pixel as it was.
    opacity = std::clamp(opacity, 0, 255);
    if (opacity > 0) blit::AlphaBlend(dst, src, *alpha, c, opacity, blit::CurrentLevel());
    return 0;
}

int CDirectDrawSurface::BitBltAlphaOver(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy,
                                        int opacity, CDirectDrawSurface* under) {
    PixelView dst, src, below;
    // Both calls fill dst with the same view. A result of 2 can therefore mean either `under` or
    // `source`, and trouble with `under` is logged under the name Blt.
    if (const int rc = blit::PrepareTwo(*this, under, "Blt", nullptr, dst, below)) return rc;
    if (const int rc = blit::PrepareTwo(*this, source, "BitBltAlpha", blit::kBitBltAlphaFormatMessage, dst, src))
        return rc;
    // The three surfaces must be different ones, since two are read while the third is written.
    if (source == this || under == this || under == source) return 4;
    const auto alpha = blit::AlphaOf(*source);
    if (!alpha) return 3;
    // `under` is read where the destination is written, so both bound the rectangle.
    const ClippedCopy c = ClipCopy(x, y, w, h, std::min(dst.width, below.width), std::min(dst.height, below.height),
                                   sx, sy, src.width, src.height);
    if (c.empty()) return 3;
    opacity = std::clamp(opacity, 0, 255);
    // Opacity 0 cannot be skipped as in BitBltAlpha: the destination must still end up showing
    // `under`. The copy takes its source position from dx and dy because `under` lines up with the
    // destination, not with sx and sy.
    if (opacity > 0) blit::AlphaBlend(dst, src, *alpha, c, opacity, blit::CurrentLevel(), &below);
    else blit::CopyPixels(dst, below, ClippedCopy{c.dx, c.dy, c.dx, c.dy, c.w, c.h});
    return 0;
}

int CDirectDrawSurface::BitBltAlphaPlane(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy,
                                         const CAlphaPlane& plane, int opacity) {
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "BitBltAlpha", blit::kBitBltAlphaFormatMessage, dst, src))
        return rc;
    if (source == this) return 4;
    const PlaneView weights = blit::PlaneOf(&plane);
    // The start must lie inside the source before the pointer is moved to it below.
    if (weights.Empty() || sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) return 3;
    // The source rectangle as a surface of its own, of the plane's size at most.
    PixelView part = src;
    // Pixel (sx, sy) becomes (0, 0) of the part and so meets weight (0, 0) of the plane. The pitch
    // stays that of the full surface, so stepping down a row still works.
    part.bits = src.Row(sy) + static_cast<intptr_t>(sx) * src.Bpp();
    // With a source 640 wide, sx 600 and a plane 64 wide, the part is min(40, 64) = 40 wide.
    part.width = std::min(src.width - sx, weights.width);
    part.height = std::min(src.height - sy, weights.height);
    const ClippedCopy c = ClipCopy(x, y, w, h, dst.width, dst.height, 0, 0, part.width, part.height);
    if (c.empty()) return 3;
    opacity = std::clamp(opacity, 0, 255);
    if (opacity > 0) blit::AlphaBlend(dst, part, weights, c, opacity, blit::CurrentLevel());
    return 0;
}

int CDirectDrawSurface::BltMirror(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode) {
    // A negative width is the request to mirror; otherwise this is a plain Blt.
    if (w >= 0) return Blt(x, y, w, h, source, sx, sy, mode);
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "BltMirror", nullptr, dst, src)) return rc;
    if (mode < 0 || mode > 2) return 3;
    if (mode == 2 && source == this) return 4;
    std::optional<PlaneView> alpha;
    if (mode == 2 && !(alpha = blit::AlphaOf(*source))) return 3;
    // Destination column x + i takes source column sx + width - 1 - i; keep the i valid on
    // both sides.
    const int64_t width = -int64_t{w};
    // The bounds keep x + i at 0 or more and the source column below src.width. For x -10, w -100,
    // sx 0 and a source 80 wide, lo is max(0, 10, 20) = 20.
    const int64_t lo = std::max<int64_t>({0, -int64_t{x}, int64_t{sx} + width - src.width});
    // In the same example, on a destination 640 wide, hi is min(100, 650, 100) = 100, so
    // destination columns 10 to 89 take source columns 79 down to 0.
    const int64_t hi = std::min<int64_t>({width, int64_t{dst.width} - x, int64_t{sx} + width});
    // Rows are not mirrored, so the usual clip serves for them, with both surfaces given as one
    // column wide.
    const ClippedCopy rows = ClipCopy(0, y, 1, h, 1, dst.height, 0, sy, 1, src.height);
    if (hi <= lo || rows.empty()) return 3;
    ClippedCopy c;
    c.dx = static_cast<int>(x + lo);
    c.w = static_cast<int>(hi - lo);
    // The leftmost source column used, which belongs to the last destination column, i = hi - 1.
    c.sx = static_cast<int>(sx + width - hi);
    c.dy = rows.dy, c.sy = rows.sy, c.h = rows.h;
    blit::MirrorPixels(dst, src, alpha.value_or(PlaneView{}), c, mode);
    AddDirty(*this, c);
    return 0;
}

DirtyRect CDirectDrawSurface::CrossBlend(CDirectDrawSurface* from, int x, int y, int w, int h, CDirectDrawSurface* to,
                                         int sx, int sy, int rate) {
    // Nothing is drawn at rate 0 or below; `from` is not copied into the destination either.
    if (rate <= 0) return {};
    PixelView dst, f, t;
    if (blit::PrepareTwo(*this, from, "CrossBlend", nullptr, dst, f) != 0) return {};
    if (blit::PrepareTwo(*this, to, "CrossBlend", nullptr, dst, t) != 0) return {};
    // `from` is read where the destination is written, so both bound the rectangle.
    const ClippedCopy c =
        ClipCopy(x, y, w, h, std::min(dst.width, f.width), std::min(dst.height, f.height), sx, sy, t.width, t.height);
    if (c.empty()) return {};
    // From 255 up the result is `to` alone, so `from` only helps to bound the rectangle.
    if (rate >= 255) blit::CopyPixels(dst, t, c);
    else blit::CrossBlendPixels(dst, f, t, c, rate, blit::CurrentLevel());
    AddDirty(*this, c);
    return DirtyRect{c.dx, c.dy, c.dx + c.w, c.dy + c.h};
}

int CDirectDrawSurface::MaskBlend(CDirectDrawSurface* from, CDirectDrawSurface* to, const uint8_t* mask,
                                  size_t mask_size) {
    PixelView dst, f, t;
    if (const int rc = blit::PrepareTwo(*this, from, "MaskBlend", nullptr, dst, f)) return rc;
    if (const int rc = blit::PrepareTwo(*this, to, "MaskBlend", nullptr, dst, t)) return rc;
    if (!mask || f.width < dst.width || f.height < dst.height || t.width < dst.width || t.height < dst.height) return 3;
    // The mask has one byte per pixel and rows as long as the destination is wide: 640x480 needs
    // 307200 bytes. The product is taken in size_t so that it is not limited to int.
    if (mask_size < static_cast<size_t>(dst.width) * static_cast<size_t>(dst.height)) return 3;
    blit::MaskBlendPixels(dst, f, t, mask, dst.width, dst.width, dst.height, blit::CurrentLevel());
    AddDirtyRect(0, 0, dst.width, dst.height);
    return 0;
}

}  // namespace engine
