// The blend, product and rotation tables shared by every blitter.
#pragma once
#include <cstdint>

namespace engine {

/// `T1`[a][v] = floor(v x a / 255) and `T2`[a][v] = v - `T1`[a][v], for a, v in 0..255.
/// A /255-exact blend of s over d with weight a is T1[a][s] + T2[a][d]: s at a = 255,
/// d at a = 0. Valid once BuildBlitTables has run.
extern uint8_t T1[256][256];
extern uint8_t T2[256][256];
/// The product table used for alpha interpolation: P[a][v] = floor(a x v / 255).
extern uint8_t P[256][256];

/// One full turn in 1024 steps: entry j is sin (cos) of j x 2 pi / 1024, times 1024,
/// truncated towards zero.
extern int16_t g_sin_table[1024];
extern int16_t g_cos_table[1024];

/// Fills every table above. The application calls it once at start; further calls (the
/// tests make them) do nothing.
void BuildBlitTables();

}  // namespace engine
