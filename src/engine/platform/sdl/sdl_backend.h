// The real backend on SDL2: a window with the picture scaled into it, SDL events as window
// messages, message boxes and the clipboard. The clock and timers are the system's.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/backend.h"

namespace platform::sdl {

/// Creates the backend. Fails (nothing returned, `error` set to one clear line) when SDL cannot
/// start or when there is no display: SDL would otherwise fall back to an invisible off-screen
/// driver, and a player would see nothing.
std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error);

/// Call before any other thread starts (it sets the environment). The game reads keys, never
/// composed text, so X11's input method is given no compose table to parse when the display
/// opens, unless the player named one in XCOMPOSEFILE.
void SkipComposeTable();

}  // namespace platform::sdl
