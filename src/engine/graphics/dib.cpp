// CDIB: creation, reading, writing (work in progress).
#include "engine/graphics/dib.h"

#include "engine/graphics/simd.h"

namespace engine {
CDIB::CDIB() { ProbeSimd(); }
CDIB::~CDIB() { Release(); }
int CDIB::WndProc(uint32_t, platform::WPARAM, platform::LPARAM) { return 0; }
int CDIB::DecodeFromMemory(const uint8_t*, size_t, bool) { return dib_error::kBadFormat; }
void CDIB::Release() {}
int CDIB::Create(int, int, int, int) { return 1; }
int CDIB::Read(const std::string&, int) { return 1; }
int CDIB::Write(const std::string&) const { return 1; }
int CDIB::CopyFromSurface(CDirectDrawSurface&) { return 1; }
uint8_t* CDIB::PixelAddress(int, int) { return nullptr; }
void CDIB::SetFileName(const std::string& name) { m_strFileName = name.substr(0, 255); }
bool CDIB::AllocatePixels(int, int) { return false; }
}  // namespace engine
