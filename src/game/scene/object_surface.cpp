// The pictures of one image object and how one of them is drawn.
#include "game/scene/object_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/graphics/surface_registry.h"
#include "game/resources/save_archive.h"
#include "game/scene/convert_to_grey.h"
#include "game/scene/dirty_mark.h"

namespace game {
namespace {

using engine::CDirectDrawSurface;

// "CObjectSurface::【オブジェクトサーフェイスクラス】" in CP932.
constexpr char kTaskName[] =
    "CObjectSurface::\x81\x79\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x83\x54\x81\x5b\x83\x74"
    "\x83\x46\x83\x43\x83\x58\x83\x4e\x83\x89\x83\x58\x81\x7a";

// Scaled sizes are computed in 64 bits and saturate here instead of wrapping when narrowed.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The length is bounded by the array, so a name that fills it without a terminator is still read
// within it.
std::string EffectDescriptor::PartsFile() const {
    return std::string(parts_file, strnlen(parts_file, sizeof(parts_file)));
}

// Clearing the whole array first removes the tail of a longer earlier name and supplies the
// terminator. A name that does not fit is cut silently to the array size minus one.
void EffectDescriptor::SetPartsFile(const std::string& name) {
    std::memset(parts_file, 0, sizeof(parts_file));
    std::memcpy(parts_file, name.data(), std::min(name.size(), sizeof(parts_file) - 1));
}

// The parts position is not considered, since it has no effect without a parts file.
bool EffectDescriptor::IsNeutral() const {
    return alpha == 0 && red == 0 && green == 0 && blue == 0 && reverse == 0 && mono == 0 && negaposi == 0 &&
           parts_file[0] == '\0';
}

void EffectDescriptor::Serialise(SaveArchive& archive) {
    archive.Raw(*this);
    // A loaded descriptor may lack the terminator, and IsNeutral and PartsFile read this array as
    // text.
    if (archive.IsReading()) parts_file[sizeof parts_file - 1] = '\0';
}

CObjectSurface::CObjectSurface() : CTask(kTaskName), m_main(std::make_unique<CDirectDrawSurface>()) {}

CObjectSurface::~CObjectSurface() = default;

// Empties the processed surfaces but keeps their entries. GetProcessedImage then returns null
// while GetProcessedEffects still returns the last descriptor. The scroll state is not touched.
void CObjectSurface::ReleasePictures() {
    m_main->Release();
    for (auto& p : m_processed) p->Release();
    m_eye.Free();
    m_image_file.clear();
}

int CObjectSurface::LoadMainImage(const std::string& file_name) {
    m_main->Release();
    // The name is kept even if the load fails. The processed picture is not refreshed here; it
    // shows the old image until BuildProcessedImage runs.
    m_image_file = file_name;
    return m_main->Load(file_name) == 0 ? 1 : 0;
}

CDirectDrawSurface* CObjectSurface::GetProcessedImage(int i) {
    if (i < 0 || i >= GetProcessedCount() || !m_processed[static_cast<size_t>(i)]->HasSurface()) return nullptr;
    return m_processed[static_cast<size_t>(i)].get();
}

const EffectDescriptor* CObjectSurface::GetProcessedEffects(int i) const {
    if (i < 0 || i >= GetProcessedCount()) return nullptr;
    return &m_processed_effects[static_cast<size_t>(i)];
}

// Starts again from the main image on each call, so effects do not accumulate. The descriptor is
// stored before any early return and therefore records the requested effects even when no picture
// results.
void CObjectSurface::BuildProcessedImage(const EffectDescriptor& effects) {
    if (m_processed.empty()) {
        m_processed.push_back(std::make_unique<CDirectDrawSurface>());
        m_processed_effects.emplace_back();
    }
    m_processed_effects[0] = effects;
    CDirectDrawSurface& out = *m_processed[0];
    CDirectDrawSurface& main = *m_main;
    if (!main.HasSurface()) {
        out.Release();
        return;
    }
    const int w = main.GetWidth(), h = main.GetHeight();
    // The surface is reused while size and pixel format match, and released only when one differs.
    if (out.HasSurface() &&
        (out.GetWidth() != w || out.GetHeight() != h || out.GetPixelFormatCode() != main.GetPixelFormatCode()))
        out.Release();
    if (!out.HasSurface()) {
        // In the main image's own format, so that every copy below applies.
        if (out.Create(w, h, engine::kDdsCapsSystemMemory, main.GetPixelFormatCode()) != 0) return;
        engine::SurfaceRegistry::Register(&out);
    }
    if (effects.reverse) {
        out.BltMirror(0, 0, -w, h, &main, 0, 0, 0);
        // The alpha plane is mirrored along with the colours, or the transparency would no longer
        // line up with the picture.
        out.GetAlphaPlane().CopyMirrored(0, 0, w, h, main.GetAlphaPlane(), 0, 0);
    } else {
        out.Blt(0, 0, w, h, &main, 0, 0, 0);
        out.GetAlphaPlane().Copy(0, 0, w, h, main.GetAlphaPlane(), 0, 0, 0);
    }
    const std::string parts = effects.PartsFile();
    if (!parts.empty()) {
        // The overlay is drawn through its own alpha and is never mirrored; a missing file
        // (logged by the locator) leaves the picture without it.
        CDirectDrawSurface overlay;
        if (overlay.Load(parts) == 0)
            out.Blt(effects.parts_x, effects.parts_y, overlay.GetWidth(), overlay.GetHeight(), &overlay, 0, 0, 2);
    }
    // The overlay is already in the picture here, so these effects change it as well. The colour
    // blend comes last because the grey conversion would remove its tint.
    if (effects.negaposi) out.Negate();
    if (effects.mono) ConvertToGrey(out);
    if (effects.alpha + effects.red + effects.green + effects.blue != 0)
        out.ColorBlend(effects.alpha, effects.red, effects.green, effects.blue);
}

void CObjectSurface::SetScroll(bool on, double speed_x, double speed_y) {
    if (on) {
        // Speeds come from script text; one that is not a finite number would poison the offsets.
        m_scroll.on = 1;
        m_scroll.speed_x = std::isfinite(speed_x) ? speed_x : 0;
        m_scroll.speed_y = std::isfinite(speed_y) ? speed_y : 0;
    } else {
        m_scroll.on = 0;
        m_scroll.speed_x = 0;
        m_scroll.speed_y = 0;
    }
}

// Scrolling takes effect only at rate 100; other rates ignore it. A return of true means that a
// drawing path was taken, not that the blit succeeded.
bool CObjectSurface::DrawImage(CDirectDrawSurface& target, int x, int y, CDirectDrawSurface* source, int rate,
                               int opacity) {
    if (source == nullptr || !source->HasSurface() || !target.HasSurface() || rate == 0) return false;
    // Converts percent to a scale where 1024 is full size: 150 becomes 1536, and a width of 200
    // then covers 200 x 1536 / 1024 = 300 pixels.
    const int zoom = ClampToInt(int64_t{rate} * 1024 / 100);
    // Taken from the main image even when the source is a processed one, whose alpha plane was
    // copied from it.
    const int mode = m_main->GetHasAlpha() ? 2 : 0;
    const int w = source->GetWidth(), h = source->GetHeight();
    if (rate == 100) {
        if (m_scroll.on) {
            DrawScrolled(target, x, y, source, opacity, mode);
            return true;
        }
        if (opacity == 255) {
            target.Blt(x, y, w, h, source, 0, 0, mode);
            return true;
        }
    } else if (opacity == 255) {
        const int dw = ClampToInt(int64_t{rate} * w / 100), dh = ClampToInt(int64_t{rate} * h / 100);
        const int rc =
            mode == 2 ? target.ZoomAlphaBlt(x, y, source, zoom) : target.StretchBlt(x, y, dw, dh, *source, 0, 0, w, h);
        if (rc == 0) MarkDrawn(target, x, y, int64_t{w} * zoom / 1024, int64_t{h} * zoom / 1024);
        return true;
    }
    if (target.ZoomBlt(x, y, source, 0, 0, w, h, zoom, opacity, 0) == 0)
        MarkDrawn(target, x, y, int64_t{w} * zoom / 1024, int64_t{h} * zoom / 1024);
    return true;
}

// The offsets advance inside the draw, so the speed is per draw call and drawing twice in a frame
// scrolls twice as far.
void CObjectSurface::DrawScrolled(CDirectDrawSurface& target, int x, int y, CDirectDrawSurface* source, int opacity,
                                  int mode) {
    const int w = source->GetWidth(), h = source->GetHeight();
    ScrollState& s = m_scroll;
    s.offset_x += s.speed_x;
    s.offset_y += s.speed_y;
    // Wrapping jumps to the opposite edge and drops the overshoot: with width 800 and speed 30,
    // 780 goes to 810 and then to 0. An offset equal to the width looks the same as 0, because the
    // second copy then lies at the start position.
    if (s.offset_x < 0) s.offset_x = w;
    else if (s.offset_x >= w) s.offset_x = 0;
    if (s.offset_y < 0) s.offset_y = h;
    else if (s.offset_y >= h) s.offset_y = 0;
    const int t = ClampToInt(static_cast<int64_t>(x + s.offset_x));
    const int u = ClampToInt(static_cast<int64_t>(y + s.offset_y));
    if (opacity != 255) {
        if (target.ZoomBlt(t, u, source, 0, 0, w, h, 1024, opacity, 0) == 0) MarkDrawn(target, t, u, w, h);
        return;
    }
    // The copy at the offset leaves a gap on the side it moved away from; a second copy one
    // picture width (height) over fills it, and a third the corner when both are off.
    const int t2 = t < 0 ? t + w : t - w;
    const int u2 = u < 0 ? u + h : u - h;
    target.Blt(t, u, w, h, source, 0, 0, mode);
    if (t != 0) target.Blt(t2, u, w, h, source, 0, 0, mode);
    if (u != 0) target.Blt(t, u2, w, h, source, 0, 0, mode);
    if (t != 0 && u != 0) target.Blt(t2, u2, w, h, source, 0, 0, mode);
}

}  // namespace game
