// The test fixture of the effects: a task list, a listener list and a virtual clock of their
// own, the blitters' plain path, and screen-size pictures made in code.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"

namespace effects_test {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

/// The two formats every picture test runs in.
inline constexpr PixelFormatCode kFormats[] = {PixelFormatCode::Argb8888, PixelFormatCode::Rgb565};
std::string FormatName(PixelFormatCode code);

/// The colour as the format stores it (8888: 0x00RRGGBB; 565: the 16-bit word).
uint32_t Rgb(PixelFormatCode code, int r, int g, int b);
/// A grey level in the format.
inline uint32_t Grey(PixelFormatCode code, int v) { return Rgb(code, v, v, v); }

/// An 800 x 600 surface filled with one colour.
std::unique_ptr<CDirectDrawSurface> MakeScreen(PixelFormatCode code, int r, int g, int b);
/// The pixel word at (x, y) (16 or 32 bits).
uint32_t Px(CDirectDrawSurface& s, int x, int y);
void Put(CDirectDrawSurface& s, int x, int y, uint32_t v);

/// A 24-bit BMP file of w x h grey pixels, value(x, y) each.
template <class F>
std::vector<uint8_t> GreyBmp(int w, int h, F value);
std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint8_t>& grey);

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// One frame of the main loop: both passes, the clock unchanged.
    void Frame();
    /// Moves the virtual clock on by ms.
    void Advance(uint32_t ms) { m_clock.sleep_ms(ms); }
    /// The files the image slot serves, by CP932 name.
    std::map<std::string, std::vector<uint8_t>> m_files;
    /// Completions seen.
    int m_done = 0;
    std::function<void()> Done() {
        return [this] { ++m_done; };
    }

    platform::headless::VirtualClock m_clock;
    engine::CTaskManager m_tasks;
    engine::ListenerList m_listeners;
};

template <class F>
std::vector<uint8_t> GreyBmp(int w, int h, F value) {
    std::vector<uint8_t> grey(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grey[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(value(x, y));
    return Bmp24(w, h, grey);
}

}  // namespace effects_test
