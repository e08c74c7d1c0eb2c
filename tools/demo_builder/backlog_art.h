// The sample game's backlog pictures, drawn by code: the screen's frame and its backdrop mask,
// the sheet of scroll buttons, thumb and track dots, and the speakers' name buttons.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "log.bmp", "log_mask.bmp", "log_parts.bmp" and "log_nameparts.bmp" to the image
/// archive. The name buttons follow demo/dat/name.csv: one 32-pixel row per speaker in the
/// order of the table (column 5 / column 7 of each row), three 160-pixel looks across (normal,
/// under the mouse, page without voice).
void AddBacklogPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
