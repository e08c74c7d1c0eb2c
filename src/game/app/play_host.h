// What a play borrows from the program around it: resources, the logs, the frame rate, the
// player's files, the back buffer, the pointer and the way out of a play. The application lends
// its own services; a test lends a back buffer and files from memory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/resources/definition_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class PlayHost {
public:
    virtual ~PlayHost() = default;

    /// Reads a resource whole from its archive slot.
    virtual ResourceReadFn Reader() = 0;
    /// Writes one line (CP932) to the game error log.
    virtual void ErrorLine(const std::string& cp932_line) = 0;
    /// Frames per second: 30 in play, 0 (unpaced) while skipping.
    virtual void SetFrameRate(uint32_t fps) = 0;
    /// A player-data file of the game's spelling ("sys\\option.dat") as a path on disk.
    virtual std::filesystem::path PlayerPath(std::string_view cp932_name) = 0;
    /// The 800 x 600 back buffer the play draws into; null when there is none.
    virtual engine::CDirectDrawSurface* BackBuffer() = 0;
    /// The pointer's y in the window, or 600 (below the screen) while it has not been over it.
    virtual int MouseY() = 0;
    /// Moves the pointer (a choice puts it on its first line).
    virtual void WarpCursor(int x, int y) = 0;
    /// Runs a player command by its number (what the system buttons do).
    virtual void RunCommand(int command) = 0;
    /// The play has ended and the screen it came from should open: the title screen
    /// (`to_gallery` false) or the extras gallery.
    virtual void LeavePlay(bool to_gallery) = 0;
    /// The row of a picture in the event-CG list, or -1.
    virtual int FindEventCg(const char* cp932_file) = 0;
    /// Tells the player of a failure they asked for (a save that could not be written): a
    /// message box (CP932) with an OK button.
    virtual void TellPlayer(const std::string&) {}
    /// Puts the display in window mode (true) or full screen (false) at once.
    virtual void SetWindowed(bool) {}
    /// Asks to quit the program as the quit command does, its confirmation included.
    virtual void AskQuit() {}
    /// Whether every script chunk run is logged.
    virtual bool TraceScript() const { return false; }
};

}  // namespace game
