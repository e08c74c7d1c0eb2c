// Software surface: the engine's picture in the screen's pixel format (565, 555, 888 or
// 8888) over plain memory, with an 8-bit alpha plane, the name of the file its pixels came
// from and a dirty rectangle. Every image the game shows is one of these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/graphics/dib.h"
#include "engine/graphics/pixel_format_code.h"
#include "engine/platform/pixel_format.h"

namespace engine {

/// Memory types, with the numeric values the game stores and compares.
inline constexpr uint32_t kDdsCapsOffscreenPlain = 0x40;
inline constexpr uint32_t kDdsCapsSystemMemory = 0x800;
inline constexpr uint32_t kDdsCapsVideoMemory = 0x4000;

/// What the surface reports about itself. `height` is the requested height; the memory
/// holds two more rows.
struct SurfaceDesc {
    int width = 0;
    int height = 0;
    int pitch = 0;  ///< bytes from one row to the next
    uint32_t caps = 0;
    PixelFormatCode format = PixelFormatCode::None;
};

/// The dirty rectangle: right and bottom exclusive; all four 0 means empty.
struct DirtyRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const DirtyRect&) const = default;
};

class CDirectDrawSurface : public CDIB {
public:
    /// Named "CDirectDrawSurface"; empty until created, loaded or attached.
    CDirectDrawSurface();
    ~CDirectDrawSurface() override;

    /// On WM_PAINT the back buffer marks itself dirty and presents at once (the paint hook);
    /// other surfaces ignore every message. Returns 0 (never consumes).
    int WndProc(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam) override;
    /// Frees everything (pixels, DIB storage, alpha plane, file name) and leaves the registry.
    /// The destructor does the same.
    void Release() override;

    // --- creation -------------------------------------------------------------------------
    /// Makes a blank width x height surface (pixels 0, alpha plane all 0, has-alpha 1) in
    /// `code`; code None makes a 24-bit DIB instead. Returns 0, 1 if the surface already
    /// exists, or a DirectDraw-style error (kDdErrInvalidParams, kDdErrOutOfMemory).
    int Create(int width, int height, uint32_t memory_type, PixelFormatCode code);
    /// `Create` in the registry's pixel format code, then registers the surface. 0 or 1.
    int CreateSurface(int width, int height, uint32_t memory_type);
    /// Decodes `file_name` (from the resource reader's `slot`, or kPlainFile) into a new
    /// surface in `code`, converting the 24-bit pixels to the format, and takes the image's
    /// alpha plane (all 0 and has-alpha 0 when it had none). Returns 0, 1 if the surface
    /// already exists, or the decoder's code (dib_error); a failure leaves the surface empty.
    int LoadImage(const std::string& file_name, uint32_t memory_type, PixelFormatCode code, int slot);
    /// As `LoadImage`, from file bytes in memory; `file_name` chooses PNG or BMP by its
    /// extension and is recorded as the source file name.
    int LoadImageFromMemory(const std::string& file_name, const uint8_t* data, size_t size, uint32_t memory_type,
                            PixelFormatCode code);
    /// `LoadImage` from the image slot in system memory and the registry's format, then
    /// registers the surface. Returns 0, or 1 on any failure.
    int Load(const std::string& file_name);
    /// Takes over pixel memory made elsewhere (the movie player's target): width x height in
    /// `code`, rows `pitch` bytes apart; the memory stays the caller's and must outlive the
    /// surface's use of it. Marks it system memory.
    void AttachSurface(uint8_t* pixels, int width, int height, int pitch, PixelFormatCode code);
    /// Frees only the pixel memory (the alpha plane and file name stay) and leaves the registry.
    void ReleaseSurface();
    /// Plain memory is never lost: 0 when the surface exists, 1 when there is none.
    int Restore();

