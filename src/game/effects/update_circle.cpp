// The circle wipes.
#include "game/effects/update_circle.h"

#include <algorithm>
#include <cstring>

namespace game {

// Blends the old picture into the new one through a weight mask rebuilt on each frame. Step turns
// elapsed time into an offset b, and BuildMask adds b to each block's table entry and ramps the
// sum into a weight. Start builds the shared tables first, because BuildMask reads them.
CUpdateCircle::CUpdateCircle() : TransitionTask("CUpdateCircle") { SetCallback(1, &CUpdateCircle::Step); }

int CUpdateCircle::Start(uint32_t duration, int mode, engine::CDirectDrawSurface* destination,
                         engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to, Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    BuildTransitionTables();
    m_duration = duration ? duration : 1;
    m_mode = mode == 1 ? 1 : 0;
    if (m_mask.empty()) m_mask.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    Begin(std::move(completion));
    return 1;
}

void CUpdateCircle::BuildMask(int b) {
    for (int y = 0; y < kScreenHeight; y += 4) {
        uint8_t* row = m_mask.data() + static_cast<size_t>(y) * kScreenWidth;
        for (int x = 0; x < kScreenWidth; x += 4) {
            // Ring entries and the mode 0 offset are never negative, so only mode 1, whose offset
            // starts at -512, needs the lower bound.
            const int e = m_mode == 0 ? std::min(1023, b + RingTable(x, y)) : std::clamp(b + AngleTable(x, y), 0, 1023);
            std::memset(row + x, RampTable(e), 4);
        }
        for (int j = 1; j < 4; ++j) std::memcpy(row + j * kScreenWidth, row, kScreenWidth);
    }
}

void CUpdateCircle::Step() {
    if (m_skip) {
        Finish();
        return;
    }
    // Progress in 1024ths of the duration, kept to 22 bits.
    const uint64_t raw = (uint64_t{Elapsed()} * 1024 / m_duration) % (uint64_t{1} << 22);
    int b;
    if (m_mode == 0) b = static_cast<int>(std::min<uint64_t>(raw, 1023));
    else b = raw < 1536 ? static_cast<int>(raw) - 512 : 1023;
    BuildMask(b);
    m_dst->MaskBlend(m_from, m_to, m_mask.data(), m_mask.size());
    if (b >= 1023) Finish();
}

}  // namespace game
