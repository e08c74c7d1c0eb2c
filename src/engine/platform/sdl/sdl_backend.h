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

}  // namespace platform::sdl
