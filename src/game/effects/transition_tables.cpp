// The screen-size tables of the transitions.
#include "game/effects/transition_tables.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "base/log.h"
#include "engine/graphics/blit/blit_tables.h"

namespace game {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The circle wipes build their mask in blocks of 4 x 4 pixels and read the tables only at each
// block's top-left pixel, so only those are kept: a sixteenth of the work and memory of a table
// for every pixel, and the same values.
constexpr int kStep = 4;
constexpr int kColumns = kScreenWidth / kStep, kRows = kScreenHeight / kStep;

std::vector<int16_t> g_angle;
std::vector<int16_t> g_ring;
uint8_t g_ramp[1024];

// Values are truncated to 16-bit integers first; a negative one is lifted by a full turn, any
// other is taken modulo one.
int16_t Wrap(double v) {
    const int t = static_cast<int16_t>(v);
    return static_cast<int16_t>(t < 0 ? t + 1024 : t % 1024);
}

size_t Index(int x, int y) {
    VERIFY(x % kStep == 0 && y % kStep == 0 && x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight);
    return static_cast<size_t>(y / kStep) * kColumns + static_cast<size_t>(x / kStep);
}

}  // namespace

void BuildTransitionTables() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::BuildBlitTables();
        g_angle.resize(static_cast<size_t>(kColumns) * kRows);
        g_ring.resize(g_angle.size());
        for (int y = 0; y < kScreenHeight; y += kStep) {
            const double cy = y - kScreenHeight / 2;
            for (int x = 0; x < kScreenWidth; x += kStep) {
                const double cx = x - kScreenWidth / 2;
                g_angle[Index(x, y)] = Wrap(std::sin(std::atan2(cy, cx) / kPi) * 1024.0);
                const double spread = std::max(2.0 * kPi, std::hypot(cx, cy) * 2.0 / kPi);
                g_ring[Index(x, y)] = Wrap(std::sin(2.0 * kPi / spread) * 1024.0);
            }
        }
        for (int e = 0; e < 1024; ++e) g_ramp[e] = static_cast<uint8_t>(e < 512 ? 0 : (e - 512) / 2);
    });
}

int AngleTable(int x, int y) { return g_angle[Index(x, y)]; }
int RingTable(int x, int y) { return g_ring[Index(x, y)]; }
uint8_t RampTable(int e) { return g_ramp[std::clamp(e, 0, 1023)]; }

}  // namespace game
