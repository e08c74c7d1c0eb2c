// The sample game's opening-scene pictures, drawn by code: two backgrounds (and the gate alone,
// to stand in front of the clouds), a scrolling sky, two characters with alpha (one lopsided, so that
// mirroring shows), a smile overlay and a blinking-eye sheet with its definition.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "bg_room.bmp", "bg_gate.bmp", "bg_gate_front.bmp" (the gate with a clear sky),
/// "sky.bmp", "chr_haru.bmp", "chr_haru_smile.bmp",
/// "chr_aki.bmp" and "eye_haru.bmp" to the image archive and the 1392-byte blink definition
/// "eye_haru.dat" to the data archive.
void AddScenePictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
