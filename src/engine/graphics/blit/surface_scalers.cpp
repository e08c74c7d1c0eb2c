// The scaling members of CDirectDrawSurface: ZoomAlphaBlt, ZoomBlt, StretchAlphaBlt,
// StretchAddBlt and RotateBlt.
#include <algorithm>

#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/surface_access.h"

namespace engine {

using blit::BilinearJob;
using blit::PixelView;
using blit::PlaneView;

namespace {

// A source rectangle reaching outside its surface is cut to the surface, so that no read
// leaves the pixels (the interpolation's one extra column and row stay in the spare rows).
bool CutToSource(const PixelView& src, int& sx, int& sy, int& sw, int& sh) {
    // Only the source rectangle changes, not the place drawn at: sx -10 with sw 50 becomes 0 and
    // 40, and the drawing still starts at the caller's x.
    const ClippedCopy c = ClipRect(sx, sy, sw, sh, src.width, src.height);
    // The caller's values stay untouched when nothing is left.
    if (c.empty()) return false;
    sx = c.dx, sy = c.dy, sw = c.w, sh = c.h;
    return true;
}

int ScaledSize(int size, int zoom) {
    // A zoom of 1024 is full size, so 300 at zoom 512 gives 150. The product needs 64 bits, and
    // the division rounds down: 3 at zoom 300 is 900 / 1024 = 0.
    const int64_t v = int64_t{size} * zoom / 1024;
    // A negative zoom becomes size 0, which the callers answer with 2; the upper limit is 1048576
    // pixels.
    return static_cast<int>(std::clamp<int64_t>(v, 0, 1 << 20));
}

// The scaler's own plane, when it covers the surface (for adding the drawn alpha into).
PlaneView OwnPlane(CDirectDrawSurface& s) { return blit::AlphaOf(s).value_or(PlaneView{}); }

}  // namespace

int CDirectDrawSurface::ZoomAlphaBlt(int x, int y, CDirectDrawSurface* source, int zoom) {
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "ZoomAlphaBlt", nullptr, dst, src)) return rc;
    if (source == this) return 4;
    const auto alpha = blit::AlphaOf(*source);
    if (!alpha) return 3;
    BilinearJob job;
    job.mode = BilinearJob::Mode::Alpha;
    job.x = x, job.y = y;
    job.sw = src.width, job.sh = src.height;
    job.dw = ScaledSize(src.width, zoom), job.dh = ScaledSize(src.height, zoom);
    // Drawn alpha is added into this surface's own plane; if that plane is missing or too small,
    // OwnPlane supplies an empty view.
    job.accumulate = true;
    if (job.dw == 0 || job.dh == 0) return 2;
    return blit::BilinearBlend(dst, OwnPlane(*this), src, *alpha, job, blit::CurrentLevel()) ? 0 : 3;
}

int CDirectDrawSurface::ZoomBlt(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh, int zoom,
                                int opacity, int additive) {
    // Out-of-range opacity is refused, not clamped as in BitBltAlpha, and before PrepareTwo, so
    // nothing is locked or logged for it.
    if (opacity < 1 || opacity > 255) return 3;
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "ZoomBlt", nullptr, dst, src)) return rc;
    if (source == this) return 4;
    const auto alpha = blit::AlphaOf(*source);
    if (!alpha || !CutToSource(src, sx, sy, sw, sh)) return 3;
    BilinearJob job;
    // Only the exact value 1 adds; other values, nonzero ones included, blend by weight.
    job.mode = additive == 1 ? BilinearJob::Mode::Additive : BilinearJob::Mode::Weighted;
    job.x = x, job.y = y;
    job.sx = sx, job.sy = sy, job.sw = sw, job.sh = sh;
    // The size comes from the rectangle after the cut, so a cut source draws smaller at the same
    // zoom.
    job.dw = ScaledSize(sw, zoom), job.dh = ScaledSize(sh, zoom);
    job.opacity = opacity;
    if (job.dw == 0 || job.dh == 0) return 2;
    // The empty plane means that this surface's alpha is left alone.
    return blit::BilinearBlend(dst, {}, src, *alpha, job, blit::CurrentLevel()) ? 0 : 3;
}

int CDirectDrawSurface::StretchAlphaBlt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int sw,
                                        int sh, int opacity, int flag) {
    // Same answer as the zooming members give for a drawn size of zero.
    if (w <= 0 || h <= 0) return 2;
    if (opacity < 1 || opacity > 255) return 3;
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "StretchAlphaBlt", nullptr, dst, src)) return rc;
    if (source == this) return 4;
    const auto alpha = blit::AlphaOf(*source);
    if (!alpha || !CutToSource(src, sx, sy, sw, sh)) return 3;
    BilinearJob job;
    job.mode = BilinearJob::Mode::Weighted;
    // The drawn size stays w by h even if the source was cut, so what remains is stretched over
    // all of it: 100 source columns cut to 50 are drawn twice as wide.
    job.x = x, job.y = y, job.dw = w, job.dh = h;
    job.sx = sx, job.sy = sy, job.sw = sw, job.sh = sh;
    job.opacity = opacity;
    job.accumulate = flag == 1;
    // This surface's plane is looked up only when flag is 1.
    const PlaneView own = job.accumulate ? OwnPlane(*this) : PlaneView{};
    return blit::BilinearBlend(dst, own, src, *alpha, job, blit::CurrentLevel()) ? 0 : 3;
}

int CDirectDrawSurface::StretchAddBlt(int x, int y, int w, int h, CDirectDrawSurface* source, const CAlphaPlane* mask) {
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "StretchAddBlt", nullptr, dst, src)) return rc;
    if (source == this) return 4;
    // The clip only answers whether something is visible. The kernel gets the full rectangle,
    // because the scale depends on it: with w 100 at x -50, the first visible column belongs to
    // the middle of the source.
    if (ClipRect(x, y, w, h, dst.width, dst.height).empty()) return 3;
    blit::StretchAddPixels(dst, src, blit::PlaneOf(mask), x, y, w, h);
    return 0;
}

int CDirectDrawSurface::RotateBlt(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh, int angle,
                                  float scale, const CAlphaPlane* alpha) {
    // Written as a negated test so that a NaN scale is refused as well, since comparisons with NaN
    // are false.
    if (!(scale >= 4.0f)) return 1;
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "RotateBlt", nullptr, dst, src)) return rc;
    if (source == this) return 4;
    if (!CutToSource(src, sx, sy, sw, sh)) return 3;
    // A null alpha arrives as an empty view. The position is passed on unclipped.
    blit::RotatePixels(dst, src, blit::PlaneOf(alpha), x, y, sx, sy, sw, sh, angle, scale, blit::CurrentLevel());
    return 0;
}

}  // namespace engine
