// CDirectDrawSurface: creation over plain memory, loading, release, access and the dirty
// rectangle. Pixel operations are in direct_draw_surface_pixels.cpp, blitters in blit/.
#include "engine/graphics/direct_draw_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/log.h"
#include "engine/graphics/dd_result.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/pixel_memory.h"
#include "engine/graphics/surface_registry.h"

namespace engine {
namespace {

// Rows start 16-byte aligned so vector loads of a row stay within one cache line pair,
// and a surface keeps far from sizes that overflow.
constexpr int kPitchAlign = 16;
constexpr long long kMaxSurfaceBytes = 1LL << 30;
// Sides are capped before any multiplication. With both at 65536 and 4 bytes per pixel the byte
// count is about 17 billion, which fits the 64-bit arithmetic in CreatePixels and is then refused
// by the byte limit.
constexpr int kMaxSide = 1 << 16;

// One hook shared by all surfaces. Being a function-local static, it is constructed on first use,
// so installing it does not depend on the initialisation order of other globals.
std::function<void()>& PaintHook() {
    static std::function<void()> hook;
    return hook;
}

bool IsSurfaceFormat(PixelFormatCode code) { return ToPlatformFormat(code).has_value(); }

}  // namespace

CDirectDrawSurface::CDirectDrawSurface() { SetName("CDirectDrawSurface"); }

// The qualified call states what runs here anyway: during destruction an override in a derived
// class is no longer reached.
CDirectDrawSurface::~CDirectDrawSurface() { CDirectDrawSurface::Release(); }

void CDirectDrawSurface::SetBackBufferPaintHook(std::function<void()> hook) { PaintHook() = std::move(hook); }

int CDirectDrawSurface::WndProc(uint32_t message, platform::WPARAM, platform::LPARAM) {
    if (message != platform::WM_PAINT || !m_bBackBuffer || !HasSurface()) return 0;
    // Marked before the hook runs, so a present that looks at the dirty rectangle finds the whole
    // picture in it.
    AddDirtyRect(0, 0, GetWidth(), GetHeight());
    if (PaintHook()) PaintHook()();
    return 0;
}

// Precondition: the surface holds no pixels, since the old pointers are overwritten without being
// freed; callers test HasSurface first. Members change only once the allocation has succeeded, so
// a failure leaves them as they were. The alpha plane is the caller's job.
int CDirectDrawSurface::CreatePixels(int width, int height, uint32_t memory_type, PixelFormatCode code) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return kDdErrInvalidParams;
    const long long bpp = BytesPerPixel(code);
    // Rounds up to a multiple of 16: at 3 bytes per pixel, a width of 5 gives 15 bytes and a pitch
    // of 16, a width of 6 gives 18 bytes and a pitch of 32.
    const long long pitch = (width * bpp + kPitchAlign - 1) / kPitchAlign * kPitchAlign;
    // Blitters read 8-byte blocks past the last row, so every surface keeps two spare rows;
    // a little slack after them covers a block that starts in the last spare row.
    const long long bytes = pitch * (height + 2LL) + kPitchAlign;
    if (bytes > kMaxSurfaceBytes) return kDdErrOutOfMemory;
    auto* memory = static_cast<uint8_t*>(AllocatePixelMemory(static_cast<size_t>(bytes)));
    if (memory == nullptr) return kDdErrOutOfMemory;
    m_pOwnedMemory = memory;
    m_nOwnedBytes = static_cast<size_t>(bytes);
    m_pSurfaceMemory = memory;
    m_Desc.width = width;
    m_Desc.height = height;
    m_Desc.pitch = static_cast<int>(pitch);
    m_Desc.caps = memory_type | kDdsCapsOffscreenPlain;
    m_Desc.format = code;
    m_Code = code;
    m_nMemoryType = memory_type;
    return kDdOk;
}

// Attached memory is merely forgotten, because m_pOwnedMemory is null for it. m_Code is kept, so
// with a code other than None the size getters read the cleared description and return 0.
void CDirectDrawSurface::FreePixels() {
    FreePixelMemory(m_pOwnedMemory, m_nOwnedBytes);
    m_pOwnedMemory = nullptr;
    m_nOwnedBytes = 0;
    m_pSurfaceMemory = nullptr;
    m_Desc = {};
}

