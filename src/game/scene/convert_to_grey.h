// Turning a picture grey in its own pixel format; the image objects use it for their mono
// effect and the application offers it as a service.
#pragma once

namespace engine {
class CDirectDrawSurface;
}

namespace game {

/// Replaces every pixel by its grey g = (red8 + green8 + blue8) / 3, each channel first
/// widened to 8 bits (5-bit channels shifted left 3, the 6-bit green of 565 left 2), and g is
/// written back into every channel at its own width. In 8888 the fourth byte becomes 0.
/// The alpha plane and the dirty rectangle are not touched.
/// \returns 0; 3 without a surface or in a format other than 565, 555, 888 and 8888.
int ConvertToGrey(engine::CDirectDrawSurface& surface);

}  // namespace game
