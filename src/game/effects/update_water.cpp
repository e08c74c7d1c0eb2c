// The water transition.
#include "game/effects/update_water.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/log.h"

namespace game {
namespace {
// Cross-fades two pictures into a work surface, then copies it to the destination in small blocks,
// each read from a sideways-shifted place. Start builds the lookup tables once and keeps them for
// later runs. Each step derives a fade level from the time; the level sets the ripple strength,
// the time sets the phase, and the tables turn both into a shift per block.
constexpr double kPi = 3.14159265358979323846;
constexpr int kBlocksAcross = kScreenWidth / 2, kBlocksDown = kScreenHeight / 2;
}  // namespace

CUpdateWater::CUpdateWater() : TransitionTask("CUpdateWater") { SetCallback(1, &CUpdateWater::Step); }

void CUpdateWater::BuildTables() {
    // A filled m_disp stands for all three tables being ready.
    if (!m_disp.empty()) return;
    m_disp.resize(256 * 256);
    for (int j = 0; j < 256; ++j)
        for (int i = 0; i < 256; ++i)
            m_disp[static_cast<size_t>(j) * 256 + i] = static_cast<int16_t>(Displacement(j, i));
    // Values run from 0 to 254 with 127 at rest, close to the 128 that Displacement treats as no
    // shift.
    for (int j = 0; j < 1024; ++j) m_wave[j] = static_cast<uint8_t>((std::sin(j * 2.0 * kPi / 1024.0) + 1.0) * 127.0);
    m_radius.resize(static_cast<size_t>(kBlocksAcross) * kBlocksDown);
    for (int by = 0; by < kBlocksDown; ++by) {
        for (int bx = 0; bx < kBlocksAcross; ++bx) {
            const double dy = by * 2 - kScreenHeight / 2, dx = kScreenWidth / 2 - bx * 2;
            // The top left block is 500 pixels from the centre: half is 250, times 32 is 8000. One
            // wave of 1024 entries therefore spans 64 pixels.
            m_radius[static_cast<size_t>(by) * kBlocksAcross + bx] =
                static_cast<int32_t>(std::sqrt(dy * dy + dx * dx) * 0.5) * 32;
        }
    }
}

int CUpdateWater::Start(uint32_t duration, engine::CDirectDrawSurface* destination, engine::CDirectDrawSurface* from,
                        engine::CDirectDrawSurface* to, engine::CDirectDrawSurface* work, Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!work || !work->HasSurface() || work->GetWidth() < kScreenWidth || work->GetHeight() < kScreenHeight ||
        work->GetPixelFormatCode() != destination->GetPixelFormatCode()) {
        LOG_WARN("effects", "CUpdateWater: no work surface of the screen's size and format; not started");
        return 0;
    }
    BuildTables();
    m_work = work;
    m_duration = duration;
    m_timing.Reset(duration);
    Begin(std::move(completion));
    return 1;
}

template <int Bpp>
void CUpdateWater::RippleRows(int phase, int amplitude) {
    // This frame's shift for each wave value, and then for each block of a block row.
    int16_t shift[256];
    for (int j = 0; j < 256; ++j) shift[j] = m_disp[static_cast<size_t>(j) * 256 + amplitude];
    int16_t column[kBlocksAcross];
    for (int by = 0; by < kBlocksDown; ++by) {
        const int32_t* radius = m_radius.data() + static_cast<size_t>(by) * kBlocksAcross;
        for (int bx = 0; bx < kBlocksAcross; ++bx) {
            // The phase runs negative; the wave index is taken modulo 1024 as a proper
            // (non-negative) remainder.
            const int x = bx * 2;
            // The clamp keeps both pixels of the block inside the row: the last start is 798,
            // which reads 798 and 799.
            column[bx] =
                static_cast<int16_t>(std::clamp(x + shift[m_wave[(radius[bx] + phase) & 1023]], 0, kScreenWidth - 2));
        }
        for (int row = by * 2; row < by * 2 + 2; ++row) {
            uint8_t* out = m_dst->GetRowAddress(row);
            const uint8_t* in = m_work->GetRowAddress(row);
            for (int bx = 0; bx < kBlocksAcross; ++bx) std::memcpy(out + bx * 2 * Bpp, in + column[bx] * Bpp, 2 * Bpp);
        }
    }
}

void CUpdateWater::Ripple(uint32_t elapsed, int level) {
    // The strength peaks at 254 for levels 127 and 128, which gives shifts from -127 to 125
    // pixels, and stays even, so it fits the 256 columns of m_disp.
    const int amplitude = level < 128 ? 2 * level : 2 * (255 - level);
    // Falling phase moves each crest to a larger radius, hence outwards; a full wave passes in
    // 10240 ms. At 1000 ms the phase is -100 and the centre reads wave entry 924.
    const int phase = static_cast<int>(-(elapsed * 0.1));
    switch (engine::BytesPerPixel(m_dst->GetPixelFormatCode())) {
    case 2: RippleRows<2>(phase, amplitude); break;
    case 3: RippleRows<3>(phase, amplitude); break;
    default: RippleRows<4>(phase, amplitude); break;
    }
}

void CUpdateWater::Step() {
    if (m_skip) {
        Show(m_to);
        Finish();
        return;
    }
    const uint32_t elapsed = Elapsed();
    const int level = static_cast<int>(m_timing.Level(elapsed));
    if (level == 0) return;
    if (level >= 255) {
        Show(m_to);
        Finish();
        return;
    }
    // The fade goes to the work surface because the ripple reads pixels beside the ones it writes;
    // in one surface it would pick up blocks already moved.
    m_work->CrossBlend(m_from, 0, 0, kScreenWidth, kScreenHeight, m_to, 0, 0, level);
    m_dst->AddDirtyRect(0, 0, kScreenWidth, kScreenHeight);
    Ripple(elapsed, level);
}

}  // namespace game