int CDirectDrawSurface::Create(int width, int height, uint32_t memory_type, PixelFormatCode code) {
    if (HasSurface() || IsCreated()) return 1;
    // Here the pixels live in the CDIB base and m_pSurfaceMemory stays null, so HasSurface remains
    // false for such an image; that is why the check above also asks IsCreated.
    if (code == PixelFormatCode::None) {
        m_Code = code;
        return CDIB::Create(width, height) == 0 ? kDdOk : kDdErrInvalidParams;
    }
    if (!IsSurfaceFormat(code)) return kDdErrInvalidParams;
    const int rc = CreatePixels(width, height, memory_type, code);
    if (rc != kDdOk) {
        LOG_WARN("graphics", "CreateSurface %dx%d: %s", width, height, DdErrorName(rc));
        return rc;
    }
    CAlphaPlane& alpha = GetAlphaPlane();
    // A plane can survive ReleaseSurface, possibly with another size, so it is dropped before one
    // of the new size is made.
    alpha.Destroy();
    if (alpha.Create(width, height) != 0) {
        // Undoes CreatePixels, so HasSurface is false again and the call can be repeated.
        FreePixels();
        return kDdErrOutOfMemory;
    }
    SetHasAlpha(1);
    ClearDirtyRect();
    return kDdOk;
}

int CDirectDrawSurface::CreateSurface(int width, int height, uint32_t memory_type) {
    if (Create(width, height, memory_type, SurfaceRegistry::GetPixelFormatCode()) != kDdOk) return 1;
    SurfaceRegistry::Register(this);
    ClearDirtyRect();
    return 0;
}

// Shared end of both load functions, which have already ruled out an existing surface and code
// None. The image is only read, and its size becomes the surface's size.
int CDirectDrawSurface::AdoptDecoded(const CDIB& image, const std::string& file_name, uint32_t memory_type,
                                     PixelFormatCode code) {
    const int width = image.GetWidth(), height = image.GetHeight();
    const int rc = CreatePixels(width, height, memory_type, code);
    if (rc != kDdOk) {
        LOG_WARN("graphics", "LoadImage %s: %s", file_name.c_str(), DdErrorName(rc));
        return rc;
    }
    // Goes row by row because the two sides pad their rows differently: the DIB to 4 bytes, the
    // surface to 16.
    for (int y = 0; y < height; ++y) ConvertRowFromBgr24(code, image.GetRow(y), GetRowAddress(y), width);
    CAlphaPlane& alpha = GetAlphaPlane();
    alpha.Destroy();
    if (alpha.Create(width, height) != 0) {
        FreePixels();
        return kDdErrOutOfMemory;
    }
    if (image.GetHasAlpha()) {
        alpha.SetBytes(image.GetAlphaPlane().GetData(), static_cast<size_t>(width) * height);
        SetHasAlpha(1);
    } else {
        SetHasAlpha(0);
    }
    m_strSourceFile = file_name.substr(0, 255);
    ClearDirtyRect();
    return kDdOk;
}

int CDirectDrawSurface::LoadImage(const std::string& file_name, uint32_t memory_type, PixelFormatCode code, int slot) {
    if (code == PixelFormatCode::None) {
        if (HasSurface()) return 1;
        m_Code = code;
        return CDIB::Read(file_name, slot);
    }
    if (HasSurface()) return 1;
    if (!IsSurfaceFormat(code)) return kDdErrInvalidParams;
    // Decoding into a temporary keeps this surface untouched if the file is refused; until the
    // function returns, the 24-bit picture and the converted one are both in memory.
    CDIB image;
    const int rc = image.Read(file_name, slot);
    if (rc != 0) return rc;
    return AdoptDecoded(image, file_name, memory_type, code);
}

int CDirectDrawSurface::LoadImageFromMemory(const std::string& file_name, const uint8_t* data, size_t size,
                                            uint32_t memory_type, PixelFormatCode code) {
    const bool is_bmp = !IsPngFileName(file_name);
    if (code == PixelFormatCode::None) {
        if (HasSurface()) return 1;
        // Tested before SetFileName, so an image already held keeps its own name when the load is
        // refused.
        if (IsCreated()) return dib_error::kAlreadyHolds;
        m_Code = code;
        SetFileName(file_name);
        return DecodeFromMemory(data, size, is_bmp);
    }
    if (HasSurface()) return 1;
    if (!IsSurfaceFormat(code)) return kDdErrInvalidParams;
    CDIB image;
    const int rc = image.DecodeFromMemory(data, size, is_bmp);
    if (rc != 0) return rc;
    return AdoptDecoded(image, file_name, memory_type, code);
}

