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
    CDirectDrawSurface() = default;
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
    int LoadImageFromMemory(const std::string& file_name, const uint8_t* data, size_t size,
                            uint32_t memory_type, PixelFormatCode code);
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
    int StretchBlt(int x, int y, int width, int height, CDirectDrawSurface& source, int sx, int sy,
                   int sw, int sh);
    /// Writes the surface as a 24-bit BMP. Returns 0; 2 without a surface; else CDIB::Write's code.
    int SaveBitmap(const std::string& file_name);

    /// Run when the back buffer receives WM_PAINT (after it marked itself dirty): the display
    /// device installs its immediate present here.
    static void SetBackBufferPaintHook(std::function<void()> hook);

    // --- blitters (defined in graphics/blit/) ---
    // --- end of blitters ---

private:
    /// Allocates zeroed pixels of width x (height + 2) rows and fills in the description.
    int CreatePixels(int width, int height, uint32_t memory_type, PixelFormatCode code);
    void FreePixels();
    /// Makes the surface from a decoded image: pixels converted to `code`, alpha plane taken over.
    int AdoptDecoded(const CDIB& image, const std::string& file_name, uint32_t memory_type, PixelFormatCode code);

    uint8_t* m_pSurfaceMemory = nullptr;  // row 0; null when there is no surface
    uint8_t* m_pOwnedMemory = nullptr;    // what we allocated (null for attached memory)
    std::string m_strSourceFile;
    uint32_t m_nMemoryType = kDdsCapsSystemMemory;
    SurfaceDesc m_Desc;
    bool m_bBackBuffer = false;
    bool m_bPrimary = false;
    PixelFormatCode m_Code = PixelFormatCode::None;
    DirtyRect m_Dirty;
};

}  // namespace engine
