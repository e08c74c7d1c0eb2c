// The mouse.
#include "engine/input/mouse.h"

namespace engine {
namespace {
const CMouse* g_mouse = nullptr;
}

int CMouse::WndProc(uint32_t message, platform::WPARAM, platform::LPARAM lParam) {
    // Button presses capture the mouse on the original platform so that positions keep arriving
    // outside the window; SDL does that by itself while a button is held.
    if (message == platform::WM_MOUSEMOVE) {
        m_x = static_cast<uint16_t>(platform::LoWord(static_cast<std::uintptr_t>(lParam)));
        m_y = static_cast<uint16_t>(platform::HiWord(static_cast<std::uintptr_t>(lParam)));
    }
    return 0;
}

MousePos GetMousePos() { return g_mouse ? MousePos{g_mouse->X(), g_mouse->Y()} : MousePos{0, 0}; }
void SetProcessMouse(const CMouse* mouse) { g_mouse = mouse; }

}  // namespace engine
