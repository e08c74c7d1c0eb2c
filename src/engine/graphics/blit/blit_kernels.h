// The blit kernels: every blitter's pixel loop over raw views, one function per operation.
// Rectangles arrive clipped (engine/graphics/rect_clip.h) unless a function says otherwise;
// the members of CDirectDrawSurface lock, check and clip, then call these.
#pragma once
#include <cstdint>

#include "engine/graphics/blit/blit_types.h"
#include "engine/graphics/rect_clip.h"

namespace engine::blit {

/// Row copy of c.w pixels per row (memmove, rows in the safe order when dst and src overlap).
void CopyPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c);
/// As CopyPixels, skipping source pixels of the key colour (pure green).
void KeyCopyPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c);
/// Mirrored copy: destination column c.dx + i takes source column c.sx + c.w - 1 - i.
/// mode 0 copies, 1 skips the key colour, 2 blends with `alpha` (the source's plane, read
/// mirrored) using the 16-bit weight A = a + (a > 0) on every channel or byte.
void MirrorPixels(const PixelView& dst, const PixelView& src, const PlaneView& alpha, const ClippedCopy& c, int mode);

/// Blends src over dst with the source plane. `opacity` < 0: weight from the alpha byte;
/// 0..255: every weight first scaled by that opacity. With `under`, the pixels blended
/// over are read from it at the destination's positions (c.dx, c.dy) instead of from dst:
/// the result is that of copying them into dst first.
void AlphaBlend(const PixelView& dst, const PixelView& src, const PlaneView& alpha, const ClippedCopy& c, int opacity,
                SimdLevel level, const PixelView* under = nullptr);
/// dst at (c.dx, c.dy) = mix of `from` at the same position and `to` at (c.sx, c.sy), rate
/// 1..254 (0 and 255 are the caller's: nothing, and a copy of `to`).
void CrossBlendPixels(const PixelView& dst, const PixelView& from, const PixelView& to, const ClippedCopy& c, int rate,
                      SimdLevel level);
/// The first w x h pixels of dst = mix of from and to with one mask byte per pixel
/// (rows `mask_pitch` bytes apart).
void MaskBlendPixels(const PixelView& dst, const PixelView& from, const PixelView& to, const uint8_t* mask,
                     int mask_pitch, int w, int h, SimdLevel level);

/// The three bilinear scalers' common loop.
struct BilinearJob {
    enum class Mode { Alpha, Weighted, Additive };
    Mode mode = Mode::Alpha;
    int x = 0, y = 0, dw = 0, dh = 0;    ///< destination rectangle (not yet clipped)
    int sx = 0, sy = 0, sw = 0, sh = 0;  ///< source rectangle, inside the source surface
    int opacity = 255;                   ///< 1..255 (Weighted, Additive)
    bool accumulate = false;             ///< add the interpolated alpha into dst_alpha
};
/// Returns false when nothing was inside the destination. The result does not depend on
/// `level`: CodeLevel(level) chooses the pixel loop or the vector kernels.
bool BilinearBlend(const PixelView& dst, const PlaneView& dst_alpha, const PixelView& src, const PlaneView& src_alpha,
                   const BilinearJob& job, SimdLevel level);

/// The rectangle (already clipped) blended towards (red, green, blue) with strength a. The
/// result does not depend on `level` (CodeLevel chooses the loop).
void ColorBlendPixels(const PixelView& dst, const ClippedCopy& r, int a, int red, int green, int blue,
                      SimdLevel level);
/// Light blend d + floor(s x (M - d) / (M + 1)) per channel, key-coloured pixels skipped.
void AddPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c);
/// The whole source scaled to (x, y, w, h) (not yet clipped) by nearest pixel and added with
/// saturation; destination pixels whose `mask` byte is 255 stay (mask may be empty).
void StretchAddPixels(const PixelView& dst, const PixelView& src, const PlaneView& mask, int x, int y, int w, int h);
/// The lightened line from (x0, y0) to (x1, y1), clipped to dst; only pixels whose byte in
/// `test` is 0 change (an empty plane, or a pixel outside it, does not restrict).
void LinePixels(const PixelView& dst, const PlaneView& test, int x0, int y0, int x1, int y1, int strength);
/// Grey noise in pixel pairs on the (clipped) rectangle, from the process-wide generator.
void NoisePixels(const PixelView& dst, const ClippedCopy& r);
/// The process-wide noise generator state (1 at start); kept across rows and calls.
uint32_t NoiseState();
void SetNoiseState(uint32_t state);
/// Each plane byte at (c.sx, c.sy) written as a grey pixel at (c.dx, c.dy).
void PlaneToPixels(const PixelView& dst, const PlaneView& plane, const ClippedCopy& c);

/// Rotated and scaled copy of the source rectangle (inside the source surface) about its
/// centre placed at (x + sw / 2, y + sh / 2). `alpha` empty: key colour skipped, others
/// copied; else blended with it. scale is in 1024ths (at least 4). The result does not
/// depend on `level` (CodeLevel chooses the loop).
void RotatePixels(const PixelView& dst, const PixelView& src, const PlaneView& alpha, int x, int y, int sx, int sy,
                  int sw, int sh, int angle, float scale, SimdLevel level);

}  // namespace engine::blit
