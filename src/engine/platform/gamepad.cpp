// The game pad's buttons and the left stick's directions.
#include "engine/platform/gamepad.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Turns pad input into queued WM_LUMO_PAD messages and maps script names to buttons. Stick
// positions go through StickDirections, which remembers one held direction and posts through
// PostPadButton, so a stick push looks like a direction button.
struct ButtonName {
    std::string_view name;
    PadButton button;
};
// clang-format off
constexpr ButtonName kButtonNames[] = {
    {"a", PadButton::A},          {"b", PadButton::B},            {"x", PadButton::X},
    {"y", PadButton::Y},          {"lb", PadButton::LeftShoulder}, {"rb", PadButton::RightShoulder},
    {"back", PadButton::Back},    {"start", PadButton::Start},     {"up", PadButton::Up},
    {"down", PadButton::Down},    {"left", PadButton::Left},       {"right", PadButton::Right},
};
// clang-format on

}  // namespace

void PostPadButton(EventQueue& queue, PadButton button, bool down) {
    queue.post(WM_LUMO_PAD, static_cast<WPARAM>(button), down ? 1 : 0);
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const ButtonName& b : kButtonNames)
        if (b.name == lower) return b.button;
    return std::nullopt;
}

void StickDirections::move(EventQueue& queue, int x, int y) {
    // How far the stick stands along a direction (negative: the other way).
    auto along = [x, y](PadButton d) {
        switch (d) {
        case PadButton::Up: return -y;
        case PadButton::Down: return y;
        case PadButton::Left: return -x;
        default: return x;
        }
    };
    // The held direction wins while it keeps a quarter of the way, even if the other axis is
    // pushed further. After Right, (9000, -20000) changes nothing; (5000, -20000) releases Right
    // and presses Up.
    if (m_held && along(*m_held) >= kRelease) return;
    std::optional<PadButton> next;
    if (std::max(std::abs(x), std::abs(y)) >= kPress) {
        // A tie between the axes goes to the horizontal one.
        if (std::abs(x) >= std::abs(y)) next = x < 0 ? PadButton::Left : PadButton::Right;
        else next = y < 0 ? PadButton::Up : PadButton::Down;
    }
    if (next == m_held) return;
    // The release is queued before the new press, so two stick directions are never down together.
    release(queue);
    if (next) PostPadButton(queue, *next, true);
    m_held = next;
}

void StickDirections::release(EventQueue& queue) {
    if (m_held) PostPadButton(queue, *m_held, false);
    m_held.reset();
}

}  // namespace platform
