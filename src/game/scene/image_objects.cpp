// The image table: the commands on its slots, the priority swaps and the draw order, the
// per-frame stepping and the drawing of the scene.
#include "game/scene/image_objects.h"

#include <algorithm>
#include <numeric>

#include "base/log.h"
#include "engine/graphics/direct_draw_surface.h"
#include "game/scene/letterbox.h"

namespace game {

// Holds the scene's picture slots and turns script commands into changes on them. A command finds
// its slot through At, and a null result makes it return 0 before anything is touched. Timed
// commands fill a movement record in the slot and raise the shared m_animating flag; StepMovements
// then advances the records frame by frame, and FinishAll cuts them short. Draw walks m_order, a
// cached list of slot indices sorted by priority, so code that writes a priority must call
// RebuildDrawOrder before the next Draw.
ImageObjects::ImageObjects(bool& animating) : m_animating(animating) {}

ImageObjects::~ImageObjects() = default;

ImageObject* ImageObjects::At(int i) { return i >= 0 && i < Count() ? m_slots[static_cast<size_t>(i)].get() : nullptr; }

const ImageObject* ImageObjects::At(int i) const {
    return i >= 0 && i < Count() ? m_slots[static_cast<size_t>(i)].get() : nullptr;
}

// Clearing the table destroys the old objects, so pointers obtained from At before this call
// dangle afterwards. The count is clamped first: -3 gives an empty table and 5000 gives 1024
// slots.
void ImageObjects::Create(int count) {
    if (count < 0 || count > kMaxCount) {
        LOG_WARN("scene", "ImageCreate %d: cut to 0..%d", count, kMaxCount);
        count = std::clamp(count, 0, kMaxCount);
    }
    m_slots.clear();
    for (int i = 0; i < count; ++i) m_slots.push_back(std::make_unique<ImageObject>(i));
    RebuildDrawOrder();
}

int ImageObjects::Init(int i) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->InitObject();
    return 1;
}

void ImageObjects::InitAll() {
    for (int i = 0; i < Count(); ++i) {
        m_slots[static_cast<size_t>(i)]->InitObject();
        // Written directly, because SetPriority would swap with another slot and disturb one
        // already reset. The draw order is therefore stale until the rebuild after the loop.
        m_slots[static_cast<size_t>(i)]->priority = i;
    }
    RebuildDrawOrder();
}

void ImageObjects::BgInit() { Init(0); }

// Starts at 1 to keep the background, so a table of one slot or none is left alone.
void ImageObjects::ChrInit() {
    for (int i = 1; i < Count(); ++i) Init(i);
}

// Indexes the table without a check, so callers must have validated i through At. The keyword
// anchors read the size of the current image, which is why the load commands call this only after
// loading.
void ImageObjects::Place(int i, const Placement& place) {
    ImageObject& o = *m_slots[static_cast<size_t>(i)];
    switch (place.anchor) {
    // Leaves the whole function, so a priority given without an anchor is not applied.
    case Placement::Anchor::None: return;
    case Placement::Anchor::Xy:
        // Each coordinate is optional on its own; an absent one keeps its present value.
        if (place.x) o.x = *place.x;
        if (place.y) o.y = *place.y;
        break;
    case Placement::Anchor::Left:
    case Placement::Anchor::Centre:
    case Placement::Anchor::Right: {
        const int centre = place.anchor == Placement::Anchor::Left     ? 200
                           : place.anchor == Placement::Anchor::Centre ? 400
                                                                       : 600;
        // The anchor is a centre line, converted here to a left edge. A 300 x 500 picture at Left
        // gets x = 200 - 150 = 50 and y = 600 - 500 = 100. A picture taller than 600 gets a
        // negative y, so its top is cut off and not its bottom.
        o.x = centre - o.ImageWidth() / 2;
        o.y = kScreenHeight - o.ImageHeight();
        break;
    }
    }
    if (place.priority) SetPriority(i, place.priority);
}

int ImageObjects::Load(int i, const std::string& file, const Placement& place) {
    return LoadWithParts(i, file, {}, 0, 0, place);
}

