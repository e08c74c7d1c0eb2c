// What a play borrows from the program around it: what the interpreter borrows (resources, the
// logs, the frame rate, the player's files, the back buffer), and for the screens the pointer,
// the player's commands and the way out of a play. The application lends its own services; a
// test lends a back buffer and files from memory.
#pragma once
#include <optional>

#include "game/script/game_main_links.h"

namespace game {

class PlayHost : public PlayServices {
public:
    /// Where a save file ("save49.sav") is read from: in the save folder, or, for a slot's file
    /// the save folder lacks, in the player's other save folder when that holds it.
    virtual std::filesystem::path SaveToRead(std::string_view cp932_file) {
        return PlayerPath("save\\" + std::string(cp932_file));
    }
    /// The pointer's y in the window, or 600 (below the screen) while it has not been over it.
    virtual int MouseY() = 0;
    /// Moves the pointer (a choice puts it on its first line).
    virtual void WarpCursor(int x, int y) = 0;
    /// Runs a player command by its number (what the system buttons do).
    virtual void RunCommand(int command) = 0;
    /// The play has ended and the screen it came from should open: the title screen
    /// (`to_gallery` false) or the extras gallery.
    virtual void LeavePlay(bool to_gallery) = 0;
    /// Puts the display in window mode (true) or full screen (false) at once.
    virtual void SetWindowed(bool) {}
    /// Asks to quit the program as the quit command does, its confirmation included.
    virtual void AskQuit() {}
    /// The answer a headless run's input file gives to the next question the game asks on its
    /// own dialog: true for yes (or OK), false for no (or cancel); none when nobody scripted one.
    virtual std::optional<bool> ScriptedAnswer() { return std::nullopt; }
};

}  // namespace game
