// The sample game's extras gallery, drawn by code with captions in the IPA faces: the three
// modes' frames, parts sheets, thumbnail sheets and track pictures, and the two event pictures
// the album shows. The places match demo/system/system6-4.lib row for row.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "albam.bmp", "replay.bmp", "music.bmp", their "_parts.bmp" sheets, the thumbnail
/// sheets "albam_thumbnail.bmp" and "replay_thumbnail.bmp", "music_tag.bmp" (the 18 track rows
/// in four looks), "music_thumbnail.bmp" (one 328 x 338 picture per track) and the event pictures
/// "ev_starry_sky.bmp" (800 x 1200, panned) and "ev_fortune.bmp".
void AddExtrasPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
