// The sample game's title pictures, drawn by code with captions in the installed IPA faces:
// the title picture with the game's name, the maker's logo, the menu cards, their balloons and
// the click prompt. They follow the layout of demo/system/system4.lib and system4-2.lib.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Layout shared with the definition files: a card is 120 x 140; "chara.bmp" holds item i
/// (1..9) in column i - 1 (x = 120 (i - 1)), with the normal, hover, pressed and fourth looks at
/// y 0, 150, 300, 450 and the back at y 612; "balloon.bmp" holds item i's balloon (220 x 64) at
/// y = 64 (i - 1), drawn at x 0 and clear at x 220.
inline constexpr int kCardW = 120, kCardH = 140, kCardLookStep = 150, kCardBackY = 612;
inline constexpr int kBalloonW = 220, kBalloonH = 64;

/// Appends to the image archive "title.bmp" (800 x 600), "ブランドロゴ.bmp" (800 x 600),
/// "chara.bmp" (1080 x 752, with alpha), "balloon.bmp" (440 x 576, with alpha) and "wait.bmp"
/// (184 x 400, ten frames of the prompt, with alpha).
void AddTitlePictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
