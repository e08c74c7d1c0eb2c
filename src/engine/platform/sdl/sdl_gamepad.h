// The game pads through SDL's game controller interface, plugged in and out while the game
// runs: their buttons and left stick as pad messages.
#pragma once
#include <SDL.h>

#include <map>

#include "engine/platform/event_queue.h"
#include "engine/platform/gamepad.h"

namespace platform::sdl {

class SdlGamepads {
public:
    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    /// Closes the pads still open (before SDL_Quit).
    ~SdlGamepads();

    /// Takes one of SDL's game controller events: a pad plugged in is opened (SDL reports the
    /// pads present at its start the same way), one pulled out is closed with whatever it held
    /// released, and buttons and the left stick are queued. \returns false for other events.
    bool handle(const SDL_Event& e, EventQueue& queue);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        unsigned held = 0;  // bit per PadButton from a button (the stick's are the stick's own)
        int x = 0, y = 0;   // the left stick
        StickDirections stick;
    };

    void Close(SDL_JoystickID id, EventQueue& queue);

    std::map<SDL_JoystickID, Pad> m_pads;
};

}  // namespace platform::sdl
