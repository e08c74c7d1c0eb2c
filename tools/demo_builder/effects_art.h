// The sample game's pictures for transitions and weather, drawn by code: grey masks for the
// mask and image transitions, a pattern strip, two scenes to change between, three snow flakes
// and the three standard leaf strips.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends to the image archive: the masks "mask_iris.bmp" (dark centre, bright corners),
/// "mask_diagonal.bmp" (a wavy wipe from the top left) and "mask_dither.bmp" (an ordered
/// dither for the blinds), all 800 x 600; "pattern_iris.bmp", 8 frames of 100 x 100 with
/// alpha, opening a hole from the centre; the scenes "fx_day.bmp" and "fx_night.bmp"; the
/// flakes "雪.bmp", "雪2.bmp", "雪3.bmp"; and the leaf strips "chaha00.bmp" (6 frames of
/// 80 x 64), "chaha01.bmp" (8 of 80 x 80) and "chaha02.bmp" (8 of 112 x 48) on the key green.
void AddEffectsPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
