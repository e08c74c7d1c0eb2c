// The sample game's save/load and options screens, drawn by code with captions in the IPA
// faces: the frames, the parts sheets with every control's looks, and the slots' digits and
// marks. The rectangles and sheet positions match demo/system/system5-1.lib and
// demo/system/system3-1.lib row for row.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "save.bmp", "load.bmp" and "load_parts.bmp" (tabs, buttons, page buttons, the
/// empty-slot pictures, the last-save mark and the digits 8 x 10 at (digit x 8, 213)).
void AddSaveLoadPictures(std::vector<GeneratedAsset>& assets);
/// Appends "system.bmp" (the options frame with the captions of every row) and
/// "system_parts.bmp" (bar segments, switches, the choice of three and the four buttons).
void AddConfigPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
