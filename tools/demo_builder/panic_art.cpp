// The sample game's panic picture.
#include "panic_art.h"

#include <algorithm>

#include "canvas.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {

void AddPanicPicture(std::vector<GeneratedAsset>& assets) {
    Canvas c(800, 600, 0xD4D0C8);
    // Title bar with its three buttons, the menu row and a toolbar of small icons.
    c.Rect(0, 0, 800, 26, 0x2A5AA8);
    c.Rect(6, 7, 12, 12, 0xF0F0F0);
    c.Rect(26, 10, 180, 6, 0xE8ECF4);
    for (int k = 0; k < 3; ++k) {
        c.Rect(722 + 26 * k, 4, 22, 18, 0xD4D0C8);
        c.Frame(722 + 26 * k, 4, 22, 18, 0x404040);
    }
    c.Rect(730, 16, 8, 2, 0x202020);
    c.Frame(755, 9, 10, 8, 0x202020);
    for (int d = 0; d < 8; ++d) c.Set(781 + d, 9 + d, 0x202020), c.Set(788 - d, 9 + d, 0x202020);
    for (int k = 0; k < 6; ++k) c.Rect(8 + 58 * k, 34, 36, 6, 0x303030);
    c.Rect(0, 48, 800, 1, 0x9A9A9A);
    for (int k = 0; k < 12; ++k) {
        c.Rect(8 + 30 * k, 54, 22, 20, 0xE6E2DA);
        c.Frame(8 + 30 * k, 54, 22, 20, 0x8A8A8A);
        c.Rect(13 + 30 * k, 60, 12, 8, k % 3 == 0 ? 0x3060B0 : k % 3 == 1 ? 0x309050 : 0xB08030);
    }
    // The page: white, framed, with lines of writing of varying length, and a status row.
    c.Rect(6, 82, 788, 488, 0xFFFFFF);
    c.Frame(6, 82, 788, 488, 0x808080);
    uint32_t seed = 12345;
    for (int line = 0; line < 26; ++line) {
        seed = seed * 1103515245u + 12345u;
        const int words = 4 + static_cast<int>((seed >> 16) % 9);
        int x = 20;
        for (int w = 0; w < words && x < 760; ++w) {
            seed = seed * 1103515245u + 12345u;
            const int len = 18 + static_cast<int>((seed >> 16) % 60);
            c.Rect(x, 96 + 18 * line, std::min(len, 770 - x), 7, 0x505050);
            x += len + 8;
        }
        if (line % 7 == 6) ++line;  // a blank line between paragraphs
    }
    c.Rect(20, 96, 1, 12, 0x000000);  // the caret
    c.Rect(0, 578, 800, 22, 0xD4D0C8);
    c.Rect(0, 577, 800, 1, 0x9A9A9A);
    c.Rect(8, 586, 120, 6, 0x404040);
    c.Rect(640, 586, 150, 6, 0x404040);
    assets.push_back({game::kSlotImage, "panic.bmp", EncodeBmp24(800, 600, c.px)});
}

}  // namespace demo_builder
