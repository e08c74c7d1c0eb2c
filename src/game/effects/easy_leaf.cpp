// Falling leaves.
#include "game/effects/easy_leaf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"

namespace game {

// Keeps the script's table of leaf pictures and runs the leaves made from it. Begin loads the used
// slots into a packed array of kinds, takes the settings and seeds the leaves. After that Step,
// registered as callback 1, moves the leaves and draws them band by band in depth. A leaf holds
// only the index of its kind, so the array of kinds must stay as it is while leaves are falling.
void SetLeafType(LeafSet& set, int k, const std::string& file, int width, int height, int frames, int duration) {
    if (k < 0 || k >= static_cast<int>(set.size())) return;
    LeafTypeEntry& e = set[static_cast<size_t>(k)];
    e = LeafTypeEntry{};
    std::memcpy(e.file, file.data(), std::min(file.size(), sizeof e.file - 1));
    e.used = 1;
    e.width = width;
    e.height = height;
    e.frames = frames;
    e.duration = duration;
}

void ClearLeafSet(LeafSet& set) {
    // Only the flag is cleared; name and sizes stay until SetLeafType fills the slot again.
    for (LeafTypeEntry& e : set) e.used = 0;
}

void PutStandardLeafTypes(LeafSet& set) {
    SetLeafType(set, 0, "chaha00.bmp", 80, 64, 6, 4);
    SetLeafType(set, 1, "chaha01.bmp", 80, 80, 8, 5);
    SetLeafType(set, 2, "chaha02.bmp", 112, 48, 8, 6);
}

CEasyLeaf::CEasyLeaf()
    : WeatherEffect("CEasyLeaf", platform::Utf8ToCp932("CEasyLeaf::【簡易葉クラス】"), 300, 10, 10, 5.0),
      m_leaves(kMaxParticles) {
    SetCallback(1, &CEasyLeaf::Step);
}

void CEasyLeaf::ClearParticles() { std::fill(m_leaves.begin(), m_leaves.end(), Leaf{}); }

void CEasyLeaf::Spawn(Leaf& l) {
    // m_kinds must be above zero or the remainder divides by zero; Begin returns before any spawn
    // when nothing loaded.
    const Kind& k = m_kind[static_cast<size_t>(platform::CrtRand() % m_kinds)];
    l.pos = SpawnPoint();
    l.type = static_cast<int>(&k - m_kind.data());
    l.z = RandomDepth();
    l.dz = m_dz * 0.2;
    l.speed = l.z * 0.1 + 1;
    l.turn = platform::CrtRand() % m_spread;
    l.rotation = platform::CrtRand() % 1024;
    l.spin = m_spin;
    l.frame = platform::CrtRand() % k.frames;
    l.tick = 0;
    // Up to two extra frames keep leaves of one kind out of step: a duration of 4 gives 4 to 6.
    l.frame_duration = platform::CrtRand() % 3 + k.duration;
    l.active = true;
}

int CEasyLeaf::Begin(engine::CDirectDrawSurface* target, const LeafSet& set, int count, int angle, double speed,
                     int spread, bool now, int speed_size, int size, double dz, double spin) {
    if (!target || !target->HasSurface()) return 0;
    m_kinds = 0;
    for (const LeafTypeEntry& e : set) {
        if (!e.used) continue;
        // m_kinds advances only after a successful load, so a failed picture's place goes to the
        // next slot: if slot 0 fails and slot 1 loads, slot 1 becomes kind 0.
        Kind& k = m_kind[static_cast<size_t>(m_kinds)];
        // A name filling all 32 bytes has no terminator, so the length is bounded by the field.
        const std::string file(e.file, strnlen(e.file, sizeof e.file));
        k.image.Release();
        if (k.image.LoadImage(file, engine::kDdsCapsSystemMemory, target->GetPixelFormatCode(), engine::kImageSlot) !=
            0) {
            LOG_WARN("effects", "leaf picture %s does not load", file.c_str());
            continue;
        }
        k.width = e.width;
        k.height = e.height;
        // Spawn and Move take remainders by this count, so it must not be zero.
        k.frames = std::max(1, static_cast<int>(e.frames));  // a strip has at least its first frame
        k.duration = e.duration;
        ++m_kinds;
    }
    if (m_kinds == 0) {
        LOG_WARN("effects", "no leaf picture loads; no leaves");
        return 0;
    }
    BeginCommon(target, count, angle, speed, spread);
    m_speed_size = speed_size;
    m_size = size;
    // Spawn copies the drift and spin into the leaf, so both are set before the loop below.
    m_dz = dz;
    m_spin = spin;
    for (int i = 0; i < m_count; ++i) {
        Leaf& l = m_leaves[static_cast<size_t>(i)];
        if (now) {
            Spawn(l);
            // Moves the leaf 0 to 999 steps along the base direction, so that the leaves start
            // spread out instead of all at their entry points.
            const int along = platform::CrtRand() % 1000;
            l.pos.x += along * m_dir.x;
            l.pos.y += along * m_dir.y;
        } else {
            l.delay = platform::CrtRand() % 800;
        }
    }
    Link();
    return 1;
}

// Each call does one stage: wait, spawn or fall. The delay is not set again, so a leaf that has
// left the screen respawns on the next call.
void CEasyLeaf::Move(Leaf& l) {
    if (l.delay > 0) {
        --l.delay;
        return;
    }
    if (!l.active) {
        Spawn(l);
        l.fresh = true;
        return;
    }
    const Kind& k = m_kind[static_cast<size_t>(l.type)];
    const Vec2 dir = Polar(m_angle + l.turn, 1);
    const double v = m_speed + l.speed;
    l.pos.x += v * dir.x;
    l.pos.y += v * dir.y;
    l.z += l.dz;
    l.rotation = std::fmod(l.rotation + l.spin, 1024.0);
    // fmod keeps the sign of its first operand, so a negative spin can leave -0.2, which becomes
    // 1023.8.
    if (l.rotation < 0) l.rotation += 1024.0;
    l.speed = l.z * 0.1 + 1;
    if (++l.tick >= l.frame_duration) {
        l.tick = 0;
        l.frame = (l.frame + 1) % k.frames;
    }
    if (OffScreen(l.pos) || PastGround(l.pos.y, l.z)) l.active = false;
}

void CEasyLeaf::Draw(const Leaf& l) {
    const int c = LeafSize(l.z);
    if (c <= 0) return;
    Kind& k = m_kind[static_cast<size_t>(l.type)];
    const engine::CAlphaPlane* alpha = k.image.GetHasAlpha() ? &k.image.GetAlphaPlane() : nullptr;
    // LeafSize is a percentage and 1024 stands for 100 percent: depth 50 at size 80 gives 41,
    // passed as 419.84.
    m_target->RotateBlt(static_cast<int>(l.pos.x), static_cast<int>(l.pos.y), &k.image, l.frame * k.width, 0, k.width,
                        k.height, static_cast<int>(l.rotation), static_cast<float>(c) * 1024.0f / 100.0f, alpha);
}

void CEasyLeaf::Step() {
    if (!m_target || !m_target->HasSurface()) return;
    const auto drawable = [](const Leaf& l) { return l.active && !l.fresh; };
    // Cleared before any drawing, so leaves spawned in the last step can now be seen.
    for (int i = 0; i < m_count; ++i) m_leaves[static_cast<size_t>(i)].fresh = false;
    // Far leaves first, at the place they had before this frame's move; then every other band
    // of depth from far to near, so near leaves cover far ones. Leaves of depth 90 and more
    // move but are never drawn.
    for (int i = 0; i < m_count; ++i) {
        const Leaf& l = m_leaves[static_cast<size_t>(i)];
        if (drawable(l) && l.z < 10) Draw(l);
    }
    for (int i = 0; i < m_count; ++i) Move(m_leaves[static_cast<size_t>(i)]);
    for (int band = 10; band < 90; band += 10) {
        for (int i = 0; i < m_count; ++i) {
            const Leaf& l = m_leaves[static_cast<size_t>(i)];
            if (drawable(l) && l.z >= band && l.z < band + 10) Draw(l);
        }
    }
    m_target->AddDirtyRect(0, 0, m_target->GetWidth(), m_target->GetHeight());
}

}  // namespace game
