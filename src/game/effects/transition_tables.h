// The screen-size tables of the transitions, built once for the 800 x 600 screen when the first
// circle transition starts, and shared: the angle and ring tables that shape the circle
// transitions and the ramp that turns their progress into a blend weight.
#pragma once
#include <cstdint>

namespace game {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

/// Fills the tables below (and the blitters' blend and rotation tables they draw with). The
/// circle transitions call it as they start; later calls do nothing.
void BuildTransitionTables();

/// The angle entry of pixel (x, y), 0 <= x < 800, 0 <= y < 600, both multiples of 4 (the
/// wipes' blocks; the tables hold no other pixels): with cx = x - 400 and
/// cy = y - 300, sin(atan2(cy, cx) / pi) x 1024 truncated, negative values raised by 1024,
/// others taken modulo 1024. Range 0..1023.
int AngleTable(int x, int y);
/// The ring entry of pixel (x, y), on the same grid: sin(2 pi / max(2 pi, hypot(cx, cy) x 2 / pi)) x 1024,
/// wrapped as the angle entry. Largest (861) at the centre, falling towards the corners.
int RingTable(int x, int y);
/// The ramp: 0 below 512, then (e - 512) / 2 up to 255 at 1023. e in 0..1023.
uint8_t RampTable(int e);

}  // namespace game
