// CDirectDrawSurface (work in progress).
#include "engine/graphics/direct_draw_surface.h"

namespace engine {
CDirectDrawSurface::~CDirectDrawSurface() {}
int CDirectDrawSurface::WndProc(uint32_t, platform::WPARAM, platform::LPARAM) { return 0; }
void CDirectDrawSurface::Release() {}
int CDirectDrawSurface::Create(int, int, uint32_t, PixelFormatCode) { return 1; }
int CDirectDrawSurface::CreateSurface(int, int, uint32_t) { return 1; }
int CDirectDrawSurface::LoadImage(const std::string&, uint32_t, PixelFormatCode, int) { return 1; }
int CDirectDrawSurface::LoadImageFromMemory(const std::string&, const uint8_t*, size_t, uint32_t, PixelFormatCode) { return 1; }
int CDirectDrawSurface::Load(const std::string&) { return 1; }
void CDirectDrawSurface::AttachSurface(uint8_t*, int, int, int, PixelFormatCode) {}
void CDirectDrawSurface::ReleaseSurface() {}
int CDirectDrawSurface::Restore() { return 1; }
uint8_t* CDirectDrawSurface::Lock() { return m_pSurfaceMemory; }
int CDirectDrawSurface::GetWidth() const { return m_Desc.width; }
int CDirectDrawSurface::GetHeight() const { return m_Desc.height; }
int CDirectDrawSurface::GetPitch() const { return m_Desc.pitch; }
const std::string& CDirectDrawSurface::GetSourceFileName() const { return m_strSourceFile; }
void CDirectDrawSurface::AddDirtyRect(int, int, int, int) {}
bool CDirectDrawSurface::IsDirty() const { return false; }
int CDirectDrawSurface::FillRect(int, int, int, int, uint8_t, uint8_t, uint8_t) { return 3; }
int CDirectDrawSurface::Fill(uint8_t, uint8_t, uint8_t) { return 3; }
int CDirectDrawSurface::Negate() { return 3; }
int CDirectDrawSurface::CopyFromDIB(const CDIB&) { return 3; }
int CDirectDrawSurface::StretchBlt(int, int, int, int, CDirectDrawSurface&, int, int, int, int) { return 3; }
int CDirectDrawSurface::SaveBitmap(const std::string&) { return 2; }
void CDirectDrawSurface::SetBackBufferPaintHook(std::function<void()>) {}
int CDirectDrawSurface::CreatePixels(int, int, uint32_t, PixelFormatCode) { return 1; }
void CDirectDrawSurface::FreePixels() {}
}  // namespace engine