    // --- access ---------------------------------------------------------------------------
    /// Row 0 of the pixels (system memory needs no locking); null without a surface.
    uint8_t* Lock();
    void Unlock() {}
    bool HasSurface() const { return m_pSurfaceMemory != nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    int GetPitch() const;
    /// Row y; rows height and height + 1 are the two spare rows.
    uint8_t* GetRowAddress(int y) { return m_pSurfaceMemory + static_cast<ptrdiff_t>(y) * m_Desc.pitch; }
    PixelFormatCode GetPixelFormatCode() const { return m_Code; }
    void SetPixelFormatCode(PixelFormatCode code) { m_Code = code; }
    /// The platform format; nothing for code None.
    std::optional<platform::PixelFormat> GetFormat() const { return ToPlatformFormat(m_Code); }
    uint32_t GetMemoryType() const { return m_nMemoryType; }
    void SetMemoryType(uint32_t type) { m_nMemoryType = type; }
    bool IsPrimary() const { return m_bPrimary; }
    void SetPrimary(bool on) { m_bPrimary = on; }
    bool IsBackBuffer() const { return m_bBackBuffer; }
    void SetBackBuffer(bool on) { m_bBackBuffer = on; }
    /// The file the pixels were loaded from (the CDIB's name for code None); empty for blank surfaces.
    const std::string& GetSourceFileName() const;
    const SurfaceDesc& GetSurfaceDesc() const { return m_Desc; }

    // --- dirty rectangle ------------------------------------------------------------------
    /// An empty rectangle becomes the given one; otherwise it grows to the union.
    void AddDirtyRect(int left, int top, int right, int bottom);
    bool IsDirty() const;
    const DirtyRect& GetDirtyRect() const { return m_Dirty; }
    void ClearDirtyRect() { m_Dirty = {}; }

    // --- pixel operations -----------------------------------------------------------------
    /// Fills the clipped rectangle with (red, green, blue) in the format; the alpha plane is
    /// left alone. Returns 0; 2 if nothing remains after clipping; 3 without a surface.
    int FillRect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue);
    int Fill(uint8_t red, uint8_t green, uint8_t blue);
    /// Inverts every colour bit of the whole surface; alpha and dirty rectangle unchanged.
    /// Returns 0, or 3 without a surface.
    int Negate();
    /// Copies a DIB of exactly this size in, converting to the format, and marks the whole
    /// surface dirty. Returns 0; 1 when the sizes differ; 3 without a surface.
    int CopyFromDIB(const CDIB& dib);
    /// Nearest-neighbour stretching copy of (sx, sy, sw, sh) of `source` to (x, y, w, h),
    /// both sides clipped together. Returns 0; 1 if w or h is below 1; 2 if nothing remains;
    /// 3 if a surface is missing; kDdErrInvalidParams for different formats or an empty source.
    int StretchBlt(int x, int y, int width, int height, CDirectDrawSurface& source, int sx, int sy, int sw, int sh);
    /// Writes the surface as a 24-bit BMP. Returns 0; 2 without a surface; else CDIB::Write's code.
    int SaveBitmap(const std::string& file_name);

    /// Run when the back buffer receives WM_PAINT (after it marked itself dirty): the display
    /// device installs its immediate present here.
    static void SetBackBufferPaintHook(std::function<void()> hook);

    // --- blitters (defined in graphics/blit/) ---
    // Results: 0 drawn; 1 this surface cannot be locked (or is missing, where stated);
    // 2 the source cannot be locked; 3 a surface is missing, formats differ, or nothing
    // remains after clipping; 4 the source is this surface (alpha members). Alpha members
    // take the vector or plain path by SimdEnabled().

