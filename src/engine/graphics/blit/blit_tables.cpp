// The blend, product and rotation tables, built once per process.
#include "engine/graphics/blit/blit_tables.h"

#include <cmath>
#include <mutex>

namespace engine {

uint8_t T1[256][256];
uint8_t T2[256][256];
uint8_t P[256][256];
int16_t g_sin_table[1024];
int16_t g_cos_table[1024];

void BuildBlitTables() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int a = 0; a < 256; ++a) {
            for (int v = 0; v < 256; ++v) {
                const int product = v * a / 255;
                T1[a][v] = static_cast<uint8_t>(product);
                T2[a][v] = static_cast<uint8_t>(v - product);
                P[a][v] = static_cast<uint8_t>(product);
            }
        }
        const double step = 2.0 * 3.14159265358979323846 / 1024.0;
        for (int j = 0; j < 1024; ++j) {
            // The cast truncates towards zero, as the tables were always built.
            g_sin_table[j] = static_cast<int16_t>(std::sin(j * step) * 1024.0);
            g_cos_table[j] = static_cast<int16_t>(std::cos(j * step) * 1024.0);
        }
    });
}

}  // namespace engine