// The main image is loaded before the effects are applied, and the placement comes last because it
// measures that image. The result is 1 whenever the slot exists, even if the file could not be
// loaded.
int ImageObjects::LoadWithParts(int i, const std::string& file, const std::string& parts_file, int parts_x, int parts_y,
                                const Placement& place) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->LoadObjectImage(file);
    o->ApplyEffects();
    o->visible = 1;
    if (!parts_file.empty()) {
        o->SetParts(parts_file, parts_x, parts_y);
        o->ApplyEffects();
    }
    Place(i, place);
    return 1;
}

int ImageObjects::SetPos(int i, const Placement& place) {
    ImageObject* o = At(i);
    if (!o) return 0;
    Place(i, place);
    return 1;
}

int ImageObjects::SetVisible(int i, bool on) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->SetVisible(on);
    return 1;
}

int ImageObjects::SetRGBA(int i, const ColorArgs& color) {
    ImageObject* o = At(i);
    if (!o) return 0;
    EffectDescriptor& e = o->effects;
    if (color.off) {
        o->SetColor(0, 0, 0, 0);
    } else {
        // Absent components fall back to the values stored in the slot. With 10, 20, 30, 40
        // stored, giving only red = 99 passes 10, 99, 30, 40.
        o->SetColor(color.alpha.value_or(e.alpha), color.red.value_or(e.red), color.green.value_or(e.green),
                    color.blue.value_or(e.blue));
    }
    o->ApplyEffects();
    return 1;
}

int ImageObjects::SetReverse(int i, bool on) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->effects.reverse = on ? 1 : 0;
    o->ApplyEffects();
    return 1;
}

int ImageObjects::SetNegaposi(int i, bool on) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->effects.negaposi = on ? 1 : 0;
    o->ApplyEffects();
    return 1;
}

int ImageObjects::SetMono(int i, bool on) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->effects.mono = on ? 1 : 0;
    o->ApplyEffects();
    return 1;
}

int ImageObjects::SetParts(int i, const std::string& file, int x, int y) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->SetParts(file, x, y);
    o->ApplyEffects();
    return 1;
}

int ImageObjects::ClearParts(int i) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->ClearParts();
    o->ApplyEffects();
    return 1;
}

int ImageObjects::SetRate(int i, int rate) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->SetRate(rate);
    return 1;
}

// Swapping keeps the priorities a permutation of 0 to n - 1 if they were one before. With
// priorities 0, 1, 2, 3, moving slot 1 to priority 3 gives slot 3 priority 1, and the draw order
// becomes 0, 3, 2, 1. A request that changes nothing still returns 1, since the slot exists.
int ImageObjects::SetPriority(int i, std::optional<int> priority) {
    ImageObject* o = At(i);
    if (!o) return 0;
    if (!priority || *priority < 0 || *priority >= Count() || *priority == o->priority) return 1;
    for (auto& other : m_slots) {
        // The slot itself is skipped and the search ends at the first holder, so at most one other
        // slot changes even when restored priorities contain duplicates.
        if (other.get() != o && other->priority == *priority) {
            other->priority = o->priority;
            break;
        }
    }
    o->priority = *priority;
    RebuildDrawOrder();
    return 1;
}

int ImageObjects::SetScroll(int i, bool on, double speed_x, double speed_y) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->SetScroll(on, speed_x, speed_y);
    // A scrolling picture changes every frame, so the scene animates while it runs.
    if (on) m_animating = true;
    return 1;
}

int ImageObjects::LoadEye(int i, const std::string& file, std::optional<int> x, std::optional<int> y) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->LoadEye(file, x.value_or(o->x), y.value_or(o->y));
    return 1;
}

int ImageObjects::FreeEye(int i) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->FreeEye();
    return 1;
}

int ImageObjects::Move(int i, int frames, int x, int y, Ease ease_x, Ease ease_y, Instant instant) {
    ImageObject* o = At(i);
    if (!o) return 0;
    if (instant == Instant::Yes) {
        // A move still running would carry the object away from where it was just put.
        o->move.active = 0;
        o->SetPosition(x, y);
        return 1;
    }
    // The start is wherever the object is now, so a move issued during another one continues from
    // the point reached and replaces the old record.
    CMoveManager::Start(o->move, o->x, o->y, x, y, frames, ease_x, ease_y);
    m_animating = true;
    return 1;
}

