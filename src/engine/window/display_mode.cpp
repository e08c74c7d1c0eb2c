// The display mode.
#include "engine/window/display_mode.h"

namespace engine {

// Stores the sizes and the mode just as given; nothing is checked and no mode is switched here.
void CDisplayMode::Init(int width, int height, bool full_screen, int screen_width, int screen_height) {
    m_width = width, m_height = height;
    m_full_screen = full_screen;
    m_screen_width = screen_width, m_screen_height = screen_height;
}

}  // namespace engine
