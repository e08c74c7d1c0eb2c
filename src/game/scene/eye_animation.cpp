// The blinking-eye animation: definition decoding, drawing and frame stepping.
#include "game/scene/eye_animation.h"

#include <cstring>

#include "base/log.h"
#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/crt_rand.h"
#include "game/scene/dirty_mark.h"

namespace game {
namespace {

constexpr int kDataSlot = 3;  // definition tables and other data live in the data archive

int32_t ReadLe32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

bool EyeDefinition::Parse(const uint8_t* data, size_t size, EyeDefinition& out) {
    if (data == nullptr || size != kFileSize) return false;
    EyeDefinition d;
    for (int i = 0; i < kFrameCount; ++i) {
        const uint8_t* f = data + i * 28;
        Frame& fr = d.frames[static_cast<size_t>(i)];
        fr.x = ReadLe32(f);
        fr.y = ReadLe32(f + 4);
        fr.width = ReadLe32(f + 8);
        fr.height = ReadLe32(f + 12);
        fr.reserved[0] = ReadLe32(f + 16);
        fr.reserved[1] = ReadLe32(f + 20);
        fr.duration = ReadLe32(f + 24);
    }
    d.loop_count = ReadLe32(data + 1124);
    // The name field is 260 bytes; a name without its terminating zero is cut at the field's end.
    const char* name = reinterpret_cast<const char*>(data + 1129);
    d.image_file.assign(name, strnlen(name, 259));
    d.blend_mode = data[1389];
    out = std::move(d);
    return true;
}

EyeAnimation::EyeAnimation() : m_surface(std::make_unique<engine::CDirectDrawSurface>()) {}
EyeAnimation::~EyeAnimation() = default;

int EyeAnimation::Load(const std::string& file_name, int x, int y) {
    Free();
    const engine::ResourceReader& reader = engine::GetResourceReader();
    if (!reader) return 0;
    const auto bytes = reader(file_name, kDataSlot);
    if (!bytes) return 0;  // the locator has logged the missing resource
    EyeDefinition definition;
    if (!EyeDefinition::Parse(bytes->data(), bytes->size(), definition)) {
        LOG_WARN("scene", "eye definition %s: %zu bytes instead of %zu", file_name.c_str(), bytes->size(),
                 EyeDefinition::kFileSize);
        return 0;
    }
    if (m_surface->Load(definition.image_file) != 0) {
        LOG_WARN("scene", "eye definition %s: picture %s does not load", file_name.c_str(),
                 definition.image_file.c_str());
        return 0;
    }
    m_file_name = file_name;
    return Start(definition, x, y);
}

int EyeAnimation::Start(const EyeDefinition& definition, int x, int y) {
    m_definition = definition;
    m_x = x;
    m_y = y;
    m_tick = 0;
    m_frame = 0;
    m_loops = 0;
    m_active = m_surface->HasSurface() ? 1 : 0;
    return m_active;
}

void EyeAnimation::Free() {
    m_surface->Release();
    m_active = 0;
    m_tick = 0;
    m_frame = 0;
    m_loops = 0;
    m_file_name.clear();
}

void EyeAnimation::Draw(engine::CDirectDrawSurface& target, int x, int y) {
    if (!m_active) return;
    const EyeDefinition::Frame& f = m_definition.frames[static_cast<size_t>(m_frame)];
    if (m_definition.blend_mode == 1) {
        if (target.AddBlt(x, y, f.width, f.height, m_surface.get(), f.x, f.y) == 0)
            MarkDrawn(target, x, y, f.width, f.height);
    } else {
        target.Blt(x, y, f.width, f.height, m_surface.get(), f.x, f.y, 2);
    }
    Advance();
    // One drawn frame in a hundred starts the animation over, so blinks come irregularly.
    if (platform::CrtRand() % 100 == 0) {
        m_frame = 0;
        m_tick = 0;
    }
}

void EyeAnimation::Advance() {
    if (!m_active) return;
    if (m_tick < m_definition.frames[static_cast<size_t>(m_frame)].duration) {
        ++m_tick;
        return;
    }
    m_tick = 0;
    m_frame = m_frame >= EyeDefinition::kFrameCount - 1 ? 0 : m_frame + 1;
    while (m_definition.frames[static_cast<size_t>(m_frame)].width <= 0) {
        if (++m_frame < EyeDefinition::kFrameCount) continue;
        // Skipping empty frames ran past the last one: that is the end of one loop.
        m_frame = 0;
        if (m_definition.loop_count != 0 && ++m_loops >= m_definition.loop_count) m_active = 0;
        break;
    }
}

}  // namespace game
