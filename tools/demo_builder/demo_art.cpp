// The sample game's pictures.
#include "demo_art.h"

#include "canvas.h"
#include "game/resources/archive_slots.h"

namespace demo_builder {
namespace {

// The title picture: an evening sky over two ranges of hills, a low sun and a title band
// where the title screen's buttons go.
std::vector<uint8_t> TitlePicture() {
    Canvas c(800, 600, 0);
    c.VerticalGradient(0, 480, 0x1B2A5C, 0xF0A060);
    c.Disc(560, 380, 70, 0xFFE0A0);
    c.Disc(560, 380, 56, 0xFFF4D8);
    c.Hill(400, 30, 0.011, 0.5, 0x4A3A6A);
    c.Hill(450, 22, 0.017, 2.0, 0x2E2448);
    c.VerticalGradient(520, 600, 0x2E2448, 0x120C1E);
    c.Rect(80, 120, 640, 90, 0x10182C);
    c.Frame(80, 120, 640, 90, 0xF0D090);
    c.Frame(84, 124, 632, 82, 0x806838);
    // A row of "letters": simple blocks standing in for the logo, so the picture has detail
    // at every scale a capture compares.
    for (int i = 0; i < 9; ++i) {
        const int x = 130 + i * 62;
        c.Rect(x, 140, 40, 50, 0xF0D090);
        c.Rect(x + 8 + (i % 3) * 6, 150, 12, 30, 0x10182C);
    }
    return EncodeBmp24(c.w, c.h, c.px);
}

}  // namespace

void AddDemoPictures(std::vector<GeneratedAsset>& assets) {
    assets.push_back({game::kSlotImage, "title.bmp", TitlePicture()});
}

}  // namespace demo_builder
