// How the game's picture fills a window or a screen of another size: the three scaling modes,
// where the picture lands in the drawable, and the mapping of pointer positions between the
// window and the picture. Pure arithmetic, so that every mode and size is tested without a window.
#pragma once
#include <optional>
#include <string_view>

namespace platform {

/// Integer: the largest whole multiple of the picture that fits, each pixel a square block.
/// Sharp: first enlarged by the largest whole multiple that fits (nearest), then smoothly to fit.
/// Smooth: smoothly to fit. Every mode keeps the aspect and centres the picture; the rest is
/// black. A drawable smaller than the picture gets it shrunk smoothly to fit in every mode.
enum class ScaleMode { Integer, Sharp, Smooth };

/// "integer", "sharp" or "smooth"; nothing for any other text.
std::optional<ScaleMode> ParseScaleMode(std::string_view text);
const char* ScaleModeName(ScaleMode mode);
/// The mode the cycle key goes to from `mode`: from none (the game's own window size) to
/// integer, sharp, smooth, and back to none.
std::optional<ScaleMode> NextScaleMode(std::optional<ScaleMode> mode);

/// The sizes a frame is shown at. The window is measured in the pointer's units (points), the
/// drawable in the renderer's pixels; they differ on a high-density display.
struct Viewport {
    int frame_width = 800, frame_height = 600;
    int window_width = 800, window_height = 600;
    int drawable_width = 800, drawable_height = 600;
    ScaleMode mode = ScaleMode::Smooth;
};

enum class Filter { Nearest, Linear };

/// Where and how the frame is drawn, in drawable pixels.
struct ScaleLayout {
    int x = 0, y = 0, width = 0, height = 0;  ///< the picture's rectangle; the rest is the bars
    /// The whole multiple the frame is enlarged to first with nearest sampling (sharp mode);
    /// 1 when the frame goes to its rectangle in one step.
    int prescale = 1;
    Filter filter = Filter::Linear;  ///< the sampling of the (last) step into the rectangle
};

/// The layout of the frame in the viewport's drawable. A viewport with an empty side gets an
/// empty rectangle.
ScaleLayout LayoutFrame(const Viewport& viewport);

/// A point of the frame for a pointer position, and whether it lies on the picture.
struct FramePoint {
    int x = 0, y = 0;  ///< frame pixels; outside 0..width-1 or 0..height-1 on a bar or off the window
    bool on_picture = false;
};

/// The frame pixel under the window point (x, y). Off the picture the coordinates go on past
/// its edges at the same scale, as the system reports a pointer outside a window's client area
/// (negative left of and above it), so that they hit nothing the game draws.
FramePoint WindowToFrame(const Viewport& viewport, int x, int y);

/// The window point over the centre of frame pixel (x, y): where a warped pointer goes.
void FrameToWindow(const Viewport& viewport, int x, int y, int& window_x, int& window_y);

}  // namespace platform
