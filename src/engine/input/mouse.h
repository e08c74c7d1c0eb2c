// The mouse: the cursor position in client coordinates, for hit tests.
#pragma once
#include <cstdint>

#include "engine/task/engine_object.h"

namespace engine {

/// Hooked into the listener list; follows WM_MOUSEMOVE and never consumes a message.
class CMouse final : public CEngineObject {
public:
    CMouse() : CEngineObject("CMouse") {}
    int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    uint16_t X() const { return m_x; }
    uint16_t Y() const { return m_y; }
    void Set(uint16_t x, uint16_t y) { m_x = x, m_y = y; }

private:
    uint16_t m_x = 0, m_y = 0;
};

struct MousePos {
    uint16_t x, y;
};
/// The position of the process-wide mouse (the application's); (0, 0) before any move.
MousePos GetMousePos();
/// Installs the mouse that GetMousePos reads.
void SetProcessMouse(const CMouse* mouse);

}  // namespace engine
