// What the title screen asks of the program around it: the tables and the back buffer, the
// variables, the movie player, the system sound channels, and the ways out of the title (a new
// or loaded game, the save/load and options screens, quitting). The application lends its own
// services; tests lend a fake that records the calls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/resources/definition_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class CGameTask;

class TitleHost {
public:
    virtual ~TitleHost() = default;

    /// Reads a resource whole from its archive slot (the definition files, slot 4).
    virtual ResourceReadFn Reader() = 0;
    /// The 800 x 600 back buffer the title draws into; null when there is none (then nothing is
    /// drawn, and every cross-fade completes at once).
    virtual engine::CDirectDrawSurface* BackBuffer() = 0;
    /// The integer variable of that name (CP932; "g_extra"), 0 when there is none.
    virtual int GetIntVariable(const char* cp932_name) = 0;
    /// Whether the confirmation dialog is showing.
    virtual bool IsDialogShowing() = 0;

    // --- the movie player ---
    /// Whether movies may play now ("movie.ini"; asked before each playback).
    virtual bool IsMovieEnabled() = 0;
    /// Starts a movie that plays once over the screen (CP932 path, "movie\\logo.mpg").
    /// \returns false when it cannot play (the title then shows the logo picture instead).
    virtual bool PlayMovie(const char* cp932_path) = 0;
    /// Whether the movie started last is still playing.
    virtual bool IsMoviePlaying() = 0;
    /// Stops the movie if one plays; nothing otherwise.
    virtual void StopMovie() = 0;

    // --- the system sound channels (0, 1 music; 2 the click) ---
    /// Plays a sound file on system channel 0-8, looping or not, fading in over fade_ms when
    /// that is not 0.
    virtual void PlaySystemSound(int channel, const char* cp932_file, int loop, uint32_t fade_ms) = 0;
    /// Stops system channel 0-8 (at once when fade_ms is 0).
    virtual void StopSystemSound(int channel, uint32_t fade_ms) = 0;
    /// The click of the menus ("select1.ogg" on system channel 2).
    virtual void PlayClickSound() = 0;

    // --- the ways out ---
    /// Starts a play of `cp932_script` ("main.txt"), new when `cp932_save_file` is null or
    /// empty, else continued from that save. The title has finished itself when this is called.
    virtual void StartGame(const char* cp932_script, const char* cp932_save_file) = 0;
    /// Opens the save/load screen in load mode with `owner` (the title) as its owner, so that a
    /// confirmed load does not load but closes the screen and hands the file back. When the
    /// screen has closed, `closed` is called once, with the save file chosen (CP932, as the
    /// screen names it) or an empty text when the player chose none.
    /// \returns false when the screen cannot open (`closed` is then never called).
    virtual bool OpenLoadScreen(CGameTask& owner, std::function<void(const std::string& cp932_file)> closed) = 0;
    /// Opens the options screen with `owner` (the title) as its owner; `closed` is called once
    /// when it has closed. \returns false when it cannot open (`closed` is then never called).
    virtual bool OpenConfig(CGameTask& owner, std::function<void()> closed) = 0;
    /// Opens the extras gallery in `mode` (0 CG album, 1 scene replay, 2 music room) on its first
    /// page. The title has finished itself when this is called.
    virtual void OpenGallery(int mode) = 0;
    /// Asks whether to quit (the application's quit confirmation) and quits on yes.
    virtual void AskQuit() = 0;
};

}  // namespace game
