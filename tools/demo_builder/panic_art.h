// The sample game's panic picture: a plain office screen the game hides behind.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends "panic.bmp" (800 x 600, 24-bit) to the image archive: a text editor with a title
/// bar, a menu row, a toolbar and a page of grey lines of writing.
void AddPanicPicture(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
