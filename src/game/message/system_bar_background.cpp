// The sliding background of the system bar.
#include "game/message/system_bar_background.h"

#include <algorithm>

namespace game {

void SystemBarBackground::Load() {
    m_backdrop.Load("menu.bmp", "menu_mask.bmp", ScrolledBackdrop::Band::Top);
    Reset();
}

void SystemBarBackground::Update(int mouse_y, bool shown) {
    // Leaving is a crossing: a bar the menu command opened under a mouse far below stays open.
    const bool near = mouse_y >= 0 && mouse_y < kCloseBand;
    if (!shown) {
        m_open = false;
    } else if (mouse_y >= 0 && mouse_y < kOpenBand) {
        m_open = true;
    } else if (m_mouse_near && !near) {
        m_open = false;
    }
    m_mouse_near = near;
    m_y = m_open ? std::min(0, m_y + kStep) : std::max(kClosedY, m_y - kStep);
}

void SystemBarBackground::Draw(engine::CDirectDrawSurface& target, bool animate) {
    if (m_y <= kClosedY) {
        // The backdrop goes on scrolling so that it does not jump when the bar comes back.
        m_backdrop.Draw(target, 0, m_y, 0, 0, animate);
        return;
    }
    m_backdrop.Draw(target, 0, m_y, kBackdropAlpha, 255, animate);
}

}  // namespace game
