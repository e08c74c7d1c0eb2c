// The game pads on SDL.
#include "engine/platform/sdl/sdl_gamepad.h"

#include <optional>

#include "base/log.h"

namespace platform::sdl {
namespace {

// Turns SDL's game controller events into pad messages on the event queue. Open pads live in a map
// keyed by joystick instance id, and button and axis events are matched to their pad through it.
// Each pad keeps a mask of the buttons held and the last stick position, so that unplugging it can
// release what it still held. Buttons without a PadButton here give nullopt and are dropped by the
// handler.
std::optional<PadButton> PadButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
    }
}

unsigned Bit(PadButton b) { return 1u << static_cast<unsigned>(b); }

}  // namespace

SdlGamepads::~SdlGamepads() {
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(pad.controller);
}

bool SdlGamepads::handle(const SDL_Event& e, EventQueue& queue) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // On this event `which` is a device index, while the later events carry the instance id,
        // so the id has to be read from the opened joystick.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
            LOG_WARN("sdl", "a game pad was plugged in but cannot be opened: %s", SDL_GetError());
            return true;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (m_pads.count(id)) {
            // SDL counts opens of the same pad, so this close undoes the second open and leaves
            // the stored controller usable.
            SDL_GameControllerClose(c);  // the same pad again (opened once already)
            return true;
        }
        m_pads[id].controller = c;
        const char* name = SDL_GameControllerName(c);
        LOG_INFO("sdl", "game pad connected: %s", name ? name : "(no name)");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, queue); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto pad = m_pads.find(e.cbutton.which);
        const std::optional<PadButton> b = PadButtonOf(e.cbutton.button);
        // The event still counts as handled when the pad is not open or the button has no
        // PadButton.
        if (pad == m_pads.end() || !b) return true;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) pad->second.held |= Bit(*b);
        else pad->second.held &= ~Bit(*b);
        PostPadButton(queue, *b, down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto pad = m_pads.find(e.caxis.which);
        if (pad == m_pads.end()) return true;
        Pad& p = pad->second;
        // An axis event brings one axis, so the other keeps its stored value and the stick is
        // judged by both.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p.x = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p.y = e.caxis.value;
        else return true;
        p.stick.move(queue, p.x, p.y);
        return true;
    }
    default: return false;
    }
}

void SdlGamepads::Close(SDL_JoystickID id, EventQueue& queue) {
    auto pad = m_pads.find(id);
    if (pad == m_pads.end()) return;
    // A pad pulled out with a button down must not leave the game holding it.
    for (unsigned b = 0; b < 32; ++b)
        if (pad->second.held & (1u << b)) PostPadButton(queue, static_cast<PadButton>(b), false);
    // The stick lives in the map entry, so its release has to come before the erase.
    pad->second.stick.release(queue);
    SDL_GameControllerClose(pad->second.controller);
    m_pads.erase(pad);
    LOG_INFO("sdl", "game pad disconnected");
}

}  // namespace platform::sdl
