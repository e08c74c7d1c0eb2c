// The game pad as the backends hand it on: its buttons by their place on the pad (SDL's game
// controller layout: A below, B right, X left, Y above), as one message of our own. What
// a button does is the game's to decide; the left stick arrives as the four directions.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/platform/event_queue.h"

namespace platform {

enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    Up,
    Down,
    Left,
    Right,
};

/// The message of a pad button: wParam the PadButton, lParam 1 when it went down, 0 when it
/// came up. Not a message of the platform the game was written for (it had no pads): the
/// application turns it into that platform's mouse messages and player commands.
inline constexpr uint32_t WM_LUMO_PAD = 0x8000 + 0x50;  // in the range left to applications

/// Queues the press (down) or release of a button.
void PostPadButton(EventQueue& queue, PadButton button, bool down);

/// The button of a name as the input script writes it ("a", "b", "x", "y", "lb", "rb", "back",
/// "start", "up", "down", "left", "right"; any case); nothing for another name.
std::optional<PadButton> PadButtonFromName(std::string_view name);

/// The left stick as direction buttons. A push past half of the way presses the direction of
/// the axis pushed further; the direction is held until the stick comes back under a quarter
/// of the way along it, so a stick at rest on the threshold does not chatter and a stick moved
/// round the edge changes direction once.
class StickDirections {
public:
    static constexpr int kPress = 16384, kRelease = 8192;  // of SDL's axis range -32768..32767

    /// The stick's new position (x to the right, y downwards); queues the releases and presses
    /// it makes.
    void move(EventQueue& queue, int x, int y);
    /// Releases a held direction (the pad went away).
    void release(EventQueue& queue);

private:
    std::optional<PadButton> m_held;
};

}  // namespace platform