int ImageObjects::MoveRate(int i, int frames, int rate, Ease ease, Instant instant) {
    ImageObject* o = At(i);
    if (!o) return 0;
    if (instant == Instant::Yes) {
        o->rate_move.active = 0;
        o->SetRate(rate);
        return 1;
    }
    // A zoom rate needs one coordinate only; the second runs from 0 to 0.
    CMoveManager::Start(o->rate_move, o->Surface().GetRate(), 0, rate, 0, frames, ease, Ease::Linear);
    m_animating = true;
    return 1;
}

int ImageObjects::Fade(int i, int frames, bool in, Instant instant) {
    ImageObject* o = At(i);
    if (!o) return 0;
    o->SetVisible(in);
    if (instant == Instant::Yes) return 1;
    // Set to the fade's start value at once, so that a draw before the first step does not show
    // the old opacity.
    o->alpha = in ? 0 : 255;
    CMoveManager::Start(o->fade, o->alpha, in ? 255 : 0, frames);
    m_animating = true;
    return 1;
}

int ImageObjects::Shake(int i, int frames, int amplitude_x, int amplitude_y, Instant instant) {
    ImageObject* o = At(i);
    if (!o) return 0;
    // A shake ends with its offsets at 0, so its end state is no displacement and there is nothing
    // to apply.
    if (instant == Instant::Yes) return 1;
    CMoveManager::StartShake(o->shake, 0, amplitude_x, amplitude_y, frames);
    m_animating = true;
    return 1;
}

int ImageObjects::Shake2(int i, int frames, int amplitude_x, int amplitude_y, int speed_x, int speed_y,
                         Instant instant) {
    ImageObject* o = At(i);
    if (!o) return 0;
    if (instant == Instant::Yes) return 1;
    // The script's speeds are in tenths of a radian: 5 advances the phase by 0.5 per frame, about
    // 12.6 frames for a full swing.
    CMoveManager::StartShake(o->shake, 1, amplitude_x, amplitude_y, frames, speed_x * 0.1, speed_y * 0.1);
    m_animating = true;
    return 1;
}

bool ImageObjects::StepMovements() {
    bool any = false;
    // The compound |= does not short-circuit, so each slot is stepped even after one has reported
    // activity. Writing any || o->StepMovements() would freeze the later slots.
    for (auto& o : m_slots) any |= o->StepMovements();
    return any;
}

bool ImageObjects::FinishAll() {
    bool any = false;
    for (auto& o : m_slots) any |= o->FinishMovements();
    return any;
}

bool ImageObjects::AnyScrolling() const {
    return std::any_of(m_slots.begin(), m_slots.end(), [](const auto& o) { return o->IsScrolling(); });
}

bool ImageObjects::Draw(engine::CDirectDrawSurface& target, Letterbox& letterbox) {
    bool drew = false;
    for (size_t k = 0; k < m_order.size(); ++k) {
        drew |= m_slots[static_cast<size_t>(m_order[k])]->DrawObject(target);
        // Tied to the first position in the order and not to slot 0, so a priority swap can put
        // another picture beneath the bands. It runs even if that slot drew nothing, but not for
        // an empty table; the bands' slide then stands still too, as it advances inside
        // Letterbox::Draw.
        if (k == 0) letterbox.Draw(target);
    }
    return drew;
}

void ImageObjects::DrawEyes(engine::CDirectDrawSurface& target) {
    for (auto& o : m_slots) o->DrawEye(target);
}

void ImageObjects::RebuildDrawOrder() {
    m_order.resize(m_slots.size());
    // Starts from ascending indices so that the stable sort leaves equal priorities in slot order.
    // Priorities 2, 0, 1 give the order 1, 2, 0.
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return m_slots[static_cast<size_t>(a)]->priority < m_slots[static_cast<size_t>(b)]->priority;
    });
}

}  // namespace game
