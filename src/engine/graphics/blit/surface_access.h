// What every blitter member does before its pixel loop: find the surfaces, check their
// formats, lock them and describe them as views for the kernels.
#pragma once
#include <optional>

#include "engine/graphics/blit/blit_types.h"
#include "engine/graphics/direct_draw_surface.h"

namespace engine::blit {

/// The "unknown pixel format" log lines of the members that have one (CP932 text).
extern const char kInnerAlphaBltSimdFormatMessage[];
extern const char kInnerAlphaBltPlainFormatMessage[];
extern const char kBitBltAlphaFormatMessage[];
extern const char kNoiseFormatMessage[];  ///< takes the format code as %d

/// The level the members run at: VectorLevel() when the process-wide SIMD flag is on,
/// else the plain path.
SimdLevel CurrentLevel();

/// The surface as a view of its pixels; nothing when it has no pixels or no drawable format.
std::optional<PixelView> ViewOf(CDirectDrawSurface& surface);
/// The surface's alpha plane as a view, if it covers the whole surface.
std::optional<PlaneView> AlphaOf(CDirectDrawSurface& surface);
/// Any plane as a view (empty for null or an empty plane).
PlaneView PlaneOf(const CAlphaPlane* plane);

/// The checks of a two-surface member. Returns 0 with both views filled, or the member's
/// result: 3 for a missing surface or differing formats (logging `format_message`, or a
/// line naming `member` when there is none), 1 or 2 when a surface has no pixels.
int PrepareTwo(CDirectDrawSurface& self, CDirectDrawSurface* source, const char* member, const char* format_message,
               PixelView& dst, PixelView& src);
/// The same for a member drawing on this surface alone.
int PrepareOne(CDirectDrawSurface& self, const char* member, const char* format_message, PixelView& dst);

}  // namespace engine::blit