    /// mode 0 copies, 1 copies all but key-coloured (pure green) pixels, 2 is InnerAlphaBlt.
    /// Adds the clipped destination rectangle to the dirty rectangle.
    int Blt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode);
    /// Blends the source over this surface with the source's alpha plane (255 opaque).
    int InnerAlphaBlt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy);
    /// As InnerAlphaBlt with every alpha byte first scaled by `opacity` (0..255).
    int BitBltAlpha(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int opacity);
    /// As Blt of the same rectangle of `under` (mode 0) followed by BitBltAlpha, in one pass:
    /// the destination pixels are written once, from `under`'s pixels at the same places
    /// blended with the source. The rectangle is clipped to this surface, to `under` and to
    /// the source; like BitBltAlpha it adds nothing to the dirty rectangle. Returns 0, or the
    /// result of the first check that fails (3 also for an empty rectangle); on a failure
    /// nothing is written.
    int BitBltAlphaOver(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int opacity,
                        CDirectDrawSurface* under);
    /// As BitBltAlpha with the alpha bytes taken from `plane` instead of the source's own:
    /// plane byte (i, j) goes with source pixel (sx + i, sy + j). The rectangle is cut to the
    /// source and the plane (sx and sy at least 0, else 3), then clipped to this surface. The
    /// same as copying the source rectangle into a surface of its own with `plane` as its
    /// alpha and blending that with BitBltAlpha, without the copy.
    int BitBltAlphaPlane(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy,
                         const CAlphaPlane& plane, int opacity);
    /// As Blt; a negative w mirrors: destination pixel i takes source pixel |w| - 1 - i
    /// (mode 2 then blends colour and alpha mirrored with the 16-bit weight a + 1).
    int BltMirror(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode);
    /// Bilinear scaling of the whole source by zoom / 1024 through its alpha; also adds the
    /// interpolated alpha into this surface's plane (saturating). 2 when the size is 0.
    int ZoomAlphaBlt(int x, int y, CDirectDrawSurface* source, int zoom);
    /// Bilinear scaling of a source rectangle by zoom / 1024, source alpha times opacity
    /// (1..255, else nothing is drawn and 3 returned); additive 1 lightens instead of blending.
    int ZoomBlt(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh, int zoom, int opacity,
                int additive);
    /// Bilinear scaling of a source rectangle to w x h with alpha and opacity (1..255); flag 1
    /// also adds the interpolated alpha into this surface's plane.
    int StretchAlphaBlt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy, int sw, int sh,
                        int opacity, int flag);
    /// Writes the mix of `from` (at x, y) and `to` (at sx, sy) into this surface at rate 0..255
    /// and adds it to the dirty rectangle. Returns the rectangle written; empty at rate 0 or on
    /// any failure.
    DirtyRect CrossBlend(CDirectDrawSurface* from, int x, int y, int w, int h, CDirectDrawSurface* to, int sx, int sy,
                         int rate);
    /// The whole surface becomes the mix of `from` and `to` weighted by `mask`, one byte per
    /// pixel in rows of this surface's width (mask_size must cover width x height, else 3).
    /// Marks the whole surface dirty.
    int MaskBlend(CDirectDrawSurface* from, CDirectDrawSurface* to, const uint8_t* mask, size_t mask_size);
    /// Every pixel blended towards (red, green, blue) with strength a (0..255).
    int ColorBlend(int a, int red, int green, int blue);
    int ColorBlendRect(int x, int y, int w, int h, int a, int red, int green, int blue);
    /// Light (screen-like) blend of the source, key-coloured source pixels skipped.
    int AddBlt(int x, int y, int w, int h, CDirectDrawSurface* source, int sx, int sy);
    /// The whole source scaled to w x h (nearest pixel) and added with saturation; pixels
    /// whose `mask` byte (at the destination position) is 255 stay. mask may be null.
    int StretchAddBlt(int x, int y, int w, int h, CDirectDrawSurface* source, const CAlphaPlane* mask);
    /// Lightened line with strength 0..255, end points included. Only pixels whose byte is 0 in
    /// `mask` (or, without one, in this surface's own alpha plane) change.
    int DrawLine(int x0, int y0, int x1, int y1, int strength, const CAlphaPlane* mask = nullptr);
    /// The source rectangle rotated by angle (1024ths of a turn) and scaled by scale / 1024
    /// (below 4: nothing, 1) about its centre placed at (x + sw / 2, y + sh / 2). Without
    /// `alpha` key-coloured pixels are skipped; with it they are blended through it.
    int RotateBlt(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh, int angle, float scale,
                  const CAlphaPlane* alpha = nullptr);
    /// Grey noise in horizontal pixel pairs (an odd last column stays).
    int Noise(int x, int y, int w, int h);
    /// Each byte of `plane` at (sx, sy) drawn as a grey pixel at (x, y).
    int AlphaToSurface(int x, int y, int w, int h, const CAlphaPlane* plane, int sx, int sy);
    // --- end of blitters ---

private:
    /// Allocates zeroed pixels of width x (height + 2) rows and fills in the description.
    int CreatePixels(int width, int height, uint32_t memory_type, PixelFormatCode code);
    void FreePixels();
    /// Makes the surface from a decoded image: pixels converted to `code`, alpha plane taken over.
    int AdoptDecoded(const CDIB& image, const std::string& file_name, uint32_t memory_type, PixelFormatCode code);

    uint8_t* m_pSurfaceMemory = nullptr;  // row 0; null when there is no surface
    uint8_t* m_pOwnedMemory = nullptr;    // what we allocated (null for attached memory)
    size_t m_nOwnedBytes = 0;             // the size asked for it
    std::string m_strSourceFile;
    uint32_t m_nMemoryType = kDdsCapsSystemMemory;
    SurfaceDesc m_Desc;
    bool m_bBackBuffer = false;
    bool m_bPrimary = false;
    PixelFormatCode m_Code = PixelFormatCode::None;
    DirtyRect m_Dirty;
};

/// `surface` while it holds pixels, else null: a borrowed back buffer a screen may draw from.
inline CDirectDrawSurface* WithPixels(CDirectDrawSurface* surface) {
    return surface && surface->HasSurface() ? surface : nullptr;
}

/// The format for pictures made to go with `surface`: its own while it holds pixels, else the
/// one every new surface takes.
PixelFormatCode FormatToMatch(const CDirectDrawSurface* surface);

}  // namespace engine
