// The sample game's tarot table, drawn by code with captions in the IPA faces: the cloth, the
// card back, three cards with their readings and illustrations, and the reading of a place
// without a card.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "sys_trtbg.bmp", "tarot_r99.bmp" and "tarot_s99.bmp", the faces "tarot_r01.bmp" to
/// "tarot_r03.bmp" (100 x 150), the readings "tarot_s01.bmp" to "tarot_s03.bmp" (180 x 260) and
/// the illustrations "tarot_star.bmp", "tarot_moon.bmp", "tarot_sun.bmp" (400 x 600, with alpha).
void AddTarotPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
