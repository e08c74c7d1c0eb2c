// Scaling modes, the frame's layout in a drawable, and pointer mapping.
#include "engine/platform/scaling.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The largest rectangle of the frame's aspect inside the drawable, centred.
ScaleLayout Fit(const Viewport& v) {
    ScaleLayout l;
    const long long dw = v.drawable_width, dh = v.drawable_height, fw = v.frame_width, fh = v.frame_height;
    if (dw * fh <= dh * fw) {
        l.width = static_cast<int>(dw);
        l.height = static_cast<int>((dw * fh * 2 + fw) / (fw * 2));  // rounded
    } else {
        l.height = static_cast<int>(dh);
        l.width = static_cast<int>((dh * fw * 2 + fh) / (fh * 2));
    }
    l.x = (v.drawable_width - l.width) / 2;
    l.y = (v.drawable_height - l.height) / 2;
    return l;
}

bool Usable(const Viewport& v) {
    return v.frame_width > 0 && v.frame_height > 0 && v.window_width > 0 && v.window_height > 0 &&
           v.drawable_width > 0 && v.drawable_height > 0;
}

}  // namespace

std::optional<ScaleMode> ParseScaleMode(std::string_view text) {
    if (text == "integer") return ScaleMode::Integer;
    if (text == "sharp") return ScaleMode::Sharp;
    if (text == "smooth") return ScaleMode::Smooth;
    return std::nullopt;
}

const char* ScaleModeName(ScaleMode mode) {
    switch (mode) {
    case ScaleMode::Integer: return "integer";
    case ScaleMode::Sharp: return "sharp";
    case ScaleMode::Smooth: return "smooth";
    }
    return "smooth";
}

std::optional<ScaleMode> NextScaleMode(std::optional<ScaleMode> mode) {
    if (!mode) return ScaleMode::Integer;
    switch (*mode) {
    case ScaleMode::Integer: return ScaleMode::Sharp;
    case ScaleMode::Sharp: return ScaleMode::Smooth;
    case ScaleMode::Smooth: return std::nullopt;
    }
    return std::nullopt;
}

ScaleLayout LayoutFrame(const Viewport& v) {
    if (!Usable(v)) return {};
    const int whole = std::min(v.drawable_width / v.frame_width, v.drawable_height / v.frame_height);
    if (whole < 1) return Fit(v);  // smaller than the frame: no mode can keep its pixels whole
    ScaleLayout l;
    switch (v.mode) {
    case ScaleMode::Integer:
        l.width = whole * v.frame_width;
        l.height = whole * v.frame_height;
        l.x = (v.drawable_width - l.width) / 2;
        l.y = (v.drawable_height - l.height) / 2;
        l.filter = Filter::Nearest;
        return l;
    case ScaleMode::Sharp:
        l = Fit(v);
        if (l.width == whole * v.frame_width && l.height == whole * v.frame_height) {
            // An exact multiple needs no smoothing step at all.
            l.filter = Filter::Nearest;
        } else {
            l.prescale = whole;
        }
        return l;
    case ScaleMode::Smooth: return Fit(v);
    }
    return Fit(v);
}

FramePoint WindowToFrame(const Viewport& v, int x, int y) {
    const ScaleLayout l = LayoutFrame(v);
    if (l.width <= 0 || l.height <= 0) return {x, y, false};  // nothing is shown: nothing to map
    // The centre of the window point, in drawable pixels, then in frame pixels.
    const double px = (x + 0.5) * v.drawable_width / v.window_width;
    const double py = (y + 0.5) * v.drawable_height / v.window_height;
    FramePoint p;
    p.x = static_cast<int>(std::floor((px - l.x) * v.frame_width / l.width));
    p.y = static_cast<int>(std::floor((py - l.y) * v.frame_height / l.height));
    p.on_picture = p.x >= 0 && p.x < v.frame_width && p.y >= 0 && p.y < v.frame_height;
    return p;
}

void FrameToWindow(const Viewport& v, int x, int y, int& window_x, int& window_y) {
    const ScaleLayout l = LayoutFrame(v);
    if (l.width <= 0 || l.height <= 0) {
        window_x = x, window_y = y;
        return;
    }
    const double cx = (l.x + (x + 0.5) * l.width / v.frame_width) * v.window_width / v.drawable_width;
    const double cy = (l.y + (y + 0.5) * l.height / v.frame_height) * v.window_height / v.drawable_height;
    // The point whose centre lies just below the pixel's centre: where a pixel is one point
    // wide, its centre falls on a point's edge, and the point right of it is the next pixel's.
    window_x = static_cast<int>(std::ceil(cx)) - 1;
    window_y = static_cast<int>(std::ceil(cy)) - 1;
}

}  // namespace platform
