// SDL key codes to the virtual-key codes the game's key bindings use.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

/// The virtual-key code of a key, 0 for keys the game never sees.
uint32_t VirtualKeyOf(SDL_Keycode key);

}  // namespace platform::sdl
