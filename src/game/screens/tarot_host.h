// What the tarot screen asks of the play around it: the back buffer, the interpreter's scene to
// fade back to, the screens it holds still, and the interpreter's table of cards with the way
// back into the script once a card is picked. The application's runtime implements it; tests
// lend a fake.
#pragma once
#include "game/screens/tarot_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class TarotHost {
public:
    virtual ~TarotHost() = default;

    /// The 800 x 600 back buffer the screen draws into; null when there is none.
    virtual engine::CDirectDrawSurface* BackBuffer() = 0;
    /// The interpreter, as the owner the screen is opened with; only with this owner does the
    /// screen fade back to the game when it closes.
    virtual const void* GameMain() const = 0;
    /// Draws the interpreter's scene as it stands into `target` (800 x 600).
    virtual void DrawGameScreen(engine::CDirectDrawSurface& target) = 0;
    /// The message display and the system buttons pause while the screen shows (true) and run
    /// again (false).
    virtual void PauseScreens(bool paused) = 0;
    /// The interpreter's six entries, read when the screen opens.
    virtual const TarotTable& TarotEntries() = 0;
    /// The player has picked entry 0-5 and confirmed it: the interpreter keeps the entry's number
    /// as the tarot result and jumps to its target. Called once, as the screen starts closing;
    /// the interpreter runs again when the screen has finished.
    virtual void TarotChosen(int entry) = 0;
};

}  // namespace game
