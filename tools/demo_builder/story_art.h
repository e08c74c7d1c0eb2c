// The pictures of the sample game's later chapters, drawn by code in the look of the opening:
// soft gradients for skies and ground, shaded shapes for things, and the two girls drawn as
// ハル (pink dress, brown hair) and アキ (blue coat, dark hair in a ponytail).
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends to the image archive, all 800 x 600:
/// - the chapter and ending cards "card_ch2.bmp", "card_ch3.bmp", "card_end_a.bmp" and
///   "card_end_b.bmp", their titles written with the IPA faces;
/// - the backgrounds "bg_busstop.bmp" (a bus stop on a rainy evening), "bg_after_rain.bmp"
///   (the river under a rainbow), "bg_autumn.bmp", "bg_winter.bmp", "bg_spring.bmp" (a cherry
///   tree on the hill), and "bg_album.bmp", an album page with alpha that is clear where its
///   first photograph lies, over the 320 x 240 scene movie at the top left;
/// - the event CGs "ev_haru_01.bmp" (one umbrella for two), "ev_gate_01.bmp" (the gate in
///   snow), "ev_haru_02.bmp" (ハル under the cherry blossom) and "ev_sky_01.bmp" (a paper
///   plane under the stars), the names of the event CG list.
void AddStoryPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
