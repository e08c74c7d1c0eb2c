// The zoom views: their commands, drawing and movements.
#include "game/scene/zoom_objects.h"

#include <algorithm>

#include "base/log.h"
#include "engine/graphics/direct_draw_surface.h"
#include "game/resources/save_archive.h"
#include "game/scene/dirty_mark.h"

namespace game {

// Keeps a table of picture-in-picture views and plays their movements and fades. Commands address
// a view by index and change its flags, rectangles or movement records; starting a movement also
// raises the scene's animating flag, which is set here but not cleared. Draw paints the views in
// table order and only then moves their records on by one step, so a frame shows the values from
// before the step. The table starts empty, so Create must run before a command can find its view.
ZoomObject::ZoomObject() : surface(std::make_unique<CObjectSurface>()) {}

engine::CDirectDrawSurface& ZoomObject::Picture() {
    engine::CDirectDrawSurface& picture = surface->GetMainImage();
    // Noted before the result is known, so a creation that fails is not tried again on every
    // frame.
    if (!m_picture_tried) {
        m_picture_tried = true;
        // Opaque everywhere, so that the faded draw (which goes through the alpha plane) shows it.
        if (picture.CreateSurface(ImageObjects::kScreenWidth, ImageObjects::kScreenHeight,
                                  engine::kDdsCapsSystemMemory) == 0)
            picture.GetAlphaPlane().Fill(255);
    }
    return picture;
}

ZoomObject::~ZoomObject() = default;

void ZoomObject::Save(ZoomRecord& out) const {
    out.effects = effects;
    out.reserved_flag = reserved_flag;
    out.visible = visible;
    out.active = active;
    out.dst = dst;
    out.src = src;
}

// Opacity and the five movement records are not part of the save record, so they stay as they
// were.
void ZoomObject::Restore(const ZoomRecord& in) {
    effects = in.effects;
    reserved_flag = in.reserved_flag;
    active = in.active != 0 ? 1 : 0;
    dst = in.dst;
    src = in.src;
    visible = in.visible != 0 ? 1 : 0;
}

// The order of these calls is the layout of the saved data, so reordering them would make existing
// saves read wrongly.
void ZoomRecord::Serialise(SaveArchive& archive) {
    effects.Serialise(archive);
    archive.Int(reserved_flag);
    archive.Int(visible);
    archive.Int(active);
    for (ZoomRect* r : {&dst, &src}) {
        archive.Int(r->x);
        archive.Int(r->y);
        archive.Int(r->w);
        archive.Int(r->h);
    }
}

ZoomObjects::ZoomObjects(bool& animating) : m_animating(animating) {}

ZoomObjects::~ZoomObjects() = default;

ZoomObject* ZoomObjects::At(int i) { return i >= 0 && i < Count() ? m_views[static_cast<size_t>(i)].get() : nullptr; }

const ZoomObject* ZoomObjects::At(int i) const {
    return i >= 0 && i < Count() ? m_views[static_cast<size_t>(i)].get() : nullptr;
}

void ZoomObjects::Create(int count) {
    if (count < 0 || count > kMaxCount) {
        LOG_WARN("scene", "ZoomCreate %d: cut to 0..%d", count, kMaxCount);
        count = std::clamp(count, 0, kMaxCount);
    }
    // Drops the old views with their pictures and running movements; pointers obtained from At()
    // before this are no longer valid.
    m_views.clear();
    for (int i = 0; i < count; ++i) m_views.push_back(std::make_unique<ZoomObject>());
}

int ZoomObjects::Init(int i) {
    ZoomObject* z = At(i);
    if (!z) return 0;
    z->active = 1;
    z->visible = 0;
    z->dst = {};
    z->src = {};
    z->opacity = 0;
    return 1;
}

void ZoomObjects::InitAll() {
    for (int i = 0; i < Count(); ++i) Init(i);
}

int ZoomObjects::SetVisible(int i, bool on) {
    ZoomObject* z = At(i);
    if (!z) return 0;
    z->visible = on ? 1 : 0;
    return 1;
}

int ZoomObjects::SetDst(int i, int x, int y, int w, int h) {
    ZoomObject* z = At(i);
    if (!z) return 0;
    z->dst = {x, y, w, h};
    return 1;
}

int ZoomObjects::SetSrc(int i, int x, int y, int w, int h) {
    ZoomObject* z = At(i);
    if (!z) return 0;
    z->src = {x, y, w, h};
    return 1;
}

int ZoomObjects::Move(int i, int frames, ZoomPair pair, int x, int y, Ease ease_x, Ease ease_y, Instant instant) {
    ZoomObject* z = At(i);
    if (!z) return 0;
    MoveRecord* record = nullptr;
    int *first = nullptr, *second = nullptr;
    // Each pair has its own record, so position and size of both rectangles can move at the same
    // time over different numbers of frames.
    switch (pair) {
    case ZoomPair::SrcPos: record = &z->src_pos, first = &z->src.x, second = &z->src.y; break;
    case ZoomPair::DstPos: record = &z->dst_pos, first = &z->dst.x, second = &z->dst.y; break;
    case ZoomPair::SrcSize: record = &z->src_size, first = &z->src.w, second = &z->src.h; break;
    case ZoomPair::DstSize: record = &z->dst_size, first = &z->dst.w, second = &z->dst.h; break;
    }
    if (instant == Instant::Yes) {
        // Stops a running movement of this pair, which would otherwise overwrite the new values at
        // the next Draw.
        record->active = 0;
        *first = x;
        *second = y;
        return 1;
    }
    CMoveManager::Start(*record, *first, *second, x, y, frames, ease_x, ease_y);
    m_animating = true;
    return 1;
}

int ZoomObjects::Fade(int i, int frames, bool in, Instant instant) {
    ZoomObject* z = At(i);
    if (!z) return 0;
    z->visible = in ? 1 : 0;
    if (instant == Instant::Yes) return 1;
    // The fade starts from its own end of the range whatever the opacity was: a fade out called at
    // opacity 100 begins at 255.
    z->opacity = in ? 0 : 255;
    CMoveManager::Start(z->fade, z->opacity, in ? 255 : 0, frames);
    m_animating = true;
    return 1;
}

void ZoomObjects::Draw(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target) {
    DrawViews(scene, target);
    for (auto& view : m_views) {
        ZoomObject& z = *view;
        CMoveManager::StepMove(z.dst_pos, z.dst.x, z.dst.y);
        CMoveManager::StepMove(z.src_pos, z.src.x, z.src.y);
        CMoveManager::StepMove(z.dst_size, z.dst.w, z.dst.h);
        CMoveManager::StepMove(z.src_size, z.src.w, z.src.h);
        CMoveManager::StepFade(z.fade, z.opacity);
    }
}

void ZoomObjects::DrawViews(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target) {
    for (auto& view : m_views) {
        ZoomObject& z = *view;
        const bool shown = z.active && z.visible;
        // A fade out clears `visible` at its start, so the running fade alone must keep the view
        // drawn.
        if (!shown && !z.fade.active) continue;
        engine::CDirectDrawSurface& picture = z.Picture();
        // Refreshed only while shown, so a view fading out keeps its last picture. When `scene` is
        // also `target`, a later view can show the earlier ones already drawn there. The default
        // rectangles stretch 800 x 600 into 200 x 150, a quarter of each side.
        if (shown) picture.StretchBlt(0, 0, z.dst.w, z.dst.h, scene, z.src.x, z.src.y, z.src.w, z.src.h);
        if (z.fade.active) {
            if (target.ZoomBlt(z.dst.x, z.dst.y, &picture, 0, 0, z.dst.w, z.dst.h, 1024, z.opacity, 0) == 0)
                MarkDrawn(target, z.dst.x, z.dst.y, z.dst.w, z.dst.h);
        } else {
            target.Blt(z.dst.x, z.dst.y, z.dst.w, z.dst.h, &picture, 0, 0, 0);
        }
    }
}

}  // namespace game
