// Locking, format checks and views for the blitter members.
#include "engine/graphics/blit/surface_access.h"

#include "base/log.h"
#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/simd.h"

namespace engine::blit {

// "で謎のピクセルフォーマットが…" ("an unknown pixel format in ...") in CP932.
#define LUMO_UNKNOWN_FORMAT                                                                    \
    "\x82\xc5\x93\xe4\x82\xcc\x83\x73\x83\x4e\x83\x5a\x83\x8b\x83\x74\x83\x48\x81\x5b\x83\x7d" \
    "\x83\x62\x83\x67\x82\xaa\x81\x63"
// Turns surfaces into the plain views that the pixel kernels work on. PrepareTwo and PrepareOne
// first build the blend tables, then refuse missing surfaces and unusable formats with a log line,
// and last call ViewOf, which locks the surface and describes its memory. The order decides the
// result: 3 comes from the checks before locking, 1 from the destination's lock and 2 from the
// source's. AlphaOf and PlaneOf do the same for alpha planes, which need no lock.
const char kInnerAlphaBltSimdFormatMessage[] = "CDirectDrawSurface::InnerAlphaBlt(MMX on)" LUMO_UNKNOWN_FORMAT;
const char kInnerAlphaBltPlainFormatMessage[] = "CDirectDrawSurface::InnerAlphaBlt(MMX off)" LUMO_UNKNOWN_FORMAT;
const char kBitBltAlphaFormatMessage[] = "CDirectDrawSurface::BitBltAlpha(MMX off)" LUMO_UNKNOWN_FORMAT;
const char kNoiseFormatMessage[] = "CDirectDrawSurface::Noise" LUMO_UNKNOWN_FORMAT " %d";
#undef LUMO_UNKNOWN_FORMAT

SimdLevel CurrentLevel() { return SimdEnabled() ? VectorLevel() : SimdLevel::Plain; }

std::optional<PixelView> ViewOf(CDirectDrawSurface& surface) {
    const auto format = surface.GetFormat();
    // Both tests come before Lock, so a surface that cannot be drawn is never locked here.
    if (!format || !surface.HasSurface()) return std::nullopt;
    uint8_t* bits = surface.Lock();
    if (!bits) return std::nullopt;
    return PixelView{bits, surface.GetPitch(), surface.GetWidth(), surface.GetHeight(), *format};
}

std::optional<PlaneView> AlphaOf(CDirectDrawSurface& surface) {
    CAlphaPlane& plane = surface.GetAlphaPlane();
    // A larger plane is accepted, a smaller one is not: for a 640x480 surface a 640x400 plane
    // gives nothing, as rows 400 to 479 would have no weights.
    if (plane.IsEmpty() || plane.GetWidth() < surface.GetWidth() || plane.GetHeight() < surface.GetHeight())
        return std::nullopt;
    return PlaneView{plane.GetData(), plane.GetWidth(), plane.GetHeight()};
}

PlaneView PlaneOf(const CAlphaPlane* plane) {
    if (!plane || plane->IsEmpty()) return {};
    // PlaneView holds a writable pointer, so const is lost here; code given such a view must only
    // read through it.
    return PlaneView{const_cast<uint8_t*>(plane->GetData()), plane->GetWidth(), plane->GetHeight()};
}

namespace {

void LogFormat(const char* member, const char* format_message, int code) {
    // The message is itself the format string. Only the noise message has a %d for the code; the
    // others leave the extra argument unused.
    if (format_message) LOG_ERROR("blit", format_message, code);
    else LOG_ERROR("blit", "CDirectDrawSurface::%s: pixel format %d cannot be drawn", member, code);
}

}  // namespace

int PrepareTwo(CDirectDrawSurface& self, CDirectDrawSurface* source, const char* member, const char* format_message,
               PixelView& dst, PixelView& src) {
    // The application builds the tables at start; a member reached before that (a tool, a
    // test) must still not blend through empty tables. After the first call this is one load.
    BuildBlitTables();
    if (!source || !self.HasSurface() || !source->HasSurface()) return 3;
    const int code = static_cast<int>(self.GetPixelFormatCode());
    // Testing this surface's format is enough, because the source must have the same format code.
    if (!self.GetFormat() || self.GetPixelFormatCode() != source->GetPixelFormatCode()) {
        LogFormat(member, format_message, code);
        return 3;
    }
    const auto d = ViewOf(self);
    if (!d) return 1;
    const auto s = ViewOf(*source);
    if (!s) return 2;
    // The outputs are written only after both locks succeed, so a failed call leaves them as they
    // were.
    dst = *d;
    src = *s;
    return 0;
}

int PrepareOne(CDirectDrawSurface& self, const char* member, const char* format_message, PixelView& dst) {
    BuildBlitTables();
    if (!self.HasSurface()) return 3;
    if (!self.GetFormat()) {
        LogFormat(member, format_message, static_cast<int>(self.GetPixelFormatCode()));
        return 3;
    }
    const auto d = ViewOf(self);
    if (!d) return 1;
    dst = *d;
    return 0;
}

}  // namespace engine::blit
