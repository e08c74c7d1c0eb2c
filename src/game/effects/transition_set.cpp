// The update command's choice of transition.
#include "game/effects/transition_set.h"

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"

namespace game {
namespace {

// Keywords compare without regard to case. Only single-byte letters fold: the second byte of
// a double-byte character is never a letter of its own.
bool SameKeyword(const std::string& a, const char* b) {
    // One index walks both texts and stops at the end of the shorter one.
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (platform::IsCp932LeadByte(ca)) {
            // A double-byte character must match exactly in both bytes. Reading b[i + 1] stays
            // within b because b[i] has just matched a lead byte and so is not the terminator.
            if (ca != cb || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
        if (fold(ca) != fold(cb)) return false;
    }
    // Both texts must end together: "Mask" against "MaskCross" stops with 'C' left over and fails.
    return i == a.size() && b[i] == 0;
}

}  // namespace

TransitionSet::TransitionSet() = default;
TransitionSet::~TransitionSet() = default;

// A new kind of transition must be added to this array, or it will not be found while it runs.
TransitionTask* TransitionSet::Running() {
    TransitionTask* all[] = {&m_blind,   &m_cross, &m_mask_cross,  &m_circle,      &m_noise,
                             &m_pattern, &m_water, &m_image_blind, &m_image_cross, &m_image_cross_direction};
    for (TransitionTask* t : all)
        if (t->IsRunning()) return t;
    return nullptr;
}

bool TransitionSet::LoadMask(const std::string& file) {
    // The old mask goes first, so a failed load cannot leave an earlier transition's mask in use.
    m_mask.Destroy();
    engine::CAlphaPlane image;
    if (file.empty() || image.LoadMask(file, engine::kImageSlot) != 0) {
        LOG_WARN("effects", "mask %s does not load; no transition", file.c_str());
        return false;
    }
    if (image.GetWidth() == kScreenWidth && image.GetHeight() == kScreenHeight) {
        m_mask.Create(kScreenWidth, kScreenHeight);
        m_mask.Copy(0, 0, kScreenWidth, kScreenHeight, image, 0, 0, 0);
        return true;
    }
    // The transitions read a full screen of mask bytes.
    LOG_WARN("effects", "mask %s is %d x %d, not the screen's %d x %d; the rest changes last", file.c_str(),
             image.GetWidth(), image.GetHeight(), kScreenWidth, kScreenHeight);
    m_mask.Create(kScreenWidth, kScreenHeight);
    // The fill must come before the copy, which lays the picture into the top left corner; the
    // area it does not cover keeps 255.
    m_mask.Fill(255);
    m_mask.Copy(0, 0, image.GetWidth(), image.GetHeight(), image, 0, 0, 0);
    return true;
}

void TransitionSet::ReleaseWorkPictures() {
    m_mask.Destroy();
    m_strip.Release();
    m_work.Release();
}

// The work surface is reused while its pixel format matches the destination's, and made again when
// it does not. Needs a destination, which StartUpdate checks first. Returns null when the surface
// cannot be created.
engine::CDirectDrawSurface* TransitionSet::Work() {
    const engine::PixelFormatCode code = m_destination->GetPixelFormatCode();
    if (m_work.HasSurface() && m_work.GetPixelFormatCode() != code) m_work.Release();
    if (!m_work.HasSurface() && m_work.Create(kScreenWidth, kScreenHeight, engine::kDdsCapsSystemMemory, code) != 0)
        return nullptr;
    return &m_work;
}

// Picks the transition by keyword, prepares the mask, strip or work surface it needs and returns
// what its Start returns. Where this method itself returns 0, nothing has started and the
// completion is not called, so the caller must not wait for it.
int TransitionSet::StartUpdate(const UpdateRequest& r, engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to,
                               std::function<void()> completion) {
    engine::CDirectDrawSurface* dst = m_destination;
    if (!dst || !dst->HasSurface()) {
        LOG_WARN("effects", "no screen to draw transitions on");
        return 0;
    }
    // What a kind loads or makes for itself is needed only while it runs.
    if (completion)
        completion = [this, done = std::move(completion)] {
            // The release comes before done(), because done() may start another update, whose
            // newly loaded pictures would otherwise be thrown away. The lambda holds this, so the
            // set must outlive the running transition. Without a completion nothing is released at
            // the end, and the pictures stay until they are replaced or released.
            ReleaseWorkPictures();
            done();
        };
    const std::string& t = r.type;
    if (SameKeyword(t, "Cross")) return m_cross.Start(r.time, dst, from, to, std::nullopt, std::move(completion));
    if (SameKeyword(t, "MaskCross") || SameKeyword(t, "MaskCrossR")) {
        if (!LoadMask(r.file)) return 0;
        return m_mask_cross.Start(r.time, &m_mask, dst, from, to, SameKeyword(t, "MaskCrossR"), std::move(completion));
    }
    // This keyword and the next share one task and differ only in the mode, 0 or 1.
    if (SameKeyword(t, "Waip")) return m_circle.Start(r.time, 0, dst, from, to, std::move(completion));
    if (SameKeyword(t, "Circle")) return m_circle.Start(r.time, 1, dst, from, to, std::move(completion));
    if (SameKeyword(t, "Blind")) {
        // For this kind the file field carries the axis: "Y" in either case gives 1, anything else
        // 0.
        const int direction = SameKeyword(r.file, "Y") ? 1 : 0;
        return m_blind.Start(r.time, dst, from, to, Work(), std::move(completion), direction);
    }
    // The requested time is ignored here; the duration is fixed.
    if (SameKeyword(t, "Water")) return m_water.Start(kWaterDuration, dst, from, to, Work(), std::move(completion));
    if (SameKeyword(t, "NoiseC"))
        return m_noise.Start(r.time, dst, from, to, Work(), std::nullopt, std::move(completion));
    if (SameKeyword(t, "ImageCross")) {
        static const char* const kDirections[] = {"left", "top", "right", "bottom"};
        // Stays -1 when no direction matches, which selects the plain image cross below; "right"
        // gives 2 and selects the directional one.
        int direction = -1;
        for (int i = 0; i < 4; ++i)
            if (SameKeyword(r.direction, kDirections[i])) direction = i;
        if (!LoadMask(r.file)) return 0;
        if (direction < 0) return m_image_cross.Start(r.time, &m_mask, dst, from, to, std::move(completion));
        return m_image_cross_direction.Start(r.time, &m_mask, dst, from, to, direction, std::move(completion));
    }
    if (SameKeyword(t, "ImageBlind")) {
        if (!LoadMask(r.file)) return 0;
        return m_image_blind.Start(r.time, &m_mask, dst, from, to, std::move(completion));
    }
    if (SameKeyword(t, "Pattern")) {
        // The pattern plays over the new scene even when its strip does not load; the strip
        // then draws nothing and the scene shows for the duration.
        m_strip.Release();
        if (r.file.empty() ||
            m_strip.LoadImage(r.file, engine::kDdsCapsSystemMemory, dst->GetPixelFormatCode(), engine::kImageSlot) != 0)
            LOG_WARN("effects", "pattern %s does not load", r.file.c_str());
        // The pattern receives one more than the requested frame count, so 7 is passed as 8. It is
        // given only the new scene, not the old one.
        return m_pattern.Start(r.time, r.frames + 1, r.cell_width, r.cell_height, dst, to, &m_strip,
                               std::move(completion));
    }
    LOG_WARN("effects", "unknown transition %s", t.c_str());
    return 0;
}

}  // namespace game
