// The sample game's pictures, drawn by code (no binary art in the repository).
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Appends the pictures of the opening scene: the title picture and the first backgrounds.
void AddDemoPictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
