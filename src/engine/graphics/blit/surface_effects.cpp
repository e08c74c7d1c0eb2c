// The colour-effect members of CDirectDrawSurface: ColorBlend, ColorBlendRect, AddBlt,
// DrawLine, Noise and AlphaToSurface.
#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/surface_access.h"

namespace engine {

using blit::PixelView;

// Applies colour effects to this surface: tinting, adding another surface, lines, noise and
// showing an alpha plane as pixels. The members lock through PrepareOne or PrepareTwo, then clip
// and call one kernel, except that DrawLine hands its end points over unclipped. None of them
// records a dirty area here, unlike Blt, so a caller that depends on dirty rectangles has to add
// its own.
int CDirectDrawSurface::ColorBlend(int a, int red, int green, int blue) {
    return ColorBlendRect(0, 0, GetWidth(), GetHeight(), a, red, green, blue);
}

int CDirectDrawSurface::ColorBlendRect(int x, int y, int w, int h, int a, int red, int green, int blue) {
    PixelView dst;
    // ColorBlend comes through here too, so failures of both are logged under its name.
    if (const int rc = blit::PrepareOne(*this, "ColorBlend", nullptr, dst)) return rc;
    const ClippedCopy r = ClipRect(x, y, w, h, dst.width, dst.height);
    if (r.empty()) return 3;
    // The strength and the colour go to the kernel as given, without a range check here.
    blit::ColorBlendPixels(dst, r, a, red, green, blue, blit::CurrentLevel());
    return 0;
}

int CDirectDrawSurface::AddBlt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy) {
    PixelView dst, src;
    if (const int rc = blit::PrepareTwo(*this, source, "AddBlt", nullptr, dst, src)) return rc;
    if (source == this) return 4;
    const ClippedCopy c = ClipCopy(x, y, w, h, dst.width, dst.height, sx, sy, src.width, src.height);
    if (c.empty()) return 3;
    blit::AddPixels(dst, src, c);
    return 0;
}

int CDirectDrawSurface::DrawLine(int x0, int y0, int x1, int y1, int strength, const CAlphaPlane* mask) {
    PixelView dst;
    if (const int rc = blit::PrepareOne(*this, "DrawLine", nullptr, dst)) return rc;
    // Only a null mask selects the surface's own plane. A mask that is given but empty yields an
    // empty view instead.
    const blit::PlaneView test = blit::PlaneOf(mask ? mask : &GetAlphaPlane());
    blit::LinePixels(dst, test, x0, y0, x1, y1, strength);
    // A line wholly outside the surface also returns 0, as nothing here tests its position.
    return 0;
}

int CDirectDrawSurface::Noise(int x, int y, int w, int h) {
    PixelView dst;
    if (const int rc = blit::PrepareOne(*this, "Noise", blit::kNoiseFormatMessage, dst)) return rc;
    const ClippedCopy r = ClipRect(x, y, w, h, dst.width, dst.height);
    if (r.empty()) return 3;
    blit::NoisePixels(dst, r);
    return 0;
}

int CDirectDrawSurface::AlphaToSurface(int x, int y, int w, int h, const CAlphaPlane* plane, int sx, int sy) {
    PixelView dst;
    if (const int rc = blit::PrepareOne(*this, "AlphaToSurface", nullptr, dst)) return rc;
    const blit::PlaneView p = blit::PlaneOf(plane);
    if (p.Empty()) return 3;
    // The source bounds are those of the plane, which need not match the surface in size.
    const ClippedCopy c = ClipCopy(x, y, w, h, dst.width, dst.height, sx, sy, p.width, p.height);
    if (c.empty()) return 3;
    blit::PlaneToPixels(dst, p, c);
    return 0;
}

}  // namespace engine
