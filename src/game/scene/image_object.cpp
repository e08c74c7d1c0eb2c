// One image object: its reset, loading, effects, drawing and movements.
#include "game/scene/image_object.h"

#include "engine/graphics/direct_draw_surface.h"
#include "game/resources/save_archive.h"

namespace game {

// The surface is made here and kept for the object's whole life, so the other methods use
// m_surface without a null check.
ImageObject::ImageObject(int p) : priority(p), m_surface(std::make_unique<CObjectSurface>()) {}

ImageObject::~ImageObject() = default;

void ImageObject::InitObject() {
    m_surface->ReleasePictures();
    m_surface->SetRate(100);
    m_surface->ResetScroll();
    visible = 0;
    kind = 0;
    x = y = 0;
    effects.alpha = effects.red = effects.green = effects.blue = 0;
    ClearParts();
    // Comes last because the colour bytes and parts cleared above decide whether the effects still
    // count as neutral.
    ApplyEffects();
}

int ImageObject::LoadObjectImage(const std::string& file_name) {
    InitObject();
    const int loaded = m_surface->LoadMainImage(file_name);
    // InitObject may have set the flag to 1 for an effect that survives the reset, but no
    // processed picture of the new image exists yet. The main image is drawn until ApplyEffects is
    // called, so a caller who wants the surviving effects must call it after loading.
    has_processed = 0;
    return loaded;
}

void ImageObject::ApplyEffects() {
    if (effects.IsNeutral()) {
        // Lowering the flag is enough to make DrawObject go back to the main image.
        has_processed = 0;
        return;
    }
    m_surface->BuildProcessedImage(effects);
    has_processed = 1;
}

// Only records the overlay, as SetColor only records the colour; the picture on screen changes
// once ApplyEffects has rebuilt the processed image.
void ImageObject::SetParts(const std::string& file, int px, int py) {
    effects.SetPartsFile(file);
    effects.parts_x = px;
    effects.parts_y = py;
}

void ImageObject::ClearParts() {
    effects.SetPartsFile({});
    effects.parts_x = effects.parts_y = 0;
}

void ImageObject::SetColor(int a, int r, int g, int b) {
    // The cast keeps the low 8 bits and does not clamp: 256 becomes 0 and -1 becomes 255.
    effects.alpha = static_cast<uint8_t>(a);
    effects.red = static_cast<uint8_t>(r);
    effects.green = static_cast<uint8_t>(g);
    effects.blue = static_cast<uint8_t>(b);
}

bool ImageObject::DrawObject(engine::CDirectDrawSurface& target) {
    int opacity = 255;
    // The alpha member counts only while the fade is active. Afterwards visible alone decides, and
    // the object is drawn at 255 whatever value the fade left behind.
    if (fade.active) opacity = alpha;
    else if (!visible) return false;
    engine::CDirectDrawSurface* source = has_processed ? m_surface->GetProcessedImage(0) : &m_surface->GetMainImage();
    return m_surface->DrawImage(target, x + shake_x, y + shake_y, source, m_surface->GetRate(), opacity);
}

// Neither visible nor the fade is looked at here; the eye's own active flag decides. Each call
// also advances the eye, so a second call in the same frame would make it blink faster.
void ImageObject::DrawEye(engine::CDirectDrawSurface& target) {
    EyeAnimation& eye = m_surface->GetEye();
    eye.Draw(target, x + shake_x + eye.GetX(), y + shake_y + eye.GetY());
}

bool ImageObject::StepMovements() {
    bool any = false;
    // The |= operator does not short-circuit, so every movement is stepped even when an earlier
    // one has already reported true.
    any |= CMoveManager::StepMove(move, x, y) != 0;
    // The rate lives in the surface, so it is stepped in a local copy and written back. A rate has
    // no second coordinate, hence the dummy.
    int rate = m_surface->GetRate(), unused = 0;
    if (CMoveManager::StepMove(rate_move, rate, unused)) {
        m_surface->SetRate(rate);
        any = true;
    }
    any |= CMoveManager::StepShake(shake, shake_x, shake_y) != 0;
    any |= CMoveManager::StepFade(fade, alpha) != 0;
    return any;
}

bool ImageObject::FinishMovements() {
    bool any = false;
    // Targets are applied only for active records; an inactive one may hold an old target that
    // would throw the object back. As each flag is lowered, a second call changes nothing and
    // returns false.
    if (move.active) {
        x = move.target_x;
        y = move.target_y;
        move.active = 0;
        any = true;
    }
    if (rate_move.active) {
        m_surface->SetRate(rate_move.target_x);
        rate_move.active = 0;
        any = true;
    }
    if (shake.active) {
        // A shake ends at rest, with no offset, rather than at a target.
        shake_x = shake_y = 0;
        shake.active = 0;
        any = true;
    }
    if (fade.active) {
        alpha = fade.target;
        fade.active = 0;
        any = true;
    }
    return any;
}

int ImageObject::ImageWidth() const { return m_surface->HasMainImage() ? m_surface->GetMainImage().GetWidth() : 0; }

int ImageObject::ImageHeight() const { return m_surface->HasMainImage() ? m_surface->GetMainImage().GetHeight() : 0; }

void ImageObject::Save(LayerRecord& out) const {
    out.file = out.second = m_surface->GetImageFile();
    out.rate = m_surface->GetRate();
    out.effects = effects;
    out.has_processed = has_processed;
    out.visible = visible;
    out.kind = kind;
    // The shake offset is not added in, so a save made during a shake holds the resting position.
    out.x = x, out.y = y;
    out.priority = priority;
    const ScrollState& scroll = m_surface->GetScroll();
    out.scroll_on = scroll.on;
    out.offset_x = scroll.offset_x, out.offset_y = scroll.offset_y;
    out.speed_x = scroll.speed_x, out.speed_y = scroll.speed_y;
}

void ImageObject::Restore(const LayerRecord& in) {
    // Must come before the assignments below, because loading resets the position, kind,
    // visibility, colour, parts and rate. Without a file name no reset takes place, which is why a
    // fresh slot is expected.
    if (!in.file.empty()) LoadObjectImage(in.file);
    effects = in.effects;
    kind = in.kind;
    SetPosition(in.x, in.y);
    priority = in.priority;
    if (in.scroll_on) SetScroll(true, in.speed_x, in.speed_y);
    else SetScroll(false, 0, 0);
    SetVisible(in.visible != 0);
    // Needs both the loaded image and the restored effects. It also sets has_processed anew, so
    // the saved flag is not read here.
    ApplyEffects();
    SetRate(in.rate);
}

// The order and sizes of these calls are the record's layout, the zero filler included; changing
// one shifts everything after it and breaks existing saves.
void LayerRecord::Serialise(SaveArchive& archive) {
    archive.Text(file, 260);
    archive.Text(second, 260);
    archive.Int(rate);
    effects.Serialise(archive);
    archive.Int(has_processed);
    archive.Int(visible);
    archive.Zeros(4);
    archive.Int(kind);
    archive.Int(x);
    archive.Int(y);
    archive.Int(priority);
    archive.Int(scroll_on);
    archive.Zeros(4);
    for (double* v : {&offset_x, &offset_y, &speed_x, &speed_y}) archive.Double(*v);
}

}  // namespace game
