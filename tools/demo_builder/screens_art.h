// The sample game's confirmation pictures, drawn by code: the button sheet "dlg_parts.bmp" and
// one question panel per kind of question.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends to the image archive "dlg_parts.bmp" (176 x 90: yes and no, 88 x 45 each, normal
/// looks in the top row and hover looks below) and the 340 x 298 panels "dlg_end.bmp",
/// "dlg_title.bmp", "dlg_scene.bmp", "dlg_load.bmp", "dlg_save.bmp", "dlg_update.bmp",
/// "dlg_delete.bmp", "dlg_defulte.bmp" and "sys_def_base1.bmp", each with rounded corners
/// (clear in the alpha plane) and an emblem of its question above the button row at y 167.
void AddScreensPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