int CDirectDrawSurface::Load(const std::string& file_name) {
    if (LoadImage(file_name, kDdsCapsSystemMemory, SurfaceRegistry::GetPixelFormatCode(), kImageSlot) != 0) return 1;
    // Reached only after a successful load, so a failed one never enters the registry.
    SurfaceRegistry::Register(this);
    ClearDirtyRect();
    return 0;
}

void CDirectDrawSurface::AttachSurface(uint8_t* pixels, int width, int height, int pitch, PixelFormatCode code) {
    // Comes before the argument check, so a refused call still drops the previous pixels and
    // leaves no surface.
    FreePixels();
    if (pixels == nullptr || width <= 0 || height <= 0 || !IsSurfaceFormat(code)) return;
    m_pSurfaceMemory = pixels;
    m_Desc.width = width;
    m_Desc.height = height;
    m_Desc.pitch = pitch;
    m_Desc.caps = kDdsCapsSystemMemory | kDdsCapsOffscreenPlain;
    m_Desc.format = code;
    m_Code = code;
    m_nMemoryType = kDdsCapsSystemMemory;
    // Blitters that read a source's alpha must find a plane of its size.
    CAlphaPlane& alpha = GetAlphaPlane();
    alpha.Destroy();
    alpha.Create(width, height);
    SetHasAlpha(0);
    ClearDirtyRect();
}

void CDirectDrawSurface::Release() {
    FreePixels();
    CDIB::Release();
    m_strSourceFile.clear();
    ClearDirtyRect();
    SurfaceRegistry::Unregister(this);
}

void CDirectDrawSurface::ReleaseSurface() {
    FreePixels();
    SurfaceRegistry::Unregister(this);
}

int CDirectDrawSurface::Restore() { return HasSurface() ? kDdOk : 1; }

uint8_t* CDirectDrawSurface::Lock() {
    // A 24-bit image gives its DIB bits here although HasSurface is false, so a non-null result
    // does not imply a surface.
    if (m_Code == PixelFormatCode::None) return IsCreated() ? GetBits() : nullptr;
    return m_pSurfaceMemory;
}

// The choice follows m_Code, not HasSurface. These getters hide the non-virtual ones of CDIB
// rather than override them, so a call through a CDIB reference returns the DIB's own size
// instead.
int CDirectDrawSurface::GetWidth() const { return m_Code != PixelFormatCode::None ? m_Desc.width : CDIB::GetWidth(); }

int CDirectDrawSurface::GetHeight() const {
    return m_Code != PixelFormatCode::None ? m_Desc.height : CDIB::GetHeight();
}

int CDirectDrawSurface::GetPitch() const { return m_Code != PixelFormatCode::None ? m_Desc.pitch : GetStride(); }

const std::string& CDirectDrawSurface::GetSourceFileName() const {
    return m_Code != PixelFormatCode::None ? m_strSourceFile : GetFileName();
}

// The empty case is separate because a union with four zeros would stretch the area to the origin.
// Otherwise (10, 10, 20, 20) joined with (30, 5, 40, 15) becomes (10, 5, 40, 20). Nothing is
// clipped here.
void CDirectDrawSurface::AddDirtyRect(int left, int top, int right, int bottom) {
    if (!IsDirty()) {
        m_Dirty = {left, top, right, bottom};
        return;
    }
    m_Dirty.left = std::min(m_Dirty.left, left);
    m_Dirty.top = std::min(m_Dirty.top, top);
    m_Dirty.right = std::max(m_Dirty.right, right);
    m_Dirty.bottom = std::max(m_Dirty.bottom, bottom);
}

// Only four zeros count as empty; a rectangle without area such as (5, 5, 5, 5) is still dirty.
bool CDirectDrawSurface::IsDirty() const {
    return m_Dirty.left != 0 || m_Dirty.top != 0 || m_Dirty.right != 0 || m_Dirty.bottom != 0;
}

PixelFormatCode FormatToMatch(const CDirectDrawSurface* surface) {
    // A 24-bit DIB fails HasSurface, so it too yields the registry's format rather than None from
    // its own code.
    return surface && surface->HasSurface() ? surface->GetPixelFormatCode() : SurfaceRegistry::GetPixelFormatCode();
}

}  // namespace engine
