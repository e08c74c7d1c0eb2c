// What the menu screens (saving and loading, the options) borrow from the play around them:
// resources, the back buffer, the option block, the interpreter's scene, and the screens
// they hold still while they show. The application's runtime implements it; tests lend fakes.
#pragma once
#include <cstdint>
#include <span>

#include "game/resources/definition_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

/// The option block's size: 40 ints, kept by the interpreter.
inline constexpr int kMenuOptionCount = 40;

class MenuScreenHost {
public:
    virtual ~MenuScreenHost() = default;

    /// Reads a resource whole from its archive slot (the definition files from the system slot).
    virtual ResourceReadFn Reader() = 0;
    /// The 800 x 600 back buffer the screens draw into; null when there is none.
    virtual engine::CDirectDrawSurface* BackBuffer() = 0;
    /// The interpreter's option block, live: what the screens write takes effect at once.
    virtual std::span<int32_t, kMenuOptionCount> Options() = 0;
    /// The interpreter, as the owner a screen is opened with during play; null when there is
    /// none. Only with this owner do the screens fade back to the game and load through it.
    virtual const void* GameMain() const = 0;
    /// Draws the interpreter's scene as it stands into `target` (800 x 600).
    virtual void DrawGameScreen(engine::CDirectDrawSurface& target) = 0;
    /// The weather effects stop animating (false) while a screen shows, and go on (true).
    virtual void SetWeatherAnimating(bool animating) = 0;
    /// The message display and the system buttons pause while a screen shows (true) and run
    /// again (false); only what ran when they paused runs again.
    virtual void PauseScreens(bool paused) = 0;
    /// The screen has closed: the interpreter's menu-open flag is cleared.
    virtual void MenuClosed() = 0;
};

}  // namespace game
