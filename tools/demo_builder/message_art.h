// The sample game's message-window pictures, drawn by code: window 0's frame with its mask
// and text-area picture, the scrolling backdrop, the system bar's background, the speakers'
// name plates, the click-wait icon strip and the inline icons of "iconlist.csv".
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "main_sys01.bmp", "win.bmp", "win_mask.bmp", "move.bmp", "menu.bmp",
/// "menu_mask.bmp", "name.bmp", "oruki 2.bmp", "icon_heart.bmp", "icon_star.bmp" and
/// "icon_note.bmp" to the image archive. The plates of "name.bmp" follow demo/dat/name.csv:
/// one 160 x 36 plate per speaker, stacked from the top, each showing the speaker's name when
/// a Japanese face is installed.
void AddMessagePictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
