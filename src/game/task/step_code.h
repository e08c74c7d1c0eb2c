// What a script command tells the interpreter's chunk loop. Every folder whose commands the
// interpreter runs hands one of these back, so it stands below all of them.
#pragma once

namespace game {

enum class StepCode : int {
    GoOn = 0,          ///< go on with the next chunk
    Wait = 1,          ///< show the pending page and wait (key wait, timed wait, animation wait)
    StopFrame = 2,     ///< stop stepping for this frame (transition started, system state changed)
    Choice = 3,        ///< stop skip and auto, show the choice window at once, stop
    MaskChoice = 4,    ///< stop skip and auto, stop
    TextSettings = 5,  ///< re-apply the current window's text settings, go on
    Movie = 6,         ///< set the movie-playing flag, stop
    BadLayer = 7,      ///< go on (a move on a layer out of range)
};

}  // namespace game
