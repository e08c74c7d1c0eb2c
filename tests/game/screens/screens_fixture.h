// The test fixture of the screens: a task list, a listener list, a mouse and a virtual clock
// of their own, an 800 x 600 back buffer in 8888, and pictures served from memory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/input/mouse.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/platform/messages.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"

namespace screens_test {

/// Opaque colours of the test pictures, 0xRRGGBB.
inline constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080, kYellow = 0xFFFF00,
                          kWhite = 0xFFFFFF;

/// A 32-bit BMP (bottom-up rows, the fourth byte the alpha) of w x h pixels colour(x, y),
/// opaque where alpha(x, y) says 255.
std::vector<uint8_t> Bmp32(int w, int h, const std::vector<uint32_t>& rgb, const std::vector<uint8_t>& alpha);
/// A w x h picture of one opaque colour.
std::vector<uint8_t> SolidBmp(int w, int h, uint32_t rgb);

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// One frame of the main loop: both passes.
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Delivers a window message through the listener list; its result (non-zero: consumed).
    int Send(uint32_t message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0) {
        return m_listeners.Dispatch(message, wParam, lParam);
    }
    /// Moves the mouse there (as a WM_MOUSEMOVE would).
    void MoveTo(int x, int y);
    int KeyDown(uint32_t vk) { return Send(platform::WM_KEYDOWN, vk, 1); }
    int KeyUp(uint32_t vk) { return Send(platform::WM_KEYUP, vk, static_cast<platform::LPARAM>(0xC0000001u)); }
    /// The back buffer's pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y);
    /// Fills the back buffer with one colour and forgets its dirty rectangle.
    void FillBack(uint32_t rgb);

    /// Pictures the image slot serves, by CP932 name.
    std::map<std::string, std::vector<uint8_t>> m_files;
    platform::headless::VirtualClock m_clock;
    engine::CTaskManager m_tasks;
    engine::ListenerList m_listeners;
    engine::CMouse m_mouse;
    engine::CDirectDrawSurface m_back;
};

}  // namespace screens_test
